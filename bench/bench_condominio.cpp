// The condominium engine on a large condominium: 500 units with a fee every month from 1995 to 2024 (180,000 fees)
// on the shipped IGP-M monthly percentages, simple and compound interest with the rate change of 2003.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "condominio/CondominioEngine.h"

using namespace quintara;

namespace {

const DadosCalculoCondominio& dados()
{
    static const DadosCalculoCondominio d = [] {
        DadosCalculoCondominio k;
        QFile f(QStringLiteral(QUINTARA_SOURCE_DIR "/data/indices/igp-m.json"));
        f.open(QIODevice::ReadOnly);
        k.tabela.codigo = 6;
        k.tabela.nome = QStringLiteral("IGP-M");
        k.tabela.tipo = TipoTabela::Percentual;
        for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array())
            k.tabela.linhas.push_back({QDate::fromString(v[QStringLiteral("data")].toString(), Qt::ISODate),
                                       v[QStringLiteral("valor")].toDouble()});
        k.moedas = {{QDate(1993, 8, 1), QStringLiteral("CR$"), 1000}, {QDate(1994, 7, 1), QStringLiteral("R$"), 2750}};
        for (int u = 0; u < 500; ++u) {
            UnidadeCondominio un{QStringLiteral("Apto %1").arg(u + 1), QStringLiteral("Residencial"), {}};
            for (QDate m(1995, 1, 10); m < QDate(2025, 1, 1); m = m.addMonths(1))
                un.parcelas.push_back({m, 350.0 + u, true, m, true});
            k.unidades.push_back(std::move(un));
        }
        return k;
    }();
    return d;
}

void BM_Condominio(benchmark::State& state)
{
    const DadosCalculoCondominio& d = dados();
    EntradaCalculoCondominio e;
    e.dataFinal = QDate(2025, 6, 15);
    e.textoMulta = QStringLiteral("2,00");
    e.parametros.PercMulta = 2;
    e.parametros.TaxaJuros1 = 0.5;
    e.parametros.TaxaJuros2 = 1;
    e.compostos = state.range(0) == 1;
    for (auto _ : state) {
        CondominioEngine motor(e, d);
        const ResultadoCalculoCondominio r = motor.Executa();
        benchmark::DoNotOptimize(r.TotalDevido);
    }
    state.SetItemsProcessed(state.iterations() * 500 * 360);
}
BENCHMARK(BM_Condominio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One unit with a fee every month over 250, 500 and 1,000 months up to the final date, on a table of 1 % a month:
// the months walked grow with the square of the months, each a few nanoseconds.
void BM_CondominioUmaUnidade(benchmark::State& state)
{
    const int meses = int(state.range(0));
    const QDate F(2025, 6, 15);
    DadosCalculoCondominio d;
    d.tabela.codigo = 6;
    d.tabela.nome = QStringLiteral("UM POR CENTO");
    d.tabela.tipo = TipoTabela::Percentual;
    const QDate inicio = QDate(F.year(), F.month(), 1).addMonths(-meses);
    for (QDate m = inicio.addMonths(-1); m <= F; m = m.addMonths(1))
        d.tabela.linhas.push_back({m, 1.0});
    UnidadeCondominio un{QStringLiteral("Apto 1"), QStringLiteral("Residencial"), {}};
    for (QDate m(inicio.year(), inicio.month(), 10); m < F; m = m.addMonths(1))
        un.parcelas.push_back({m, 350.0, true, m, true});
    d.unidades.push_back(std::move(un));
    EntradaCalculoCondominio e;
    e.dataFinal = F;
    e.textoMulta = QStringLiteral("2,00");
    e.parametros.PercMulta = 2;
    e.parametros.TaxaJuros1 = 0.5;
    e.parametros.TaxaJuros2 = 1;
    for (auto _ : state) {
        CondominioEngine motor(e, d);
        const ResultadoCalculoCondominio r = motor.Executa();
        benchmark::DoNotOptimize(r.TotalDevido);
    }
}
BENCHMARK(BM_CondominioUmaUnidade)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
