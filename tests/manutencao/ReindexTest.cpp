/*
 * Drives the table-reindex window through its public widgets: two lists of table names, four arrow
 * buttons that move names between them, a Processar button that rebuilds the indexes of the tables
 * on the right, and a hidden menu item that opens the window. Each test starts from
 * testsupport::freshDatabase(), so index lists read from sqlite_master before and after processing
 * can be compared. Dialogs are swapped for scripted ones (ScriptedDialogsGuard, or Instalado with
 * a spy), so messages are recorded and confirmations answered without a user. The last test checks
 * that Processar examines the database first and offers to rebuild it whole before any reindexing.
 */
#include <gtest/gtest.h>

#include "Janelas.h"
#include "TestSupport.h"
#include "db/Database.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "manutencao/TFormReindex.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>


using namespace quintara;
using namespace testsupport;

namespace {

// Returns the text of every item in display order; an empty list gives an empty QStringList.
QStringList itens(QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Keeps only items whose isSelected() is true, in the list's order rather than the order in which
// they were selected.
QStringList selecionados(QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected())
            out << l->item(i)->text();
    return out;
}

// Replaces the selection: each item is selected exactly when its text is in nomes, so names not
// present are ignored and duplicates in nomes change nothing.
void seleciona(QListWidget* l, const QStringList& nomes)
{
    l->clearSelection();
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setSelected(nomes.contains(l->item(i)->text()));
}

// The four arrows, enabled or not: > >> < <<
QString setas(const TFormReindex& w)
{
    QString s;
    // Each button adds '1' if enabled and '0' if not, so a new window with an empty right list
    // gives "1100".
    for (QPushButton* b : {w.BtnIncluir(), w.BtnIncluirTodas(), w.BtnExcluir(), w.BtnExcluirTodas()})
        s += b->isEnabled() ? '1' : '0';
    return s;
}

// Reads index names for one table from sqlite_master on the shared connection, sorted by name so
// two snapshots compare equal whatever the creation order; a failed exec is a non-fatal
// expectation and yields an empty list.
QStringList indicesDe(const QString& tabela)
{
    QSqlQuery q(Database::connection());
    q.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? ORDER BY name");
    q.addBindValue(tabela);
    EXPECT_TRUE(q.exec());
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Records, at each message, whether the window was enabled and how far the gauge had gone.
class Espiao : public ScriptedDialogs {
public:
    // Optional hook called with the message text before the scripted handling, so a test can
    // sample the window's state while the message is up.
    std::function<void(const QString&)> aoMostrar;
    void message(const QString& text, MsgIcon icon, const QString& caption) override
    {
        if (aoMostrar)
            aoMostrar(text);
        // Delegates afterwards, so the message is still recorded and answered as ScriptedDialogs
        // would do it.
        ScriptedDialogs::message(text, icon, caption);
    }
};

// Scope guard: installs a new Espiao as the global dialog handler and resets the handler to
// nullptr when it goes out of scope.
struct Instalado {
    Espiao* d = new Espiao;
    Instalado() { Dialogs::install(d); }
    ~Instalado() { Dialogs::install(nullptr); }
};

} // namespace

TEST(Reindex, ListsAndArrowsAtStart)
{
    testsupport::freshDatabase();
    TFormReindex w;
    EXPECT_EQ(w.windowTitle(), "Reindexação de Tabelas");
    // Seven tables, sorted by name; with nothing on the right to remove, only the two include
    // arrows are enabled.
    EXPECT_EQ(itens(w.ListaDisponiveis()), (QStringList{"INDICE.DB", "MOEDA.DB", "PARCELA.DB", "PREFER.DB", "PROCESSO.DB",
                                                        "TABELA.DB", "URV.DB"}));
    EXPECT_TRUE(itens(w.ListaReindexar()).isEmpty());
    EXPECT_EQ(w.ListaDisponiveis()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(w.ListaReindexar()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(setas(w), "1100");
    // isVisibleTo(&w) checks that the gauge is hidden inside the window even though the window is
    // never shown in this test.
    EXPECT_FALSE(w.Gauge()->isVisibleTo(&w));
    EXPECT_TRUE(w.BitBtnProcessar()->isDefault());
    EXPECT_EQ(w.BitBtnProcessar()->text(), "&Processar");
    EXPECT_EQ(w.BitBtnSair()->text(), "&Sair");
    EXPECT_EQ(w.BitBtnAjuda()->toolTip(), "Ajuda");
}

TEST(Reindex, ArrowsMoveTablesAndFollowTheirSourceList)
{
    testsupport::freshDatabase();
    TFormReindex w;
    // Shown and activated so that the hasFocus() checks below can succeed.
    w.show();
    QApplication::setActiveWindow(&w);
    // ">" moves the selection in list order; the nearest remaining item is selected.
    seleciona(w.ListaDisponiveis(), {"PROCESSO.DB", "MOEDA.DB"});
    w.BtnIncluir()->click();
    EXPECT_EQ(itens(w.ListaReindexar()), (QStringList{"MOEDA.DB", "PROCESSO.DB"}));
    EXPECT_EQ(itens(w.ListaDisponiveis()), (QStringList{"INDICE.DB", "PARCELA.DB", "PREFER.DB", "TABELA.DB", "URV.DB"}));
    // MOEDA stood at index 1; after the move PARCELA occupies index 1 and becomes the selection.
    EXPECT_EQ(selecionados(w.ListaDisponiveis()), QStringList{"PARCELA.DB"});
    EXPECT_TRUE(w.ListaDisponiveis()->hasFocus());
    // Both lists now hold items, so all four arrows are on.
    EXPECT_EQ(setas(w), "1111");

    // The last item moved: the new last one is selected.
    seleciona(w.ListaDisponiveis(), {"URV.DB"});
    w.BtnIncluir()->click();
    // URV was at index 4, past the end of the four items left, so the selection falls back to
    // index 3, TABELA.
    EXPECT_EQ(selecionados(w.ListaDisponiveis()), QStringList{"TABELA.DB"});
    EXPECT_EQ(itens(w.ListaReindexar()), (QStringList{"MOEDA.DB", "PROCESSO.DB", "URV.DB"}));

    // "<" puts a table back in its sorted place; the right list keeps the focus.
    seleciona(w.ListaReindexar(), {"PROCESSO.DB"});
    w.BtnExcluir()->click();
    // PROCESSO returns between PREFER and TABELA, not at the end of the list.
    EXPECT_EQ(itens(w.ListaDisponiveis()),
              (QStringList{"INDICE.DB", "PARCELA.DB", "PREFER.DB", "PROCESSO.DB", "TABELA.DB"}));
    EXPECT_EQ(itens(w.ListaReindexar()), (QStringList{"MOEDA.DB", "URV.DB"}));
    // PROCESSO was at index 1 on the right; URV moved up into that index and is selected.
    EXPECT_EQ(selecionados(w.ListaReindexar()), QStringList{"URV.DB"});
    EXPECT_TRUE(w.ListaReindexar()->hasFocus());

    // ">>" empties the left list and turns its arrows off.
    w.BtnIncluirTodas()->click();
    EXPECT_TRUE(itens(w.ListaDisponiveis()).isEmpty());
    // ">>" appends in the left list's order after what was already there; the right list is not
    // re-sorted.
    EXPECT_EQ(itens(w.ListaReindexar()), (QStringList{"MOEDA.DB", "URV.DB", "INDICE.DB", "PARCELA.DB", "PREFER.DB",
                                                      "PROCESSO.DB", "TABELA.DB"}));
    EXPECT_EQ(setas(w), "0011");

    // "<<" brings everything back, sorted.
    w.BtnExcluirTodas()->click();
    // After "<<" the left list equals tabelasDisponiveis(), the same sorted list the window starts
    // with.
    EXPECT_EQ(itens(w.ListaDisponiveis()), TFormReindex::tabelasDisponiveis());
    EXPECT_EQ(setas(w), "1100");

    // ">" with nothing selected moves nothing.
    w.ListaDisponiveis()->clearSelection();
    w.BtnIncluir()->click();
    EXPECT_TRUE(itens(w.ListaReindexar()).isEmpty());
    EXPECT_EQ(setas(w), "1100");
}

TEST(Reindex, ProcessWithNothingChosenChangesNothing)
{
    testsupport::freshDatabase();
    // Snapshot taken so the test can show that the index list is left as it was.
    const QStringList antes = indicesDe("PROCESSO");
    ScriptedDialogsGuard dialogs;
    TFormReindex w;
    w.BitBtnProcessar()->click();
    // The notice is the only message; processing never starts, so the gauge stays hidden and the
    // window enabled.
    EXPECT_EQ(dialogs->messages(), QStringList{"Nenhuma tabela selecionada !!"});
    EXPECT_FALSE(w.Gauge()->isVisibleTo(&w));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(indicesDe("PROCESSO"), antes);
}

TEST(Reindex, ProcessRebuildsTheChosenTablesIndexesAndMakesMissingOnesAgain)
{
    testsupport::freshDatabase();
    // One row in each table, so the rebuilt indexes have content for integrity_check and the
    // INDEXED BY query.
    executaSql("INSERT INTO PROCESSO (Identificacao, Requerente, Requerido) VALUES ('1', 'José', 'Ana')");
    executaSql("INSERT INTO PARCELA (Identificacao, Numero, Tipo, DataInicial) VALUES ('1', 1, '1', '2020-01-01')");
    const QStringList processo = indicesDe("PROCESSO");
    const QStringList parcela = indicesDe("PARCELA");
    ASSERT_TRUE(processo.contains("PROCESSO_ChaveRequerente"));
    ASSERT_TRUE(parcela.contains("PARCELA_ChaveTipoData"));
    // One index dropped per table, so the test can see that missing indexes are recreated only for
    // the chosen tables.
    executaSql("DROP INDEX PROCESSO_ChaveRequerente");
    executaSql("DROP INDEX PARCELA_ChaveTipoData");

    Instalado espiao;
    TFormReindex w;
    w.show();
    QStringList vistos;
    // Each message is recorded as text|enabled|value/maximum|visible, sampled while the message is
    // shown.
    espiao.d->aoMostrar = [&](const QString& texto) {
        vistos << QString("%1|%2|%3/%4|%5").arg(texto).arg(w.isEnabled()).arg(w.Gauge()->value()).arg(w.Gauge()->maximum())
                      .arg(w.Gauge()->isVisible());
    };
    // Only PROCESSO is chosen: PARCELA's missing index stays missing.
    seleciona(w.ListaDisponiveis(), {"PROCESSO.DB", "TABELA.DB"});
    w.BtnIncluir()->click();
    w.BitBtnProcessar()->click();
    // When the end message appears, the window is disabled and the gauge is visible at 2 of 2: one
    // step per chosen table, PROCESSO and TABELA.
    EXPECT_EQ(vistos, QStringList{"Fim de processamento !!|0|2/2|1"});
    EXPECT_FALSE(w.Gauge()->isVisible());
    // After the message the gauge is hidden and reset to 0.
    EXPECT_EQ(w.Gauge()->value(), 0);
    EXPECT_TRUE(w.isEnabled());
    // Focus goes to Sair unless no widget has focus at all, as when the window is not the active
    // one.
    EXPECT_TRUE(w.BitBtnSair()->hasFocus() || QApplication::focusWidget() == nullptr);
    // Any busy cursor set during processing has been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // PROCESSO's sorted index list matches the snapshot taken before the drop, so the dropped
    // index was made again.
    EXPECT_EQ(indicesDe("PROCESSO"), processo);
    EXPECT_FALSE(indicesDe("PARCELA").contains("PARCELA_ChaveTipoData"));
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
    EXPECT_EQ(q.value(0).toString(), "ok");
    // INDEXED BY makes SQLite fail the query unless the named index exists and can serve it, here
    // with the PTBR_CI collation.
    ASSERT_TRUE(q.exec("SELECT Requerente FROM PROCESSO INDEXED BY PROCESSO_ChaveRequerente WHERE Requerente = 'José' COLLATE PTBR_CI"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "José");

    // Every table of the list can be repaired.
    for (const QString& t : TFormReindex::tabelasDisponiveis()) {
        QString erro;
        // ReindexaTabela takes the name without ".DB": t.left(t.size() - 3) turns "PARCELA.DB" (10
        // characters) into "PARCELA".
        EXPECT_TRUE(ReindexaTabela(t.left(t.size() - 3), &erro)) << t.toStdString() << erro.toStdString();
    }
    // Reindexing PARCELA directly restored its dropped index, so its list equals the original
    // snapshot.
    EXPECT_EQ(indicesDe("PARCELA"), parcela);
}

TEST(Reindex, ATableThatCannotBeOpenedIsReportedAndTheNextOneFollows)
{
    testsupport::freshDatabase();
    // URV is dropped so that opening it fails; a PROCESSO index is dropped so that its rebuild can
    // be seen.
    executaSql("DROP TABLE URV");
    executaSql("DROP INDEX PROCESSO_ChaveRequerido");
    ScriptedDialogsGuard dialogs;
    TFormReindex w;
    seleciona(w.ListaDisponiveis(), {"URV.DB", "PROCESSO.DB"});
    w.BtnIncluir()->click();
    // Moved together, the names land in left-list order, PROCESSO first.
    ASSERT_EQ(itens(w.ListaReindexar()), (QStringList{"PROCESSO.DB", "URV.DB"}));
    // URV first, then PROCESSO.
    w.BtnExcluirTodas()->click();
    seleciona(w.ListaDisponiveis(), {"URV.DB"});
    w.BtnIncluir()->click();
    seleciona(w.ListaDisponiveis(), {"PROCESSO.DB"});
    w.BtnIncluir()->click();
    ASSERT_EQ(itens(w.ListaReindexar()), (QStringList{"URV.DB", "PROCESSO.DB"}));
    w.BitBtnProcessar()->click();
    // The URV failure is one message and processing goes on: PROCESSO's index is rebuilt and the
    // end message still follows.
    EXPECT_EQ(dialogs->messages(), (QStringList{"Não Foi Possível abrir a tabela \"URV\"", "Fim de processamento !!"}));
    EXPECT_TRUE(indicesDe("PROCESSO").contains("PROCESSO_ChaveRequerido"));
}

TEST(Reindex, HiddenMenuItemOpensTheWindowUnderTheBackupRefusal)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    // App state is reset and the menu item registered before the menu is built.
    AppState::instance().reset();
    registraReparaTabelas();
    const QString programa = testsupport::pastaComSkin();
    TFormMenu menu(programa);
    menu.formActivate();
    QString titulo;
    // The window opens modally inside executaItem, so a zero-delay timer queued beforehand runs in
    // the modal loop, records the title and closes the window with Sair; without it executaItem
    // would not return.
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<TFormReindex*>(QApplication::activeModalWidget())) {
            titulo = w->windowTitle();
            w->BitBtnSair()->click();
        }
    });
    menu.executaItem("Reparar Tabelas");
    // titulo stays empty if the active modal widget was not a TFormReindex.
    EXPECT_EQ(titulo, "Reindexação de Tabelas");
}

// Rebuilding indexes does not mend a page of a table that was written over. "Processar" first checks the database:
// damaged, it says so and offers to rebuild it whole ("Não" changes nothing, "Sim" copies every row that reads into
// a new database that takes the damaged one's place, and reports what came back).
TEST(Reindex, ADamagedDatabaseIsRebuiltWholeWhenTheUserAgrees)
{
    testsupport::freshDatabase();
    // Row counts before the damage, for comparison after the rebuild.
    const int indices = contaSql("SELECT count(*) FROM INDICE");
    const int moedas = contaSql("SELECT count(*) FROM MOEDA");
    ASSERT_GT(testsupport::danificaPagina("INDICE", "leaf", 10), 1);
    QString erro;
    // Reopens the database without a full check, so the damaged file is the one in use when the
    // window runs.
    ASSERT_TRUE(testsupport::abreSemExameInteiro(&erro)) << erro.toStdString();
    const QString pasta = Database::dataFolder();
    const QString pergunta =
        "O banco de dados \"" + pasta + "/quintara.db\" está danificado: há partes dele que não podem ser lidas, e "
        "reindexar as tabelas não as conserta.\n\nDeseja reconstruí-lo agora (\"Reparar Tabelas\")? Os registros que "
        "ainda podem ser lidos serão copiados para um banco de dados novo, e o arquivo danificado ficará guardado na "
        "pasta de dados. Respondendo Não, nada é alterado.";
    // The first pass answers Não to the confirmation and the second answers Sim; the same question
    // text is expected both times.
    for (const bool sim : {false, true}) {
        SCOPED_TRACE(sim ? "Sim" : "Não");
        ScriptedDialogsGuard dialogs;
        dialogs->answers.enqueue(sim);
        TFormReindex w;
        w.show();
        QTest::mouseClick(w.BtnIncluirTodas(), Qt::LeftButton);
        QTest::mouseClick(w.BitBtnProcessar(), Qt::LeftButton);
        ASSERT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{pergunta});
        if (!sim) {
            EXPECT_TRUE(dialogs->messages().isEmpty());
            // Não leaves no saved damaged copy in the data folder.
            EXPECT_TRUE(QDir(pasta).entryList({"quintara-danificado-*"}).isEmpty());
            continue;
        }
        // Sim gives one message only, the rebuild report, whose first line is INDICE's.
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_TRUE(dialogs->lastMessage().startsWith("O banco de dados foi reconstruído.\nTabela INDICE: "))
            << dialogs->lastMessage().toStdString();
        EXPECT_TRUE(w.BitBtnSair()->hasFocus() || QApplication::focusWidget() == nullptr);
    }
    ASSERT_TRUE(Database::isOpen());
    EXPECT_EQ(valorSql("PRAGMA integrity_check").toString(), "ok");
    // The rebuilt INDICE has fewer rows because rows on the damaged page are lost, while MOEDA
    // keeps all of its rows.
    EXPECT_LT(contaSql("SELECT count(*) FROM INDICE"), indices);
    EXPECT_EQ(contaSql("SELECT count(*) FROM MOEDA"), moedas);
    // Exactly one damaged copy is kept, the one from the Sim pass.
    EXPECT_EQ(QDir(pasta).entryList({"quintara-danificado-*"}).size(), 1);
    // A sound database is reindexed as before, with no question.
    ScriptedDialogsGuard dialogs;
    TFormReindex w;
    w.show();
    QTest::mouseClick(w.BtnIncluirTodas(), Qt::LeftButton);
    QTest::mouseClick(w.BitBtnProcessar(), Qt::LeftButton);
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Confirm).isEmpty());
    EXPECT_EQ(dialogs->messages(), QStringList{"Fim de processamento !!"});
}
