// Reading workbooks: a sheet of 100 years of monthly values (a long index series) and a statement-sized sheet of
// 20,000 rows, both written by the program's own writer, read back and (the first) checked as an index import; and
// workbooks made to cost too much, which must be refused early and in bounded memory.

#include <benchmark/benchmark.h>

#include "ApoioBench.h"
#include "indices/ImportacaoIndices.h"
#include "office/LeitorPlanilha.h"
#include "office/PlanilhaXlsx.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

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

// A workbook of a few megabytes whose sheet unpacks to a million rows (date and value per row), written straight as
// XML into the zip: the reader must refuse it early, reading it as a stream, with memory kept near its part limit.
QString planilhaMilhaoDeLinhas()
{
    const QString arquivo = pasta().filePath(QStringLiteral("milhao.xlsx"));
    if (QFile::exists(arquivo))
        return arquivo;
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "ns = 'xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"'\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
        "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>')\n"
        "z.writestr('xl/workbook.xml', '<workbook %s><sheets><sheet name=\"Plan1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>' % ns)\n"
        "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
        "with z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as f:\n"
        "    f.write(('<worksheet %s><sheetData>' % ns).encode())\n"
        "    for i in range(1, 1000001):\n"
        "        f.write(('<row r=\"%d\"><c r=\"A%d\"><v>%d</v></c><c r=\"B%d\"><v>%d.25</v></c></row>' % (i, i, 20000 + i % 50000, i, i)).encode())\n"
        "    f.write(b'</sheetData></worksheet>')\n"
        "z.close()\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, arquivo});
    p.waitForFinished(600000);
    return arquivo;
}

// The counters say how large the sheet is unpacked and the peak memory of the whole program afterwards.
void BM_FolhaGrandeDemaisRecusada(benchmark::State& state)
{
    const QString arquivo = planilhaMilhaoDeLinhas();
    for (auto _ : state) {
        QString erro;
        auto leitor = LeitorPlanilha::abre(arquivo, &erro);
        const bool lida = leitor && leitor->leFolha(0, &erro).has_value();
        if (lida)
            state.SkipWithError("a sheet of a million rows was read");
        benchmark::DoNotOptimize(erro.size());
    }
    state.counters["arquivo_MB"] = double(QFileInfo(arquivo).size()) / (1 << 20);
    state.counters["pico_MB"] = double(apoiobench::picoMemoriaMb());
}
BENCHMARK(BM_FolhaGrandeDemaisRecusada)->Unit(benchmark::kMillisecond)->Iterations(3);

// Workbooks made to cost what a reader spends on them, written by the tests' own script (tests/data/planilhas): an
// .xlsx whose cell holds a million nested elements (closed: 0, never closed: 1), a cell of 100.000 characters (2),
// 100.000 rows of twelve numbers (3), 20.000 such rows (4: within the part limit, past the cell bound), a million
// shared texts (5) and 200.000 short ones (6). Each must be refused at its bound; the counters give the peak memory
// of the reading, which must stay near the bounds' few tens of megabytes.
const char* const kHostis[] = {"aninhada", "aninhada_aberta", "texto_longo", "linhas", "celulas", "textos", "textos_curtos"};

QString geraPlanilha(const QStringList& argumentos, const QString& nome)
{
    const QString arquivo = pasta().filePath(nome);
    if (QFile::exists(arquivo))
        return arquivo;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(QUINTARA_SOURCE_DIR "/tests/data/planilhas/planilhas_teste.py"), argumentos.first(), arquivo} +
                argumentos.mid(1));
    p.waitForFinished(600000);
    return p.exitCode() == 0 ? arquivo : QString();
}

void BM_PlanilhaHostilRecusada(benchmark::State& state)
{
    const QString tipo = QString::fromLatin1(kHostis[state.range(0)]);
    const QString arquivo = geraPlanilha({QStringLiteral("xlsx"), tipo, QStringLiteral("[['Ano', 'Jan'], [2015, 0.5]]")},
                                         tipo + QStringLiteral(".xlsx"));
    if (arquivo.isEmpty()) {
        state.SkipWithError("the workbook could not be written");
        return;
    }
    apoiobench::zeraPicoMemoria();
    for (auto _ : state) {
        QString erro;
        auto leitor = LeitorPlanilha::abre(arquivo, &erro);
        if (leitor && leitor->leFolha(0, &erro))
            state.SkipWithError("a hostile workbook was read");
        benchmark::DoNotOptimize(erro.size());
    }
    state.SetLabel(tipo.toStdString());
    state.counters["arquivo_KB"] = double(QFileInfo(arquivo).size()) / 1024;
    state.counters["pico_MB"] = double(apoiobench::picoMemoriaMb());
}
BENCHMARK(BM_PlanilhaHostilRecusada)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peak memory, in MB, of the program that reads .xls files, run by itself on sheet `folha` of `arquivo`: its own
// figure, where the counters of all the children this program waited for would include the script that wrote the
// workbook.
double picoLeitorXlsMb(const QString& arquivo, int folha)
{
    QByteArray programa = QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/") +
                                            QLatin1String(LeitorXls::ProgramaProva));
    QByteArray caminho = QFile::encodeName(arquivo);
    QByteArray qual = QByteArray::number(folha);
    char* argumentos[] = {programa.data(), caminho.data(), qual.data(), nullptr};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, programa.constData(), &acoes, nullptr, argumentos, environ);
    posix_spawn_file_actions_destroy(&acoes);
    int estado = 0;
    rusage uso{};
    if (r != 0 || wait4(pid, &estado, 0, &uso) != pid)
        return -1;
    return double(uso.ru_maxrss) / 1024;
}

// An .xls of 89 MB: a small index table on the first sheet, then sixteen sheets of 65.536 x 13 numbers. /0: the
// import reads the first sheet; /1: the second sheet is asked for and refused as larger than any sheet may be. The
// counters give the program's peak memory and that of the program that reads .xls files (which gives the library a
// copy of the workbook holding the sheet asked for only).
void BM_XlsComFolhasGrandes(benchmark::State& state)
{
    const QString arquivo = geraPlanilha({QStringLiteral("xls_folhas"),
                                          QStringLiteral("[['Ano', 'Jan', 'Fev', 'Mar'], [2015, 0.5, 0.25, 0.75], "
                                                         "[2016, 0.1, 0.2, 0.3]]"),
                                          QStringLiteral("16"), QStringLiteral("65536"), QStringLiteral("13")},
                                         QStringLiteral("folhas.xls"));
    if (arquivo.isEmpty()) {
        state.SkipWithError("the workbook could not be written");
        return;
    }
    const int qual = int(state.range(0));
    apoiobench::zeraPicoMemoria();
    for (auto _ : state) {
        QString erro;
        OpcoesLeitura opcoes;
        opcoes.folha = qual;
        auto leitor = LeitorPlanilha::abre(arquivo, &erro, opcoes);
        const auto folha = leitor ? leitor->leFolha(qual, &erro) : std::nullopt;
        if (qual != 0) {
            if (folha || !erro.contains(LeitorPlanilha::textoFolhaGrande()))
                state.SkipWithError("the large sheet was not refused as such");
            continue;
        }
        if (!folha) {
            state.SkipWithError(erro.toStdString().c_str());
            return;
        }
        const LeituraIndices r = leIndicesDaFolha(*folha, ModeloImportacao::Modelo1);
        if (r.valores.size() != 6)
            state.SkipWithError("the table was not read whole");
    }
    state.counters["arquivo_MB"] = double(QFileInfo(arquivo).size()) / (1 << 20);
    state.counters["pico_MB"] = double(apoiobench::picoMemoriaMb());
    state.counters["pico_leitor_xls_MB"] = picoLeitorXlsMb(arquivo, qual);
}
BENCHMARK(BM_XlsComFolhasGrandes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// One year repeated on every row of an .xls sheet (each row the year and its twelve months): on 65.536 rows the
// sheet passes the cell bound and is refused as too large; on 11.000 rows it is read and checked, and its 131.976
// faults are counted while only a screenful of them is worded.
void BM_XlsAnosRepetidos(benchmark::State& state)
{
    const int linhas = int(state.range(0));
    const QString arquivo = geraPlanilha({QStringLiteral("xls_anos"), QString::number(linhas)},
                                         QStringLiteral("anos_%1.xls").arg(linhas));
    if (arquivo.isEmpty()) {
        state.SkipWithError("the workbook could not be written");
        return;
    }
    apoiobench::zeraPicoMemoria();
    qsizetype erros = 0;
    for (auto _ : state) {
        QString erro;
        auto leitor = LeitorPlanilha::abre(arquivo, &erro);
        const auto folha = leitor ? leitor->leFolha(0, &erro) : std::nullopt;
        erros = folha ? leIndicesDaFolha(*folha, ModeloImportacao::Modelo1).quantidadeErros : -1;
        benchmark::DoNotOptimize(erros);
    }
    state.counters["erros"] = double(erros);
    state.counters["pico_MB"] = double(apoiobench::picoMemoriaMb());
}
BENCHMARK(BM_XlsAnosRepetidos)->Arg(11000)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
