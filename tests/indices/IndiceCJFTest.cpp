// The Federal-Justice index window, through its widgets: its two pages, the values of every table together, the
// deletion of a table with its values, its Excel import, the help panel, and staying open without data.

#include "ExcelSupport.h"
#include "JanelaIndiceTeste.h"
#include "Janelas.h"

#include "app/Modules.h"
#include "db/Dataset.h"
#include "frame/TFormMenu.h"
#include "indices/CaixasExcel.h"
#include "indices/TFormIndice.h"
#include "indices/TFormIndiceCJF.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace quintara;
using namespace testsupport;

namespace {

// Test fixture for the Federal-Justice window. duasTabelas must run before abre so that the window
// opens its datasets on the seeded rows.
class JanelaIndiceCJF : public JanelaIndiceTeste<TFormIndiceCJF> {
protected:
    // Two tables with values, written straight to the tables.
    void duasTabelas()
    {
        // Table 1 gets two values and table 2 gets three. Later tests depend on these counts: five
        // rows on the values page, and "com 3 índices" in the deletion prompt for table 2.
        executaSql("INSERT INTO TABELACJF (Codigo, Nome, Tipo) VALUES (1, 'CONDENATORIAS', 'P'), (2, 'PREVIDENCIARIAS', 'P')");
        executaSql("INSERT INTO INDICECJF (Tabela, DataTabela, Percentual) VALUES (1, '2020-01-01', 0.5), "
                   "(1, '2020-02-01', 0.6), (2, '2020-01-01', 1.5), (2, '2020-02-01', 1.6), (2, '2020-03-01', 1.7)");
    }
};

} // namespace

TEST_F(JanelaIndiceCJF, CaptionPagesToolbarAndBoxes)
{
    // abre asserts that the tables opened, so every later check runs against loaded datasets.
    abre();
    EXPECT_EQ(w->windowTitle(), "Ardentia - Cadastro de Índices C. Justiça Federal");
    ASSERT_EQ(w->paginas()->count(), 2);
    EXPECT_EQ(w->paginas()->tabText(0), "Tabela");
    EXPECT_EQ(w->paginas()->tabText(1), "Indices");
    // Pairs each toolbar button's object name with its caption. The ampersand marks the button's
    // keyboard mnemonic.
    const char* botoes[][2] = {{"BotaoNovo", "&Novo"},         {"BotaoSalvar", "&Salvar"}, {"BotaoExcluir", "&Excluir"},
                               {"BotaoCancelar", "Cancelar"},   {"BotaoAnterior", "Anterior"},
                               {"BotaoProximo", "Proximo"},     {"BotaoPrimeiro", "Primeiro"},
                               {"BotaoUltimo", "Ultimo"},       {"BotaoSair", "Sair"}};
    for (const auto& b : botoes) {
        ASSERT_NE(botao(b[0]), nullptr) << b[0];
        EXPECT_EQ(botao(b[0])->text(), QString::fromUtf8(b[1]));
    }
    EXPECT_EQ(botao("BotaoImprimir"), nullptr);   // no listing here
    EXPECT_EQ(botao("BotaoNovo")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(botao("BotaoSalvar")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(botao("BotaoCancelar")->shortcut(), QKeySequence(Qt::Key_F10));
    EXPECT_EQ(ctl<QGroupBox>("GroupBoxImportacao")->title(), "Importar Indices Justiça Federal");
    EXPECT_EQ(w->findChild<QWidget*>("btnExportExcel"), nullptr);   // no export
    EXPECT_EQ(w->findChild<QWidget*>("DBRadioGroup1"), nullptr);    // no type selector
    EXPECT_EQ(ctl<QLabel>("LabelData")->text(), "Data(Mes/Ano)");
    EXPECT_EQ(ctl<QLabel>("LabelValor")->text(), "Percentual");
    EXPECT_TRUE(w->tableMoeda()->isOpen());   // opened, not shown
    // Every activation sets the import's month and year to today.
    EXPECT_EQ(ctl<QLineEdit>("MesEdit")->text(), QString::number(QDate::currentDate().month()));
    // A stale year is written first, so the check after formActivate can prove that activation
    // overwrote it.
    ctl<QLineEdit>("AnoEdit")->setText("1990");
    w->formActivate();
    EXPECT_EQ(ctl<QLineEdit>("AnoEdit")->text(), QString::number(QDate::currentDate().year()));
}

TEST_F(JanelaIndiceCJF, TheHelpPanel)
{
    abre();
    auto* painel = ctl<QFrame>("PanelAjuda");
    EXPECT_FALSE(painel->isVisible());
    // The button both shows the panel and changes its own caption.
    ctl<QPushButton>("ButtonAjuda")->click();
    EXPECT_EQ(ctl<QPushButton>("ButtonAjuda")->text(), "Ajuda Importação");
    EXPECT_TRUE(painel->isVisible());
    QStringList textos;
    for (QLabel* l : painel->findChildren<QLabel*>())
        textos << l->text();
    // The labels are compared in the order findChildren returns them, so this list follows the
    // order in which the panel's labels are created.
    EXPECT_EQ(textos, QStringList({"1) Acesse o site: ", "2) Clique em Tabelas de Correção Monetária",
                                   "3) Em Tipo de tabela, selecione \"Tabelas de Correção Monetária\" ",
                                   "4) Em Tipo de Ação, selecione  \"(Benefício Previdenciário) \"",
                                   "5) Selecione a Data", "6) No tipo de arquivo, selecione excel;",
                                   "7) Clique em Gerar Tabela"}));
    auto* link = ctl<QPushButton>("LinkAjuda");
    link->click();
    ASSERT_EQ(dialogs->openedUrls.size(), 1);
    EXPECT_EQ(dialogs->openedUrls.first(), QUrl("http://" + link->text()));
    ctl<QPushButton>("ButtonFechar")->click();
    EXPECT_FALSE(painel->isVisible());
}

TEST_F(JanelaIndiceCJF, TablesAndValuesMadeThroughTheWidgets)
{
    abre();
    // On an empty catalogue a new table takes code 1 and type "V".
    clica("BotaoNovo");
    EXPECT_EQ(w->tableTabela()->asInt("Codigo"), 1);
    EXPECT_EQ(w->tableTabela()->asString("Tipo"), "V");
    EXPECT_EQ(foco(), ctl("DBEditNome"));
    QTest::keyClicks(foco(), "CONDENATORIAS");
    // While the catalogue row is being edited, Novo is disabled. This page's toolbar acts on
    // tableTabela.
    EXPECT_FALSE(botao("BotaoNovo")->isEnabled());   // the toolbar follows the catalogue on this page
    clica("BotaoSalvar");
    // The next code follows the saved one: 1 becomes 2.
    clica("BotaoNovo");
    EXPECT_EQ(w->tableTabela()->asInt("Codigo"), 2);
    QTest::keyClicks(foco(), "PREVIDENCIARIAS");
    clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELACJF WHERE Codigo = 2 AND Nome = 'PREVIDENCIARIAS' AND Tipo = 'V'"), 1);

    // The code box takes digits only, the whole code of a table (five at most).
    auto* codigo = ctl<QLineEdit>("DBEditCodigo");
    codigo->setFocus();
    codigo->selectAll();
    // keyClicks replaces the selection, and letters are dropped: "a7x89" leaves "789".
    QTest::keyClicks(codigo, "a7x89");
    EXPECT_EQ(codigo->text(), "789");
    codigo->selectAll();
    // Typing stops at five digits: "123456" leaves "12345".
    QTest::keyClicks(codigo, "123456");
    EXPECT_EQ(codigo->text(), "12345");
    // Cancel throws away the code typed above, so the catalogue still holds codes 1 and 2
    // unchanged.
    clica("BotaoCancelar");

    // A value goes to the table chosen on the first page; "-" is accepted.
    pagina(TFormIndiceCJF::PaginaIndices);
    // Each pair is a month and year typed as six digits, followed by a value with a decimal comma.
    // For example, "022021" with "-1,5" is stored as the first of the month with -1.5.
    for (auto [mes, valor] : {std::pair{"012021", "0,25"}, std::pair{"022021", "-1,5"}}) {
        clica("BotaoNovo");
        EXPECT_EQ(foco(), ctl("DBEditData"));
        QTest::keyClicks(foco(), QString::fromLatin1(mes));
        enter();
        EXPECT_EQ(foco(), ctl("DBEditValor"));
        QTest::keyClicks(foco(), QString::fromLatin1(valor));
        // The answer is queued before the key press because the confirmation comes up while Return
        // is being handled. The queued answers are used up in order.
        dialogs->answers.enqueue(true);
        enter();   // leaving the value box asks to save the new row
    }
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm),
              QStringList({"Deseja Gravar Novo Registro ?", "Deseja Gravar Novo Registro ?"}));
    // Both values fall under code 2, the catalogue row that was current when the page changed.
    EXPECT_EQ(excel::valores("INDICECJF", 2), QStringList({"2021-01-01=0.25", "2021-02-01=-1.5"}));

    // A value box that is not a number.
    clica("BotaoNovo");
    QTest::keyClicks(foco(), "032021");
    enter();
    QTest::keyClicks(foco(), "abc");
    dialogs->clear();
    // The invalid text raises a single message and leaves the row in Insert, so the value can be
    // corrected. Cancel then throws the row away, and the count stays at the two rows saved
    // earlier.
    enter();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().startsWith(QString::fromUtf8("\"abc\" não é um valor numérico válido em ")));
    EXPECT_EQ(w->tableIndice()->state(), Dataset::Insert);
    clica("BotaoCancelar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICECJF"), 2);
}

TEST_F(JanelaIndiceCJF, LeavingAPanelOfBoxesAsksAboutItsRecord)
{
    executaSql("INSERT INTO TABELACJF (Codigo, Nome, Tipo) VALUES (1, 'CONDENATORIAS', 'P')");
    abre();
    using Kind = ScriptedDialogs::Kind;
    auto* nome = ctl<QLineEdit>("DBEditNome");
    nome->setFocus();
    // The typed text is appended to the existing name, which produces "CONDENATORIAS GERAIS".
    QTest::keyClicks(nome, " GERAIS");
    dialogs->answers.enqueue(true);
    ctl("DBGridTabelas")->setFocus();
    // Moving focus to the grid fires the box panel's focus-out. processEvents lets that handling
    // and its confirmation run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->texts(Kind::Confirm), QStringList({"Deseja Alterar Registro ?"}));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELACJF WHERE Nome = 'CONDENATORIAS GERAIS'"), 1);

    pagina(TFormIndiceCJF::PaginaIndices);
    dialogs->clear();
    clica("BotaoNovo");
    QTest::keyClicks(foco(), "012021");
    // Answering "no" to the insert question cancels the new row: the dataset returns to Browse and
    // nothing is written.
    dialogs->answers.enqueue(false);
    ctl("DBGridIndices")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->texts(Kind::Confirm), QStringList({"Deseja Gravar Novo Registro ?"}));
    EXPECT_EQ(w->tableIndice()->state(), Dataset::Browse);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICECJF"), 0);
}

TEST_F(JanelaIndiceCJF, TheValuesPageListsEveryTableAndFollowsItsOwnTable)
{
    duasTabelas();
    abre();
    pagina(TFormIndiceCJF::PaginaIndices);
    // All five seeded values are listed, from both tables.
    EXPECT_EQ(w->tableIndice()->recordCount(), 5);
    auto* grid = ctl<DbGrid>("DBGridIndices");
    // The rows are ordered by table and then by date. Row 0 belongs to table 1, and row 4 is table
    // 2's third value, whose date is shown as dd/mm/yyyy.
    EXPECT_EQ(grid->cellText(0, 0), "1");
    EXPECT_EQ(grid->cellText(4, 0), "2");
    EXPECT_EQ(grid->cellText(4, 1), "01/03/2020");
    // Moving on the catalogue does not filter the values.
    w->tableTabela()->last();
    EXPECT_EQ(w->tableIndice()->recordCount(), 5);

    // On this page the toolbar moves and edits the values.
    w->tableIndice()->first();
    clica("BotaoUltimo");
    // With five rows, Ultimo lands on recNo 4, so recNo counts from zero here. Anterior then gives
    // 3.
    EXPECT_EQ(w->tableIndice()->recNo(), 4);
    clica("BotaoAnterior");
    EXPECT_EQ(w->tableIndice()->recNo(), 3);
    // Setting a field puts the dataset in edit mode. Novo and Sair are disabled until the edit is
    // saved or cancelled.
    w->tableIndice()->setValue("Percentual", 9.5);
    EXPECT_FALSE(botao("BotaoNovo")->isEnabled());
    EXPECT_FALSE(botao("BotaoSair")->isEnabled());
    EXPECT_TRUE(botao("BotaoCancelar")->isEnabled());
    // Leaving the page asks about the pending edit.
    dialogs->answers.enqueue(true);
    pagina(TFormIndiceCJF::PaginaTabela);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList({"Deseja Alterar Registro ?"}));
    // The row at recNo 3 is table 2's second date, so the edit saved with "yes" lands on that row.
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICECJF WHERE Tabela = 2 AND DataTabela = '2020-02-01' AND Percentual = 9.5"), 1);
}

TEST_F(JanelaIndiceCJF, DeletingATableAsksNamingItAndCountingItsValues)
{
    duasTabelas();
    abre();
    // findKey makes code 2 the current catalogue row, and the deletion acts on that row.
    ASSERT_TRUE(w->tableTabela()->findKey({2}));
    // "Não" keeps the table and its values.
    dialogs->answers.enqueue(false);
    clica("BotaoExcluir");
    // The prompt names the code and the name, and counts the three values seeded for table 2.
    const QString pergunta = QStringLiteral("Confirma a exclusão da tabela 2 \"PREVIDENCIARIAS\" com 3 índices ?");
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{pergunta});
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELACJF"), 2);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICECJF WHERE Tabela = 2"), 3);
    dialogs->clear();
    dialogs->answers.enqueue(true);
    clica("BotaoExcluir");
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{pergunta});
    dialogs->clear();
    // "Sim" removes table 2 and its three values. Table 1 and its two values remain.
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELACJF"), 1);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICECJF WHERE Tabela = 2"), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICECJF WHERE Tabela = 1"), 2);
    // The values grid shows the remaining ones at once.
    EXPECT_EQ(w->tableIndice()->recordCount(), 2);

    // A single value goes at once too.
    pagina(TFormIndiceCJF::PaginaIndices);
    // On the values page the delete asks nothing; the dialog log stays empty. One of the two
    // remaining rows is removed.
    clica("BotaoExcluir");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICECJF"), 1);
    EXPECT_TRUE(dialogs->log.isEmpty());
}

TEST_F(JanelaIndiceCJF, ATableWithValuesKeepsItsCode)
{
    duasTabelas();
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({1}));
    // Table 1 has values, so saving a new code is refused with a message, and the database keeps
    // code 1.
    w->tableTabela()->setValue("Codigo", 9);
    clica("BotaoSalvar");
    EXPECT_EQ(dialogs->lastMessage(), "Esta tabela já possui índices: o código 1 não pode ser alterado !!");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELACJF WHERE Codigo = 1"), 1);
    // Cancel throws away the refused edit, so the row leaves edit mode.
    clica("BotaoCancelar");
}

TEST_F(JanelaIndiceCJF, ImportWithCodes200To204InUseCreatesTable205)
{
    // Codes 200 to 204 are taken, and the import is then expected to create table 205.
    for (int c = 200; c <= 204; ++c)
        executaSql("INSERT INTO TABELACJF (Codigo, Nome, Tipo) VALUES (?, ?, 'P')", {c, QString("T%1").arg(c)});
    abre();
    // The month and year typed here go into the new table's name, as "4/2024".
    ctl<QLineEdit>("MesEdit")->setText("4");
    ctl<QLineEdit>("AnoEdit")->setText("2024");
    ctl<QRadioButton>("Modelo2")->click();
    // The sheet has a header row, a row of years in columns B and C, and then one row per month.
    // 'jan' gives 0.54 for 2022 and 0.53 for 2023. 'fev' gives 1.01 for 2022, and its '-' for 2023
    // adds no value. That makes three values.
    dialogs->fileNames.enqueue(excel::escreveXlsx(
        "cjf.xlsx", "[['Mês', 'Ano', None], [None, 2022, 2023], ['jan', 0.54, 0.53], ['fev', 1.01, '-']]"));
    // The scripted dialogs hand over the queued path as the chosen file.
    ctl<QPushButton>("SpeedButtonFile")->click();
    QCoreApplication::processEvents();

    EXPECT_EQ(dialogs->messages(), QStringList({"Importação Finalizada!!"}));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELACJF WHERE Codigo = 205 AND Nome = 'JUSTIÇA FEDERAL - CJF 4/2024' AND "
                       "Tipo = 'P'"),
              1);
    EXPECT_EQ(excel::valores("INDICECJF", 205),
              QStringList({"2022-01-01=0.54", "2022-02-01=1.01", "2023-01-01=0.53"}));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo >= 200"), 0);   // the general catalogue is untouched
    // Six tables: the five seeded ones plus 205. Only 205's three values are listed.
    EXPECT_EQ(w->tableTabela()->recordCount(), 6);
    EXPECT_EQ(w->tableIndice()->recordCount(), 3);

    // The new table's three-digit code is shown whole, in the box and in the grid, and an edit of it keeps every
    // digit typed.
    ASSERT_TRUE(w->tableTabela()->findKey({204}));
    auto* codigo = ctl<QLineEdit>("DBEditCodigo");
    EXPECT_EQ(codigo->text(), "204");
    ASSERT_TRUE(w->tableTabela()->findKey({205}));
    EXPECT_EQ(codigo->text(), "205");
    // Model row 5 is the sixth table, code 205, and its code is shown in full.
    EXPECT_EQ(ctl<QAbstractItemView>("DBGridTabelas")->model()->data(
                  ctl<QAbstractItemView>("DBGridTabelas")->model()->index(5, 0)).toString(),
              "205");
    ASSERT_TRUE(w->tableTabela()->findKey({204}));   // a table without values may be renumbered
    codigo->setFocus();
    codigo->selectAll();
    // "210" replaces the selected "204". The check below against 21 shows that no digit was lost.
    QTest::keyClicks(codigo, "210");
    clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELACJF WHERE Codigo = 210 AND Nome = 'T204'"), 1);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELACJF WHERE Codigo = 21"), 0);

    // A bad cell: nothing written.
    dialogs->clear();
    // 'n/d' sits in cell B3, under the year 2022 in the 'jan' row. The message names the cell and
    // the first character that is not part of a number.
    dialogs->fileNames.enqueue(excel::escreveXlsx("ruim.xlsx", "[['Mês', 'Ano'], [None, 2022], ['jan', 'n/d']]"));
    ctl<QPushButton>("SpeedButtonFile")->click();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().contains("Célula B3: \"n/d\" não é um número: o caractere \"n\" não faz parte de um número."))
        << dialogs->lastMessage().toStdString();
    // The counts are unchanged: not even a new catalogue row was written for the failed file.
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELACJF"), 6);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICECJF"), 3);
}

TEST_F(JanelaIndiceCJF, StaysOpenWithoutDataWhenATableCannotBeOpened)
{
    // The window is built without abre, because abre asserts that the tables are open.
    executaSql("DROP TABLE INDICECJF");
    w = new TFormIndiceCJF;
    EXPECT_FALSE(w->tabelasAbertas());
    EXPECT_EQ(dialogs->messages(), QStringList({"Não Foi Possível abrir a tabela \"INDICECJF\""}));   // MOEDA not tried
    EXPECT_FALSE(w->tableMoeda()->isOpen());
    w->show();
    w->formActivate();
    QCoreApplication::processEvents();
    // Runs any deleteLater that is pending. If the window had closed itself, the QPointer would
    // now be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    // The values page does nothing without its table.
    pagina(TFormIndiceCJF::PaginaIndices);
    // The button is clicked directly, without clica, so no check is made that it is enabled.
    w->toolbar()->button("BotaoNovo")->click();
    EXPECT_FALSE(w->tableIndice()->isOpen());
}

TEST_F(JanelaIndiceCJF, OpenedByItsOpenerUnderTheIndexWindowFlag)
{
    const QString pasta = testsupport::pastaComSkin();
    registerModules();
    // A main menu built from a folder with a skin, activated, so the opener has an MDI area to
    // place the window in.
    TFormMenu menu(pasta);
    menu.formActivate();

    QWidget* aberta = TFormIndiceCJF::abre();
    QCoreApplication::processEvents();
    ASSERT_NE(qobject_cast<TFormIndiceCJF*>(aberta), nullptr);
    ASSERT_EQ(menu.mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = menu.mdiArea()->subWindowList().first();
    // The sub-window is placed at x 200, y 0 in the MDI area.
    EXPECT_EQ(sub->pos(), QPoint(200, 0));
    EXPECT_TRUE(AppState::instance().JanelaIndiceAberta);
    // One index window at a time, of either kind.
    EXPECT_EQ(TFormIndiceCJF::abre(), nullptr);
    EXPECT_EQ(TFormIndice::abre(), nullptr);
    EXPECT_EQ(menu.mdiArea()->subWindowList().size(), 1);

    // Sair, followed by the deferred deletes, clears the flag and removes the sub-window, so
    // another index window can open afterwards.
    qobject_cast<TFormIndiceCJF*>(aberta)->toolbar()->button("BotaoSair")->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AppState::instance().JanelaIndiceAberta);
    EXPECT_TRUE(menu.mdiArea()->subWindowList().isEmpty());
}
