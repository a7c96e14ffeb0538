/*
 * Drives the index-correction window through its widgets as a user would, then checks what it
 * shows and what it writes to the TABELA, INDICE and MOEDA tables. Each test opens the window
 * through the fixture, picks a catalogue row with findKey, switches pages, then types or clicks.
 * Replies to the scripted dialogs service are enqueued before the action that raises the question
 * they answer. Saved state is read back with contaSql, so the assertions check the stored rows,
 * not only the datasets. Messages and confirmation texts gathered by the dialogs service are
 * compared word for word or by prefix.
 */
#include <gtest/gtest.h>
#include "core/Texto.h"
#include "report/ModoImpressao.h"
#include "ui/KeyRules.h"

#include "JanelaIndiceTeste.h"
#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "core/Datas.h"
#include "core/Formato.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "indices/CaixaDataTabela.h"
#include "indices/TFormIndice.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <QSet>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace quintara;
using namespace testsupport;

namespace {

// The real window, shown and active, with a scripted dialogs service.
class JanelaIndice : public JanelaIndiceTeste<TFormIndice> {
protected:
    // Types into a control as the user does: focus, then keys.
    void digita(const char* nome, const QString& texto)
    {
        // Looks the control up by object name. The helper returns a plain QWidget, so this works
        // for any box the window has.
        QWidget* c = ctl(nome);
        // The focus is set and pending events are processed before the first key. Any focus-in
        // handling of the box therefore runs before typing starts, as it does for a user who
        // clicks in.
        c->setFocus();
        QCoreApplication::processEvents();
        // No text is selected first, so the keys are inserted at the cursor. A box already holding
        // text gets the new text added to it rather than replaced; tests that want replacement
        // call selectAll or clear beforehand.
        QTest::keyClicks(c, texto);
    }
    // The window open on the values page of a table, at its last month.
    Dataset* abreNoUltimoMes(int tabela)
    {
        abre();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. A failed lookup is reported, but the helper still returns the values
        // dataset.
        EXPECT_TRUE(w->tableTabela()->findKey({tabela}));
        // The values page must be shown before moving the dataset, since the toolbar and the boxes
        // follow the page in view.
        pagina(TFormIndice::PaginaIndices);
        // Leaves the values dataset on the newest month of the chosen table, so callers edit an
        // existing, already saved row.
        w->tableIndice()->last();
        return w->tableIndice();
    }

    // A "P" table made through the widgets, with three values of 1 % from 01/2010.
    int criaTabelaPercentual(const QString& nome)
    {
        // Starts on the catalogue page so that "Novo" creates a TABELA row. The toolbar acts on
        // the dataset of the page shown, as a later test checks.
        pagina(TFormIndice::PaginaTabelas);
        clica("BotaoNovo");
        // The code is read right after "Novo", because the new row already holds its proposed code
        // before anything is typed. Later tests show the proposal is the highest code plus one.
        const int codigo = w->tableTabela()->asInt("Codigo");
        digita("DBEditNome", nome);
        // Button 0 of the kind group is the "P" kind. Table 36, a "P" table, shows button 0
        // checked, and a new table defaults to "V" with button 1 checked.
        ctl<DbRadioGroup>("DBRadioGroup1")->buttons()[0]->click();
        // Saving the catalogue row first gives the values typed below a table to belong to.
        clica("BotaoSalvar");
        pagina(TFormIndice::PaginaIndices);
        // Each month is typed as MMYYYY. On a monthly table the date box fixes the day at 01, so
        // "012010" becomes 01/01/2010.
        for (const char* mes : {"012010", "022010", "032010"}) {
            clica("BotaoNovo");
            // "Novo" on the values page puts the focus in the date box. Enter then moves it to the
            // value box.
            EXPECT_EQ(foco(), ctl("DBEditData"));
            QTest::keyClicks(foco(), QString::fromLatin1(mes));
            enter();
            EXPECT_EQ(foco(), ctl("DBEditValor"));
            QTest::keyClicks(foco(), "1");
            // The answer is queued before Enter, because leaving the value box of a new row raises
            // the save question; true stands for "Sim".
            dialogs->answers.enqueue(true);
            enter();   // leaving the value box asks to save the new row
        }
        // Only the code is returned. The window is left on the values page with the new table's
        // three months listed.
        return codigo;
    }
};

} // namespace

// Checks the fixed texts of the window, its pages and toolbar, and how the toolbar switches
// between browsing and editing.
TEST_F(JanelaIndice, CaptionPagesAndToolbar)
{
    abre();
    EXPECT_EQ(w->windowTitle(), "Ardentia - Cadastro de Indices de Correcao");
    // ASSERT on the page count, so that the tabText calls below never ask for a page that is not
    // there.
    ASSERT_EQ(w->paginas()->count(), 4);
    EXPECT_EQ(w->paginas()->tabText(0), "Tabelas");
    EXPECT_EQ(w->paginas()->tabText(1), "Indices");
    EXPECT_EQ(w->paginas()->tabText(2), "Mudancas de Moeda");
    EXPECT_EQ(w->paginas()->tabText(3), "Variação do índice");
    EXPECT_EQ(w->paginas()->currentIndex(), 0);
    // Pairs of object name and expected caption. An ampersand marks the mnemonic letter of the
    // button.
    const char* botoes[][2] = {{"BotaoNovo", "&Novo"},       {"BotaoSalvar", "&Salvar"}, {"BotaoExcluir", "&Excluir"},
                               {"BotaoCancelar", "Cancelar"}, {"BotaoImprimir", "Imprimir"}, {"BotaoAnterior", "Anterior"},
                               {"BotaoProximo", "Proximo"},   {"BotaoPrimeiro", "Primeiro"}, {"BotaoUltimo", "Ultimo"},
                               {"BotaoSair", "Sair"}};
    for (const auto& b : botoes) {
        // ASSERT_NE stops before text() is called on a button that was not found; the streamed
        // name tells which one.
        ASSERT_NE(botao(b[0]), nullptr) << b[0];
        EXPECT_EQ(botao(b[0])->text(), QString::fromUtf8(b[1]));
    }
    // The shortcuts F2 (new), F5 (save) and F10 (cancel). A later test presses F2 and F10 on the
    // values page.
    EXPECT_EQ(botao("BotaoNovo")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(botao("BotaoSalvar")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(botao("BotaoCancelar")->shortcut(), QKeySequence(Qt::Key_F10));
    auto* radio = ctl<DbRadioGroup>("DBRadioGroup1");
    EXPECT_EQ(radio->title(), "Tipo de Indice");
    ASSERT_EQ(radio->buttons().size(), 3);
    EXPECT_EQ(radio->buttons()[2]->text(), "Valor Diario");
    EXPECT_EQ(ctl<QPushButton>("Button1")->text(), "Mostrar Variação");
    EXPECT_EQ(ctl<QLabel>("LabelDiasDecorridos")->text(), "Dias Decorridos");
    EXPECT_EQ(ctl<QLabel>("LabelAnoProcura")->text(), "Ano para procura");
    // The table-code box on the values page is disabled. It shows the code of the current
    // catalogue row, as another test reads from it.
    EXPECT_FALSE(ctl("DBEditTabela")->isEnabled());
    // The label above the pages names the current table.
    EXPECT_EQ(ctl<QLabel>("LabelNomeTabela")->text(), w->tableTabela()->asString("Nome"));

    // Editing disables every button but save and cancel; browsing the reverse.
    w->tableTabela()->setValue("Nome", "OUTRO NOME");
    // setValue puts the catalogue dataset in Edit. From then on only Salvar and Cancelar stay
    // enabled, and every other button listed here is off.
    for (const char* b : {"BotaoNovo", "BotaoExcluir", "BotaoImprimir", "BotaoAnterior", "BotaoProximo", "BotaoPrimeiro",
                          "BotaoUltimo", "BotaoSair"})
        EXPECT_FALSE(botao(b)->isEnabled()) << b;
    EXPECT_TRUE(botao("BotaoSalvar")->isEnabled());
    EXPECT_TRUE(botao("BotaoCancelar")->isEnabled());
    // Cancelling returns the dataset to Browse, and the toolbar goes back to its browsing state.
    clica("BotaoCancelar");
    EXPECT_TRUE(botao("BotaoNovo")->isEnabled());
    EXPECT_FALSE(botao("BotaoSalvar")->isEnabled());
}

// Builds a "P" table entirely through the widgets, then edits one month, drops an edit and deletes
// a month, checking the stored rows after each step.
TEST_F(JanelaIndice, PercentTableMadeEditedAndDeletedThroughTheWidgets)
{
    abre();
    // Creating the table through the widgets also raises three save questions, one per month, all
    // answered "Sim" inside the helper.
    const int codigo = criaTabelaPercentual("TABELA TESTE");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = ? AND Nome = 'TABELA TESTE' AND Tipo = 'P'", {codigo}), 1);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm),
              QStringList({"Deseja Gravar Novo Registro ?", "Deseja Gravar Novo Registro ?", "Deseja Gravar Novo Registro ?"}));
    // Percentual = 1 matches the typed "1", so it is stored as a number, not as text.
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = ? AND Percentual = 1", {codigo}), 3);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = ? AND DataTabela IN "
                       "('2010-01-01','2010-02-01','2010-03-01')",
                       {codigo}),
              3);
    // The read-only code box on the values page shows the new table's code.
    EXPECT_EQ(ctl<QLineEdit>("DBEditTabela")->text(), QString::number(codigo));
    auto* grid = ctl<DbGrid>("DBGridIndices");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // Row 1 is February. Monthly dates display as MM/yyyy, and percentages with two decimals and a
    // comma.
    EXPECT_EQ(grid->cellText(1, 0), "02/2010");
    EXPECT_EQ(grid->cellText(1, 1), "1,00");

    // Editing the February value: typing in the box, then leaving it asks to save the change.
    w->tableIndice()->moveTo(1);
    // (Typed over the old value: an emptied box would get its value back on leaving it.)
    ctl<QLineEdit>("DBEditValor")->setFocus();
    QCoreApplication::processEvents();
    // Ctrl+A selects the old text, so the typed value replaces it instead of being appended to it.
    QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(foco(), "-0,5");
    dialogs->answers.enqueue(true);
    enter();
    // An existing row asks to alter, where a new row asks to record a new one.
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).last(), "Deseja Alterar Registro ?");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = ? AND DataTabela = '2010-02-01' AND Percentual = -0.5",
                       {codigo}),
              1);
    // The grid shows the saved value with the same two-decimal format: -0.5 becomes "-0,50".
    EXPECT_EQ(grid->cellText(1, 1), "-0,50");

    // Answering No drops the change.
    w->tableIndice()->moveTo(0);
    // digita with an empty text only gives the box the focus, because no keys are sent.
    digita("DBEditValor", "");
    ctl<QLineEdit>("DBEditValor")->selectAll();
    QTest::keyClicks(foco(), "7");
    // false stands for "Não". The change is dropped, the dataset returns to Browse, and the stored
    // 1 for January stays.
    dialogs->answers.enqueue(false);
    enter();
    EXPECT_EQ(contaSql("SELECT Percentual FROM INDICE WHERE Tabela = ? AND DataTabela = '2010-01-01'", {codigo}), 1);
    EXPECT_EQ(w->tableIndice()->state(), Dataset::Browse);

    // Deleting a value asks nothing.
    const int perguntas = dialogs->texts(ScriptedDialogs::Kind::Confirm).size();
    // Row 2 is March. Excluir on the values page deletes it without a confirmation, unlike the
    // deletion of a whole table.
    w->tableIndice()->moveTo(2);
    clica("BotaoExcluir");
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).size(), perguntas);
    // Two months remain after the delete, and March is the one gone.
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = ?", {codigo}), 2);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = ? AND DataTabela = '2010-03-01'", {codigo}), 0);
}

// A letter-bearing value is refused with a message when the box is left, and the new row stays
// open, unsaved.
TEST_F(JanelaIndice, InvalidValueTextIsRefusedWithAMessage)
{
    abre();
    // Table 7 is a "V" table, as its trailing comment notes.
    ASSERT_TRUE(w->tableTabela()->findKey({7}));   // "V"
    pagina(TFormIndice::PaginaIndices);
    clica("BotaoNovo");
    // January 2030; the last count checks that no row for this month was written.
    QTest::keyClicks(foco(), "012030");
    enter();
    QTest::keyClicks(foco(), "-abc");   // every key stays in the box; the reader refuses the text on leaving it
    EXPECT_EQ(ctl<QLineEdit>("DBEditValor")->text(), "-abc");
    // Enter leaves the value box. The text is refused with a message instead of a save question,
    // and the new row stays in Insert.
    enter();
    ASSERT_FALSE(dialogs->messages().isEmpty());
    EXPECT_TRUE(dialogs->messages()[0].startsWith(QString::fromUtf8("\"-abc\" não é um valor numérico válido em Valor: ")))
        << dialogs->messages().join('\n').toStdString();
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Confirm).isEmpty()) << dialogs->texts(ScriptedDialogs::Kind::Confirm).join('|').toStdString();
    EXPECT_EQ(w->tableIndice()->state(), Dataset::Insert);   // nothing lost: the new row is still there to finish
    // Cancelling gives up the unsaved row, so nothing reaches INDICE.
    clica("BotaoCancelar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 7 AND DataTabela = '2030-01-01'"), 0);
}

// A pasted index value is read exactly or refused naming the box: "0.5" is never 5.
TEST_F(JanelaIndice, PastedValueIsReadExactlyOrRefused)
{
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({7}));   // "V"
    pagina(TFormIndice::PaginaIndices);
    clica("BotaoNovo");
    QTest::keyClicks(foco(), "012030");
    enter();
    auto* valor = ctl<QLineEdit>("DBEditValor");
    // With the comma as decimal separator, none of these texts is a number. "0.5" is refused whole
    // rather than read with its dot dropped, and "12a" and "1,2,3" are refused for the letter and
    // the second comma.
    for (const char* colado : {"0.5", "12a", "1,2,3"}) {
        SCOPED_TRACE(colado);
        // Clearing before each case lets isEmpty and first() see only the message of the current
        // text.
        dialogs->clear();
        valor->selectAll();
        // insert() puts the text in as one edit, the way a paste does, rather than key by key
        // through the key rules.
        valor->insert(QString::fromUtf8(colado));
        enter();
        ASSERT_FALSE(dialogs->messages().isEmpty());
        EXPECT_TRUE(dialogs->messages().first().startsWith(
            QStringLiteral("\"%1\" não é um valor numérico válido em Valor: ").arg(QString::fromUtf8(colado))))
            << dialogs->messages().join('|').toStdString();
        EXPECT_EQ(w->tableIndice()->state(), Dataset::Insert);
        // Each refusal leaves the 2030 month unwritten.
        EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 7 AND DataTabela = '2030-01-01'"), 0);
        // The focus goes back to the box after the refusal, so the next Enter leaves it again and
        // runs the reader once more.
        valor->setFocus();
    }
    // The new row is still in Insert after the loop, so cancelling closes it without a save.
    clica("BotaoCancelar");
}

// A minus sign is kept in the variation box on both kinds of table. The box's key rule allows
// negatives only on a "P" table.
TEST_F(JanelaIndice, MinusSignOnlyOnPercentTables)
{
    abre();
    // Table 36 is a "P" table, where percentages may be negative.
    ASSERT_TRUE(w->tableTabela()->findKey({36}));   // "P"
    pagina(TFormIndice::PaginaIndices);
    // Typing in the variation box of an existing month starts an edit of the values dataset.
    // cancel() drops it before the table changes.
    digita("DBEditVariacao", "");
    ctl<QLineEdit>("DBEditVariacao")->selectAll();
    QTest::keyClicks(foco(), "-2");
    EXPECT_EQ(ctl<QLineEdit>("DBEditVariacao")->text(), "-2");
    w->tableIndice()->cancel();
    pagina(TFormIndice::PaginaTabelas);
    // Table 1 is a "V" table, where the same keys meet a rule that forbids negatives.
    ASSERT_TRUE(w->tableTabela()->findKey({1}));   // "V"
    pagina(TFormIndice::PaginaIndices);
    digita("DBEditVariacao", "");
    ctl<QLineEdit>("DBEditVariacao")->selectAll();
    QTest::keyClicks(foco(), "-2");
    // The sign stays in the box, to be refused with the whole text when the box is left.
    EXPECT_EQ(ctl<QLineEdit>("DBEditVariacao")->text(), "-2");
    // RegraDaCaixa reads the key rule bound to the box. On a "V" table it does not accept
    // negatives, even though the typed sign stays visible until the box is left.
    EXPECT_TRUE(RegraDaCaixa(ctl<QLineEdit>("DBEditVariacao")).aceitaNegativo == false);
    w->tableIndice()->cancel();
}

// A minus sign pasted into the value box of a table of values is refused as a typed one is, and nothing is written.
TEST_F(JanelaIndice, PastedMinusSignIsRefusedOnATableOfValues)
{
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({7}));   // "V"
    pagina(TFormIndice::PaginaIndices);
    clica("BotaoNovo");
    QTest::keyClicks(foco(), "012030");
    enter();
    auto* valor = ctl<QLineEdit>("DBEditValor");
    ASSERT_EQ(foco(), valor);
    // The clipboard is the real one, so Ctrl+V pastes its text as the user would.
    QGuiApplication::clipboard()->setText(QStringLiteral("-5"));
    QTest::keyClick(valor, Qt::Key_V, Qt::ControlModifier);
    // The pasted sign stays in the box. The refusal comes only when the box is left.
    EXPECT_EQ(valor->text(), "-5");
    enter();
    ASSERT_FALSE(dialogs->messages().isEmpty());
    // Only the end of the message is matched; it must say the field takes no negative values.
    EXPECT_TRUE(dialogs->messages().first().endsWith(QString::fromUtf8("o campo não aceita valores negativos !!")))
        << dialogs->messages().join('|').toStdString();
    // No save question is asked for a month that was refused.
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Confirm).isEmpty());
    EXPECT_EQ(w->tableIndice()->state(), Dataset::Insert);
    // Cancelling ends the new row, and the count below shows nothing was written.
    clica("BotaoCancelar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 7 AND DataTabela = '2030-01-01'"), 0);
}

// The year box takes digits only, also from the context menu's paste.
TEST_F(JanelaIndice, YearBoxRefusesAPastedLetterNamingTheBox)
{
    abre();
    pagina(TFormIndice::PaginaIndices);
    // An empty text only gives the box the focus, which a later test shows also clears it.
    digita("EditAnoProcura", "");
    auto* ano = ctl<QLineEdit>("EditAnoProcura");
    QGuiApplication::clipboard()->setText(QStringLiteral("20a4"));
    dialogs->clear();
    // paste() reads the same clipboard that was set just above.
    ano->paste();   // what the context menu's "Colar" calls
    // The whole pasted text is rejected, not filtered down to its digits, so the box stays empty.
    EXPECT_EQ(ano->text(), "");
    // Exactly one message, naming the box by its label and quoting the pasted text.
    ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->messages().join('|').toStdString();
    EXPECT_EQ(dialogs->messages()[0],
              QString::fromUtf8("O campo \"Ano para procura\" aceita só algarismos: o texto colado \"20a4\" não foi aceito !!"));
}

// The labels, the date mask and the value display switch with the kind of the current table:
// daily, monthly of values, or monthly of percentages.
TEST_F(JanelaIndice, LabelsMasksAndDisplaysFollowTheTableKind)
{
    // Table 400 is daily ("D"), with one row on 15/03/2012 whose value has seven decimals.
    executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (400, 'DIARIA', 'D')");
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (400, '2012-03-15', 1.2345678)");
    // Table 401 is monthly of values ("V"), with one row in March 2012, so first() lands on it.
    executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (401, 'MENSAL', 'V')");
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (401, '2012-03-01', 1234.5)");
    abre();
    pagina(TFormIndice::PaginaIndices);
    auto* data = ctl<CaixaDataTabela>("DBEditData");
    auto* grid = ctl<DbGrid>("DBGridIndices");
    // Each case gives the code, the date and value labels, the date box's edit mask, the date as
    // displayed, and the value box's text. An empty expected value means it is not checked.
    const struct {
        int codigo;
        const char* labelData;
        const char* labelValor;
        const char* mascara;
        const char* exibicao;
        const char* valor;
    } casos[] = {
        {400, "Data", "Valor", "99/99/9999;_", "15/03/2012", "1,234568"},
        {401, "Data(Mês/Ano)", "Valor", "\\01/99/9999;_", "03/2012", "1.234,50"},
        {36, "Data(Mês/Ano)", "Percentual", "\\01/99/9999;_", "01/1980", ""},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(w->tableTabela()->findKey({c.codigo}));
        // first() puts the values dataset on the earliest row of the table, which the boxes and
        // grid row 0 then show.
        w->tableIndice()->first();
        EXPECT_EQ(ctl<QLabel>("LabelData")->text(), QString::fromUtf8(c.labelData)) << c.codigo;
        EXPECT_EQ(ctl<QLabel>("LabelValor")->text(), QString::fromUtf8(c.labelValor)) << c.codigo;
        // The value column header of the grid reads the same as the value label.
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8(c.labelValor));
        EXPECT_EQ(data->mascaraEdicao(), QString::fromLatin1(c.mascara)) << c.codigo;
        EXPECT_EQ(data->text(), QString::fromLatin1(c.exibicao)) << c.codigo;
        EXPECT_EQ(grid->cellText(0, 0), QString::fromLatin1(c.exibicao)) << c.codigo;
        // The value of table 36's first row is not fixed by this test, so an empty expected text
        // skips the check.
        if (*c.valor)
            EXPECT_EQ(ctl<QLineEdit>("DBEditValor")->text(), QString::fromUtf8(c.valor)) << c.codigo;
    }

    // A monthly date is typed as month and year; the day is fixed at 01.
    ASSERT_TRUE(w->tableTabela()->findKey({401}));
    clica("BotaoNovo");
    EXPECT_EQ(foco(), data);
    // The monthly mask shows the fixed day 01 before anything is typed. "042012" fills only month
    // and year, giving 01/04/2012.
    EXPECT_EQ(data->displayText(), "01/__/____");
    QTest::keyClicks(data, "042012");
    EXPECT_EQ(w->tableIndice()->asDate("DataTabela"), QDate(2012, 4, 1));
    clica("BotaoCancelar");

    // A daily date is typed whole.
    ASSERT_TRUE(w->tableTabela()->findKey({400}));
    clica("BotaoNovo");
    // Daily tables take all eight digits as ddMMyyyy, so "16032012" becomes 16/03/2012.
    QTest::keyClicks(data, "16032012");
    EXPECT_EQ(w->tableIndice()->asDate("DataTabela"), QDate(2012, 3, 16));
    clica("BotaoCancelar");
}

// A new catalogue row is proposed the highest code plus one, kind "V", with the focus in the name
// box.
TEST_F(JanelaIndice, NewTableCodeIsTheLastCodePlusOne)
{
    // Codes 200 to 202 are inserted. The test expects 203, so 202 is the highest code present.
    executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (200, 'TABELA IMPORTADA 1/2020', 'P')");
    executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (201, 'TABELA IMPORTADA 2/2020', 'P')");
    executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (202, 'TABELA IMPORTADA 3/2020', 'P')");
    abre();
    // The cursor is moved to the first row before "Novo". The proposal still follows the highest
    // code, not the current row.
    w->tableTabela()->first();
    clica("BotaoNovo");
    EXPECT_EQ(w->tableTabela()->state(), Dataset::Insert);
    EXPECT_EQ(w->tableTabela()->asInt("Codigo"), 203);
    EXPECT_EQ(w->tableTabela()->asString("Tipo"), "V");
    EXPECT_EQ(foco(), ctl("DBEditNome"));
    clica("BotaoCancelar");
}

TEST_F(JanelaIndice, NewTableOnAnEmptyCatalogueIsCodeOne)
{
    // With the catalogue emptied there is no code to add one to, so the first proposal is 1.
    executaSql("DELETE FROM TABELA");
    abre();
    clica("BotaoNovo");
    EXPECT_EQ(w->tableTabela()->asInt("Codigo"), 1);
    EXPECT_EQ(w->tableTabela()->asString("Tipo"), "V");
    // The middle button of the kind group is the "V" kind.
    EXPECT_TRUE(ctl<DbRadioGroup>("DBRadioGroup1")->buttons()[1]->isChecked());
    // The focus is already in the name box after "Novo", so the keys type the name.
    QTest::keyClicks(foco(), "PRIMEIRA");
    clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = 1 AND Nome = 'PRIMEIRA' AND Tipo = 'V'"), 1);
}

// The code box takes digits only, and the row's code follows what the box holds as it is typed.
TEST_F(JanelaIndice, CodeBoxTakesTheWholeCodeInDigits)
{
    abre();
    clica("BotaoNovo");
    auto* codigo = ctl<QLineEdit>("DBEditCodigo");
    codigo->setFocus();
    codigo->selectAll();
    // Backspace after select-all empties the code box before the new digits are typed.
    QTest::keyClick(codigo, Qt::Key_Backspace);
    // The letter is dropped as it is typed. The box holds 573, and the row's code is 573 at once.
    QTest::keyClicks(codigo, "5x73");
    EXPECT_EQ(codigo->text(), "573");   // imported tables take codes from 200 up
    EXPECT_EQ(w->tableTabela()->asInt("Codigo"), 573);
    // Backspace removes the last digit as usual, leaving 57.
    QTest::keyClick(codigo, Qt::Key_Backspace);
    EXPECT_EQ(codigo->text(), "57");
    clica("BotaoCancelar");
}

// Changing the kind of a saved table asks whether to give the change up. "Sim" undoes the whole
// edit, "Não" keeps the new kind; a new table asks nothing.
TEST_F(JanelaIndice, TypeChangeQuestion)
{
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({36}));
    auto* radio = ctl<DbRadioGroup>("DBRadioGroup1");
    // The exact question, with line breaks, compared against the last confirmation text.
    const QString pergunta = "Cuidado !!\nA mudança no tipo de índice altera todo o processo de cálculo.\nCancela alteração ?";

    // Yes: the whole edit of the row is undone, the name typed before included.
    w->tableTabela()->setValue("Nome", "NOME MUDADO");
    // "Sim" cancels the whole edit, so the kind and the name set just before go back to their
    // stored values.
    dialogs->answers.enqueue(true);
    radio->buttons()[2]->click();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).last(), pergunta);
    EXPECT_EQ(w->tableTabela()->state(), Dataset::Browse);
    EXPECT_EQ(w->tableTabela()->asString("Tipo"), "P");
    EXPECT_EQ(w->tableTabela()->asString("Nome"), "IPCA (IBGE)");
    EXPECT_TRUE(radio->buttons()[0]->isChecked());

    // No: the new kind stays, to be saved.
    dialogs->answers.enqueue(false);
    // "Não" keeps the new kind in Edit. The value label switches to "Valor" at once, before
    // saving.
    radio->buttons()[1]->click();
    EXPECT_EQ(w->tableTabela()->state(), Dataset::Edit);
    EXPECT_EQ(w->tableTabela()->asString("Tipo"), "V");
    EXPECT_EQ(ctl<QLabel>("LabelValor")->text(), "Valor");
    clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = 36 AND Tipo = 'V'"), 1);

    // A new table asks nothing.
    const int perguntas = dialogs->texts(ScriptedDialogs::Kind::Confirm).size();
    // On a new row no question is asked; button 2 sets the kind to "D".
    clica("BotaoNovo");
    radio->buttons()[2]->click();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).size(), perguntas);
    EXPECT_EQ(w->tableTabela()->asString("Tipo"), "D");
    clica("BotaoCancelar");
}

// Deleting a table asks once, naming it and counting its values. "Não" keeps everything; "Sim"
// removes the table and only its own values.
TEST_F(JanelaIndice, DeletingATableAsksNamingItAndCountingItsValues)
{
    abre();
    const int codigo = criaTabelaPercentual("PARA EXCLUIR");
    ASSERT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = ?", {codigo}), 3);
    // Values of every other table, used to check that the delete touches only this one.
    const int outras = contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela <> ?", {codigo});
    pagina(TFormIndice::PaginaTabelas);
    ASSERT_TRUE(w->tableTabela()->findKey({codigo}));
    // The question gives the code, the name in quotes and the count of values: 3, from the helper.
    const QString pergunta = QStringLiteral("Confirma a exclusão da tabela %1 \"PARA EXCLUIR\" com 3 índices ?").arg(codigo);
    dialogs->clear();
    // "Não" leaves both the catalogue row and its three values.
    dialogs->answers.enqueue(false);
    clica("BotaoExcluir");
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{pergunta});
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = ?", {codigo}), 3);
    dialogs->clear();
    dialogs->answers.enqueue(true);
    // "Sim" removes the catalogue row and its values together. Afterwards the cursor stands on
    // another table.
    clica("BotaoExcluir");
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{pergunta});
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = ?", {codigo}), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = ?", {codigo}), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela <> ?", {codigo}), outras);
    EXPECT_NE(w->tableTabela()->asInt("Codigo"), codigo);
}

// The catalogue row and its values are deleted together or not at all.
TEST_F(JanelaIndice, DeletingATableIsOneTransaction)
{
    abre();
    const int codigo = criaTabelaPercentual("NAO SAI");
    pagina(TFormIndice::PaginaTabelas);
    ASSERT_TRUE(w->tableTabela()->findKey({codigo}));
    // The catalogue row cannot go: its values must stay too.
    w->tableTabela()->beforeDelete = [] { return false; };
    // beforeDelete refuses the catalogue row. Its three values must survive too, so the two
    // deletes succeed or fail as one.
    clica("BotaoExcluir");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = ?", {codigo}), 1);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = ?", {codigo}), 3);
    // The values dataset still lists the three months rather than an emptied view.
    EXPECT_EQ(w->tableIndice()->recordCount(), 3);
}

// On the currency page, changes dated before 1996 cannot be saved, moved or deleted, and the
// divisor must be a whole number of at least 1.
TEST_F(JanelaIndice, CurrencyChangesBefore1996AreGuarded)
{
    abre();
    // The currency page makes the toolbar act on MOEDA rows.
    pagina(TFormIndice::PaginaMoedas);
    Dataset* moeda = w->tableMoeda();
    // The row count before the test. The last check compares against it to show every change made
    // here was refused or undone.
    const int antes = contaSql("SELECT COUNT(*) FROM MOEDA");

    // A new change dated 31/12/1995 cannot be saved.
    clica("BotaoNovo");
    EXPECT_EQ(foco(), ctl("DBDateEditMoeda"));
    // "31121995" is typed as ddMMyyyy, a date before 01/01/1996.
    QTest::keyClicks(foco(), "31121995");
    digita("DBEditSimbolo", "X$");
    digita("DBEditDivisor", "1000");
    // The save is refused and the new row is dropped (Browse) rather than kept for correction.
    clica("BotaoSalvar");
    EXPECT_EQ(dialogs->lastMessage(), "Este registro não pode ser alterado");
    EXPECT_EQ(moeda->state(), Dataset::Browse);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM MOEDA"), antes);

    // An old change cannot be deleted...
    ASSERT_TRUE(moeda->findKey({QDate(1994, 7, 1)}));
    // The 01/07/1994 change is part of the shipped data, and deleting it is refused.
    clica("BotaoExcluir");
    EXPECT_EQ(dialogs->lastMessage(), "Este registro não pode ser excluído");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM MOEDA WHERE DataMoeda = '1994-07-01'"), 1);

    // ...nor moved past 01/01/1996, where it could then be edited or deleted.
    dialogs->clear();
    // Moving an old row's date to 2000 is refused as well. The row keeps its date and its divisor
    // of 2750.
    moeda->setValue("DataMoeda", QDate(2000, 1, 1));
    clica("BotaoSalvar");
    EXPECT_EQ(dialogs->lastMessage(), "Este registro não pode ser alterado");
    EXPECT_EQ(moeda->state(), Dataset::Browse);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM MOEDA WHERE DataMoeda = '1994-07-01' AND Divisor = 2750"), 1);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM MOEDA WHERE DataMoeda = '2000-01-01'"), 0);

    // A later change can be made, with a divisor of 1 or more, then edited and deleted.
    clica("BotaoNovo");
    QTest::keyClicks(foco(), "01012030");
    digita("DBEditSimbolo", "N$");
    // A zero divisor is refused, but unlike the date refusal the row stays in Insert.
    digita("DBEditDivisor", "0");
    clica("BotaoSalvar");
    EXPECT_EQ(dialogs->lastMessage(), "O Divisor deve ser maior ou igual a 1 !!");
    EXPECT_EQ(moeda->state(), Dataset::Insert);   // kept for correction
    digita("DBEditDivisor", "");
    ctl<QLineEdit>("DBEditDivisor")->selectAll();
    QTest::keyClicks(foco(), "1a000");
    // Letters typed into the divisor stay there until the box is left.
    EXPECT_EQ(ctl<QLineEdit>("DBEditDivisor")->text(), "1a000");   // kept for the reader, refused on leaving
    // Moving the focus out of the divisor box runs the reader, which refuses "1a000".
    ctl<QLineEdit>("DBEditSimbolo")->setFocus();
    EXPECT_TRUE(dialogs->lastMessage().startsWith(QStringLiteral("\"1a000\" não é um valor numérico válido em ")))
        << dialogs->lastMessage().toStdString();
    ctl<QLineEdit>("DBEditDivisor")->setFocus();
    ctl<QLineEdit>("DBEditDivisor")->selectAll();
    // Retyped as 1000, the value the paste checks below must keep.
    QTest::keyClicks(foco(), "1000");
    // A fraction or a negative number pasted into the divisor is refused, never rounded: the box gets back the
    // value it had when the focus entered it.
    ctl<QLineEdit>("DBEditSimbolo")->setFocus();
    // Each pasted text is refused: a comma fraction, a negative and a dot fraction. The field and
    // the box keep 1000, with no rounding.
    for (const char* colado : {"1,5", "-1", "1.5"}) {
        SCOPED_TRACE(colado);
        auto* divisor = ctl<QLineEdit>("DBEditDivisor");
        dialogs->clear();
        divisor->setFocus();
        divisor->selectAll();
        // insert() puts the text in as one edit, as a paste does.
        divisor->insert(QString::fromUtf8(colado));
        ctl<QLineEdit>("DBEditSimbolo")->setFocus();
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_TRUE(dialogs->lastMessage().startsWith(
            QStringLiteral("\"%1\" não é um valor numérico válido em ").arg(QString::fromUtf8(colado))))
            << dialogs->lastMessage().toStdString();
        EXPECT_EQ(moeda->asInt("Divisor"), 1000);
        EXPECT_EQ(divisor->text(), "1000");
    }
    // The later change saves with its symbol and divisor of 1000.
    clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM MOEDA WHERE DataMoeda = '2030-01-01' AND Simbolo = 'N$' AND Divisor = 1000"), 1);
    // Nor can a new change be moved back before 1996.
    moeda->setValue("DataMoeda", QDate(1995, 6, 1));
    // A row dated after 1996 cannot be moved before it either, so it keeps 01/01/2030.
    clica("BotaoSalvar");
    EXPECT_EQ(dialogs->lastMessage(), "Este registro não pode ser alterado");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM MOEDA WHERE DataMoeda = '2030-01-01'"), 1);
    ASSERT_TRUE(moeda->findKey({QDate(2030, 1, 1)}));
    // A change after 1996 is deleted without a refusal, bringing MOEDA back to its starting count.
    clica("BotaoExcluir");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM MOEDA WHERE DataMoeda = '2030-01-01'"), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM MOEDA"), antes);
}

// Switching pages asks about the record being edited on the page left. "Sim" saves it; "Não" drops
// it.
TEST_F(JanelaIndice, LeavingAPageAsksAboutItsRecord)
{
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({36}));
    // Editing a catalogue row, then switching pages, asks to alter it, and "Sim" writes the new
    // name.
    w->tableTabela()->setValue("Nome", "IPCA RENOMEADO");
    dialogs->answers.enqueue(true);
    pagina(TFormIndice::PaginaIndices);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).last(), "Deseja Alterar Registro ?");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = 36 AND Nome = 'IPCA RENOMEADO'"), 1);
    // The toolbar now follows the values.
    w->tableIndice()->setValue("VariacaoAnual", 3.0);
    // On the values page, Salvar follows the state of the values dataset.
    EXPECT_TRUE(botao("BotaoSalvar")->isEnabled());
    // "Não" on leaving drops the edit of the values, and Salvar is disabled again.
    dialogs->answers.enqueue(false);
    pagina(TFormIndice::PaginaMoedas);
    EXPECT_EQ(w->tableIndice()->state(), Dataset::Browse);
    EXPECT_FALSE(botao("BotaoSalvar")->isEnabled());
}

// Focus leaving a page's panel of boxes for its grid asks about the record, on each of the three
// pages with a dataset.
TEST_F(JanelaIndice, LeavingAPanelOfBoxesAsksAboutItsRecord)
{
    abre();
    using Kind = ScriptedDialogs::Kind;
    // "Tabelas": from the name box to the grid of tables.
    ASSERT_TRUE(w->tableTabela()->findKey({36}));
    // The text is appended to the existing name, since digita does not select, and the typing puts
    // the row in Edit.
    digita("DBEditNome", " NOVO");
    ASSERT_EQ(w->tableTabela()->state(), Dataset::Edit);
    dialogs->answers.enqueue(true);
    // Focus going from the panel of boxes to the grid asks the question; processEvents delivers
    // the focus change.
    ctl("DBGridTabelas")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->texts(Kind::Confirm), QStringList({"Deseja Alterar Registro ?"}));
    EXPECT_EQ(w->tableTabela()->state(), Dataset::Browse);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = 36 AND Nome LIKE '% NOVO'"), 1);
    // Moving inside the panel asks nothing.
    digita("DBEditNome", "X");
    // Moving between boxes of the same panel raises no question.
    ctl("DBEditCodigo")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->texts(Kind::Confirm).size(), 1);
    dialogs->answers.enqueue(false);   // dropped
    // Leaving for the grid again asks a second time, and the queued "Não" drops the appended X.
    ctl("DBGridTabelas")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->texts(Kind::Confirm).size(), 2);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = 36 AND Nome LIKE '% NOVOX'"), 0);

    // "Indices": a new value typed and left for the grid.
    pagina(TFormIndice::PaginaIndices);
    dialogs->clear();
    // A new month on the values page, saved when the focus goes to the grid.
    clica("BotaoNovo");
    QTest::keyClicks(foco(), "012031");
    enter();
    QTest::keyClicks(foco(), "0,5");
    dialogs->answers.enqueue(true);
    ctl("DBGridIndices")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->texts(Kind::Confirm), QStringList({"Deseja Gravar Novo Registro ?"}));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36 AND DataTabela = '2031-01-01' AND Percentual = 0.5"), 1);

    // "Mudancas de Moeda": a symbol changed and left.
    pagina(TFormIndice::PaginaMoedas);
    dialogs->clear();
    // Passes when the 1994 row exists or when the dataset has any row at all. The cursor is then
    // moved to the last row either way.
    ASSERT_TRUE(w->tableMoeda()->findKey({QDate(1994, 7, 1)}) || w->tableMoeda()->recordCount() > 0);
    w->tableMoeda()->last();
    const QDate data = w->tableMoeda()->value("DataMoeda").toDate();
    digita("DBEditSimbolo", "Z");
    // "Não" drops the symbol change, and the row keeps its date.
    dialogs->answers.enqueue(false);
    ctl("DBGridMoedas")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->texts(Kind::Confirm), QStringList({"Deseja Alterar Registro ?"}));
    EXPECT_EQ(w->tableMoeda()->state(), Dataset::Browse);
    EXPECT_EQ(w->tableMoeda()->value("DataMoeda").toDate(), data);
}

// The variation page compounds a "P" table month by month. Three months of 1 % give the expected
// factors, day count, grid texts and chart points, and invalid dates change nothing.
TEST_F(JanelaIndice, ThreeMonthsOfOnePercentOnTheVariationPage)
{
    abre();
    const int codigo = criaTabelaPercentual("TRES MESES");
    // A fourth month, April at 5, is inserted behind the dataset; refresh() makes it visible to
    // the window.
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (?, '2010-04-01', 5)", {codigo});
    w->tableIndice()->refresh();

    // Showing the page on a "P" table lays out the whole table.
    pagina(TFormIndice::PaginaVariacao);
    // Showing the page on a "P" table lays out every month: the three made plus April.
    ASSERT_EQ(w->linhasVariacao().size(), 4);
    // With the mask slashes and spaces removed, the initial date box starts empty.
    EXPECT_TRUE(ctl<QLineEdit>("DateEditInicial")->text().remove('/').trimmed().isEmpty());

    digita("DateEditInicial", "01012010");
    digita("DateEditFinal", "01042010");
    // Button1 recomputes for the typed period.
    ctl<QPushButton>("Button1")->click();
    // From the initial date to the month before the final date: January to March.
    const auto& linhas = w->linhasVariacao();
    // From January to the month before 01/04/2010: January, February and March.
    ASSERT_EQ(linhas.size(), 3);
    // variacao compounds 1 % three times: 1.01 × 1.01 × 1.01 = 1.030301.
    EXPECT_NEAR(linhas[2].variacao, 1.030301, 1e-12);
    EXPECT_DOUBLE_EQ(linhas[2].fatorMultiplicador, 3.03);
    // The days from 01/01/2010 to 01/04/2010: 31 + 28 + 31 = 90, zero-padded to five digits.
    EXPECT_EQ(ctl<QLabel>("LabelDias")->text(), "00090");

    auto* grid = ctl<QTableView>("GridVariacao");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // Column 3 carries the percent header, and its text for March is 3,03000.
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), "Variaçao (%)");
    EXPECT_EQ(grid->model()->index(2, 0).data().toString(), "01/03/2010");
    EXPECT_EQ(grid->model()->index(2, 1).data().toString(), "1,00");
    // The accumulated variation shows five decimals: 1.030301 becomes 1,03030.
    EXPECT_EQ(grid->model()->index(2, 2).data().toString(), "1,03030");
    EXPECT_EQ(grid->model()->index(2, 3).data().toString(), "3,03000");
    // After a recompute the grid's current row is the first one.
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // The chart draws the grid's rows: x the date, y the accumulated factor.
    const QList<QPointF> pontos = w->serieVariacao()->points();
    // One chart point per grid row. x holds milliseconds since the epoch, so it is turned back
    // into a date to compare.
    ASSERT_EQ(pontos.size(), linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(pontos[i].x())).date(), linhas[i].dataTabela);
        EXPECT_DOUBLE_EQ(pontos[i].y(), linhas[i].variacao);
    }
    // With several points only the line is drawn. A single point shows its marker, as the next
    // test checks.
    EXPECT_FALSE(w->serieVariacao()->pointsVisible());

    // Invalid dates are refused with their messages, and nothing is recomputed.
    ctl<QLineEdit>("DateEditInicial")->clear();
    ctl<QPushButton>("Button1")->click();
    EXPECT_EQ(dialogs->lastMessage(), "Informe a data inicial ou data inicial invalida !!");
    digita("DateEditInicial", "01012010");
    ctl<QLineEdit>("DateEditFinal")->clear();
    // 31/02/2011 is not a real date, so the final date is refused.
    digita("DateEditFinal", "31022011");
    ctl<QPushButton>("Button1")->click();
    EXPECT_EQ(dialogs->lastMessage(), "Informe a data final ou data final invalida !!");
    // The rows of the last good calculation remain: three.
    EXPECT_EQ(w->linhasVariacao().size(), 3);
}

namespace {
// The axes the variation chart draws on.
std::pair<QDateTimeAxis*, QValueAxis*> eixosDoGrafico(QLineSeries* serie)
{
    // Picks the date axis and the value axis among those attached to the series. Either stays null
    // when no such axis is attached.
    QDateTimeAxis* x = nullptr;
    QValueAxis* y = nullptr;
    for (QAbstractAxis* a : serie->attachedAxes()) {
        if (auto* d = qobject_cast<QDateTimeAxis*>(a))
            x = d;
        else if (auto* v = qobject_cast<QValueAxis*>(a))
            y = v;
    }
    return {x, y};
}

// The texts under the date axis's ticks.
QStringList rotulosDatas(const QDateTimeAxis* x)
{
    QStringList r;
    // The ticks are spread evenly from min to max: tick i sits at min + (max − min) × i /
    // (tickCount − 1). With three ticks the middle one lies halfway.
    const qint64 de = x->min().toMSecsSinceEpoch(), ate = x->max().toMSecsSinceEpoch();
    for (int i = 0; i < x->tickCount(); ++i)
        r << QDateTime::fromMSecsSinceEpoch(de + (ate - de) * i / (x->tickCount() - 1)).toString(x->format());
    return r;
}
} // namespace

// The chart's axes fit the data shown. A lone point sits in a window of distinct dates, several
// months repeat no label, and huge factors start the axis at zero with whole-number labels and
// years on the date axis.
TEST_F(JanelaIndice, TheChartFitsItsAxesToTheDataShown)
{
    abre();
    const int codigo = criaTabelaPercentual("UM MES");
    pagina(TFormIndice::PaginaVariacao);
    // One month: its point is drawn, in the middle of a window of distinct dates.
    digita("DateEditInicial", "01022010");
    digita("DateEditFinal", "01032010");
    ctl<QPushButton>("Button1")->click();
    ASSERT_EQ(w->linhasVariacao().size(), 1);
    auto [x, y] = eixosDoGrafico(w->serieVariacao());
    ASSERT_TRUE(x && y);
    // A single point is drawn with its marker, since a line of one point shows nothing.
    EXPECT_TRUE(w->serieVariacao()->pointsVisible());
    const QStringList datas = rotulosDatas(x);
    // The date axis is widened around the lone point, so its three ticks differ, with 01/02/2010
    // in the middle.
    EXPECT_EQ(datas, QStringList({"02/01/2010", "01/02/2010", "03/03/2010"}));
    // The value axis contains 1.01 and has a height greater than zero.
    EXPECT_LE(y->min(), 1.01);
    EXPECT_GE(y->max(), 1.01);
    EXPECT_GT(y->max() - y->min(), 0);
    EXPECT_EQ(w->serieVariacao()->points().size(), 1);
    (void)codigo;

    // The three months: no date said twice.
    ctl<QLineEdit>("DateEditInicial")->clear();
    ctl<QLineEdit>("DateEditFinal")->clear();
    digita("DateEditInicial", "01012010");
    digita("DateEditFinal", "01042010");
    ctl<QPushButton>("Button1")->click();
    EXPECT_FALSE(w->serieVariacao()->pointsVisible());
    const QStringList tres = rotulosDatas(x);
    // A set of the labels as large as the list means no label repeats.
    EXPECT_EQ(QSet<QString>(tres.begin(), tres.end()).size(), tres.size()) << tres.join(' ').toStdString();

    // The shipped percentage table that grows most over its whole life (the years of high inflation): the axis
    // starts at zero at the lowest, and huge factors are shown without decimals.
    QSqlQuery q(Database::connection());
    // Every "P" table is tried, to find the one whose last accumulated factor is largest.
    ASSERT_TRUE(q.exec("SELECT Codigo FROM TABELA WHERE Tipo = 'P' ORDER BY Codigo"));
    int maior = -1;
    double fatorMaior = 0;
    QList<int> codigos;
    // The codes are collected before the loop that moves the window between tables.
    while (q.next())
        codigos << q.value(0).toInt();
    for (int c : codigos) {
        // Going through the catalogue page and back lays out the whole table again, as opening the
        // variation page does on a "P" table.
        pagina(TFormIndice::PaginaTabelas);
        ASSERT_TRUE(w->tableTabela()->findKey({c}));
        pagina(TFormIndice::PaginaVariacao);
        if (!w->linhasVariacao().isEmpty() && w->linhasVariacao().last().variacao > fatorMaior) {
            fatorMaior = w->linhasVariacao().last().variacao;
            maior = c;
        }
    }
    // The largest factor must exceed a million, or the checks on huge values below would test
    // nothing.
    ASSERT_GT(fatorMaior, 1e6) << maior;
    pagina(TFormIndice::PaginaTabelas);
    ASSERT_TRUE(w->tableTabela()->findKey({maior}));
    pagina(TFormIndice::PaginaVariacao);
    // The value axis starts at zero or above and reaches the largest factor. Its labels have no
    // decimals, and the date axis shows years only, none repeated.
    EXPECT_GE(y->min(), 0);
    EXPECT_GE(y->max(), fatorMaior);
    EXPECT_EQ(y->labelFormat(), "%.0f");
    EXPECT_EQ(x->format(), "yyyy");
    const QStringList anos = rotulosDatas(x);
    EXPECT_EQ(QSet<QString>(anos.begin(), anos.end()).size(), anos.size()) << anos.join(' ').toStdString();
}

// On a "V" table the variation is each level divided by the first level.
TEST_F(JanelaIndice, VariationOfIndexLevelsIsTheRatioToTheFirstValue)
{
    // Levels 200, 210 and 231: 210 / 200 = 1.05 and 231 / 200 = 1.155.
    executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (402, 'NIVEIS', 'V')");
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (402, '2015-01-01', 200)");
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (402, '2015-02-01', 210)");
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (402, '2015-03-01', 231)");
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({402}));
    pagina(TFormIndice::PaginaVariacao);
    EXPECT_TRUE(w->linhasVariacao().isEmpty());   // only "P" tables are laid out when the page opens
    digita("DateEditInicial", "01012015");
    digita("DateEditFinal", "01042015");
    // Button1 computes for a "V" table too, once the period is typed.
    ctl<QPushButton>("Button1")->click();
    const auto& linhas = w->linhasVariacao();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_DOUBLE_EQ(linhas[1].variacao, 1.05);
    EXPECT_DOUBLE_EQ(linhas[2].variacao, 1.155);
    // The factor is the percent gain: (1.155 − 1) × 100 = 15.5.
    EXPECT_DOUBLE_EQ(linhas[2].fatorMultiplicador, 15.5);
}

// Prints the variation listing to a PDF, reads its text back and checks the headers, the footer
// and the February and March rows.
TEST_F(JanelaIndice, ListingReadBackFromThePdf)
{
    // The company name, the footer and two title lines are set, so the PDF can be searched for
    // each of them.
    AppState::instance().NomeEmpresa = "Escritório Modelo";
    AppState::instance().RodapeRelatorio = "Ardentia - Sistemas de cálculo";
    executaSql("UPDATE PREFER SET Titulo2 = 'TITULO DOIS', Titulo3 = 'TITULO TRES'");
    abre();
    const int codigo = criaTabelaPercentual("TABELA LISTADA");
    pagina(TFormIndice::PaginaVariacao);
    digita("DateEditInicial", "01022010");
    digita("DateEditFinal", "01042010");
    ctl<QPushButton>("Button1")->click();

    const QString pdf = testsupport::newFolder("listagem") + "/indices.pdf";
    // Printing exports to PDF, and the file name comes from the answer queued for the file dialog.
    ModoImpressao::defineExportaPdf(true);
    dialogs->fileNames.enqueue(pdf);
    clica("BotaoImprimir");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = testsupport::pdfText(pdf);
    EXPECT_TRUE(texto.contains("Quintara - Correcao e Atualizacao Monetaria")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Pag: 1"));
    EXPECT_TRUE(texto.contains("Escritório Modelo"));
    EXPECT_TRUE(texto.contains("TITULO DOIS"));
    EXPECT_TRUE(texto.contains("TITULO TRES"));
    EXPECT_TRUE(texto.contains("Tabela de Correção: TABELA LISTADA"));
    EXPECT_TRUE(texto.contains("Fator Multiplicador"));
    EXPECT_TRUE(texto.contains("Ardentia - Sistemas de cálculo"));
    // The period shown: February and March only.
    EXPECT_FALSE(texto.contains("01/01/2010"));
    // The spacing between columns depends on how the PDF text is extracted, hence \s+. February:
    // value 1,00, variation 1,01000, factor 1,00.
    QRegularExpression fev("01/02/2010\\s+1,00\\s+1,01000\\s+1,00");
    // March: 1.01 × 1.01 = 1.0201, shown as 1,02010, with factor 2,01.
    QRegularExpression mar("01/03/2010\\s+1,00\\s+1,02010\\s+2,01");
    EXPECT_TRUE(fev.match(texto).hasMatch()) << texto.toStdString();
    EXPECT_TRUE(mar.match(texto).hasMatch()) << texto.toStdString();

    // Showing the page again brings back the whole table.
    pagina(TFormIndice::PaginaMoedas);
    // Showing the page again lays out the whole table, so the listing has three rows rather than
    // the two printed above.
    pagina(TFormIndice::PaginaVariacao);
    const Relatorio r = w->montaListagem();
    // The report body has a single part, and it is a table.
    ASSERT_EQ(r.corpo.size(), 1u);
    EXPECT_EQ(std::get<Tabela>(r.corpo[0]).linhas.size(), 3);
    (void)codigo;
}

// On table 36, typing a year jumps to January of that year. The box takes digits only, and the
// search carries over to another table.
TEST_F(JanelaIndice, ShippedIpcaJumpsToAYear)
{
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({36}));
    EXPECT_EQ(ctl<QLabel>("LabelNomeTabela")->text(), "IPCA (IBGE)");
    pagina(TFormIndice::PaginaIndices);
    // More than 500 monthly rows, so the year search has far to move.
    ASSERT_GT(w->tableIndice()->recordCount(), 500);
    // Typing a year moves the values dataset to January of that year, and the grid's current row
    // follows it.
    digita("EditAnoProcura", "2003");
    EXPECT_EQ(w->tableIndice()->asDate("DataTabela"), QDate(2003, 1, 1));
    EXPECT_EQ(w->tableIndice()->asInt("Tabela"), 36);
    auto* grid = ctl<DbGrid>("DBGridIndices");
    EXPECT_EQ(grid->currentIndex().row(), w->tableIndice()->recNo());
    EXPECT_EQ(grid->cellText(grid->currentIndex().row(), 0), "01/2003");
    // Letters are refused, and entering the box clears it.
    ctl("DBEditValor")->setFocus();
    // Entering the box clears the earlier 2003, and the letter is dropped, leaving 20.
    digita("EditAnoProcura", "20a");
    EXPECT_EQ(ctl<QLineEdit>("EditAnoProcura")->text(), "20");
    // Moving to another table keeps the year search.
    QTest::keyClicks(foco(), "15");
    // The box then holds 2015, and choosing table 24 applies the search to that table's rows.
    pagina(TFormIndice::PaginaTabelas);
    ASSERT_TRUE(w->tableTabela()->findKey({24}));
    EXPECT_EQ(w->tableIndice()->asInt("Tabela"), 24);
    EXPECT_EQ(w->tableIndice()->asDate("DataTabela"), QDate(2015, 1, 1));
}

// When January of the year is missing, the search lands on the first month of that year present in
// the table.
TEST_F(JanelaIndice, YearSearchGoesToTheNextMonthPresent)
{
    executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (403, 'LACUNA', 'P')");
    // Table 403 has a gap with no January or February 2015, so a search for 2015 lands on March.
    for (const char* d : {"2014-11-01", "2014-12-01", "2015-03-01", "2015-04-01"})
        executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (403, ?, 1)", {QString::fromLatin1(d)});
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({403}));
    pagina(TFormIndice::PaginaIndices);
    digita("EditAnoProcura", "2015");
    EXPECT_EQ(w->tableIndice()->asDate("DataTabela"), QDate(2015, 3, 1));
}

// A daily table of 50,000 rows opens whole in the grid, and the year search and the Ultimo button
// reach the right row numbers.
TEST_F(JanelaIndice, FiftyThousandDailyRowsOpenAtOnce)
{
    executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (500, 'DIARIA GRANDE', 'D')");
    {
        // One transaction around the 50,000 inserts, committed once.
        ASSERT_TRUE(Database::connection().transaction());
        QSqlQuery q(Database::connection());
        q.prepare("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (500, ?, ?)");
        // Consecutive days from 01/01/1900, with the value growing by 0.00001 per row.
        QDate d(1900, 1, 1);
        for (int i = 0; i < 50000; ++i, d = d.addDays(1)) {
            q.addBindValue(d.toString(Qt::ISODate));
            q.addBindValue(1.0 + i / 100000.0);
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(Database::connection().commit());
    }
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({500}));
    pagina(TFormIndice::PaginaIndices);
    auto* grid = ctl<DbGrid>("DBGridIndices");
    ASSERT_EQ(grid->model()->rowCount(), 50000);
    EXPECT_EQ(grid->cellText(0, 0), "01/01/1900");
    grid->scrollToBottom();
    QCoreApplication::processEvents();
    // Row 49999 is 01/01/1900 plus 49,999 days, shown in the daily dd/MM/yyyy format.
    EXPECT_EQ(grid->cellText(49999, 0), QDate(1900, 1, 1).addDays(49999).toString("dd/MM/yyyy"));
    digita("EditAnoProcura", "2000");
    EXPECT_EQ(w->tableIndice()->asDate("DataTabela"), QDate(2000, 1, 1));
    // There is one row per day from 1900, so the row number of 01/01/2000 equals the days between
    // the two dates.
    EXPECT_EQ(w->tableIndice()->recNo(), int(QDate(1900, 1, 1).daysTo(QDate(2000, 1, 1))));
    clica("BotaoUltimo");
    // Ultimo moves to row 49999, the last one.
    EXPECT_EQ(w->tableIndice()->recNo(), 49999);
}

// When a table cannot be opened, the window reports it once and closes itself at its first
// activation.
TEST_F(JanelaIndice, ClosesAtFirstActivationWhenATableCannotBeOpened)
{
    // With the connection closed, the window cannot open TABELA. It reports that once, and no
    // further table is tried.
    Database::close();
    w = new TFormIndice;
    EXPECT_FALSE(w->tabelasAbertas());
    EXPECT_EQ(dialogs->lastMessage(), "Não Foi Possível abrir a tabela \"TABELA\"");
    EXPECT_EQ(dialogs->messages().size(), 1);   // no further tables are tried
    w->show();
    // The first activation closes the window, and its deletion is deferred. The deferred deletes
    // are flushed before w is checked for null.
    w->formActivate();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(JanelaIndice, OpenedFromTheMainMenuOnceAtATime)
{
    // The menu is built on a folder with a skin, after the modules are registered.
    const QString pasta = testsupport::pastaComSkin();
    registerModules();
    TFormMenu menu(pasta);
    menu.formActivate();
    ASSERT_TRUE(menu.item("Índices")->isEnabled());
    // Running the item opens the window as an MDI child at (200, 0) and sets the open flag.
    menu.executaItem("Índices");
    QCoreApplication::processEvents();
    ASSERT_EQ(menu.mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = menu.mdiArea()->subWindowList().first();
    EXPECT_NE(qobject_cast<TFormIndice*>(sub->widget()), nullptr);
    EXPECT_EQ(sub->pos(), QPoint(200, 0));
    EXPECT_TRUE(AppState::instance().JanelaIndiceAberta);
    // A second run while the window is open adds no window.
    menu.executaItem("Índices");
    EXPECT_EQ(menu.mdiArea()->subWindowList().size(), 1);

    // "Sair" closes it and frees the flag.
    auto* janela = qobject_cast<TFormIndice*>(sub->widget());
    // Sair closes the window. The deferred deletes are flushed so the flag and the sub-window list
    // reflect the close.
    janela->toolbar()->button("BotaoSair")->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AppState::instance().JanelaIndiceAberta);
    EXPECT_TRUE(menu.mdiArea()->subWindowList().isEmpty());
}

// Closing the window with a month being edited asks to alter it, and "Sim" saves it before the
// window goes and frees the open flag.
TEST_F(JanelaIndice, ClosingAsksAboutARecordBeingEdited)
{
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({36}));
    pagina(TFormIndice::PaginaIndices);
    w->tableIndice()->last();
    const QDate data = w->tableIndice()->asDate("DataTabela");
    // Editing the last month puts the values dataset in Edit, so closing raises the question.
    w->tableIndice()->setValue("VariacaoAnual", 4.5);
    dialogs->answers.enqueue(true);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).last(), "Deseja Alterar Registro ?");
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36 AND DataTabela = ? AND VariacaoAnual = 4.5",
                       {data.toString(Qt::ISODate)}),
              1);
    EXPECT_FALSE(AppState::instance().JanelaIndiceAberta);
}

// Saved while the date box still shows a date that does not exist (a shortcut, the question on closing): the row
// is not saved with the earlier date the box no longer shows.
TEST_F(JanelaIndice, ARowIsNeverSavedUnderADateTheBoxNoLongerShows)
{
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({36}));
    pagina(TFormIndice::PaginaIndices);
    Dataset* ds = w->tableIndice();
    ds->last();
    const QDate data = ds->asDate("DataTabela");
    const int linhas = contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36");
    auto* caixa = ctl<QLineEdit>("DBEditData");
    caixa->setFocus();
    QCoreApplication::processEvents();
    // Position 3 is the first digit of the month in dd/MM/yyyy, so "13" replaces the month with an
    // impossible one.
    caixa->setCursorPosition(3);
    QTest::keyClicks(caixa, "13");   // month 13 over the row's month (a monthly table: the day is fixed at 01)
    // Another field is set so that the row is in Edit while the box still shows month 13.
    ds->setValue("VariacaoAnual", 4.5);
    // post() fails on the box's text, naming the date as it reads, and nothing is written.
    EXPECT_FALSE(ds->post());
    EXPECT_EQ(dialogs->lastMessage(), QStringLiteral("'01/13/%1' não é uma data válida").arg(data.year()));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36 AND VariacaoAnual = 4.5"), 0);
    EXPECT_EQ(ds->asDate("DataTabela"), data);
    EXPECT_EQ(caixa->text(), data.toString("dd/MM/yyyy"));   // the box shows again the date the row holds
    EXPECT_TRUE(ds->post());   // now it shows what goes: saved as it reads
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36"), linhas);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36 AND DataTabela = ? AND VariacaoAnual = 4.5",
                       {data.toString(Qt::ISODate)}),
              1);
}

// Down and Up move between the date box and the value box, and nothing is asked while browsing.
TEST_F(JanelaIndice, EnterAndArrowsMoveBetweenTheValueBoxes)
{
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({36}));
    pagina(TFormIndice::PaginaIndices);
    ctl("DBEditData")->setFocus();
    QCoreApplication::processEvents();
    // Down moves from the date box to the value box, and Up moves back.
    QTest::keyClick(foco(), Qt::Key_Down);
    EXPECT_EQ(foco(), ctl("DBEditValor"));
    QTest::keyClick(foco(), Qt::Key_Up);
    EXPECT_EQ(foco(), ctl("DBEditData"));
    EXPECT_TRUE(dialogs->log.isEmpty());   // browsing: leaving the boxes asks nothing
}

// A table that already has values cannot change its code; a table with none can.
TEST_F(JanelaIndice, ATableWithValuesKeepsItsCode)
{
    // Table 88 has no values, so its code may change later in the test.
    executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (88, 'SEM VALORES', 'P')");
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({36}));
    auto* codigo = ctl<QLineEdit>("DBEditCodigo");
    codigo->setFocus();
    codigo->selectAll();
    QTest::keyClick(codigo, Qt::Key_Backspace);
    QTest::keyClicks(codigo, "99");
    // Saving a changed code on a table with values is refused with a message naming the old code.
    clica("BotaoSalvar");
    EXPECT_EQ(dialogs->lastMessage(), "Esta tabela já possui índices: o código 36 não pode ser alterado !!");
    EXPECT_EQ(w->tableTabela()->state(), Dataset::Edit);   // the user can put it back or cancel
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = 36"), 1);
    clica("BotaoCancelar");

    // A table without values may change its code.
    ASSERT_TRUE(w->tableTabela()->findKey({88}));
    // A table without values moves from 88 to 87 and is saved under the new code.
    w->tableTabela()->setValue("Codigo", 87);
    clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM TABELA WHERE Codigo = 87 AND Nome = 'SEM VALORES'"), 1);
}

// The navigation buttons and the F2 and F10 shortcuts act only on the dataset of the page shown;
// the variation page has none, so the moves change nothing there.
TEST_F(JanelaIndice, ToolbarActsOnTheActivePagesTable)
{
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({36}));
    // The catalogue position is recorded, to show that moves on other pages leave it alone.
    const int tabela = w->tableTabela()->recNo();
    pagina(TFormIndice::PaginaMoedas);
    clica("BotaoUltimo");
    EXPECT_EQ(w->tableMoeda()->recNo(), w->tableMoeda()->recordCount() - 1);
    clica("BotaoPrimeiro");
    // The first currency change in the shipped data is dated 01/11/1942.
    EXPECT_EQ(w->tableMoeda()->asDate("DataMoeda"), QDate(1942, 11, 1));
    clica("BotaoProximo");
    EXPECT_EQ(w->tableMoeda()->recNo(), 1);
    EXPECT_EQ(w->tableTabela()->recNo(), tabela);

    pagina(TFormIndice::PaginaIndices);
    clica("BotaoPrimeiro");
    // The values of table 36 start at 01/01/1980, then go to 01/02/1980.
    EXPECT_EQ(w->tableIndice()->asDate("DataTabela"), QDate(1980, 1, 1));
    clica("BotaoProximo");
    EXPECT_EQ(w->tableIndice()->asDate("DataTabela"), QDate(1980, 2, 1));
    clica("BotaoAnterior");
    EXPECT_EQ(w->tableIndice()->recNo(), 0);

    // F2 starts a new value on the page shown, F10 drops it.
    QTest::keyClick(foco(), Qt::Key_F2);
    QTest::qWait(300);   // a button's shortcut presses it with its short animation
    EXPECT_EQ(w->tableIndice()->state(), Dataset::Insert);
    EXPECT_EQ(w->tableTabela()->state(), Dataset::Browse);
    // F2 put the focus in the date box, and F10 is pressed from there to cancel.
    EXPECT_EQ(foco(), ctl("DBEditData"));
    QTest::keyClick(foco(), Qt::Key_F10);
    QTest::qWait(300);
    EXPECT_EQ(w->tableIndice()->state(), Dataset::Browse);

    // The variation page has no table of its own: the moves do nothing there.
    pagina(TFormIndice::PaginaVariacao);
    // The variation page has no dataset of its own, so Ultimo changes neither row.
    const int indice = w->tableIndice()->recNo();
    clica("BotaoUltimo");
    EXPECT_EQ(w->tableIndice()->recNo(), indice);
    EXPECT_EQ(w->tableTabela()->recNo(), tabela);
}

// A month typed outside the period the calculations support is never saved, whichever way the row goes: leaving the
// date box says so, and so does a save asked for while the box still shows it.
TEST_F(JanelaIndice, DatesOutsideTheSupportedPeriodAreNotSaved)
{
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({36}));   // "P": month and year are typed
    pagina(TFormIndice::PaginaIndices);
    const int linhas = contaSql("SELECT COUNT(*) FROM INDICE");
    // Each case gives the month as typed (MMYYYY) and the date it stands for, all outside the
    // period the last count checks.
    const struct {
        const char* mesAno;
        QDate data;
    } casos[] = {{"121899", QDate(1899, 12, 1)}, {"012101", QDate(2101, 1, 1)}, {"019999", QDate(9999, 1, 1)},
                 {"010001", QDate(1, 1, 1)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mesAno);
        // Typed, then the value, then "Sim" to the question on leaving the value box.
        dialogs->clear();
        clica("BotaoNovo");
        ASSERT_EQ(foco(), ctl("DBEditData"));
        QTest::keyClicks(foco(), QString::fromLatin1(c.mesAno));
        enter();
        // Leaving the date box gives the out-of-range message, and the focus still moves on to the
        // value box.
        EXPECT_TRUE(dialogs->messages().contains(MensagemDataForaDaFaixa(c.data)))
            << dialogs->messages().join('|').toStdString();
        EXPECT_EQ(foco(), ctl("DBEditValor"));
        QTest::keyClicks(foco(), "7");
        dialogs->answers.enqueue(true);
        // Even with "Sim" to the save question the row is not written, and it stays in Insert.
        enter();
        EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE"), linhas);
        EXPECT_EQ(w->tableIndice()->state(), Dataset::Insert);
        clica("BotaoCancelar");

        // Saved with the toolbar while the date box still shows it.
        dialogs->clear();
        clica("BotaoNovo");
        QTest::keyClicks(foco(), QString::fromLatin1(c.mesAno));
        // Salvar with the focus still in the date box gives the same single message.
        clica("BotaoSalvar");
        EXPECT_EQ(dialogs->messages(), QStringList({MensagemDataForaDaFaixa(c.data)}));
        EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE"), linhas);
        clica("BotaoCancelar");
    }
    // An existing month moved out of the period keeps its date.
    w->tableIndice()->last();
    const QDate antes = w->tableIndice()->asDate("DataTabela");
    dialogs->clear();
    auto* caixa = ctl<QLineEdit>("DBEditData");
    caixa->setFocus();
    QCoreApplication::processEvents();
    caixa->setCursorPosition(3);
    // Position 3 starts the month, so "122101" puts 12/2101 over the month and year of the last
    // row.
    QTest::keyClicks(caixa, "122101");
    dialogs->answers.enqueue(true);
    enter();
    EXPECT_EQ(dialogs->messages(), QStringList({MensagemDataForaDaFaixa(QDate(2101, 12, 1))}));
    // The row keeps its date, and no stored row lies outside the period.
    EXPECT_EQ(w->tableIndice()->asDate("DataTabela"), antes);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE DataTabela > '2100-12-31' OR DataTabela < '1900-01-01'"), 0);
}

// A value box emptied, or left with a lone sign, gives the month its value back; a month without a value is never
// saved, whichever way the save is asked for.
TEST_F(JanelaIndice, AMonthIsNeverSavedWithoutItsValue)
{
    Dataset* ds = abreNoUltimoMes(36);
    const QDate data = ds->asDate("DataTabela");
    const double valor = ds->asFloat("Percentual");
    auto* caixa = ctl<QLineEdit>("DBEditValor");
    // Two leftovers, an empty box and a lone minus sign, neither of which is refused as not a
    // number.
    for (const char* resto : {"", "-"}) {
        SCOPED_TRACE(resto);
        dialogs->clear();
        caixa->setFocus();
        QCoreApplication::processEvents();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Backspace);
        QTest::keyClicks(caixa, QString::fromLatin1(resto));
        EXPECT_EQ(caixa->text(), QString::fromLatin1(resto));
        dialogs->answers.enqueue(true);
        // Leaving the box brings the stored value back, and the row stays in INDICE with its old
        // value.
        enter();
        for (const QString& m : dialogs->messages())
            EXPECT_FALSE(m.contains("não é um valor numérico válido")) << m.toStdString();
        EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36 AND DataTabela = ? AND Percentual = ?",
                           {data.toString(Qt::ISODate), valor}),
                  1);
        EXPECT_EQ(ds->asFloat("Percentual"), valor);
        // The box shows the value again, formatted with the index mask.
        EXPECT_EQ(caixa->text(), FormataCampo(kMascaraIndice, valor));
    }

    // A new month whose value box was left empty: leaving it says so once (no question about a month that cannot
    // be saved), and neither "Salvar" nor the question on closing the window saves it.
    const int linhas = contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36");
    const QString mensagem =
        QStringLiteral("Informe um valor válido: o campo \"Percentual\" está vazio e o registro não foi gravado !!");
    dialogs->clear();
    clica("BotaoNovo");
    // A new month, 01/2099, whose value box is then left empty with Enter.
    QTest::keyClicks(foco(), "012099");
    enter();
    ASSERT_EQ(foco(), caixa);
    enter();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList());
    EXPECT_EQ(dialogs->messages(), QStringList({mensagem}));
    EXPECT_EQ(ds->state(), Dataset::Insert);
    // Salvar repeats the empty-box message instead of saving.
    clica("BotaoSalvar");
    EXPECT_EQ(dialogs->messages(), QStringList({mensagem, mensagem}));
    dialogs->answers.enqueue(true);
    // Closing with "Sim" queued cannot save the month, so the window stays open and the message
    // comes a third time.
    w->close();
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.isNull());   // the window stays, with the month to finish
    EXPECT_EQ(dialogs->messages(), QStringList({mensagem, mensagem, mensagem}));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36"), linhas);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Percentual IS NULL"), 0);
    EXPECT_EQ(ds->state(), Dataset::Insert);
    // Given its value, it is saved (going back to the value box leaves the variation box, which asks again).
    dialogs->answers.enqueue(true);
    QTest::mouseClick(caixa, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(foco(), caixa);
    // The focus is in the value box, so "0,5" goes there before Salvar.
    QTest::keyClicks(caixa, "0,5");
    clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36 AND DataTabela = '2099-01-01' AND Percentual = 0.5"), 1);

    // The yearly variation may be empty: emptied, it is removed as the box shows, without a refusal, and the user
    // is told.
    ASSERT_TRUE(ds->setValue("VariacaoAnual", 4.5));
    // The yearly variation is set to 4.5 and saved first, so there is a value to empty.
    ASSERT_TRUE(ds->post());
    dialogs->clear();
    auto* variacao = ctl<QLineEdit>("DBEditVariacao");
    QTest::mouseClick(variacao, Qt::LeftButton);
    variacao->selectAll();
    QTest::keyClick(variacao, Qt::Key_Backspace);
    dialogs->answers.enqueue(true);
    // Emptying the variation box and clicking the grid asks to alter. "Sim" stores NULL, and a
    // message tells that the field was removed.
    QTest::mouseClick(ctl("DBGridIndices"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList({"Deseja Alterar Registro ?"}));
    EXPECT_EQ(dialogs->messages(), QStringList({MensagemValorRemovido(QStringLiteral("Variação"))}));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36 AND DataTabela = '2099-01-01' AND Percentual = 0.5 "
                       "AND VariacaoAnual IS NULL"),
              1);
}

// The user types a value, clicks the date box and answers "Sim" to the question: the row is saved.
TEST_F(JanelaIndice, TheConfirmedSaveOnLeavingTheValueBoxSaves)
{
    Dataset* ds = abreNoUltimoMes(36);
    const QDate data = ds->asDate("DataTabela");
    auto* caixa = ctl<QLineEdit>("DBEditValor");
    auto* dataBox = ctl<QLineEdit>("DBEditData");
    QTest::mouseClick(caixa, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(foco(), caixa);
    caixa->selectAll();
    QTest::keyClicks(caixa, "7");
    dialogs->answers.enqueue(true);
    // Clicking the date box leaves the value box and raises the alter question. "Sim" saves, and
    // the focus ends in the date box.
    QTest::mouseClick(dataBox, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList({"Deseja Alterar Registro ?"}));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
    EXPECT_EQ(ds->state(), Dataset::Browse);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36 AND DataTabela = ? AND Percentual = 7",
                       {data.toString(Qt::ISODate)}),
              1);
    EXPECT_EQ(foco(), dataBox);
}

// A new month holds only what is typed into it, wherever the focus was when "Novo" was clicked; "Cancelar" gives up
// the new month without a question; an emptied value box is told once.
TEST_F(JanelaIndice, ANewMonthHoldsOnlyWhatIsTypedIntoItAndCancelarCancels)
{
    // Table 150 starts with no values, so meses() lists only the months this test saves.
    ASSERT_TRUE(executaSql("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (150, 'TABELA NOVA', 'V')"));
    abre();
    ASSERT_TRUE(w->tableTabela()->findKey({150}));
    pagina(TFormIndice::PaginaIndices);
    auto* data = ctl<QLineEdit>("DBEditData");
    auto* valor = ctl<QLineEdit>("DBEditValor");
    // Reads table 150's stored rows as "date = value", in date order, from the database itself.
    const auto meses = [] {
        QStringList l;
        QSqlQuery q(Database::connection());
        EXPECT_TRUE(q.exec("SELECT DataTabela, Percentual FROM INDICE WHERE Tabela = 150 ORDER BY DataTabela"));
        while (q.next())
            l << q.value(0).toString() + " = " + q.value(1).toString();
        return l;
    };
    // Clicking a box gives it the focus as the user does. ASSERT inside a lambda returning void
    // only ends the lambda.
    const auto entra = [](QLineEdit* c) {
        QTest::mouseClick(c, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c);
    };
    // Clicks into the box, replaces its text (Backspace when the new text is empty), then tabs
    // out. Events are processed twice after the Tab.
    const auto digitaESai = [&](QLineEdit* c, const char* texto) {
        entra(c);
        c->selectAll();
        if (*texto)
            QTest::keyClicks(c, texto);
        else
            QTest::keyClick(c, Qt::Key_Backspace);
        QTest::keyClick(c, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    const QString semValor =
        QStringLiteral("Informe um valor válido: o campo \"Valor\" está vazio e o registro não foi gravado !!");

    clica("BotaoNovo");
    QTest::keyClicks(foco(), "012020");
    entra(valor);
    QTest::keyClicks(valor, "10,5");
    // The first month saves with no question and no message at all.
    clica("BotaoSalvar");
    ASSERT_EQ(meses(), QStringList({"2020-01-01 = 10.5"}));
    ASSERT_EQ(dialogs->log.size(), 0) << dialogs->messages().join('\n').toStdString();

    // "Novo" with the focus in the value box of the saved month: the keys go to the new month's date.
    entra(valor);
    // "Novo" while the focus is in the value box of the saved month still puts the focus in the
    // new month's date box.
    clica("BotaoNovo");
    EXPECT_EQ(foco(), data);
    // keyClicks with a null widget sends the keys to the widget that has the focus, here the date
    // box.
    QTest::keyClicks(nullptr, "022020");
    EXPECT_EQ(data->text(), "01/02/2020");
    // The new month's value box is empty, not carrying the saved month's 10,5.
    EXPECT_EQ(valor->text(), "");
    EXPECT_EQ(dialogs->log.size(), 0);
    // Its value box left empty: one message, no question about a month that cannot be saved; it stays empty.
    digitaESai(valor, "");
    EXPECT_EQ(dialogs->messages(), QStringList({semValor}));
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList());
    EXPECT_EQ(valor->text(), "");
    dialogs->clear();
    // A semicolon makes the text invalid. The box is emptied again and keeps the focus.
    digitaESai(valor, "10;50");
    ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->messages().join('\n').toStdString();
    EXPECT_TRUE(dialogs->lastMessage().startsWith("\"10;50\" não é um valor numérico válido em Valor"));
    EXPECT_EQ(valor->text(), "");
    EXPECT_EQ(foco(), valor);
    dialogs->clear();
    // Salvar with an empty value gives the empty-box message, and still only one month is stored.
    clica("BotaoSalvar");
    EXPECT_EQ(dialogs->messages(), QStringList({semValor}));
    EXPECT_EQ(meses().size(), 1);
    dialogs->clear();
    QTest::keyClicks(valor, "7,25");
    // With "7,25" in the box the second month saves silently.
    clica("BotaoSalvar");
    EXPECT_EQ(dialogs->log.size(), 0);
    EXPECT_EQ(meses(), QStringList({"2020-01-01 = 10.5", "2020-02-01 = 7.25"}));

    // "Novo" with the focus elsewhere; a refused text leaves the new month's box empty.
    entra(data);
    // "Novo" with the focus in the date box of the saved month.
    clica("BotaoNovo");
    QTest::keyClicks(nullptr, "032020");
    // A trailing minus makes the text invalid, and the new month's box is emptied.
    digitaESai(valor, "10,50-");
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().startsWith("\"10,50-\" não é um valor numérico válido em Valor"));
    EXPECT_EQ(valor->text(), "");
    dialogs->clear();
    QTest::keyClicks(valor, "3");
    clica("BotaoSalvar");
    EXPECT_EQ(meses(), QStringList({"2020-01-01 = 10.5", "2020-02-01 = 7.25", "2020-03-01 = 3"}));

    // "Cancelar" while a value is being added: cancelled, nothing asked, nothing saved.
    dialogs->clear();
    clica("BotaoNovo");
    QTest::keyClicks(nullptr, "042020");
    entra(valor);
    QTest::keyClicks(valor, "1610");
    ASSERT_TRUE(botao("BotaoCancelar")->isEnabled());
    // A real mouse click on Cancelar, so the focus leaves the value box first. No question may be
    // asked and nothing is saved.
    QTest::mouseClick(botao("BotaoCancelar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->log.size(), 0) << dialogs->texts(ScriptedDialogs::Kind::Confirm).join('\n').toStdString();
    EXPECT_EQ(w->tableIndice()->state(), Dataset::Browse);
    EXPECT_EQ(meses(), QStringList({"2020-01-01 = 10.5", "2020-02-01 = 7.25", "2020-03-01 = 3"}));

    // A saved month's value box emptied: one message, and the month keeps its own value.
    w->tableIndice()->last();
    // A "Sim" is queued in case leaving asks. The emptied box gets back 3,00 and only the
    // empty-box message is given.
    dialogs->answers.enqueue(true);
    digitaESai(valor, "");
    EXPECT_EQ(dialogs->messages(), QStringList({MensagemCaixaVazia(QStringLiteral("Valor"))}));
    EXPECT_EQ(valor->text(), "3,00");
    EXPECT_EQ(meses(), QStringList({"2020-01-01 = 10.5", "2020-02-01 = 7.25", "2020-03-01 = 3"}));
}
