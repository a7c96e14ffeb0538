// The civil reports of a large case: entries spread over 30 years on a monthly-percentage table, brought to the
// target date month by month (engine with its trace), composed into fixed-width lines and written as PDF.
// Goals: the 1,000-entry statement (2,790 pages) in under 1 s; peak memory flat in the size of the case (under
// 150 MB at 30,000 entries, some 84,000 pages); the 10,000-entry summary without the month-by-month trace.
//
// The statement goes to the file page by page (RenderizadorRelatorio::escrevePdf through EscritorPdf): its lines
// are made entry by entry while the pages are laid out, each page is painted as text runs of the embedded font and
// compressed as soon as it is finished. As in the report window, the run keeps each entry's figures without its
// months, and the statement walks each entry's months again when it prints it: only one entry's months and the
// page being painted are held.
// pico_MB is the process's peak resident memory during the benchmark (VmHWM, reset at its start).
#include "ApoioBench.h"
#include "civil/CivilEngine.h"
#include "civil/RelatorioCivil.h"
#include "civil/TextoRelatorioCivil.h"
#include "report/RenderizadorRelatorio.h"
#include "report/SaidaRelatorio.h"

#include <QFile>
#include <QFileInfo>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quintara;
using namespace apoiobench;

namespace {

struct Caso {
    EntradaCalculoCivil entrada;
    DadosCalculoCivil dados;
    TextosRelatorioCivil textos;
    CabecalhoRelatorioCivil cabecalho;
};

Caso caso(int entradas)
{
    Caso c;
    const QDate inicio(1995, 1, 10), alvo(2025, 1, 20);
    for (QDate m(1994, 1, 1); m <= QDate(2025, 12, 1); m = m.addMonths(1))
        c.dados.tabela.linhas.push_back({m, 0.35 + (m.month() % 5) * 0.05});
    c.dados.tabela.codigo = 24;
    c.dados.tabela.nome = QStringLiteral("INPC (IBGE)");
    c.dados.tabela.tipo = TipoTabela::Percentual;
    c.dados.moedas = {{QDate(1993, 8, 1), QStringLiteral("CR$"), 1000}, {QDate(1994, 7, 1), QStringLiteral("R$"), 2750}};
    c.dados.expurgos = {{QDate(2000, 5, 1), 1.5}};
    const qint64 passo = inicio.daysTo(alvo) / entradas;
    for (int i = 0; i < entradas; ++i) {
        ParcelaCivil p;
        p.numero = i + 1;
        p.tipo = i % 10 == 9 ? TipoParcela::Custas : (i % 10 == 8 ? TipoParcela::Deducoes : TipoParcela::Principal);
        p.dataInicial = inicio.addDays(passo * i);
        p.valor = 1000 + i;
        p.juros = true;
        p.dataJuros = p.dataInicial;
        p.historico = QStringLiteral("Parcela %1 - aluguel em atraso").arg(i + 1);
        p.nomeJuro = QStringLiteral("Legais");
        c.dados.parcelas.push_back(p);
    }
    c.entrada.modo = ModoCalculo::Relatorio;
    c.entrada.dataFinal = alvo;
    c.entrada.dataJuros1 = QDate(2003, 1, 11);
    c.entrada.dataJuros2 = QDate(2030, 1, 1);
    c.entrada.unidadeTaxa = UnidadeTaxa::Mes;
    c.entrada.parametros.TaxaJuros1 = 0.5;
    c.entrada.parametros.TaxaJuros2 = 1;
    c.entrada.parametros.TaxaJuros3 = 1;
    c.entrada.parametros.PercMulta = 10;
    c.entrada.parametros.PercHonorarios = 10;
    c.textos.unidadeTaxa = QStringLiteral("ao mês");
    c.textos.cidade = QStringLiteral("São Paulo");
    c.cabecalho.nomeEmpresa = QStringLiteral("Escritório");
    c.cabecalho.identificacao = QStringLiteral("0001/2025");
    return c;
}

void BM_DemonstrativoCivilEmPdf(benchmark::State& state)
{
    zeraPicoMemoria();
    const Caso c = caso(int(state.range(0)));
    QTemporaryDir dir;
    const QString caminho = QDir(dir.path()).filePath(QStringLiteral("demonstrativo.pdf"));
    MetadadosPdf m;
    m.autor = QStringLiteral("José");
    m.assunto = QStringLiteral("Cálculo Elaborado por José");
    EntradaCalculoCivil entrada = c.entrada;
    entrada.rastroMensal = false;   // as the report window runs it
    qsizetype linhas = 0;
    for (auto _ : state) {
        const ResultadoCalculoCivil res = CivilEngine(entrada, c.dados).Executa();
        const FonteRelatorioCivil fonte{entrada, c.dados, res, c.textos};
        const Relatorio r = MontaRelatorioCivil(TipoRelatorioCivil::Detalhado, fonte, c.cabecalho);
        QString erro;
        if (!SaidaRelatorio::gravaPdf(r, caminho, m, &erro))
            state.SkipWithError(erro.toStdString().c_str());
        state.PauseTiming();
        linhas = 0;
        GeraDemonstrativoCivil(fonte, [&linhas](const QString&) { ++linhas; });
        state.ResumeTiming();
    }
    // QUINTARA_BENCH_PDF=<path> keeps a copy of the statement, to compare outputs between versions.
    if (const QString copia = qEnvironmentVariable("QUINTARA_BENCH_PDF"); !copia.isEmpty()) {
        QFile::remove(copia);
        QFile::copy(caminho, copia);
    }
    state.counters["linhas"] = double(linhas);
    state.counters["kB_pdf"] = double(QFileInfo(caminho).size()) / 1024.0;
    state.counters["pico_MB"] = double(picoMemoriaMb());
}
BENCHMARK(BM_DemonstrativoCivilEmPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DemonstrativoCivilEmPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DemonstrativoCivilEmPdf)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The summary as the report window makes it: the engine without the month-by-month trace, the text and the PDF.
void BM_ResumoCivilEmPdf(benchmark::State& state)
{
    Caso c = caso(int(state.range(0)));
    c.entrada.rastroMensal = state.range(1) != 0;
    QTemporaryDir dir;
    const QString caminho = QDir(dir.path()).filePath(QStringLiteral("resumo.pdf"));
    for (auto _ : state) {
        const ResultadoCalculoCivil res = CivilEngine(c.entrada, c.dados).Executa();
        const FonteRelatorioCivil fonte{c.entrada, c.dados, res, c.textos};
        const Relatorio r = MontaRelatorioCivil(TipoRelatorioCivil::Resumo, fonte, c.cabecalho);
        QString erro;
        if (!SaidaRelatorio::gravaPdf(r, caminho, {}, &erro))
            state.SkipWithError(erro.toStdString().c_str());
    }
    state.counters["kB_pdf"] = double(QFileInfo(caminho).size()) / 1024.0;
}
// Second argument: 1 with the month-by-month trace (as before), 0 without (as the summary now runs).
BENCHMARK(BM_ResumoCivilEmPdf)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(2);

// The composition alone (engine and text), without the PDF. Second argument: 0 as the report window runs it (each
// entry's months walked when it is printed), 1 with every entry's months held by the run (as before), for comparison.
void BM_TextoDemonstrativoCivil(benchmark::State& state)
{
    zeraPicoMemoria();
    Caso c = caso(int(state.range(0)));
    c.entrada.rastroMensal = state.range(1) != 0;
    for (auto _ : state) {
        const ResultadoCalculoCivil res = CivilEngine(c.entrada, c.dados).Executa();
        const FonteRelatorioCivil fonte{c.entrada, c.dados, res, c.textos};
        qsizetype n = 0;
        GeraDemonstrativoCivil(fonte, [&n](const QString& l) { n += l.size(); });
        benchmark::DoNotOptimize(n);
    }
    state.counters["pico_MB"] = double(picoMemoriaMb());
}
BENCHMARK(BM_TextoDemonstrativoCivil)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return apoiobench::rodaComQt(argc, argv);
}
