// The FGTS statement capture reads through the same workbook reader as the index import: an .xls amount held as a
// formula gives its stored value or stops the capture naming the cell, a sheet outside the package and a far cell
// end in a message or in the lines stored, and nothing half-done is written.
#include <gtest/gtest.h>

#include "FgtsTestSupport.h"
#include "TestSupport.h"
#include "db/Database.h"
#include "fgts/TFormCalculoFGTS.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace quintara;
using namespace fgtsteste;

namespace {



// "tipo|data|valor" of the account's entries.
QStringList lancamentos()
{
    QStringList l;
    QSqlQuery q(Database::connection());
    q.exec("SELECT Tipo, DataInicial, Valor FROM PARCELAFGTS WHERE Identificacao = 'Conta 1' ORDER BY Numero");
    while (q.next())
        l << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    return l;
}

struct Captura {
    ScriptedDialogsGuard dialogs;
    TFormCalculoFGTS* w = nullptr;
    Captura()
    {
        testsupport::freshDatabase();
        installDatasetErrorReporter();
        AppState::instance().reset();
        EXPECT_TRUE(gravaConta("Conta 1", 0));
        w = new TFormCalculoFGTS;
        mostraAtiva(w);
        QApplication::processEvents();
    }
    ~Captura() { delete w; }
    void importa(const QString& arquivo)
    {
        dialogs->clear();
        dialogs->fileNames.enqueue(arquivo);
        w->findChild<QPushButton*>("BtnGerarParcelas")->click();
        QApplication::processEvents();
    }
};

// The amount of the first line and the date of the second are formulas; the date's is shown as a date.
const QString kLinhas = QStringLiteral(
    "[['EXTRATO'], ['cab'], ['Data', 'Lançamento', 'Valor'],"
    " ['07/01/2010', 'DEPOSITO JAN/2010', '=500+0.25'], [('=DATE(2010,2,8)', 'dd/mm/yyyy'), 'SAQUE PARCIAL', 100]]");

} // namespace

TEST(FgtsPlanilhaLimites, AnXlsAmountHeldAsAFormulaGivesItsStoredValue)
{
    Captura c;
    c.importa(testsupport::geraPlanilhaTeste({"xls_formulas", kLinhas, "{'C4': 500.25, 'A5': 40217}"}, "extrato.xls"));
    EXPECT_TRUE(c.dialogs->lastMessage().startsWith("Arquivos Importados com sucesso!!!")) << c.dialogs->lastMessage().toStdString();
    EXPECT_EQ(lancamentos(), QStringList({"1|2010-01-07|5002500", "2|2010-02-08|1000000"}));
}

TEST(FgtsPlanilhaLimites, AnXlsFormulaWithoutItsValueStopsTheCaptureNamingTheCell)
{
    Captura c;
    c.importa(testsupport::geraPlanilhaTeste({"xls_formulas", kLinhas, "{'A5': 40217}"}, "extrato.xls"));
    EXPECT_EQ(c.dialogs->messages(),
              QStringList({"A folha \"Plan1\" não pode ser lida: a célula C4 contém uma fórmula cujo resultado não está "
                           "gravado no arquivo; abra a planilha no Excel e grave-a novamente, ou substitua a fórmula "
                           "pelo seu valor."}));
    EXPECT_TRUE(lancamentos().isEmpty());
}

TEST(FgtsPlanilhaLimites, ASheetOutsideThePackageAndAFarCell)
{
    Captura c;
    const QString linhas = "[['cab'], ['cab'], ['cab'], ['07/01/2010', 'DEPOSITO', 100]]";
    const QString fora = testsupport::geraPlanilhaTeste({"xlsx", "fora", linhas}, "fora.xlsx");
    c.importa(fora);
    EXPECT_EQ(c.dialogs->messages(),
              QStringList({QString("A planilha \"%1\" está danificada ou não é do Excel: a folha \"Plan1\" aponta para "
                                   "\"../../worksheets/sheet1.xml\", fora do arquivo.")
                               .arg(fora)}));
    EXPECT_TRUE(lancamentos().isEmpty());

    // The cell at XFD1048576 is one more row without a description: the line above it is captured.
    c.importa(testsupport::geraPlanilhaTeste({"xlsx", "distante", linhas}, "distante.xlsx"));
    EXPECT_TRUE(c.dialogs->lastMessage().startsWith("Arquivos Importados com sucesso!!!")) << c.dialogs->lastMessage().toStdString();
    EXPECT_EQ(lancamentos(), QStringList({"1|2010-01-07|1000000"}));
}

// The statement capture reads through the same bounded reader: workbooks made to cost gigabytes end in a message
// that says what they exceed, and nothing is captured.
TEST(FgtsPlanilhaLimites, WorkbooksMadeToCostGigabytesAreRefusedAtTheirBound)
{
    Captura c;
    const QString linhas = "[['cab'], ['cab'], ['cab'], ['07/01/2010', 'DEPOSITO', 100]]";
    const struct {
        const char* tipo;
        QString mensagem;   // %1 the file
    } casos[] = {
        {"aninhada", "A planilha \"%1\" não pode ser lida: a parte \"xl/worksheets/sheet1.xml\" tem elementos aninhados "
                     "em mais de 64 níveis, o que nenhuma planilha do Excel tem; o arquivo não foi lido."},
        {"aninhada_aberta", "A planilha \"%1\" não pode ser lida: a parte \"xl/worksheets/sheet1.xml\" tem elementos "
                            "aninhados em mais de 64 níveis, o que nenhuma planilha do Excel tem; o arquivo não foi lido."},
        {"linhas", "O item \"xl/worksheets/sheet1.xml\" do arquivo \"%1\" passa de 16 MB quando descompactado; o "
                   "arquivo não foi lido."},
        {"celulas", "A folha \"Plan1\" da planilha \"%1\" não pode ser lida: ela tem mais de 74.566 linhas ou 149.132 "
                    "células preenchidas, mais do que qualquer tabela de índices (um valor por dia de 1900 a 2100) ou "
                    "extrato pode ter."},
        {"textos_curtos", "A planilha \"%1\" não pode ser lida: ela tem mais de 149.132 textos, mais do que qualquer "
                          "tabela de índices ou extrato pode ter; o arquivo não foi lido."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const QString arquivo = testsupport::geraPlanilhaTeste({"xlsx", caso.tipo, linhas}, QString(caso.tipo) + ".xlsx");
        c.importa(arquivo);
        EXPECT_EQ(c.dialogs->messages(), QStringList({caso.mensagem.arg(arquivo)}));
        EXPECT_TRUE(lancamentos().isEmpty());
    }
}

// A statement on the first sheet of an .xls whose other sheets are far larger than any sheet may be: the first sheet
// is captured, and choosing one of the large ones ("Planilha 2") is refused as too large, naming it.
TEST(FgtsPlanilhaLimites, TheChosenSheetOfAnXlsIsTheOnlyOneRead)
{
    Captura c;
    const QString arquivo = testsupport::geraPlanilhaTeste(
        {"xls_folhas", "[['EXTRATO'], ['cab'], ['Data', 'Lançamento', 'Valor'], ['07/01/2010', 'DEPOSITO JAN/2010', 500]]",
         "2", "65536", "3"},
        "extrato.xls");
    c.importa(arquivo);
    EXPECT_TRUE(c.dialogs->lastMessage().startsWith("Arquivos Importados com sucesso!!!")) << c.dialogs->lastMessage().toStdString();
    EXPECT_EQ(lancamentos(), QStringList({"1|2010-01-07|5000000"}));

    auto* combo = c.w->findChild<QComboBox*>("PlanilhaComboBox");
    ASSERT_TRUE(combo);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), "Planilha 2");
    c.importa(arquivo);
    EXPECT_EQ(c.dialogs->messages(), QStringList({"A folha \"Grande1\" não pode ser lida: ela tem mais de 74.566 linhas ou "
                                                  "149.132 células preenchidas, mais do que qualquer tabela de índices (um "
                                                  "valor por dia de 1900 a 2100) ou extrato pode ter."}));
    EXPECT_EQ(lancamentos(), QStringList({"1|2010-01-07|5000000"}));
}

// "Cancelar" on the wait dialog stops the reading of an .xls (made never to end here) and captures nothing.
TEST(FgtsPlanilhaLimites, CancelarStopsTheReadingOfAnXls)
{
    Captura c;
    const QString arquivo = testsupport::geraPlanilhaTeste(
        {"xls_formulas", "[['cab'], ['cab'], ['cab'], ['07/01/2010', 'DEPOSITO', 100]]", "{}"}, "lento.xls");
    qputenv("QUINTARA_PROVA_XLS_TRAVA", "1");
    {
        testsupport::CancelaEspera cancela;
        c.importa(arquivo);
        EXPECT_TRUE(cancela.cancelou());
    }
    qunsetenv("QUINTARA_PROVA_XLS_TRAVA");
    EXPECT_EQ(c.dialogs->messages(), QStringList({"A captura do extrato foi cancelada; nenhum lançamento foi importado."}));
    EXPECT_EQ(testsupport::run("pgrep", {"-P", QString::number(QCoreApplication::applicationPid()), "-f", "quintara-prova-xls"}),
              "");
    EXPECT_TRUE(lancamentos().isEmpty());
}
