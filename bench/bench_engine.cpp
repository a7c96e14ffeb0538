// The civil engine on a large case: 10,000 entries spread over 1964-2025 on the IGP-DI monthly percentages, with
// the plans' purges, every currency change since 1964 and compound interest at three rates; beside it, a bare
// loop of the same per-month arithmetic (rate lookup, step, rounding to cents, currency division) for comparison.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <random>

#include "civil/CivilEngine.h"
#include "core/Datas.h"
#include "core/Money.h"

using namespace quintara;

namespace {

// Short form used by the currency and purge tables below.
QDate d(int a, int m, int dia) { return QDate(a, m, dia); }

struct Caso {
    DadosCalculoCivil dados;
    EntradaCalculoCivil entrada;
};

// Built once, on the first call, before any timed loop. All three benchmarks share the same
// entries and table.
const Caso& caso()
{
    static const Caso c = [] {
        Caso k;
        QFile f(QStringLiteral(QUINTARA_SOURCE_DIR "/data/indices/igp-di.json"));
        f.open(QIODevice::ReadOnly);
        k.dados.tabela.codigo = 9;
        k.dados.tabela.nome = QStringLiteral("IGP-DI");
        k.dados.tabela.tipo = TipoTabela::Percentual;
        for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array())
            k.dados.tabela.linhas.push_back({QDate::fromString(v[QStringLiteral("data")].toString(), Qt::ISODate),
                                             v[QStringLiteral("valor")].toDouble()});
        // Each currency change carries its divisor. BM_BareLoop divides both principal and
        // correction by it in the month of the change.
        k.dados.moedas = {
            {d(1967, 2, 13), QStringLiteral("NCr$"), 1000}, {d(1970, 5, 15), QStringLiteral("Cr$"), 1},
            {d(1986, 2, 28), QStringLiteral("Cz$"), 1000},  {d(1989, 1, 16), QStringLiteral("NCz$"), 1000},
            {d(1990, 3, 16), QStringLiteral("Cr$"), 1},     {d(1993, 8, 1), QStringLiteral("CR$"), 1000},
            {d(1994, 7, 1), QStringLiteral("R$"), 2750},
        };
        k.dados.expurgos = {{d(1987, 6, 1), 26.06}, {d(1989, 1, 1), 70.28}, {d(1990, 3, 1), 84.32},
                            {d(1990, 4, 1), 44.80}, {d(1990, 5, 1), 7.87},  {d(1991, 2, 1), 21.87}};
        // The fixed seed makes the 10,000 entries the same on every run and in every benchmark.
        std::mt19937 rng(2025);
        // Both bounds are inclusive, so start dates fall anywhere from 1964-01-01 to 2025-11-30.
        std::uniform_int_distribution<int> dia(0, static_cast<int>(d(1964, 1, 1).daysTo(d(2025, 11, 30))));
        // After division by 100, values range from 1.00 to 1,000,000.00.
        std::uniform_int_distribution<int> centavos(100, 100000000);
        std::uniform_int_distribution<int> tipo(1, 3);
        for (int i = 0; i < 10000; ++i) {
            ParcelaCivil p;
            p.numero = i + 1;
            p.tipo = TipoParcelaDe(tipo(rng));
            p.dataInicial = d(1964, 1, 1).addDays(dia(rng));
            p.valor = centavos(rng) / 100.0;
            p.juros = true;
            p.dataJuros = p.dataInicial;
            p.correcao = true;
            p.historico = QStringLiteral("Parcela %1").arg(i + 1);
            k.dados.parcelas.push_back(p);
        }
        EntradaCalculoCivil& e = k.entrada;
        e.dataFinal = d(2025, 12, 15);
        e.dataJuros1 = d(2003, 1, 11);
        e.dataJuros2 = d(2020, 1, 1);
        e.jurosTributarios = true;
        e.unidadeTaxa = UnidadeTaxa::Mes;
        e.tipoJuros = TipoJuros::Compostos;
        e.parametros.TaxaJuros1 = 0.5;
        e.parametros.TaxaJuros2 = 1.0;
        e.parametros.TaxaJuros3 = 1.0;
        e.parametros.PercMulta = 10;
        e.parametros.PercHonorarios = 20;
        return k;
    }();
    return c;
}

void BM_EngineTotals(benchmark::State& state)
{
    // Works on a copy, so setting gerarRastro leaves the shared static input untouched.
    EntradaCalculoCivil e = caso().entrada;
    e.gerarRastro = false;
    for (auto _ : state) {
        CivilEngine motor(e, caso().dados);
        ResultadoCalculoCivil r = motor.Executa();
        benchmark::DoNotOptimize(r.resultados.TotalGeral);
    }
}
BENCHMARK(BM_EngineTotals)->Unit(benchmark::kMillisecond);

// Identical to BM_EngineTotals except that the trace is on, so the difference between the two is
// the cost of the trace.
void BM_EngineTrace(benchmark::State& state)
{
    EntradaCalculoCivil e = caso().entrada;
    e.gerarRastro = true;
    for (auto _ : state) {
        CivilEngine motor(e, caso().dados);
        ResultadoCalculoCivil r = motor.Executa();
        benchmark::DoNotOptimize(r.resultados.TotalGeral);
    }
}
BENCHMARK(BM_EngineTrace)->Unit(benchmark::kMillisecond);

// The same month steps with nothing around them: month-indexed rates, each step rounded, currency changes divided.
void BM_BareLoop(benchmark::State& state)
{
    const Caso& k = caso();
    // Rates are stored by MesIndice offset from 1944-01, so each month's lookup is a single array
    // read.
    const int base = MesIndice(1944, 1);
    std::vector<double> taxa(static_cast<size_t>(MesIndice(2026, 1) - base), 0.0);
    for (const LinhaIndice& l : k.dados.tabela.linhas)
        taxa[static_cast<size_t>(MesIndice(l.data) - base)] = l.valor;
    // Holds the months of the changes in the order of k.dados.moedas, which im walks in step with
    // the month loop.
    std::vector<int> mesMoeda;
    for (const MudancaMoeda& m : k.dados.moedas)
        mesMoeda.push_back(MesIndice(m.data));
    // The month loop stops before the final date's month.
    const int mesT = MesIndice(k.entrada.dataFinal);
    for (auto _ : state) {
        double total = 0;
        for (const ParcelaCivil& p : k.dados.parcelas) {
            // V is the principal and C the accumulated correction. Both are reset for each entry.
            double V = p.valor, C = 0;
            size_t im = 0;
            const int m0 = MesIndice(p.dataInicial);
            // Skips changes from before the entry's first month. An entry from 1995 starts with im
            // past all seven changes and is never divided.
            while (im < mesMoeda.size() && mesMoeda[im] < m0)
                ++im;
            for (int m = m0; m < mesT; ++m) {
                // Computes C + (C+V)·rate/100 in long double before Arredonda. For example, V=100,
                // C=0 and a rate of 1.5 give C=1.5. A second month at 1.5 gives 1.5 + 101.5·0.015
                // = 3.0225.
                C = static_cast<double>(static_cast<long double>(C)
                                        + (static_cast<long double>(C) + V) * taxa[static_cast<size_t>(m - base)] / 100.0L);
                C = Arredonda(C);
                // Each change applies once, in the first month m at or after its month, and then
                // im moves on to the next change.
                if (im < mesMoeda.size() && mesMoeda[im] <= m) {
                    V = Corta(V / k.dados.moedas[im].divisor);
                    C = Corta(C / k.dados.moedas[im].divisor);
                    ++im;
                }
            }
            // DoNotOptimize on the sum keeps the whole loop from being discarded.
            total += V + C;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
