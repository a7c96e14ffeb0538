// What the workbook readers refuse or must not lose: .xls formula cells (their stored results, or a refusal naming
// the cell), .xlsx sheets outside the package, parts that inflate beyond the limit, a far cell, and damaged .xls
// files. The workbooks come from tests/data/planilhas.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "office/ArquivoZip.h"
#include "office/LeitorPlanilha.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <quazip.h>
#include <QFile>
#include <QtEndian>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace quintara;
using Tipo = CelulaPlanilha::Tipo;

namespace {

const QString kPasta = QStringLiteral(QUINTARA_SOURCE_DIR "/tests/data/planilhas");


// Peak memory of this process, in megabytes.
long picoMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

std::optional<FolhaPlanilha> le(const QString& arquivo, QString* erro)
{
    auto leitor = LeitorPlanilha::abre(arquivo, erro);
    if (!leitor)
        return std::nullopt;
    return leitor->leFolha(0, erro);
}

} // namespace

TEST(LeitorPlanilhaLimites, XlsFormulasGiveTheirStoredResults)
{
    const QString arquivo = testsupport::geraPlanilhaTeste({"xls_formulas", "[['Ano', 'Jan', 'Fev', 'Mar', 'Abr', 'Dia'], [2015, '=0.2+0.4', '=1>0', 0.5, "
                                                  "'=-3/4', ('=DATE(2015,3,1)', 'dd/mm/yyyy')]]",
                                  "{'B2': 0.2 + 0.4, 'C2': True, 'E2': -0.75, 'F2': 42064}"},
                                 "formulas.xls");
    QString erro;
    const auto f = le(arquivo, &erro);
    ASSERT_TRUE(f) << erro.toStdString();
    EXPECT_EQ(f->celula(1, 1).tipo, Tipo::Numero);
    EXPECT_EQ(f->celula(1, 1).numero, 0.6);   // as Excel shows it, not 0.6000000000000001
    EXPECT_EQ(f->celula(1, 1).texto, "0.6");
    EXPECT_EQ(f->celula(1, 2).tipo, Tipo::Logico);
    EXPECT_EQ(f->celula(1, 2).texto, "VERDADEIRO");
    EXPECT_EQ(f->celula(1, 3).numero, 0.5);
    EXPECT_EQ(f->celula(1, 4).numero, -0.75);
    // A result in a date format is a date.
    EXPECT_EQ(f->celula(1, 5).tipo, Tipo::Data);
    EXPECT_EQ(f->celula(1, 5).data, QDate(2015, 3, 1));
}

TEST(LeitorPlanilhaLimites, AnXlsFormulaWithoutAStoredResultIsRefusedByName)
{
    // As a program that writes formulas without computing them leaves it: no result to read.
    const QString arquivo =
        testsupport::geraPlanilhaTeste({"xls_formulas", "[['Ano', 'Jan', 'Fev'], [2015, 0.5, 0.7], [2016, 0.1, '=0.2+0.4']]", "{}"}, "sem_resultado.xls");
    QString erro;
    EXPECT_FALSE(le(arquivo, &erro));
    EXPECT_EQ(erro, "A folha \"Plan1\" não pode ser lida: a célula C3 contém uma fórmula cujo resultado não está gravado "
                    "no arquivo; abra a planilha no Excel e grave-a novamente, ou substitua a fórmula pelo seu valor.");
}

TEST(LeitorPlanilhaLimites, DamagedXlsFilesEndInAMessage)
{
    const QStringList arquivos = QDir(kPasta + "/xls-malformado").entryList({"*.xls"}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 4);
    for (const QString& nome : arquivos) {
        QString erro;
        EXPECT_FALSE(le(kPasta + "/xls-malformado/" + nome, &erro)) << nome.toStdString();
        EXPECT_TRUE(erro.startsWith("A planilha \"")) << erro.toStdString();
    }
}

// The .xls trial runs in a program of its own, which is given a time limit: one that never ends (the test makes it
// loop, as the library does on some files) is stopped, and the file is refused with a message; a missing trial
// program refuses the .xls rather than risk reading it here. A sound file still reads.
TEST(LeitorPlanilhaLimites, TheXlsTrialEndsInAMessageWhenItHangsOrIsMissing)
{
    const QString arquivo = testsupport::geraPlanilhaTeste({"xls_formulas", "[['Ano', 'Jan'], [2015, 0.5]]", "{}"}, "prova.xls");
    QString erro;
    ASSERT_TRUE(LeitorPlanilha::abre(arquivo, &erro)) << erro.toStdString();

    const int limite = LeitorXls::tempoLimiteProvaMs();
    LeitorXls::tempoLimiteProvaMs() = 1000;
    qputenv("QUINTARA_PROVA_XLS_TRAVA", "1");
    EXPECT_EQ(LeitorXls::provaLeitura(arquivo), LeitorXls::Prova::TempoEsgotado);
    EXPECT_FALSE(LeitorPlanilha::abre(arquivo, &erro));
    qunsetenv("QUINTARA_PROVA_XLS_TRAVA");
    LeitorXls::tempoLimiteProvaMs() = limite;
    // Not called damaged: a sound file read by a machine slow enough would end here too.
    EXPECT_EQ(erro, "A planilha \"" + arquivo + "\" não pode ser lida: a leitura passou de 1 segundos sem terminar. "
                    "Abra-a no Excel, grave-a novamente (de preferência como .xlsx) e tente de novo.");
    // No trial program is left running.
    EXPECT_EQ(testsupport::run("pgrep", {"-P", QString::number(QCoreApplication::applicationPid()), "-f", "quintara-prova-xls"}),
              "");

    LeitorXls::programaProva() = testsupport::newFolder("sem") + "/quintara-prova-xls";
    EXPECT_EQ(LeitorXls::provaLeitura(arquivo), LeitorXls::Prova::SemPrograma);
    EXPECT_FALSE(LeitorPlanilha::abre(arquivo, &erro));
    LeitorXls::programaProva().clear();
    EXPECT_TRUE(erro.contains("falta o programa \"quintara-prova-xls\"")) << erro.toStdString();

    EXPECT_EQ(LeitorXls::provaLeitura(arquivo), LeitorXls::Prova::Sobrevive);
    EXPECT_EQ(LeitorXls::provaLeitura(kPasta + "/xls-malformado/derruba-a-biblioteca.xls"), LeitorXls::Prova::Falha);
}

// A sheet with more rows than any index table or statement can hold (one per day of the supported period) is
// refused as soon as the reading passes the bound, read as a stream: its unpacked size is never held in memory.
TEST(LeitorPlanilhaLimites, ASheetWithMoreRowsThanAnyTableIsRefusedEarly)
{
    const int linhas = LeitorXlsx::LimiteLinhasFolha + 1;
    const QString arquivo = testsupport::newFolder("longa") + "/longa.xlsx";
    const QString script = QString(
        "import sys, zipfile\n"
        "ns = 'xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"'\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
        "z.writestr('xl/workbook.xml', '<workbook %s><sheets><sheet name=\"Plan1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>' % ns)\n"
        "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
        "n = int(sys.argv[2])\n"
        "with z.open('xl/worksheets/sheet1.xml', 'w') as f:\n"
        "    f.write(('<worksheet %s><sheetData>' % ns).encode())\n"
        "    for i in range(1, n + 1):\n"
        "        f.write(('<row r=\"%d\"><c r=\"A%d\"><v>%d</v></c></row>' % (i, i, i)).encode())\n"
        "    f.write(b'</sheetData></worksheet>')\n"
        "z.close()\n");
    int rc = -1;
    testsupport::run("/usr/bin/python3", {"-c", script, arquivo, QString::number(linhas)}, &rc);
    ASSERT_EQ(rc, 0);
    QString erro;
    auto leitor = LeitorPlanilha::abre(arquivo, &erro);
    ASSERT_TRUE(leitor) << erro.toStdString();
    EXPECT_FALSE(leitor->leFolha(0, &erro));
    EXPECT_EQ(erro, QString("A folha \"Plan1\" da planilha \"%1\" não pode ser lida: ela tem mais de 74.566 linhas ou "
                            "149.132 células preenchidas, mais do que qualquer tabela de índices (um valor por dia de "
                            "1900 a 2100) ou extrato pode ter.").arg(arquivo));

    // One row fewer is read whole.
    testsupport::run("/usr/bin/python3", {"-c", script, arquivo, QString::number(linhas - 1)}, &rc);
    ASSERT_EQ(rc, 0);
    leitor = LeitorPlanilha::abre(arquivo, &erro);
    ASSERT_TRUE(leitor) << erro.toStdString();
    const auto folha = leitor->leFolha(0, &erro);
    ASSERT_TRUE(folha) << erro.toStdString();
    EXPECT_EQ(folha->ultimaLinha(), linhas - 2);
    EXPECT_EQ(folha->celula(linhas - 2, 0).texto, QString::number(linhas - 1));
}

TEST(LeitorPlanilhaLimites, AnXlsxSheetOutsideThePackageIsRefused)
{
    const QString arquivo = testsupport::geraPlanilhaTeste({"xlsx", "fora", "[['Ano', 'Jan'], [2015, 0.5]]"}, "fora.xlsx");
    QString erro;
    EXPECT_FALSE(LeitorPlanilha::abre(arquivo, &erro));
    EXPECT_EQ(erro, QString("A planilha \"%1\" está danificada ou não é do Excel: a folha \"Plan1\" aponta para "
                            "\"../../worksheets/sheet1.xml\", fora do arquivo.")
                        .arg(arquivo));
}

TEST(LeitorPlanilhaLimites, PartsBeyondTheLimitAreRefusedWithoutInflatingThem)
{
    const QString texto = QString("passa de %1 MB quando descompactado; o arquivo não foi lido.")
                              .arg(LeitorXlsx::LimiteParteXml / (1024 * 1024));
    // 400 kB that inflate to 400 MB, and a part that only says it would.
    for (const char* tipo : {"bomba", "declarada"}) {
        const QString arquivo = testsupport::geraPlanilhaTeste({"xlsx", tipo, "[['Ano', 'Jan'], [2015, 0.5]]"}, QString(tipo) + ".xlsx");
        const long antes = picoMb();
        QString erro;
        auto leitor = LeitorPlanilha::abre(arquivo, &erro);
        ASSERT_TRUE(leitor) << erro.toStdString();
        EXPECT_FALSE(leitor->leFolha(0, &erro)) << tipo;
        EXPECT_EQ(erro, QString("O item \"xl/worksheets/sheet1.xml\" do arquivo \"%1\" ").arg(arquivo) + texto);
        // Nothing near the inflated size was ever held.
        EXPECT_LT(picoMb() - antes, 150) << tipo;
    }
}

TEST(LeitorPlanilhaLimites, AFarCellIsOneStoredCell)
{
    const QString arquivo = testsupport::geraPlanilhaTeste({"xlsx", "distante", "[['Ano', 'Jan'], [2015, 0.5]]"}, "distante.xlsx");
    QString erro;
    const auto f = le(arquivo, &erro);
    ASSERT_TRUE(f) << erro.toStdString();
    EXPECT_EQ(f->ultimaLinha(), 1048575);
    EXPECT_EQ(f->ultimaColuna(), 16383);
    EXPECT_EQ(f->celula(1048575, 16383).numero, 1);
    int guardadas = 0;
    for (const auto& linha : f->celulas)
        guardadas += linha.size();
    EXPECT_EQ(guardadas, 5);
}

TEST(LeitorPlanilhaLimites, ArchiveItemsAreReadUpToALimit)
{
    // The limit applies to what an item inflates to, whatever the archive's size.
    const QString pasta = testsupport::newFolder("itens");
    QFile grande(pasta + "/grande.txt");
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    grande.write(QByteArray(3 << 20, 'a'));
    grande.close();
    const QString zip = pasta + "/itens.zip";
    ASSERT_TRUE(ArquivoZip::compacta(zip, {{grande.fileName(), "grande.txt"}}));
    QuaZip z(zip);
    ASSERT_TRUE(z.open(QuaZip::mdUnzip));
    ASSERT_TRUE(z.goToFirstFile());
    QByteArray dados;
    EXPECT_EQ(ArquivoZip::leItemAtual(z, 1 << 20, &dados), ArquivoZip::LeituraItem::GrandeDemais);
    EXPECT_TRUE(dados.isEmpty());
    EXPECT_EQ(ArquivoZip::leItemAtual(z, 3 << 20, &dados), ArquivoZip::LeituraItem::Lido);
    EXPECT_EQ(dados, QByteArray(3 << 20, 'a'));
}

// An .xls whose first sheet is a small table and whose other sheets hold more than any sheet may: the trial program
// sends back the sheet asked for only, and refuses another one asked for later as too large, naming it.
TEST(LeitorPlanilhaLimites, OnlyTheSheetAskedForComesBackFromAnXls)
{
    const QString arquivo = testsupport::geraPlanilhaTeste(
        {"xls_folhas", "[['Ano', 'Jan'], [2015, 0.5]]", "2", "65536", "3"}, "folhas.xls");
    QString erro;
    auto leitor = LeitorPlanilha::abre(arquivo, &erro);
    ASSERT_TRUE(leitor) << erro.toStdString();
    EXPECT_EQ(leitor->nomesFolhas(), QStringList({"Plan1", "Grande1", "Grande2"}));
    const auto primeira = leitor->leFolha(0, &erro);
    ASSERT_TRUE(primeira) << erro.toStdString();
    EXPECT_EQ(primeira->celula(1, 1).numero, 0.5);
    EXPECT_FALSE(leitor->leFolha(2, &erro));
    EXPECT_EQ(erro, "A folha \"Grande2\" não pode ser lida: " + LeitorPlanilha::textoFolhaGrande() + ".");

    // What the trial program writes for the first sheet: the names, then that sheet's four cells.
    const QString programa = QCoreApplication::applicationDirPath() + "/quintara-prova-xls";
    const QStringList saida = testsupport::run(programa, {arquivo, "0"}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(saida.size(), 3 + 1 + 4 + 1) << saida.join('\n').toStdString();
}

namespace {

// A table on the first sheet and seven sheets of 40.000 x 3 numbers, (row + column) % 1000 each: 7,9 MB, more than
// the header's list of FAT sectors covers (the rest is in a DIFAT sector), each sheet within the bounds.
QString pastaDeSeteFolhas(const QString& nome)
{
    return testsupport::geraPlanilhaTeste({"xls_folhas", "[['Ano', 'Jan'], [2015, 0.5]]", "7", "40000", "3"}, nome);
}

// Sets entry `indice` of the FAT of a compound file written by xlwt (the header lists its first FAT sectors).
void poeNaFat(QByteArray* b, quint32 indice, quint32 valor)
{
    const quint32 setor = qFromLittleEndian<quint32>(b->constData() + 0x4C + 4 * (indice / 128));
    qToLittleEndian(valor, b->data() + (qint64(setor) + 1) * 512 + (indice % 128) * 4);
}

// The cells of a large sheet of that workbook that are not the number they should be, or -1 when it has others.
int celulasErradas(const FolhaPlanilha& f)
{
    int erradas = 0, contadas = 0;
    for (auto l = f.celulas.cbegin(); l != f.celulas.cend(); ++l)
        for (auto c = l.value().cbegin(); c != l.value().cend(); ++c, ++contadas)
            if (c.value().tipo != Tipo::Numero || c.value().numero != (l.key() + c.key()) % 1000)
                ++erradas;
    return contadas == 40000 * 3 && f.ultimaLinha() == 39999 && f.ultimaColuna() == 2 ? erradas : -1;
}

} // namespace

// The library keeps every sheet of a workbook it opens: the trial program gives it a copy holding the globals and the
// sheet asked for only. Every name still comes back, and each sheet asked for, by its place, reads exactly.
TEST(LeitorPlanilhaLimites, AnXlsSheetIsReadFromACopyHoldingItAlone)
{
    const QString arquivo = pastaDeSeteFolhas("sete.xls");
    const QStringList nomes{"Plan1", "Grande1", "Grande2", "Grande3", "Grande4", "Grande5", "Grande6", "Grande7"};
    QString erro;
    auto leitor = LeitorPlanilha::abre(arquivo, &erro);
    ASSERT_TRUE(leitor) << erro.toStdString();
    EXPECT_EQ(leitor->nomesFolhas(), nomes);
    const auto primeira = leitor->leFolha(0, &erro);
    ASSERT_TRUE(primeira) << erro.toStdString();
    EXPECT_EQ(primeira->celulas.size(), 2);
    EXPECT_EQ(primeira->celulas.value(0).size() + primeira->celulas.value(1).size(), 4);
    EXPECT_EQ(primeira->celula(0, 0).texto, "Ano");
    EXPECT_EQ(primeira->celula(0, 1).texto, "Jan");
    EXPECT_EQ(primeira->celula(1, 0).numero, 2015);
    EXPECT_EQ(primeira->celula(1, 1).tipo, Tipo::Numero);
    EXPECT_EQ(primeira->celula(1, 1).numero, 0.5);
    const auto quarta = leitor->leFolha(4, &erro);
    ASSERT_TRUE(quarta) << erro.toStdString();
    EXPECT_EQ(quarta->nome, "Grande4");
    EXPECT_EQ(celulasErradas(*quarta), 0);

    // The copy for the fourth large sheet: a seventh of the file, which reads the same, its other sheets empty.
    QFile copia(testsupport::newFolder("copia") + "/copia.xls");
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    ASSERT_TRUE(reduzPastaXls(arquivo, 4, &copia));
    copia.close();
    EXPECT_LT(copia.size(), QFileInfo(arquivo).size() / 6);
    leitor = LeitorPlanilha::abre(copia.fileName(), &erro);
    ASSERT_TRUE(leitor) << erro.toStdString();
    EXPECT_EQ(leitor->nomesFolhas(), nomes);
    const auto daCopia = leitor->leFolha(4, &erro);
    ASSERT_TRUE(daCopia) << erro.toStdString();
    EXPECT_EQ(celulasErradas(*daCopia), 0);
    for (int outra : {0, 7}) {
        const auto vazia = leitor->leFolha(outra, &erro);
        ASSERT_TRUE(vazia) << erro.toStdString();
        EXPECT_TRUE(vazia->vazia()) << outra;
    }
}

// A workbook the copy is not made of is given to the library as it is, and ends as it always did: a small one, and
// compound files the copy cannot be sure of, which are refused with the same message, or read.
TEST(LeitorPlanilhaLimites, AnXlsWhoseContainerIsOddIsOpenedAsItIs)
{
    QBuffer nada;
    nada.open(QIODevice::WriteOnly);
    EXPECT_FALSE(reduzPastaXls(testsupport::geraPlanilhaTeste({"xls_folhas", "[['Ano', 'Jan'], [2015, 0.5]]", "2", "100", "3"},
                                                              "pequena.xls"),
                               0, &nada));

    const QString original = pastaDeSeteFolhas("estranha.xls");
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sao = f.readAll();
    struct Caso {
        const char* nome;
        std::function<void(QByteArray*)> estraga;
        QString motivo;   // empty: read
    };
    const Caso casos[] = {
        {"truncada", [](QByteArray* b) { b->truncate(512 + 600); }, "arquivo danificado (código -8)"},
        {"laco", [](QByteArray* b) { poeNaFat(b, 3000, 2000); }, "nenhuma folha de dados"},
        {"fora_da_fat", [](QByteArray* b) { poeNaFat(b, 3000, 0x00FFFFF0); }, "arquivo danificado (código -8)"},
        {"fat_maior_que_o_arquivo", [](QByteArray* b) { qToLittleEndian<quint32>(50000, b->data() + 0x2C); },
         "a pasta de trabalho não pode ser localizada no arquivo"},
        {"difat_fora", [](QByteArray* b) { qToLittleEndian<quint32>(0x00FFFFF0, b->data() + 0x44); },
         "arquivo danificado (código -13)"},
        {"laco_nas_globais", [](QByteArray* b) { poeNaFat(b, 2, 1); }, {}},
    };
    const QString pasta = testsupport::newFolder("estranhas");
    for (const Caso& caso : casos) {
        QByteArray bytes = sao;
        caso.estraga(&bytes);
        const QString arquivo = pasta + "/" + caso.nome + ".xls";
        QFile e(arquivo);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write(bytes);
        e.close();
        QBuffer copia;
        copia.open(QIODevice::WriteOnly);
        EXPECT_FALSE(reduzPastaXls(arquivo, 0, &copia)) << caso.nome;
        EXPECT_EQ(copia.size(), 0) << caso.nome;
        QString erro;
        const auto folha = le(arquivo, &erro);
        if (caso.motivo.isEmpty()) {
            ASSERT_TRUE(folha) << caso.nome << erro.toStdString();
            EXPECT_EQ(folha->celula(1, 1).numero, 0.5) << caso.nome;
        } else {
            EXPECT_FALSE(folha) << caso.nome;
            EXPECT_EQ(erro, "A planilha \"" + arquivo + "\" não pode ser lida: " + caso.motivo + ".") << caso.nome;
        }
    }
}

// The trial program ends with the program that started it: the parent here is a shell, killed outright while the
// trial program (made to loop, as the library does on some files) still reads. One started for a parent that is not
// its own ends at once.
TEST(LeitorPlanilhaLimites, TheXlsTrialEndsWithItsParent)
{
    const QString arquivo = testsupport::geraPlanilhaTeste({"xls_formulas", "[['Ano', 'Jan'], [2015, 0.5]]", "{}"}, "pai.xls");
    const QString programa = QCoreApplication::applicationDirPath() + "/quintara-prova-xls";
    QProcess pai;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QUINTARA_PROVA_XLS_TRAVA", "1");
    pai.setProcessEnvironment(ambiente);
    pai.start("/bin/sh", {"-c", "\"$0\" \"$1\" 0 $$ & echo $!; wait", programa, arquivo});
    ASSERT_TRUE(pai.waitForReadyRead(10000));
    const pid_t prova = pid_t(pai.readLine().trimmed().toLongLong());
    ASSERT_GT(prova, 0);
    QTest::qWait(200);
    ASSERT_EQ(::kill(prova, 0), 0) << "the trial program is reading";
    ::kill(pid_t(pai.processId()), SIGKILL);
    pai.waitForFinished(5000);
    // Gone, or a zombie waiting for init to collect it.
    auto vivo = [&] {
        QFile estado(QString("/proc/%1/stat").arg(prova));
        if (!estado.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = estado.readAll();
        const qsizetype fecha = s.lastIndexOf(')');
        return fecha > 0 && s.mid(fecha + 2, 1) != "Z";
    };
    QElapsedTimer relogio;
    relogio.start();
    while (vivo() && relogio.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_FALSE(vivo()) << "the trial program outlived its parent";
    if (vivo())
        ::kill(prova, SIGKILL);

    int rc = -1;
    testsupport::run(programa, {arquivo, "0", "1"}, &rc);
    EXPECT_EQ(rc, 3);
}
