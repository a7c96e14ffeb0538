// The civil statement of a large case: 1,000 entries spread over 30 years on a monthly-percentage table, brought
// to the target date month by month (engine with its trace), composed into fixed-width lines and written as PDF.
// Goal: under 5 s and under 300 MB for the whole report, on a machine with two processors.
//
// BM_DemonstrativoCivilEmPdf (2,790 pages), wall time per report and peak RSS of the run (/usr/bin/time -v), cores
// chosen with taskset, on a shared 8-core machine (timings vary by some 10-20 % with its load):
//                                    1 core            2 cores           8 cores
//   before (per-line drawText)       8.0 s  194 MB     8.2 s  198 MB     7.7 s  197 MB
//   after                            4.1 s  194 MB     3.4 s  215 MB     2.2 s  227 MB
// What changed: a fixed-width line goes to the PDF engine as one run of glyphs placed by column (no text shaping,
// no blank glyphs: the engine writes and compresses a positioned glyph per character, and these lines are half
// blanks), the layout reuses the last font's measures, and a long report is painted in up to four parts at once and
// joined with qpdf. Of the painting that is left, about half is Qt compressing the page streams (at zlib's default
// level, which Qt 6.4 offers no way to change) and most of the rest is Qt writing the glyphs.
#include "civil/CivilEngine.h"
#include "civil/RelatorioCivil.h"
#include "civil/TextoRelatorioCivil.h"
#include "report/RenderizadorRelatorio.h"
#include "report/SaidaRelatorio.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPdfWriter>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace quintara;

namespace {

long picoMemoriaMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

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
    c.dados.tabela.tipo = QLatin1Char('P');
    c.dados.moedas = {{QDate(1993, 8, 1), QStringLiteral("CR$"), 1000}, {QDate(1994, 7, 1), QStringLiteral("R$"), 2750}};
    c.dados.expurgos = {{QDate(2000, 5, 1), 1.5}};
    const qint64 passo = inicio.daysTo(alvo) / entradas;
    for (int i = 0; i < entradas; ++i) {
        ParcelaCivil p;
        p.numero = i + 1;
        p.tipo = i % 10 == 9 ? 2 : (i % 10 == 8 ? 3 : 1);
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
    c.entrada.unidadeTaxa = 0;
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
    const Caso c = caso(int(state.range(0)));
    QTemporaryDir dir;
    const QString caminho = QDir(dir.path()).filePath(QStringLiteral("demonstrativo.pdf"));
    MetadadosPdf m;
    m.autor = QStringLiteral("José");
    m.assunto = QStringLiteral("Cálculo Elaborado por José");
    qsizetype linhas = 0;
    for (auto _ : state) {
        const ResultadoCalculoCivil res = CivilEngine(c.entrada, c.dados).Executa();
        const FonteRelatorioCivil fonte{c.entrada, c.dados, res, c.textos};
        const Relatorio r = MontaRelatorioCivil(TipoRelatorioCivil::Detalhado, fonte, c.cabecalho);
        linhas = r.corpo.empty() ? 0 : std::get<CorpoTexto>(r.corpo.front()).linhas.size();
        QString erro;
        if (!SaidaRelatorio::gravaPdf(r, caminho, m, &erro))
            state.SkipWithError(erro.toStdString().c_str());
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
BENCHMARK(BM_DemonstrativoCivilEmPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Where the PDF time goes: laying the pages out, and painting them on the PDF writer.
void BM_FasesDoPdf(benchmark::State& state)
{
    const Caso c = caso(int(state.range(0)));
    const ResultadoCalculoCivil res = CivilEngine(c.entrada, c.dados).Executa();
    const FonteRelatorioCivil fonte{c.entrada, c.dados, res, c.textos};
    const Relatorio r = MontaRelatorioCivil(TipoRelatorioCivil::Detalhado, fonte, c.cabecalho);
    double monta = 0, pinta = 0;
    for (auto _ : state) {
        QByteArray dados;
        QBuffer buffer(&dados);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter w(&buffer);
        RenderizadorRelatorio::preparaDispositivo(r, &w);
        QElapsedTimer t;
        t.start();
        const Montagem m = RenderizadorRelatorio::monta(r, &w);
        monta += double(t.restart());
        RenderizadorRelatorio::pinta(r, m, &w);
        pinta += double(t.elapsed());
    }
    state.counters["monta_ms"] = monta / double(state.iterations());
    state.counters["pinta_ms"] = pinta / double(state.iterations());
}
BENCHMARK(BM_FasesDoPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The composition alone (engine and text), without the PDF.
void BM_TextoDemonstrativoCivil(benchmark::State& state)
{
    const Caso c = caso(int(state.range(0)));
    for (auto _ : state) {
        const ResultadoCalculoCivil res = CivilEngine(c.entrada, c.dados).Executa();
        const FonteRelatorioCivil fonte{c.entrada, c.dados, res, c.textos};
        benchmark::DoNotOptimize(TextoDemonstrativoCivil(fonte));
    }
}
BENCHMARK(BM_TextoDemonstrativoCivil)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
