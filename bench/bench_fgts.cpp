// The FGTS revision of a long account: monthly deposits from 1990 to 2025 with a withdrawal every two years,
// compared with the bank's factors, on a synthetic monthly table; then the statement report filled from the run.

#include <benchmark/benchmark.h>

#include "fgts/MotorFgts.h"
#include "fgts/RelatoriosFgts.h"

using namespace quintara;

namespace {

// The case is built once and shared by both benchmarks, so its construction stays outside the
// timed loops.
struct Caso {
    ContaFgts conta;
    ParametrosFgts p;
};

const Caso& caso()
{
    // The static is initialised on the first call only, so filling the entries and the tables
    // happens once, before any timing.
    static const Caso c = [] {
        Caso k;
        k.conta.Identificacao = QStringLiteral("Longa");
        k.conta.NroConta = QStringLiteral("12345");
        k.conta.TipoCalculo = 1;
        k.conta.Registrodia10 = QStringLiteral("N");
        int n = 0;
        // Credits fall on the 5th of each month from January 1990 to December 2024, which gives
        // 420 deposits.
        for (QDate d(1990, 1, 5); d < QDate(2025, 1, 1); d = d.addMonths(1)) {
            // Since `n` is pre-incremented, the first deposit is number 1 and is 500 + 1 × 13.37 =
            // 513.37; the amount repeats every seven numbers.
            k.conta.lancamentos.append(
                {++n, TipoLancamentoFgts::Credito, d, 500 + (n % 7) * 13.37, QStringLiteral("DEPOSITO")});
            // June of each even year from 1990 to 2024 gives 18 withdrawals, dated on the 15th.
            // Each one takes the next number, so credits and debits share one sequence.
            if (d.month() == 6 && d.year() % 2 == 0)
                k.conta.lancamentos.append(
                    {++n, TipoLancamentoFgts::Debito, d.addDays(10), 1500, QStringLiteral("SAQUE")});
        }
        // Both tables run from December 1989 to January 2025, a month either side of the entries
        // and of `dataFinal`.
        for (QDate d(1989, 12, 1); d < QDate(2025, 2, 1); d = d.addMonths(1)) {
            k.p.indices.append({d, 0.3 + (d.month() % 5) * 0.07});
            k.p.fatoresCEF.append({d, 0.0024 + (d.month() % 3) * 0.0001});
        }
        k.p.dataFinal = QDate(2025, 1, 15);
        k.p.TaxaJuros1 = 3;
        k.p.nomeTabela = QStringLiteral("SINTETICA");
        k.p.textoJuros = QStringLiteral("3,00");
        return k;
    }();
    return c;
}

void BM_RevisaoFgts(benchmark::State& s)
{
    const Caso& c = caso();
    for (auto _ : s) {
        ResultadoFgts r = CalculaContaFgts(c.conta, c.p);
        benchmark::DoNotOptimize(r.R);
    }
}
BENCHMARK(BM_RevisaoFgts)->Unit(benchmark::kMillisecond);

void BM_RevisaoFgtsComRelatorio(benchmark::State& s)
{
    const Caso& c = caso();
    for (auto _ : s) {
        ResultadoFgts r = CalculaContaFgts(c.conta, c.p);
        // Only the report differs from BM_RevisaoFgts, so the gap between the two times is the
        // report's cost.
        Relatorio rel = RelatoriosFgts::daConta(c.conta, r, QStringLiteral("Comparativo"), {});
        benchmark::DoNotOptimize(rel.corpo.size());
    }
}
BENCHMARK(BM_RevisaoFgtsComRelatorio)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
