// Excel import of the index tables window, through its widgets: both layouts, both kinds of workbook, the code and
// name of the new table, and bad input that writes nothing.

#include "ExcelSupport.h"
#include "JanelaIndiceTeste.h"
#include "Janelas.h"

#include "db/Dataset.h"
#include "indices/CaixasExcel.h"
#include "indices/TFormIndice.h"
#include "core/Datas.h"
#include "office/PlanilhaXlsx.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <limits>

using namespace quintara;
using namespace testsupport;

namespace {

class ImportacaoExcel : public JanelaIndiceTeste<TFormIndice> {
protected:
    void SetUp() override
    {
        JanelaIndiceTeste::SetUp();
        abre();
        tabelasAntes = contaSql("SELECT COUNT(*) FROM TABELA");
    }

    void escreveMesAno(const QString& mes, const QString& ano)
    {
        ctl<QLineEdit>("MesEdit")->setFocus();
        ctl<QLineEdit>("MesEdit")->clear();
        QTest::keyClicks(ctl("MesEdit"), mes);
        ctl<QLineEdit>("AnoEdit")->setFocus();
        ctl<QLineEdit>("AnoEdit")->clear();
        QTest::keyClicks(ctl("AnoEdit"), ano);
    }
    // Presses the import button with the file the open dialog will return.
    void importa(const QString& arquivo, bool modelo2)
    {
        ctl<QRadioButton>(modelo2 ? "Modelo2" : "Modelo1")->click();
        dialogs->fileNames.enqueue(arquivo);
        ctl<QPushButton>("SpeedButtonFile")->click();
        QCoreApplication::processEvents();
    }
    // Nothing was written: no new table, no value of a code from 200 up.
    void nadaGravado()
    {
        EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA"), tabelasAntes);
        EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela >= 200"), 0);
    }

    int tabelasAntes = 0;
};

const QString kModelo2 = QStringLiteral(
    "[['Mês', 'Ano', None],"
    " [None, 2014, '2015'],"
    " ['jan', 0.55, 1.24],"
    " ['fev', 0.69, '-'],"
    " ['mar', 0.92, 1.32]] + [['m%d' % m, 0.5 + m / 100, None] for m in range(4, 13)]");

} // namespace

TEST_F(ImportacaoExcel, TheBoxesAndTheMonthAndYearOfEachActivation)
{
    auto* caixa = ctl<QGroupBox>("GroupBoxImportacao");
    EXPECT_EQ(caixa->title(), "Importar Indices do Excel");
    EXPECT_TRUE(caixa->isVisibleTo(w));
    EXPECT_FALSE(ctl("EditArquivo")->isEnabled());
    EXPECT_TRUE(ctl<QRadioButton>("Modelo1")->isChecked());
    EXPECT_FALSE(ctl<QRadioButton>("Modelo2")->isChecked());
    EXPECT_FALSE(ctl("Modelo1")->toolTip().isEmpty());
    EXPECT_FALSE(ctl("Modelo2")->toolTip().isEmpty());
    EXPECT_EQ(ctl<QPushButton>("btnExportExcel")->text(), "Exportar para Excel");

    // The month goes without a leading zero.
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(ctl<QLineEdit>("MesEdit")->text(), QString::number(hoje.month()));
    EXPECT_EQ(ctl<QLineEdit>("AnoEdit")->text(), QString::number(hoje.year()));
    escreveMesAno("7", "1999");
    w->formActivate();   // every activation puts today back
    EXPECT_EQ(ctl<QLineEdit>("MesEdit")->text(), QString::number(hoje.month()));
    EXPECT_EQ(ctl<QLineEdit>("AnoEdit")->text(), QString::number(hoje.year()));
}

TEST_F(ImportacaoExcel, Modelo2WithCodes200And201InUseCreatesTable202)
{
    executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (200, 'A', 'P'), (201, 'B', 'P')");
    w->tableTabela()->refresh();
    tabelasAntes = contaSql("SELECT COUNT(*) FROM TABELA");
    escreveMesAno("3", "2016");
    importa(excel::escreveXlsx("cjf.xlsx", kModelo2), true);

    ASSERT_EQ(dialogs->messages(), QStringList({"Importação Finalizada!!"}));
    EXPECT_EQ(dialogs->log.first().kind, ScriptedDialogs::Kind::OpenFile);
    EXPECT_EQ(dialogs->log.first().filter, "Arquivos de Excel 2007 e posterior (*.xlsx)");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = 202 AND Nome = 'TABELA IMPORTADA 3/2016' AND Tipo = 'P'"), 1);
    const QStringList v = excel::valores("INDICE", 202);
    // Twelve months of 2014 and the two of 2015 that have a value: "-" and empty cells are skipped.
    ASSERT_EQ(v.size(), 14) << v.join(' ').toStdString();
    EXPECT_EQ(v[0], "2014-01-01=0.55");
    EXPECT_EQ(v[1], "2014-02-01=0.69");
    EXPECT_EQ(v[11], "2014-12-01=0.62");
    EXPECT_EQ(v[12], "2015-01-01=1.24");
    EXPECT_EQ(v[13], "2015-03-01=1.32");
    // The catalogue shows the new table at once, and a manual table comes after it.
    EXPECT_TRUE(w->tableTabela()->findKey({202}));
    w->paginas()->setCurrentIndex(TFormIndice::PaginaTabelas);
    w->toolbar()->button("BotaoNovo")->click();
    EXPECT_EQ(w->tableTabela()->asInt("Codigo"), 203);
    w->tableTabela()->cancel();
}

TEST_F(ImportacaoExcel, Modelo1XlsWithABlankDecemberImportsElevenMonths)
{
    if (!excel::temXlwt())
        GTEST_SKIP() << "python3-xlwt is not installed";
    const QString linhas =
        "[['ANO', 'JAN', 'FEV', 'MAR', 'ABR', 'MAI', 'JUN', 'JUL', 'AGO', 'SET', 'OUT', 'NOV', 'DEZ'],"
        " [2019] + [0.1 * m for m in range(1, 13)],"
        " [2020] + [0.32, -0.04] + [0.25] * 9 + [None],"
        " [None] * 13]";
    escreveMesAno("12", "2020");
    importa(excel::escreveXls("ipca.xls", linhas), false);

    ASSERT_EQ(dialogs->messages(), QStringList({"Importação Finalizada!!"}));
    EXPECT_EQ(dialogs->log.first().filter, "Arquivos de Excel 97-2003 (*.xls)");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = 200 AND Nome = 'TABELA IMPORTADA 12/2020' AND Tipo = 'P'"), 1);
    const QStringList v = excel::valores("INDICE", 200);
    ASSERT_EQ(v.size(), 23);
    EXPECT_EQ(v[0], "2019-01-01=0.1");
    EXPECT_EQ(v[11], "2019-12-01=" + QString::number(0.1 * 12, 'g', 15));
    EXPECT_EQ(v[13], "2020-02-01=-0.04");
    EXPECT_EQ(v[22], "2020-11-01=0.25");
}

TEST_F(ImportacaoExcel, Modelo1ReadsAnXlsxToo)
{
    // The model fixes the layout; the kind of workbook is read from the file itself.
    importa(excel::escreveXlsx("ano_por_linha.xlsx", "[['Ano', 'Jan', 'Fev'], ['2021', '0,25', 0.86]]"), false);
    ASSERT_EQ(dialogs->messages(), QStringList({"Importação Finalizada!!"}));
    EXPECT_EQ(excel::valores("INDICE", 200), QStringList({"2021-01-01=0.25", "2021-02-01=0.86"}));
}

TEST_F(ImportacaoExcel, BadCellsAreListedAndNothingIsWritten)
{
    struct Caso {
        const char* nome;
        bool modelo2;
        const char* linhas;
        QStringList erros;
    } casos[] = {
        {"texto.xlsx", false, "[['Ano', 'Jan', 'Fev'], [2015, 0.5, 'abc'], [2016, 'x', 0.3]]",
         {"Célula C2: \"abc\" não é um número: o caractere \"a\" não faz parte de um número.",
          "Célula B3: \"x\" não é um número: o caractere \"x\" não faz parte de um número."}},
        {"ano.xlsx", false, "[['Ano', 'Jan'], ['dois mil', 0.5], [None, 0.7]]",
         {"Célula A2: \"dois mil\" não é um ano válido.", "Célula B3: falta o ano (célula A3) do valor \"0.7\"."}},
        {"repetido.xlsx", false, "[['Ano', 'Jan'], [2015, 0.5], [2015, 0.6]]",
         {"Célula B3: o mês 01/2015 já foi lido na célula B2."}},
        {"treze.xlsx", false, "[['Ano'] + ['m'] * 13, [2015] + [0.5] * 13]",
         {"Célula N2: o valor \"0.5\" está fora dos meses de janeiro a dezembro de 2015."}},
        {"treze_linhas.xlsx", true, "[['Mês', 'Ano'], [None, 2015]] + [['m', 0.5]] * 13",
         {"Célula B15: o valor \"0.5\" está fora dos meses de janeiro a dezembro de 2015."}},
        {"traco_modelo1.xlsx", false, "[['Ano', 'Jan'], [2015, '-']]", {"Célula B2: \"-\" não é um número: não há algarismos."}},
    };
    for (const Caso& c : casos) {
        dialogs->clear();
        importa(excel::escreveXlsx(c.nome, c.linhas), c.modelo2);
        ASSERT_EQ(dialogs->messages().size(), 1) << c.nome;
        const QString m = dialogs->lastMessage();
        EXPECT_TRUE(m.startsWith("A planilha não foi importada; nada foi gravado.")) << m.toStdString();
        for (const QString& e : c.erros)
            EXPECT_TRUE(m.contains(e)) << c.nome << ": " << e.toStdString() << "\n" << m.toStdString();
        nadaGravado();
    }
}

TEST_F(ImportacaoExcel, MonthAndYearMustBeNumbers)
{
    const QString arquivo = excel::escreveXlsx("ok.xlsx", "[['Ano', 'Jan'], [2015, 0.5]]");
    escreveMesAno("x", "2015");
    importa(arquivo, false);
    EXPECT_EQ(dialogs->messages(), QStringList({"Informe o Mes a ser importado !!"}));
    EXPECT_EQ(QApplication::focusWidget(), ctl("MesEdit"));
    nadaGravado();

    dialogs->clear();
    escreveMesAno("5", "");
    importa(arquivo, false);
    EXPECT_EQ(dialogs->messages(), QStringList({"Informe o Ano a ser importado !!"}));
    EXPECT_EQ(QApplication::focusWidget(), ctl("AnoEdit"));
    nadaGravado();
}

TEST_F(ImportacaoExcel, FilesThatCannotBeReadAndACancelledDialog)
{
    // Cancelled: nothing asked, nothing written.
    ctl<QPushButton>("SpeedButtonFile")->click();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    nadaGravado();

    const QString texto = testsupport::newFolder("ruim") + "/indices.xls";
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma planilha");
    f.close();
    importa(texto, false);
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(dialogs->messages()[0], "Unable to connect to Excel, make sure the workbook  exist!");
    EXPECT_EQ(dialogs->messages()[1], QString("O arquivo \"%1\" não é uma planilha do Excel (.xls ou .xlsx).").arg(texto));
    nadaGravado();

    // A sheet with no values at all (the wrong model for it, say).
    dialogs->clear();
    importa(excel::escreveXlsx("vazia.xlsx", "[['Ano', 'Jan'], [2015, None]]"), false);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().startsWith("A planilha não contém índices para importar; nada foi gravado."));
    nadaGravado();
}

TEST_F(ImportacaoExcel, ARowBeingEditedIsSettledFirst)
{
    w->tableTabela()->first();
    w->tableTabela()->setValue("Nome", "NOME NOVO");
    dialogs->answers.enqueue(true);   // "Deseja Alterar Registro ?"
    importa(excel::escreveXlsx("ok.xlsx", "[['Ano', 'Jan'], [2015, 0.5]]"), false);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList({"Deseja Alterar Registro ?"}));
    EXPECT_EQ(dialogs->messages(), QStringList({"Importação Finalizada!!"}));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Nome = 'NOME NOVO'"), 1);
    EXPECT_EQ(excel::valores("INDICE", 200), QStringList({"2015-01-01=0.5"}));
}

TEST_F(ImportacaoExcel, AWriteThatFailsHalfwayLeavesNoTableBehind)
{
    // The second value is refused by the database itself: the new table and the first value go back too.
    executaSql("CREATE TRIGGER recusa BEFORE INSERT ON INDICE WHEN NEW.DataTabela = '2015-02-01' "
               "BEGIN SELECT RAISE(ABORT, 'valor recusado'); END");
    importa(excel::escreveXlsx("ok.xlsx", "[['Ano', 'Jan', 'Fev', 'Mar'], [2015, 0.5, 0.6, 0.7]]"), false);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().startsWith("Não foi possível importar a planilha; nada foi gravado.\nCélula C2:"))
        << dialogs->lastMessage().toStdString();
    EXPECT_TRUE(dialogs->lastMessage().contains("valor recusado"));
    nadaGravado();
}

// The database cannot grow (the disk is full, as SQLite sees it once the file reaches its page bound): the import
// says so in Portuguese, with what to do, blames no cell, and writes nothing.
TEST_F(ImportacaoExcel, AFullDiskIsToldInPortugueseAndNothingIsWritten)
{
    const int paginas = valorSql("PRAGMA page_count").toInt();
    ASSERT_GT(paginas, 0);
    ASSERT_TRUE(executaSql(QString("PRAGMA max_page_count = %1").arg(paginas)));
    QString linhas = "[['Ano', 'Jan', 'Fev', 'Mar', 'Abr', 'Mai', 'Jun', 'Jul', 'Ago', 'Set', 'Out', 'Nov', 'Dez']";
    for (int ano = 1950; ano < 2020; ++ano)
        linhas += QString(", [%1, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2]").arg(ano);
    importa(excel::escreveXlsx("cheio.xlsx", linhas + "]"), false);
    executaSql("PRAGMA max_page_count = 1073741823");
    ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->messages().join('\n').toStdString();
    const QString m = dialogs->lastMessage();
    EXPECT_TRUE(m.startsWith("Não foi possível importar a planilha; nada foi gravado.\nO disco da pasta de dados está "
                             "cheio, e o banco de dados não pôde ser gravado. Libere espaço nesse disco"))
        << m.toStdString();
    EXPECT_TRUE(m.endsWith("e tente de novo.")) << m.toStdString();
    EXPECT_FALSE(m.contains("Célula")) << m.toStdString();
    EXPECT_FALSE(m.contains("database") || m.contains("disk") || m.contains("full")) << m.toStdString();
    nadaGravado();
}

TEST_F(ImportacaoExcel, ANameTooLongForTheCatalogueIsRefused)
{
    QString erro;
    EXPECT_FALSE(gravaTabelaImportada(DestinoImportacao::indices(), QString(33, 'X'),
                                      {{QDate(2015, 1, 1), 0.5, "B2"}}, &erro));
    EXPECT_EQ(erro, QString("O nome \"%1\" passa de 32 caracteres.").arg(QString(33, 'X')));
    nadaGravado();
    // The longest names the boxes allow fit.
    EXPECT_EQ(gravaTabelaImportada(DestinoImportacao::indicesCJF(), "JUSTIÇA FEDERAL - CJF 12/2026",
                                   {{QDate(2015, 1, 1), 0.5, "B2"}}, &erro),
              200);
}

namespace {
const QString kPlanilhas = QStringLiteral(QUINTARA_SOURCE_DIR "/tests/data/planilhas");
} // namespace

TEST_F(ImportacaoExcel, AnXlsMonthHeldAsAFormulaImportsItsStoredValue)
{
    const QString arquivo = testsupport::geraPlanilhaTeste(
        {"xls_formulas", "[['Ano', 'Jan', 'Fev', 'Mar'], [2015, 0.1, '=0.2+0.4', 0.3]]", "{'C2': 0.2 + 0.4}"}, "formula.xls");
    importa(arquivo, false);
    ASSERT_EQ(dialogs->messages(), QStringList({"Importação Finalizada!!"}));
    EXPECT_EQ(excel::valores("INDICE", 200), QStringList({"2015-01-01=0.1", "2015-02-01=0.6", "2015-03-01=0.3"}));
}

TEST_F(ImportacaoExcel, AnXlsFormulaWithoutItsValueIsRefusedNamingTheCell)
{
    const QString arquivo =
        testsupport::geraPlanilhaTeste({"xls_formulas", "[['Ano', 'Jan', 'Fev', 'Mar'], [2015, 0.1, '=0.2+0.4', 0.3]]", "{}"}, "formula.xls");
    importa(arquivo, false);
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(dialogs->messages()[0], "Unable to read data from Excel, make sure the query is meaningful!");
    EXPECT_TRUE(dialogs->messages()[1].contains("a célula C2 contém uma fórmula cujo resultado não está gravado no arquivo"))
        << dialogs->messages()[1].toStdString();
    nadaGravado();
}

TEST_F(ImportacaoExcel, WorkbooksThatCannotBeTrustedEndInAMessageAndWriteNothing)
{
    struct Caso {
        QString arquivo;
        bool modelo2;
        QString mensagem;   // part of the last message
    };
    const QString linhas = "[['Ano', 'Jan'], [2015, 0.5]]";
    QList<Caso> casos{
        {testsupport::geraPlanilhaTeste({"xlsx", "fora", linhas}, "fora.xlsx"), true, "aponta para \"../../worksheets/sheet1.xml\", fora do arquivo."},
        {testsupport::geraPlanilhaTeste({"xlsx", "bomba", linhas}, "bomba.xlsx"), true, "passa de 16 MB quando descompactado; o arquivo não foi lido."},
        {testsupport::geraPlanilhaTeste({"xlsx", "declarada", linhas}, "declarada.xlsx"), false, "passa de 16 MB quando descompactado"},
    };
    for (const QString& nome : QDir(kPlanilhas + "/xls-malformado").entryList({"*.xls"}, QDir::Files))
        casos.append({kPlanilhas + "/xls-malformado/" + nome, false, "não pode ser lida"});
    ASSERT_EQ(casos.size(), 7);
    for (const Caso& c : casos) {
        dialogs->clear();
        importa(c.arquivo, c.modelo2);
        ASSERT_EQ(dialogs->messages().size(), 2) << c.arquivo.toStdString();
        EXPECT_TRUE(dialogs->lastMessage().contains(c.mensagem)) << dialogs->lastMessage().toStdString();
        EXPECT_FALSE(dialogs->messages().contains("Importação Finalizada!!"));
        nadaGravado();
    }
}

TEST_F(ImportacaoExcel, AFarCellIsOneBadCellAndTheImportStopsAtOnce)
{
    // One cell at XFD1048576 besides the table: the import visits the cells stored, not the 17 billion between.
    importa(testsupport::geraPlanilhaTeste({"xlsx", "distante", "[['Ano', 'Jan', 'Fev'], [2015, 0.5, 0.6]]"}, "distante.xlsx"), false);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->lastMessage(), "A planilha não foi importada; nada foi gravado. Corrija as células abaixo e importe "
                                      "novamente:\n\nCélula XFD1048576: falta o ano (célula A1048576) do valor \"1\".");
    nadaGravado();
    // Read with the second layout, it is still one cell.
    dialogs->clear();
    importa(testsupport::geraPlanilhaTeste({"xlsx", "distante", "[['Mês', 'Ano'], [None, 2015], ['jan', 0.5]]"}, "distante2.xlsx"), true);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().endsWith("\n\nCélula XFD1048576: falta o ano (célula XFD2) do valor \"1\"."))
        << dialogs->lastMessage().toStdString();
    nadaGravado();
}

TEST_F(ImportacaoExcel, ABadYearIsReportedOnceNotOncePerMonth)
{
    importa(excel::escreveXlsx("anos.xlsx", "[['Ano'] + ['m'] * 12, ['dois mil'] + [0.5] * 12, [None] + [0.1] * 12,"
                                            " [2016] + [0.2] * 12]"),
            false);
    ASSERT_EQ(dialogs->messages().size(), 1);
    const QString m = dialogs->lastMessage();
    EXPECT_TRUE(m.endsWith("\n\nCélula A2: \"dois mil\" não é um ano válido.\n"
                           "Célula B3: falta o ano (célula A3) do valor \"0.1\"."))
        << m.toStdString();
    nadaGravado();
}

// Text cells are read as the boxes read them: what only one convention reads is taken as meant, what the two read
// differently is refused naming the cell, and nothing of the sheet is written.
TEST_F(ImportacaoExcel, TextCellsAmbiguousBetweenTheTwoConventionsAreRefused)
{
    importa(excel::escreveXlsx("ambiguos.xlsx", "[['Ano', 'Jan', 'Fev', 'Mar', 'Abr'],"
                                                " [2015, '1.234', '0,53', '0.53', '1,234'],"
                                                " [2016, '1.234.567', '1.234,56', '1,234.56', '1,234,567'],"
                                                " [2017, '123456789012345678901', '1e20', 'inf', '1.5.3']]"),
            false);
    ASSERT_EQ(dialogs->messages().size(), 1);
    const QString m = dialogs->lastMessage();
    EXPECT_TRUE(m.startsWith("A planilha não foi importada; nada foi gravado.")) << m.toStdString();
    for (const char* celula : {"B2", "E2", "B3", "E3", "B4", "C4", "D4", "E4"})
        EXPECT_TRUE(m.contains(QStringLiteral("Célula %1: ").arg(QLatin1String(celula)))) << celula << "\n" << m.toStdString();
    for (const char* celula : {"C2", "D2", "C3", "D3"})
        EXPECT_FALSE(m.contains(QStringLiteral("Célula %1: ").arg(QLatin1String(celula)))) << celula;
    EXPECT_TRUE(m.contains("Célula B2: \"1.234\" não é um número: pode ser lido como 1234 ou como 1,234")) << m.toStdString();
    EXPECT_TRUE(m.contains("Célula E2: \"1,234\" não é um número: pode ser lido como 1234 ou como 1,234")) << m.toStdString();
    nadaGravado();

    // The same cells written one way only are read as meant.
    dialogs->clear();
    importa(excel::escreveXlsx("claros.xlsx", "[['Ano', 'Jan', 'Fev', 'Mar', 'Abr', 'Mai', 'Jun', 'Jul', 'Ago'],"
                                              " [2015, '0,53', '0.53', '1.234,56', '1,234.56', '-0.125', '0.500',"
                                              "  '00.123', 'R$ 1.234.567,8']]"),
            false);
    ASSERT_EQ(dialogs->messages(), QStringList({"Importação Finalizada!!"}));
    EXPECT_EQ(excel::valores("INDICE", 200),
              QStringList({"2015-01-01=0.53", "2015-02-01=0.53", "2015-03-01=1234.56", "2015-04-01=1234.56",
                           "2015-05-01=-0.125", "2015-06-01=0.5", "2015-07-01=0.123", "2015-08-01=1234567.8"}));
}

// Number cells the values' field cannot hold (not finite, beyond its range) are refused naming the cell: no
// infinite month, no month left empty by a NaN, no 1e20, and "Importação Finalizada!!" is not said.
TEST_F(ImportacaoExcel, NumberCellsTheFieldCannotHoldAreRefused)
{
    const QString arquivo = testsupport::newFolder("naofinitos") + "/naofinitos.xlsx";
    {
        // Written by the program's own writer (libxlsxwriter), which stores these numbers as they are.
        PlanilhaXlsx p(arquivo);
        const QStringList cabecalho = {"Ano", "Jan", "Fev", "Mar", "Abr", "Mai", "Jun"};
        for (int c = 0; c < cabecalho.size(); ++c)
            p.texto(0, c, cabecalho[c]);
        p.numero(1, 0, 2015);
        const double valores[] = {0.5, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                  1e20, 1e308, -std::numeric_limits<double>::infinity()};
        for (int c = 0; c < 6; ++c)
            p.numero(1, c + 1, valores[c]);
        QString erro;
        ASSERT_TRUE(p.fecha(&erro)) << erro.toStdString();
    }
    importa(arquivo, false);
    EXPECT_FALSE(dialogs->messages().contains("Importação Finalizada!!")) << dialogs->messages().join('|').toStdString();
    ASSERT_FALSE(dialogs->messages().isEmpty());
    const QString m = dialogs->messages().join('\n');
    for (const char* celula : {"C2", "D2", "E2", "F2", "G2"})
        EXPECT_TRUE(m.contains(QLatin1String(celula))) << celula << "\n" << m.toStdString();
    EXPECT_FALSE(m.contains("B2")) << m.toStdString();
    EXPECT_TRUE(m.contains("Célula E2: O valor 1e+20 está fora da faixa do campo \"Percentual\" (até 15 algarismos "
                           "antes da vírgula)"))
        << m.toStdString();
    nadaGravado();
}

// Years outside the period the calculations support are refused at their cell, in both layouts, and nothing is
// written: not one month of the thousands a sheet of years 1000 to 9999 holds.
TEST_F(ImportacaoExcel, YearsOutsideTheSupportedPeriodAreRefused)
{
    const struct {
        const char* nome;
        bool modelo2;
        const char* linhas;
        QStringList erros;
    } casos[] = {
        {"1899.xlsx", false, "[['Ano', 'Jan', 'Fev'], [1899, 0.5, 0.6], [1900, 0.1, 0.2], [2101, 0.3, None]]",
         {MensagemDataForaDaFaixa(QDate(1899, 1, 1), "célula A2"), MensagemDataForaDaFaixa(QDate(2101, 1, 1), "célula A4")}},
        {"colunas.xlsx", true, "[['Mês', 'Ano', None], [None, 2100, 2101], ['jan', 0.5, 0.7], ['fev', 0.6, 0.8]]",
         {MensagemDataForaDaFaixa(QDate(2101, 1, 1), "célula C2")}},
        {"milenios.xlsx", false, "[['Ano'] + ['m'] * 12] + [[a] + [0.5] * 12 for a in range(1000, 10000)]",
         {MensagemDataForaDaFaixa(QDate(1000, 1, 1), "célula A2"), "... e mais 8784 erro(s)."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs->clear();
        importa(excel::escreveXlsx(c.nome, c.linhas), c.modelo2);
        ASSERT_EQ(dialogs->messages().size(), 1);
        const QString m = dialogs->lastMessage();
        EXPECT_TRUE(m.startsWith("A planilha não foi importada; nada foi gravado.")) << m.toStdString();
        for (const QString& e : c.erros)
            EXPECT_TRUE(m.contains(e)) << e.toStdString() << "\n" << m.toStdString();
        nadaGravado();
    }
}

// Workbooks made to cost gigabytes: a few kilobytes that inflate into a million nested elements (closed, or never
// closed), a cell of 100.000 characters, a sheet of 100.000 rows of twelve numbers (and one of 20.000, which unpacks
// to less than the part limit but has more cells than a sheet may), a million shared texts (and 200.000 short ones).
// Each is refused at the first bound it passes, with a message that says so, and nothing is written.
TEST_F(ImportacaoExcel, WorkbooksMadeToCostGigabytesAreRefusedAtTheirBound)
{
    const QString linhas = "[['Ano', 'Jan'], [2015, 0.5]]";
    const struct {
        const char* tipo;
        const char* aviso;   // the first of the two messages: which step could not be done
        QString motivo;      // the second, %1 the file
    } casos[] = {
        {"aninhada", "Unable to read data from Excel, make sure the query is meaningful!",
         "A planilha \"%1\" não pode ser lida: a parte \"xl/worksheets/sheet1.xml\" tem elementos aninhados em mais de "
         "64 níveis, o que nenhuma planilha do Excel tem; o arquivo não foi lido."},
        {"aninhada_aberta", "Unable to read data from Excel, make sure the query is meaningful!",
         "A planilha \"%1\" não pode ser lida: a parte \"xl/worksheets/sheet1.xml\" tem elementos aninhados em mais de "
         "64 níveis, o que nenhuma planilha do Excel tem; o arquivo não foi lido."},
        {"texto_longo", "Unable to read data from Excel, make sure the query is meaningful!",
         "A planilha \"%1\" não pode ser lida: a parte \"xl/worksheets/sheet1.xml\" tem um texto de mais de 32.767 "
         "caracteres, mais do que uma célula do Excel comporta; o arquivo não foi lido."},
        {"linhas", "Unable to read data from Excel, make sure the query is meaningful!",
         "O item \"xl/worksheets/sheet1.xml\" do arquivo \"%1\" passa de 16 MB quando descompactado; o arquivo não "
         "foi lido."},
        {"celulas", "Unable to read data from Excel, make sure the query is meaningful!",
         "A folha \"Plan1\" da planilha \"%1\" não pode ser lida: ela tem mais de 74.566 linhas ou 149.132 células "
         "preenchidas, mais do que qualquer tabela de índices (um valor por dia de 1900 a 2100) ou extrato pode ter."},
        {"textos", "Unable to connect to Excel, make sure the workbook  exist!",
         "O item \"xl/sharedStrings.xml\" do arquivo \"%1\" passa de 16 MB quando descompactado; o arquivo não foi "
         "lido."},
        {"textos_curtos", "Unable to connect to Excel, make sure the workbook  exist!",
         "A planilha \"%1\" não pode ser lida: ela tem mais de 149.132 textos, mais do que qualquer tabela de índices "
         "ou extrato pode ter; o arquivo não foi lido."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString arquivo = testsupport::geraPlanilhaTeste({"xlsx", c.tipo, linhas}, QString(c.tipo) + ".xlsx");
        dialogs->clear();
        importa(arquivo, true);
        EXPECT_EQ(dialogs->messages(), QStringList({c.aviso, c.motivo.arg(arquivo)}));
        nadaGravado();
    }
}

// An .xls whose first sheet is the table and whose other sheets are far larger than any sheet may be: the import
// reads the first sheet only, and the others never cross from the program that reads .xls files.
TEST_F(ImportacaoExcel, AnXlsWithLargeSheetsAfterTheTableImportsTheTable)
{
    escreveMesAno("5", "2020");
    importa(testsupport::geraPlanilhaTeste({"xls_folhas", "[['Ano', 'Jan', 'Fev'], [2015, 0.5, 0.25]]", "2", "65536", "3"},
                                           "folhas.xls"),
            false);
    EXPECT_EQ(dialogs->messages(), QStringList({"Importação Finalizada!!"}));
    const int codigo = contaSql("SELECT Codigo FROM TABELA WHERE Nome = 'TABELA IMPORTADA 5/2020'");
    EXPECT_EQ(excel::valores("INDICE", codigo), QStringList({"2015-01-01=0.5", "2015-02-01=0.25"}));
}

// A sheet of one year repeated on 11.000 rows (over 130.000 months read twice) is refused with a screenful of its
// faults and their count: the lines not shown are counted, never written out.
TEST_F(ImportacaoExcel, ASheetFullOfFaultsListsAScreenfulAndCountsTheRest)
{
    const int linhas = 11000;
    importa(testsupport::geraPlanilhaTeste({"xls_anos", QString::number(linhas)}, "anos.xls"), false);
    ASSERT_EQ(dialogs->messages().size(), 1);
    const QStringList m = dialogs->lastMessage().split('\n');
    ASSERT_EQ(m.size(), 2 + 15 + 1) << dialogs->lastMessage().toStdString();
    EXPECT_EQ(m[0], "A planilha não foi importada; nada foi gravado. Corrija as células abaixo e importe novamente:");
    EXPECT_EQ(m[2], "Célula B3: o mês 01/2015 já foi lido na célula B2.");
    EXPECT_EQ(m[16], "Célula D4: o mês 03/2015 já foi lido na célula D2.");
    // The heading row, then a first year whose twelve months are read; every month after it is a fault.
    EXPECT_EQ(m[17], QString("... e mais %1 erro(s).").arg((linhas - 2) * 12 - 15));
    nadaGravado();
}

// While the program that reads .xls files works, a wait dialog offers "Cancelar": pressed, the reading stops at once,
// the program is ended and nothing is written. (The test makes the reading never end, as the library does on some
// files.)
TEST_F(ImportacaoExcel, CancelarStopsTheReadingOfAnXls)
{
    const QString arquivo = testsupport::geraPlanilhaTeste({"xls_formulas", "[['Ano', 'Jan'], [2015, 0.5]]", "{}"}, "lenta.xls");
    qputenv("QUINTARA_PROVA_XLS_TRAVA", "1");
    {
        testsupport::CancelaEspera cancela;
        importa(arquivo, false);
        EXPECT_TRUE(cancela.cancelou());
    }
    qunsetenv("QUINTARA_PROVA_XLS_TRAVA");
    EXPECT_EQ(dialogs->messages(), QStringList({"A importação foi cancelada; nada foi gravado."}));
    EXPECT_EQ(testsupport::run("pgrep", {"-P", QString::number(QCoreApplication::applicationPid()), "-f", "quintara-prova-xls"}),
              "");
    nadaGravado();
    // The same file reads when nobody cancels.
    importa(arquivo, false);
    EXPECT_EQ(dialogs->lastMessage(), "Importação Finalizada!!");
}
