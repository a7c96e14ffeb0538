/*
 * Drives the savings index window through its toolbar, boxes and grid, against a fresh database
 * whose INDPOUP table is emptied before each test. gravaDias writes days straight into the table
 * and linhasGravadas reads them back in date order, so each test can compare what the window shows
 * or saves with the stored rows. Janela builds and shows the window with a scripted dialogs
 * service. Its queued answers settle each confirm question, and its log lets tests check which
 * questions and messages appeared. Moving focus from the boxes to the grid is what triggers the
 * save question in most tests.
 */
#include <gtest/gtest.h>

#include "Janelas.h"
#include "TestSupport.h"
#include "core/Texto.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "indices/TFormIndicePoupanca.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace quintara;
using namespace testsupport;

namespace {

using Kind = ScriptedDialogs::Kind;

// Writes days straight into INDPOUP, as the index download does (Expurgo may stay empty).
void gravaDias(const QList<std::tuple<QDate, double, QVariant>>& dias)
{
    // The one prepared query is run again for each day with fresh positional bindings. The lambda
    // stops at the first failing insert and returns false, which fails the assertion.
    ASSERT_TRUE(inTransaction([&] {
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("INSERT INTO INDPOUP (Data, Valor, Expurgo) VALUES (?, ?, ?)"));
        for (const auto& [data, valor, expurgo] : dias) {
            // Dates are stored as ISO text, so ORDER BY Data sorts them by day: "2021-03-01" comes
            // before "2021-03-02".
            q.addBindValue(data.toString(Qt::ISODate));
            q.addBindValue(valor);
            // A null QVariant is turned into a typed null double, so the column gets NULL, as for
            // a downloaded day without a purge rate.
            q.addBindValue(expurgo.isNull() ? QVariant(QMetaType::fromType<double>()) : expurgo);
            if (!q.exec())
                return false;
        }
        return true;
    }));
}

// One stored day. Data stays as the stored ISO text; valor and expurgo stay QVariants so a NULL
// purge rate can be checked with isNull.
struct Linha {
    QString data;
    QVariant valor, expurgo;
};

QList<Linha> linhasGravadas()
{
    QList<Linha> r;
    QSqlQuery q(Database::connection());
    // EXPECT rather than ASSERT because this helper returns a value; a failed query simply yields
    // an empty list.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Data, Valor, Expurgo FROM INDPOUP ORDER BY Data")));
    while (q.next())
        r.append({q.value(0).toString(), q.value(1), q.value(2)});
    return r;
}

// The window as the user sees it, with a scripted dialogs service.
struct Janela {
    // Declared before the window, so the guard is built first and destroyed last. The window's
    // teardown therefore still meets the scripted service.
    ScriptedDialogsGuard dialogs;
    std::unique_ptr<TFormIndicePoupanca> w;

    Janela()
    {
        AppState::instance().reset();
        w = std::make_unique<TFormIndicePoupanca>();
        mostraAtiva(w.get());
    }
    // Cancels a row left in insert or edit before the window is destroyed, so the window never
    // goes away with a pending row.
    ~Janela()
    {
        if (w && w->tableIndice()->isEditing())
            w->tableIndice()->cancel();
    }
    Dataset* t() { return w->tableIndice(); }
    QToolButton* botao(const QString& nome) { return w->toolbar()->button(nome); }
    // A missing or disabled button fails the test and returns from the helper before any click.
    void clica(const QString& nome)
    {
        QToolButton* b = botao(nome);
        ASSERT_NE(b, nullptr) << nome.toStdString();
        ASSERT_TRUE(b->isEnabled()) << nome.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Selecting all makes typed text replace the box. With empty text the selection stays, so the
    // caller can clear the box with Backspace.
    void digita(QLineEdit* c, const QString& texto)
    {
        c->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c);
        c->selectAll();
        if (!texto.isEmpty())
            QTest::keyClicks(c, texto);
    }
    // Leaves the boxes for the grid (the boxes' panel is left too).
    void saiParaGrade() { w->grid()->setFocus(Qt::MouseFocusReason); }
};

} // namespace

// Each test starts from a fresh database with an empty INDPOUP, so only the days it writes itself
// exist.
class PoupancaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshDatabase();
        installDatasetErrorReporter();
        executaSql(QStringLiteral("DELETE FROM INDPOUP"));
    }
};

TEST_F(PoupancaTest, ShowsEveryDayWithItsFormatsAndTheToolbarOfTheWindow)
{
    // Written out of date order, one day with a null purge rate, to check that the grid sorts by
    // date and shows an empty cell.
    gravaDias({{QDate(2021, 3, 2), 0.1159, 0.0},
               {QDate(2021, 3, 1), 0.123456, 1.5},
               {QDate(2021, 3, 3), 1234.5, QVariant()}});   // a downloaded day: no purge rate
    Janela j;
    ASSERT_TRUE(j.w->tabelaAberta());
    EXPECT_EQ(j.w->windowTitle(), QStringLiteral("Ardentia - Cadastro de Indices de Correcao Poupança"));
    DbGrid* g = j.w->grid();
    ASSERT_EQ(g->model()->rowCount(), 3);
    ASSERT_EQ(g->model()->columnCount(), 3);
    const QStringList cabecalhos{"Data", "Valor", "Expurgo"};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), cabecalhos[c]);
    // In date order, whatever the order of writing.
    const QList<QStringList> esperado{{"01/03/2021", "0,123456", "1,50"},
                                      {"02/03/2021", "0,1159", "0,00"},
                                      {"03/03/2021", "1.234,50", ""}};
    // Values keep their own decimals but show at least two: 0.123456 gives "0,123456", 0.1159
    // gives "0,1159", and 1234.5 gives "1.234,50" with a thousands dot. The purge rate shows two
    // decimals, and NULL shows nothing.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g->cellText(r, c), esperado[r][c]) << r << "," << c;

    // The boxes show the first day.
    EXPECT_EQ(j.w->caixaData()->text(), "01/03/2021");
    EXPECT_EQ(j.w->caixaValor()->text(), "0,123456");
    EXPECT_EQ(j.w->findChild<QLabel*>("LabelData")->text(), "Data(Mes/Ano)");
    EXPECT_EQ(j.w->findChild<QLabel*>("LabelValor")->text(), "Percentual");
    EXPECT_EQ(j.w->caixaData()->maxLength(), 10);
    auto* paginas = j.w->findChild<QTabWidget*>("PageControl1");
    ASSERT_NE(paginas, nullptr);
    ASSERT_EQ(paginas->count(), 1);
    EXPECT_EQ(paginas->tabText(0), "Indices");

    // Toolbar in order, with its keys; browsing state.
    const QStringList chaves{"BotaoNovo",     "BotaoSalvar", "BotaoExcluir",  "BotaoCancelar", "BotaoAnterior",
                             "BotaoProximo", "BotaoPrimeiro", "BotaoUltimo", "BotaoSair"};
    const QStringList textos{"&Novo", "&Salvar", "&Excluir", "Cancelar", "Anterior",
                             "Proximo", "Primeiro", "Ultimo", "Sair"};
    // Each button must sit strictly right of the one before, so the keys list also checks the
    // toolbar's left-to-right order.
    int xAnterior = -1;
    for (int i = 0; i < chaves.size(); ++i) {
        QToolButton* b = j.botao(chaves[i]);
        ASSERT_NE(b, nullptr) << chaves[i].toStdString();
        EXPECT_EQ(b->text(), textos[i]);
        EXPECT_GT(b->x(), xAnterior) << chaves[i].toStdString();
        xAnterior = b->x();
        // While browsing only Salvar and Cancelar are disabled.
        const bool edicao = chaves[i] == "BotaoSalvar" || chaves[i] == "BotaoCancelar";
        EXPECT_EQ(b->isEnabled(), !edicao) << chaves[i].toStdString();
    }
    EXPECT_EQ(j.botao("BotaoNovo")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(j.botao("BotaoSalvar")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(j.botao("BotaoCancelar")->shortcut(), QKeySequence(Qt::Key_F10));
    EXPECT_TRUE(j.dialogs->log.isEmpty());
}

TEST_F(PoupancaTest, NewDayTypedInTheBoxesIsSavedWhenTheBoxesAreLeft)
{
    gravaDias({{QDate(2021, 3, 1), 0.1, 0.0}});
    Janela j;
    j.clica("BotaoNovo");
    EXPECT_EQ(j.t()->state(), Dataset::Insert);
    EXPECT_EQ(QApplication::focusWidget(), j.w->caixaData());
    // An empty date box shows only its mask separators.
    EXPECT_EQ(j.w->caixaData()->text(), "//");
    // Editing: save and cancel only.
    EXPECT_TRUE(j.botao("BotaoSalvar")->isEnabled());
    EXPECT_TRUE(j.botao("BotaoCancelar")->isEnabled());
    for (const char* b : {"BotaoNovo", "BotaoExcluir", "BotaoAnterior", "BotaoProximo", "BotaoPrimeiro", "BotaoUltimo", "BotaoSair"})
        EXPECT_FALSE(j.botao(b)->isEnabled()) << b;

    QTest::keyClicks(j.w->caixaData(), "15032021");
    // Enter goes on to the value box.
    QTest::keyClick(j.w->caixaData(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), j.w->caixaValor());
    QTest::keyClicks(j.w->caixaValor(), "0,1234");
    // The yes is queued before focus leaves, because leaving the boxes is what asks.
    j.dialogs->answers.enqueue(true);
    j.saiParaGrade();
    EXPECT_EQ(j.dialogs->texts(Kind::Confirm), QStringList{"Deseja Gravar Novo Registro ?"});
    EXPECT_EQ(j.t()->state(), Dataset::Browse);
    const QList<Linha> l = linhasGravadas();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].data, "2021-03-15");
    EXPECT_DOUBLE_EQ(l[1].valor.toDouble(), 0.1234);
    EXPECT_TRUE(l[1].expurgo.isNull());
    EXPECT_EQ(j.w->grid()->model()->rowCount(), 2);
    EXPECT_EQ(j.w->grid()->cellText(1, 1), "0,1234");
    // 2021-03-15 sorts after the existing 2021-03-01, so the new day is grid row 1 and stays
    // current.
    EXPECT_EQ(j.w->grid()->currentIndex().row(), 1);
}

TEST_F(PoupancaTest, SaveButtonPostsAndCancelDropsTheNewDay)
{
    gravaDias({{QDate(2021, 3, 1), 0.1, 0.0}});
    Janela j;
    j.clica("BotaoNovo");
    QTest::keyClicks(j.w->caixaData(), "02032021");
    // Cancel drops the unsaved insert, and the boxes return to the stored day that was current.
    j.clica("BotaoCancelar");
    EXPECT_EQ(j.t()->state(), Dataset::Browse);
    EXPECT_EQ(linhasGravadas().size(), 1);
    EXPECT_EQ(j.w->caixaData()->text(), "01/03/2021");

    j.clica("BotaoNovo");
    QTest::keyClicks(j.w->caixaData(), "02032021");
    j.w->caixaValor()->setFocus();
    QTest::keyClicks(j.w->caixaValor(), "0,5");
    // F5 saves from inside the box, without leaving it, so nothing is asked.
    QTest::keyClick(j.w->caixaValor(), Qt::Key_F5);
    // A shortcut presses its button the way a click does, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !j.t()->isEditing(); }, 2000));
    EXPECT_EQ(j.t()->state(), Dataset::Browse);
    const QList<Linha> l = linhasGravadas();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].data, "2021-03-02");
    EXPECT_DOUBLE_EQ(l[1].valor.toDouble(), 0.5);
    EXPECT_TRUE(j.dialogs->log.isEmpty());

    // Saving from inside the box takes the box as it reads: cleaned, or refused when it is no number.
    j.digita(j.w->caixaValor(), "R$ 7,25");
    j.clica("BotaoSalvar");
    EXPECT_EQ(j.t()->state(), Dataset::Browse);
    EXPECT_DOUBLE_EQ(linhasGravadas()[1].valor.toDouble(), 7.25);
    // A text with no number is refused with one message. The row stays in edit and the stored 7.25
    // is untouched, so the test cancels it.
    j.digita(j.w->caixaValor(), "xyz");
    j.clica("BotaoSalvar");
    ASSERT_EQ(j.dialogs->messages().size(), 1);
    EXPECT_TRUE(j.dialogs->lastMessage().startsWith(QString::fromUtf8("\"xyz\" não é um valor numérico válido em ")));
    EXPECT_TRUE(j.t()->isEditing());
    EXPECT_DOUBLE_EQ(linhasGravadas()[1].valor.toDouble(), 7.25);
    j.clica("BotaoCancelar");
}

TEST_F(PoupancaTest, ValueBoxIsCleanedAcceptsMinusAndAsksBeforeChangingTheDay)
{
    gravaDias({{QDate(2021, 3, 1), 0.1, 2.0}, {QDate(2021, 3, 2), 0.2, 0.0}});
    Janela j;
    struct Caso {
        QString digitado;
        bool sim;
        double esperado;
    };
    const QList<Caso> casos{
        {"-0,5", false, 0.1},            // No: the edit is dropped
        {"-0,5", true, -0.5},            // "-" is accepted
        {"1.234,567891", true, 1234.567891},
        {"R$ 12,34", true, 12.34},       // the currency sign is cleaned away when the box is left
    };
    // Every case edits the value of the first day (2021-03-01) and leaves the boxes. No keeps the
    // stored value; yes stores the cleaned number. The second day is never touched.
    for (const Caso& c : casos) {
        // Cleared per case so each case compares only its own question and messages.
        j.dialogs->clear();
        j.digita(j.w->caixaValor(), c.digitado);
        j.dialogs->answers.enqueue(c.sim);
        j.saiParaGrade();
        EXPECT_EQ(j.dialogs->texts(Kind::Confirm), QStringList{"Deseja Alterar Registro ?"}) << c.digitado.toStdString();
        EXPECT_EQ(j.t()->state(), Dataset::Browse);
        const QList<Linha> l = linhasGravadas();
        EXPECT_DOUBLE_EQ(l[0].valor.toDouble(), c.esperado) << c.digitado.toStdString();
        EXPECT_DOUBLE_EQ(l[0].expurgo.toDouble(), 2.0);   // the purge rate is never touched
        EXPECT_EQ(l[1].valor.toDouble(), 0.2);
        EXPECT_EQ(j.dialogs->messages(), QStringList{});
    }
    // After the last case the box shows the stored 12.34 without the currency sign.
    EXPECT_EQ(j.w->caixaValor()->text(), "12,34");
}

TEST_F(PoupancaTest, ValueThatIsNoNumberIsRefusedAndKeepsTheRowInEdit)
{
    gravaDias({{QDate(2021, 3, 1), 0.1, 0.0}});
    Janela j;
    j.digita(j.w->caixaValor(), QStringLiteral("abc"));
    j.saiParaGrade();
    ASSERT_EQ(j.dialogs->messages().size(), 1);
    EXPECT_TRUE(j.dialogs->lastMessage().startsWith(QString::fromUtf8("\"abc\" não é um valor numérico válido em ")))
        << j.dialogs->lastMessage().toStdString();
    EXPECT_TRUE(j.t()->isEditing());
    EXPECT_DOUBLE_EQ(linhasGravadas()[0].valor.toDouble(), 0.1);
    j.clica("BotaoCancelar");
    // After cancel the box shows the stored 0.1 again, padded to two decimals.
    EXPECT_EQ(j.w->caixaValor()->text(), "0,10");

    // A box emptied, or left with a lone sign, holds no number: the day gets its value back, and the user is told.
    for (const QString& texto : {QStringLiteral("-"), QString()}) {
        j.dialogs->clear();
        j.digita(j.w->caixaValor(), texto);
        // For the empty case the text stays selected after digita, and Backspace removes it, so
        // the box is really empty. The lone "-" has already replaced the selection.
        if (texto.isEmpty())
            QTest::keyClick(j.w->caixaValor(), Qt::Key_Backspace);
        EXPECT_EQ(j.w->caixaValor()->text(), texto);
        j.dialogs->answers.enqueue(true);
        j.saiParaGrade();
        // Even with a yes queued, the only message is the empty-box notice naming the "Percentual"
        // label. The row goes back to browsing with 0.1 kept.
        EXPECT_EQ(j.dialogs->messages(), QStringList({MensagemCaixaVazia(QStringLiteral("Percentual"))}));
        EXPECT_EQ(j.t()->state(), Dataset::Browse);
        EXPECT_DOUBLE_EQ(linhasGravadas()[0].valor.toDouble(), 0.1);
        EXPECT_EQ(j.w->caixaValor()->text(), "0,10");
    }
}

TEST_F(PoupancaTest, DayAlreadyPresentOrMissingIsRefusedWithItsMessage)
{
    gravaDias({{QDate(2021, 3, 1), 0.1, 0.0}});
    Janela j;
    j.clica("BotaoNovo");
    QTest::keyClicks(j.w->caixaData(), "01032021");
    j.w->caixaValor()->setFocus();
    QTest::keyClicks(j.w->caixaValor(), "0,3");
    // 01/03/2021 already exists, so saving reports a duplicate and the row stays in insert.
    j.clica("BotaoSalvar");
    ASSERT_EQ(j.dialogs->messages().size(), 1);
    EXPECT_TRUE(j.dialogs->lastMessage().startsWith("Registro duplicado")) << j.dialogs->lastMessage().toStdString();
    EXPECT_EQ(j.t()->state(), Dataset::Insert);
    j.clica("BotaoCancelar");

    j.dialogs->clear();
    // No date is typed this time, so the required-field message names "Data".
    j.clica("BotaoNovo");
    j.w->caixaValor()->setFocus();
    QTest::keyClicks(j.w->caixaValor(), "0,3");
    j.clica("BotaoSalvar");
    EXPECT_EQ(j.dialogs->messages(), QStringList{"O campo \"Data\" deve ser preenchido."});
    EXPECT_EQ(j.t()->state(), Dataset::Insert);
    j.clica("BotaoCancelar");

    // A date that does not exist is refused when the box is left.
    j.dialogs->clear();
    j.clica("BotaoNovo");
    // 31/02/2021 is not a real day; leaving the boxes reports it. After cancel only the original
    // day is stored.
    QTest::keyClicks(j.w->caixaData(), "31022021");
    j.saiParaGrade();
    EXPECT_EQ(j.dialogs->messages().value(0), QStringLiteral("'31/02/2021' não é uma data válida"));
    j.clica("BotaoCancelar");
    EXPECT_EQ(linhasGravadas().size(), 1);
}

TEST_F(PoupancaTest, DeleteRemovesTheCurrentDayWithoutAQuestionAndMovesWork)
{
    gravaDias({{QDate(2021, 3, 1), 0.1, 0.0}, {QDate(2021, 3, 2), 0.2, 0.0}, {QDate(2021, 3, 3), 0.3, 0.0}});
    Janela j;
    j.clica("BotaoUltimo");
    EXPECT_EQ(j.w->caixaData()->text(), "03/03/2021");
    j.clica("BotaoAnterior");
    EXPECT_EQ(j.w->caixaData()->text(), "02/03/2021");
    // The grid's current row follows the dataset: the second day is row 1.
    EXPECT_EQ(j.w->grid()->currentIndex().row(), 1);
    j.clica("BotaoExcluir");
    EXPECT_TRUE(j.dialogs->log.isEmpty());
    QList<Linha> l = linhasGravadas();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].data, "2021-03-01");
    EXPECT_EQ(l[1].data, "2021-03-03");
    EXPECT_EQ(j.w->grid()->model()->rowCount(), 2);
    j.clica("BotaoPrimeiro");
    EXPECT_EQ(j.w->caixaData()->text(), "01/03/2021");
    j.clica("BotaoProximo");
    EXPECT_EQ(j.w->caixaData()->text(), "03/03/2021");
    // Deleting 03/03 leaves 01/03 as the only day; the second click deletes it, emptying the
    // table.
    j.clica("BotaoExcluir");
    j.clica("BotaoExcluir");
    EXPECT_TRUE(linhasGravadas().isEmpty());
    // On an empty table the button does nothing and says nothing.
    j.clica("BotaoExcluir");
    EXPECT_TRUE(j.dialogs->log.isEmpty());
    // With no rows the date box falls back to its bare mask.
    EXPECT_EQ(j.w->caixaData()->text(), "//");
}

TEST_F(PoupancaTest, OpensUnderTheIndexFlagAndClosingAsksAboutAPendingDay)
{
    gravaDias({{QDate(2021, 3, 1), 0.1, 0.0}});
    ScriptedDialogsGuard dialogs;
    AppState::instance().reset();
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // Points the window opener at this local area. It is cleared at the end so no later test
    // reaches the destroyed area.
    mdiAreaSlot() = &area;
    QPointer<QWidget> w = abreIndicePoupanca();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(AppState::instance().JanelaIndiceAberta);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The index sub-window opens at x 200, y 0 of the area.
    EXPECT_EQ(sub->pos(), QPoint(200, 0));
    // One index window at a time.
    EXPECT_EQ(abreIndicePoupanca(), nullptr);

    auto* janela = qobject_cast<TFormIndicePoupanca*>(w.data());
    ASSERT_NE(janela, nullptr);
    // Setting a field straight on the dataset leaves the day pending without touching the boxes.
    // The Sair click below therefore meets a disabled button and nothing closes.
    janela->tableIndice()->setValue(QStringLiteral("Valor"), 0.7);
    dialogs->answers.enqueue(true);
    QTest::mouseClick(janela->toolbar()->button(QStringLiteral("BotaoSair")), Qt::LeftButton);
    // "Sair" is disabled while a day is being edited; closing the frame asks instead.
    EXPECT_FALSE(w.isNull());
    // Closing the frame asks the alter question. The yes queued above saves 0.7, the window is
    // destroyed (so the QPointer turns null) and the open flag is cleared.
    sub->close();
    QApplication::processEvents();
    EXPECT_EQ(dialogs->texts(Kind::Confirm), QStringList{"Deseja Alterar Registro ?"});
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(AppState::instance().JanelaIndiceAberta);
    EXPECT_DOUBLE_EQ(linhasGravadas()[0].valor.toDouble(), 0.7);

    // "Sair" closes a browsing window at once.
    w = abreIndicePoupanca();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(qobject_cast<TFormIndicePoupanca*>(w.data())->toolbar()->button(QStringLiteral("BotaoSair")),
                      Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(AppState::instance().JanelaIndiceAberta);
    mdiAreaSlot() = nullptr;
}

TEST_F(PoupancaTest, TableThatCannotBeOpenedIsReportedAndTheWindowStaysIdle)
{
    executaSql(QStringLiteral("DROP TABLE INDPOUP"));
    Janela j;
    EXPECT_FALSE(j.w->tabelaAberta());
    EXPECT_EQ(j.dialogs->messages(), QStringList{"Não Foi Possível abrir a tabela \"INDPOUP\""});
    EXPECT_TRUE(j.w->isVisible());
    // The boxes are disabled, but Novo and Excluir stay enabled (clica asserts that). Clicking
    // them starts no edit and logs nothing.
    EXPECT_FALSE(j.w->caixaValor()->isEnabled());
    j.dialogs->clear();
    j.clica("BotaoNovo");
    j.clica("BotaoExcluir");
    EXPECT_FALSE(j.t()->isEditing());
    EXPECT_TRUE(j.dialogs->log.isEmpty());
}

TEST_F(PoupancaTest, FiftyThousandDaysOpenAndTheLastOneIsReachedAtOnce)
{
    QList<std::tuple<QDate, double, QVariant>> dias;
    const QDate inicio(1900, 1, 2);
    // Day i has value 0.0001 × (i mod 1000). The last, i = 49999, gets 999 × 0.0001 = 0.0999,
    // shown as "0,0999".
    for (int i = 0; i < 50000; ++i)
        dias.append({inicio.addDays(i), 0.0001 * (i % 1000), QVariant()});
    gravaDias(dias);
    Janela j;
    DbGrid* g = j.w->grid();
    ASSERT_EQ(g->model()->rowCount(), 50000);
    EXPECT_EQ(g->cellText(0, 0), "02/01/1900");
    j.clica("BotaoUltimo");
    // recNo counts from zero, so the last of 50000 days is 49999.
    EXPECT_EQ(j.t()->recNo(), 49999);
    EXPECT_EQ(g->currentIndex().row(), 49999);
    EXPECT_EQ(j.w->caixaData()->text(), inicio.addDays(49999).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(g->cellText(49999, 1), "0,0999");
    j.clica("BotaoAnterior");
    EXPECT_EQ(j.t()->recNo(), 49998);
    j.clica("BotaoPrimeiro");
    EXPECT_EQ(g->currentIndex().row(), 0);
    // A new day still lands in its place (the first day the program takes).
    j.clica("BotaoNovo");
    QTest::keyClicks(j.w->caixaData(), "01011900");
    j.w->caixaValor()->setFocus();
    QTest::keyClicks(j.w->caixaValor(), "0,5");
    j.clica("BotaoSalvar");
    EXPECT_EQ(g->model()->rowCount(), 50001);
    // 1900-01-01 sorts before every written day, so the new row becomes recNo 0 and the grid grows
    // to 50001 rows.
    EXPECT_EQ(j.t()->recNo(), 0);
    EXPECT_EQ(g->cellText(0, 0), "01/01/1900");
}

TEST_F(PoupancaTest, LeavingTheBoxesFromTheDateAsksAboutTheChangedDay)
{
    gravaDias({{QDate(2021, 3, 1), 0.1, 0.0}, {QDate(2021, 3, 2), 0.2, 0.0}});
    Janela j;
    struct Caso {
        bool sim;
        QStringList datas;
    };
    // Both cases edit the first day's date to 05/03/2021. With no, the days stay 01/03 and 02/03.
    // With yes, the first day at that point, 01/03, moves to 05/03, leaving 02/03 and 05/03 in
    // date order.
    for (const Caso& c : {Caso{false, {"2021-03-01", "2021-03-02"}}, Caso{true, {"2021-03-02", "2021-03-05"}}}) {
        j.dialogs->clear();
        j.clica("BotaoPrimeiro");
        j.digita(j.w->caixaData(), "05032021");
        ASSERT_EQ(j.t()->state(), Dataset::Edit);
        j.dialogs->answers.enqueue(c.sim);
        j.saiParaGrade();
        EXPECT_EQ(j.dialogs->texts(Kind::Confirm), QStringList{"Deseja Alterar Registro ?"});
        EXPECT_FALSE(j.t()->isEditing());
        QStringList datas;
        for (const Linha& l : linhasGravadas())
            datas << l.data;
        EXPECT_EQ(datas, c.datas);
    }

    // Down goes from the date to the value without a question; leaving the value box, even back up to the
    // date, settles the row.
    j.dialogs->clear();
    // The first day is now 02/03; changing it to 04/03 makes it "2021-03-04", still first before
    // 05/03.
    j.clica("BotaoPrimeiro");
    j.digita(j.w->caixaData(), "04032021");
    // Down moves from the date to the value box with no question. Up from the value box leaves the
    // boxes' row and asks once.
    QTest::keyClick(j.w->caixaData(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), j.w->caixaValor());
    EXPECT_TRUE(j.dialogs->texts(Kind::Confirm).isEmpty());
    j.dialogs->answers.enqueue(true);
    QTest::keyClick(j.w->caixaValor(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), j.w->caixaData());
    EXPECT_EQ(j.dialogs->texts(Kind::Confirm), QStringList{"Deseja Alterar Registro ?"});
    EXPECT_FALSE(j.t()->isEditing());
    EXPECT_EQ(linhasGravadas()[0].data, "2021-03-04");
}

TEST_F(PoupancaTest, ChoosingARowInTheGridShowsItsDayInTheBoxes)
{
    gravaDias({{QDate(2021, 3, 1), 0.1, 0.0}, {QDate(2021, 3, 2), 0.2, 0.0}, {QDate(2021, 3, 3), 0.3, 0.0}});
    Janela j;
    DbGrid* g = j.w->grid();
    const QRect celula = g->visualRect(g->model()->index(2, 0));
    // Clicking the centre of row 2's first cell moves the dataset to recNo 2, and the boxes show
    // that day with its value padded to "0,30".
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, celula.center());
    EXPECT_EQ(j.t()->recNo(), 2);
    EXPECT_EQ(j.w->caixaData()->text(), "03/03/2021");
    EXPECT_EQ(j.w->caixaValor()->text(), "0,30");
}
