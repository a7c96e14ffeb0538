// Excel export of the index tables window, through its widgets; every workbook is read back with openpyxl.

#include "ExcelSupport.h"
#include "JanelaIndiceTeste.h"

#include "db/Dataset.h"
#include "indices/TFormIndice.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace quintara;
using namespace testsupport;

namespace {

// Fixture that fills two tables with index rows, opens the window with table 250 as the current
// one, and drives the export through the period fields and the Excel button.
class ExportacaoExcel : public JanelaIndiceTeste<TFormIndice> {
protected:
    void SetUp() override
    {
        JanelaIndiceTeste::SetUp();
        // A monthly index table with values that need rounding, and one more table beside it.
        executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (250, 'INDICE TESTE', 'V'), (251, 'OUTRA', 'P')");
        // Table 250 has four months whose values test rounding (1240.005 becomes 1240.01, 1250.994
        // becomes 1250.99), and the February row of table 251 must stay out of every export.
        executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES "
                   "(250, '2020-01-01', 1234.5678), (250, '2020-02-01', 1240.005), (250, '2020-03-01', 1250.994), "
                   "(250, '2020-04-01', 2.5), (251, '2020-02-01', 9.99)");
        abre();
        // abre may stop on a fatal assertion, which only leaves abre itself, so SetUp has to check
        // and return here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(w->tableTabela()->findKey({250}));
        // A fresh folder per test, so the checks that the folder holds no files see only this
        // test's writes.
        pasta = testsupport::newFolder("export");
    }

    void periodo(const QString& de, const QString& ate)
    {
        // Both date fields are typed key by key, as a user would, so any input mask and validation
        // on them are exercised.
        for (auto [nome, texto] : {std::pair{"DateEditExportaInicial", de}, std::pair{"DateEditExportaFinal", ate}}) {
            auto* e = w->findChild<QLineEdit*>(nome);
            ASSERT_NE(e, nullptr) << nome;
            e->setFocus();
            // Clearing and putting the cursor at 0 makes the typing start at the first position of
            // the field.
            e->clear();
            e->setCursorPosition(0);
            QTest::keyClicks(e, texto);
        }
    }
    void exporta(const QString& arquivo)
    {
        // An empty name queues nothing for the scripted save dialog, which is how the cancelled
        // case is produced.
        if (!arquivo.isEmpty())
            dialogs->fileNames.enqueue(arquivo);
        w->findChild<QPushButton*>("btnExportExcel")->click();
        // Lets any work queued by the click run before the test checks messages and files.
        QCoreApplication::processEvents();
    }

    // The success text users know, then where the file went.
    static QString gravado(const QString& arquivo)
    {
        return QStringLiteral("Indices exportados com sucesso!!!\nArquivo gravado em:\n") + QDir::toNativeSeparators(arquivo);
    }

    QString pasta;
};

} // namespace

TEST_F(ExportacaoExcel, ThePeriodOfTheCurrentTableWithTwoDecimals)
{
    periodo("01022020", "01042020");
    exporta(pasta + "/indices.xlsx");
    EXPECT_EQ(dialogs->messages(), QStringList{gravado(pasta + "/indices.xlsx")});
    EXPECT_EQ(dialogs->log.first().kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_EQ(dialogs->log.first().filter, "Arquivos de Excel 2007 e posterior (*.xlsx)");
    // Both ends included, no heading, values of an index-value table cut down to two decimals as shown.
    EXPECT_EQ(excel::leXlsx(pasta + "/indices.xlsx"),
              QStringList({"1", "01/02/2020|1240.01##,##0.00", "01/03/2020|1250.99##,##0.00", "01/04/2020|2.5##,##0.00"}));
    // The workbook must not leave a temporary file beside it after a successful save.
    EXPECT_FALSE(QFileInfo::exists(pasta + "/indices.xlsx.tmp"));
}

TEST_F(ExportacaoExcel, ANameWithoutExtensionGetsXlsxAndAnOldFileIsReplaced)
{
    QFile velho(pasta + "/tabela.xlsx");
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("antigo");
    velho.close();
    // Slashes typed here and plain digits typed in the first test must give the same kind of date.
    periodo("01/01/2020", "31/01/2020");
    exporta(pasta + "/tabela");
    EXPECT_EQ(dialogs->messages(), QStringList{gravado(pasta + "/tabela.xlsx")});
    // The queued name had no extension, so the workbook lands in tabela.xlsx and the old bytes are
    // gone.
    EXPECT_EQ(excel::leXlsx(pasta + "/tabela.xlsx"), QStringList({"1", "01/01/2020|1234.57##,##0.00"}));
}

TEST_F(ExportacaoExcel, AnEmptyPeriodStillWritesAWorkbook)
{
    periodo("01/01/2030", "31/12/2030");
    exporta(pasta + "/vazia.xlsx");
    EXPECT_EQ(dialogs->messages(), QStringList{gravado(pasta + "/vazia.xlsx")});
    EXPECT_EQ(excel::leXlsx(pasta + "/vazia.xlsx"), QStringList({"1"}));
}

TEST_F(ExportacaoExcel, BadDatesACancelledDialogAndAFileThatCannotBeWritten)
{
    // Cancelled: nothing said, nothing written.
    periodo("01/01/2020", "31/12/2020");
    exporta(QString());
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // 31/02/2020 does not exist, so the start date is rejected before any file is asked for.
    periodo("31/02/2020", "31/12/2020");
    exporta(pasta + "/a.xlsx");
    EXPECT_EQ(dialogs->messages(), QStringList({"Informe a data inicial ou data inicial invalida !!"}));
    dialogs->clear();
    periodo("01/01/2020", "");
    exporta(pasta + "/a.xlsx");
    EXPECT_EQ(dialogs->messages(), QStringList({"Informe a data final ou data final invalida !!"}));
    // Neither rejected period nor the cancelled dialog may leave a file in the folder.
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());

    // A folder that does not exist: the reason is shown and the program goes on.
    dialogs->clear();
    periodo("01/01/2020", "31/12/2020");
    exporta(pasta + "/nao/existe.xlsx");
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().startsWith("Ocorreu um erro !!!\n")) << dialogs->lastMessage().toStdString();
    // After a failed write the window stays open and the next export to a valid path succeeds.
    EXPECT_TRUE(w->isVisible());
    exporta(pasta + "/depois.xlsx");
    EXPECT_EQ(dialogs->lastMessage(), gravado(pasta + "/depois.xlsx"));
}
