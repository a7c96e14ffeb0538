// The savings correction over a daily index of 1987-2025 (every day of every month, purge days of the plans
// included): the six plan rows of one case run together to 2025, and the statement's text rendered from the trace.

#include <benchmark/benchmark.h>

#include "poupanca/CorrecaoPoupanca.h"
#include "poupanca/DemonstrativoPoupanca.h"

using namespace quintara;

namespace {

// Builds one index row per day from 1987-01-01 to 2025-12-31, 14,245 days. The rate cycles with
// the day of the year modulo 17, between 0.5 and 1.62.
DadosPoupanca dados()
{
    DadosPoupanca d;
    for (QDate x(1987, 1, 1); x < QDate(2026, 1, 1); x = x.addDays(1)) {
        double expurgo = 0;
        // Only one day, 1990-05-05, carries a purge value; every other day has 0.
        if (x == QDate(1990, 5, 5))
            expurgo = 8.4094;
        d.indices.push_back({x, 0.5 + (x.dayOfYear() % 17) * 0.07, expurgo});
    }
    // Five currency changes, each with its date, symbol and factor, all before the first balance's
    // conversions end.
    d.moedas = {{QDate(1986, 2, 28), QStringLiteral("Cz$"), 1000}, {QDate(1989, 1, 16), QStringLiteral("NCz$"), 1000},
                {QDate(1990, 3, 16), QStringLiteral("Cr$"), 1},    {QDate(1993, 8, 1), QStringLiteral("CR$"), 1000},
                {QDate(1994, 7, 1), QStringLiteral("R$"), 2750}};
    // Six balances with one start date each, from 1987-06-10 to 1991-02-10.
    const QDate datas[6] = {QDate(1987, 6, 10), QDate(1989, 1, 10), QDate(1990, 3, 14),
                            QDate(1990, 4, 10), QDate(1990, 5, 10), QDate(1991, 2, 10)};
    const double pct[6] = {8.0794, 20.4628, -0.9262, 45.024, 2.5025, 14.9444};
    for (int i = 0; i < 6; ++i) {
        SaldoPoupanca s;
        s.dataInicial = datas[i];
        s.dataJuros = datas[i];
        s.valor = 1e9;
        s.saldoPorcentagem = pct[i];
        // The base is the amount times the percentage: 1e9 × 8.0794 / 100 = 80,794,000 for the
        // first, and −9,262,000 for the third, whose percentage is negative.
        s.baseCalc = s.valor * pct[i] / 100;
        // `u'A' + i` names the plans "A" to "F".
        s.tipoPlano = QString(QChar(u'A' + i));
        d.saldos.push_back(s);
    }
    return d;
}

EntradaPoupanca entrada()
{
    EntradaPoupanca e;
    e.dataFinal = QDate(2025, 6, 20);
    e.parametros.TaxaJuros1 = 0.5;
    e.parametros.TaxaJuros2 = 1.0;
    e.jurosCompostos = true;
    return e;
}

void BM_CorrecaoSeisPlanos(benchmark::State& st)
{
    const DadosPoupanca d = dados();
    const EntradaPoupanca e = entrada();
    for (auto _ : st) {
        // A new CorrecaoPoupanca over the same inputs each iteration, so the whole correction to
        // 2025-06-20 is timed.
        ResultadoPoupanca r = CorrecaoPoupanca(e, d).Executa();
        benchmark::DoNotOptimize(r.resultados.TotalGeral);
    }
}
BENCHMARK(BM_CorrecaoSeisPlanos)->Unit(benchmark::kMillisecond);

void BM_TextoDemonstrativo(benchmark::State& st)
{
    const DadosPoupanca d = dados();
    const EntradaPoupanca e = entrada();
    // The correction runs once, before the loop, so only the rendering of the statement text is
    // timed.
    const ResultadoPoupanca r = CorrecaoPoupanca(e, d).Executa();
    for (auto _ : st) {
        // Only the city is set in the third argument; its other two fields are left empty.
        QStringList l = TextoDemonstrativoPoupanca(r, e, {QStringLiteral("São Paulo"), {}, {}});
        benchmark::DoNotOptimize(l.size());
    }
}
BENCHMARK(BM_TextoDemonstrativo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
