// Reading workbooks: a sheet of 100 years of monthly values (a long index series) and a statement-sized sheet of
// 20,000 rows, both written by the program's own writer, read back and (the first) checked as an index import.

#include <benchmark/benchmark.h>

#include "indices/ImportacaoIndices.h"
#include "office/LeitorPlanilha.h"
#include "office/PlanilhaXlsx.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace quintara;

namespace {

QTemporaryDir& pasta()
{
    static QTemporaryDir d;
    return d;
}

// One row per year, the twelve months beside it.
QString planilhaAnual(int anos)
{
    const QString arquivo = pasta().filePath(QStringLiteral("anual_%1.xlsx").arg(anos));
    PlanilhaXlsx p(arquivo);
    p.texto(0, 0, QStringLiteral("Ano"));
    for (int m = 1; m <= 12; ++m)
        p.texto(0, m, QStringLiteral("M%1").arg(m));
    for (int a = 0; a < anos; ++a) {
        p.numero(a + 1, 0, 1925 + a);
        for (int m = 1; m <= 12; ++m)
            p.numero(a + 1, m, (a * 12 + m) % 97 / 100.0);
    }
    p.fecha();
    return arquivo;
}

// A statement: date, history text and two amounts per row.
QString planilhaExtrato(int linhas)
{
    const QString arquivo = pasta().filePath(QStringLiteral("extrato_%1.xlsx").arg(linhas));
    PlanilhaXlsx p(arquivo);
    for (int l = 0; l < linhas; ++l) {
        p.data(l, 0, QDate(2000, 1, 1).addDays(l));
        p.texto(l, 1, QStringLiteral("CREDITO DE JAM %1").arg(l % 50));
        p.numero(l, 2, l * 1.25);
        p.numero(l, 3, l * 3.5);
    }
    p.fecha();
    return arquivo;
}

void BM_ImportacaoAnual(benchmark::State& state)
{
    const QString arquivo = planilhaAnual(int(state.range(0)));
    for (auto _ : state) {
        auto leitor = LeitorPlanilha::abre(arquivo);
        auto folha = leitor->leFolha(0);
        LeituraIndices r = leIndicesDaFolha(*folha, ModeloImportacao::Modelo1);
        benchmark::DoNotOptimize(r.valores.size());
    }
}
BENCHMARK(BM_ImportacaoAnual)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LeituraExtrato(benchmark::State& state)
{
    const QString arquivo = planilhaExtrato(int(state.range(0)));
    for (auto _ : state) {
        auto leitor = LeitorPlanilha::abre(arquivo);
        auto folha = leitor->leFolha(0);
        benchmark::DoNotOptimize(folha->ultimaLinha());
    }
}
BENCHMARK(BM_LeituraExtrato)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
