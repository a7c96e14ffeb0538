#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>

#include <functional>

using namespace quintara;

namespace {
void novoProcesso(Dataset& p, const QString& id)
{
    p.append();
    p.setValue("Identificacao", id);
    ASSERT_TRUE(p.post());
}
} // namespace

TEST(TableOps, AbreTabelaReportsTheTableByName)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    QSqlQuery(Database::connection()).exec("DROP TABLE EXPURGOS");
    Dataset ok("PROCESSO");
    EXPECT_TRUE(AbreTabela(ok));
    Dataset falha("EXPURGOS");
    EXPECT_FALSE(AbreTabela(falha));
    EXPECT_EQ(dialogs->lastMessage(), "Não Foi Possível abrir a tabela \"EXPURGOS\"");
}

TEST(TableOps, ConfirmaGravacaoAsksByStateAndPostsOrCancels)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    installDatasetErrorReporter();
    Dataset p("PROCESSO");
    ASSERT_TRUE(p.open());

    EXPECT_TRUE(ConfirmaGravacao(p));   // browsing: nothing asked
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Confirm).isEmpty());

    p.append();
    p.setValue("Identificacao", "N1");
    dialogs->answers.enqueue(true);
    EXPECT_TRUE(ConfirmaGravacao(p));
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).last(), "Deseja Gravar Novo Registro ?");
    EXPECT_EQ(p.recordCount(), 1);

    p.setValue("Secretaria", "X");
    dialogs->answers.enqueue(false);
    EXPECT_TRUE(ConfirmaGravacao(p));
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).last(), "Deseja Alterar Registro ?");
    EXPECT_EQ(p.state(), Dataset::Browse);
    EXPECT_EQ(p.asString("Secretaria"), QString());

    // A post that fails keeps the edit and says why.
    p.append();
    dialogs->answers.enqueue(true);
    EXPECT_FALSE(ConfirmaGravacao(p));
    EXPECT_EQ(p.state(), Dataset::Insert);
    EXPECT_TRUE(dialogs->lastMessage().contains("Identificacao"));
    Dataset::setErrorReporter(nullptr);
}

TEST(DataControls, TypingEditsTheRecordAndControlsFollowIt)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    Dataset p("PROCESSO");
    Dataset e("PARCELA");
    ASSERT_TRUE(p.open());
    ASSERT_TRUE(e.open());
    e.setIndexName("ChaveTipoData");
    e.setMasterLink(&p, {"Identificacao"});
    novoProcesso(p, "A");

    QWidget w;
    auto* ident = new DbLineEdit(&p, "Identificacao", &w);
    auto* valor = new DbLineEdit(&e, "Valor", &w);
    auto* data = new DbDateEdit(&e, "DataInicial", &w);
    auto* juros = new DbCheckBox("Calcular Juros", &e, "Juros", &w);
    auto* tipo = new DbRadioGroup("Tipo", &e, "Tipo", {"Principal", "Custas", "Deduções"}, {"1", "2", "3"}, 2, &w);
    auto* nome = new DbComboBox(&e, "NomeJuro", &w);
    nome->setFreeText({"Legais", "Moratórios"});
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    EXPECT_EQ(ident->text(), "A");
    EXPECT_EQ(ident->maxLength(), 30);

    e.append();
    tipo->buttons()[1]->click();
    EXPECT_EQ(e.asString("Tipo"), "2");
    valor->setFocus();
    QTest::keyClicks(valor, "1234,5");
    EXPECT_DOUBLE_EQ(e.asFloat("Valor"), 1234.5);
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, "31012020");
    EXPECT_EQ(e.asDate("DataInicial"), QDate(2020, 1, 31));
    juros->click();
    EXPECT_EQ(e.asString("Juros"), "S");
    juros->click();
    EXPECT_EQ(e.asString("Juros"), "N");
    nome->setEditText("Compensatórios");
    EXPECT_EQ(e.asString("NomeJuro"), "Compensatórios");
    ASSERT_TRUE(e.post());
    ident->setFocus();   // the value box shows the display format once left
    EXPECT_EQ(valor->text(), "1.234,50");
    EXPECT_EQ(data->text(), "31/01/2020");

    // An impossible date is refused when the box is left.
    e.edit();
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, "31022020");
    ident->setFocus();
    EXPECT_EQ(dialogs->lastMessage(), "'31/02/2020' não é uma data válida");
    EXPECT_EQ(e.asDate("DataInicial"), QDate(2020, 1, 31));
    e.cancel();

    // Dates outside the ones the engines take are refused by the box: the record keeps its date.
    for (const char* fora : {"01012101", "31129999", "31121899"}) {
        SCOPED_TRACE(fora);
        dialogs->clear();
        e.edit();
        data->setFocus();
        data->selectAll();
        QTest::keyClicks(data, fora);
        EXPECT_EQ(e.asDate("DataInicial"), QDate(2020, 1, 31));
        ident->setFocus();
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_TRUE(dialogs->lastMessage().contains("está fora do período aceito pelo programa (01/01/1900 a 31/12/2100)"))
            << dialogs->lastMessage().toStdString();
        EXPECT_EQ(data->text(), "31/01/2020");
        e.cancel();
    }

    // A half-typed date belongs to its record: it is not saved as the earlier date (starting a new record would
    // save it), and once given up a new record shows its own (empty) date.
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, "1203");
    dialogs->clear();
    e.append();
    EXPECT_EQ(dialogs->messages(), QStringList{"'12/03/' não é uma data válida"});
    EXPECT_EQ(e.state(), Dataset::Edit);
    EXPECT_EQ(data->text(), "12/03/");
    e.cancel();
    EXPECT_EQ(data->text(), "31/01/2020");
    e.append();
    EXPECT_EQ(data->text(), "//");
    e.cancel();
    EXPECT_EQ(data->text(), "31/01/2020");

    // Moving the master moves every control.
    novoProcesso(p, "B");
    EXPECT_EQ(ident->text(), "B");
    EXPECT_EQ(valor->text(), QString());
    EXPECT_FALSE(juros->isChecked());
}

// Whoever posts the record (a button, a question on leaving, a move to another row), a date box showing a date that
// does not exist stops it with its message and takes the focus back; the table's own check still runs after it.
TEST(DataControls, ADateThatDoesNotExistStopsEveryPost)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    installDatasetErrorReporter();
    Dataset p("PROCESSO");
    Dataset e("PARCELA");
    ASSERT_TRUE(p.open());
    ASSERT_TRUE(e.open());
    e.setMasterLink(&p, {"Identificacao"});
    novoProcesso(p, "A");
    int antesDeGravar = 0;
    e.beforePost = [&] { ++antesDeGravar; return true; };

    QWidget w;
    auto* valor = new DbLineEdit(&e, "Valor", &w);
    auto* data = new DbDateEdit(&e, "DataInicial", &w);
    auto* outra = new DbDateEdit(&e, "DataJuros", &w);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    e.append();
    e.setValue("DataInicial", QDate(2015, 1, 10));
    e.setValue("Valor", 100.0);
    ASSERT_TRUE(e.post());
    ASSERT_EQ(antesDeGravar, 1);

    e.setValue("Valor", 250.0);
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, "31022015");
    valor->setFocus();   // a box the user left: its message, and the focus comes back to it
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), data);
    for (const auto& grava : std::initializer_list<std::function<bool()>>{
             [&] { return e.post(); }, [&] { return ConfirmaGravacao(e); }, [&] { e.first(); return e.state() == Dataset::Browse; }}) {
        dialogs->clear();
        outra->setFocus(Qt::PopupFocusReason);   // the focus elsewhere without the box having been left
        EXPECT_FALSE(grava());
        EXPECT_EQ(dialogs->messages(), QStringList{"'31/02/2015' não é uma data válida"});
        EXPECT_EQ(QApplication::focusWidget(), data);
        EXPECT_EQ(e.state(), Dataset::Edit);
        EXPECT_EQ(data->text(), "31/02/2015");
        EXPECT_EQ(antesDeGravar, 1);
        QSqlQuery q(Database::connection());
        ASSERT_TRUE(q.exec("SELECT DataInicial, Valor FROM PARCELA") && q.next());
        EXPECT_EQ(q.value(0).toString(), "2015-01-10");
        EXPECT_EQ(q.value(1).toLongLong(), 1000000);
    }
    // Mended, the record is saved with the date shown.
    data->selectAll();
    QTest::keyClicks(data, "28022015");
    EXPECT_TRUE(e.post());
    EXPECT_EQ(antesDeGravar, 2);
    EXPECT_EQ(e.asDate("DataInicial"), QDate(2015, 2, 28));
    // Nor with the earlier date while the box shows one outside the dates the program takes.
    e.edit();
    data->selectAll();
    QTest::keyClicks(data, "01012101");
    dialogs->clear();
    EXPECT_FALSE(ConfirmaGravacao(e));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().contains("01/01/2101")) << dialogs->lastMessage().toStdString();
    EXPECT_EQ(e.state(), Dataset::Edit);
    EXPECT_EQ(antesDeGravar, 2);
    e.cancel();
    // A box that is gone checks nothing.
    e.edit();
    data->selectAll();
    QTest::keyClicks(data, "31022015");
    delete data;
    EXPECT_TRUE(e.post());
    Dataset::setErrorReporter(nullptr);
}

TEST(DataControls, GridSelectsTheCurrentRowAndToolbarFollowsTheState)
{
    testsupport::freshDatabase();
    Dataset p("PROCESSO");
    ASSERT_TRUE(p.open());
    for (const char* id : {"1", "2", "3"})
        novoProcesso(p, id);
    DbGrid grid(&p, {{"Identificacao", "Identificação", {}, 0}});
    grid.show();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    grid.selectRow(1);
    EXPECT_EQ(p.asString("Identificacao"), "2");
    p.last();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.cellText(0, 0), "1");

    RecordToolbar bar({RecordToolbar::novo(), RecordToolbar::salvar(), RecordToolbar::cancelar(), RecordToolbar::sair(),
                       {"BotaoDuplicar", "Duplicar", RecordToolbar::Always}});
    bar.follow(&p);
    bar.wireStandard([&] { return &p; });
    EXPECT_TRUE(bar.button("BotaoNovo")->isEnabled());
    EXPECT_FALSE(bar.button("BotaoSalvar")->isEnabled());
    bar.button("BotaoNovo")->click();
    EXPECT_EQ(p.state(), Dataset::Insert);
    EXPECT_FALSE(bar.button("BotaoNovo")->isEnabled());
    EXPECT_FALSE(bar.button("BotaoSair")->isEnabled());
    EXPECT_TRUE(bar.button("BotaoSalvar")->isEnabled());
    EXPECT_TRUE(bar.button("BotaoDuplicar")->isEnabled());
    bar.button("BotaoCancelar")->click();
    EXPECT_EQ(p.state(), Dataset::Browse);
    EXPECT_TRUE(bar.button("BotaoSair")->isEnabled());
}
