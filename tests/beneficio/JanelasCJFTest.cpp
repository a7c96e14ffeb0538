// The benefit windows through their widgets: the register, the instalment generator, the calculation window and
// the statement read back from its PDF file.

#include "CjfTestSupport.h"
#include "ConfereSomas.h"
#include "Janelas.h"
#include "TestSupport.h"

#include "beneficio/MemoriaCJF.h"
#include "beneficio/TFormAtualizaCJF.h"
#include "beneficio/TFormGeraParcelas.h"
#include "beneficio/TFormImprimeCJF.h"
#include "beneficio/TFormProcessoCJF.h"
#include "calculo/PaginasRegistro.h"
#include "calculo/CarregaTabelas.h"
#include "calculo/ProcessoOps.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "indices/TFormIndiceCJF.h"
#include "report/ModoImpressao.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

using namespace quintara;
using namespace testsupport;
using cjfteste::d;

namespace {

const QString kCaso = QStringLiteral("BEN-0001");

// Common fixture. The scripted dialogs member is built before the constructor body runs, so every
// message, confirmation and file name requested during setup is already captured. The body gives
// each test a new database and resets the shared application state. It also stores a default-built
// MemoriaCJF, so no calculation from an earlier test reaches the next window.
struct Base {
    ScriptedDialogsGuard dialogs;
    Base()
    {
        testsupport::freshDatabase();
        installDatasetErrorReporter();
        AppState::instance().reset();
        MemoriaModulo<MemoriaCJF>::guarda({});
    }
};

// Opens the register window for a test. The optional callback runs after the database is reset and
// before the window is built. Rows it inserts, and the case it remembers through
// Settings::setUltimo, are therefore what the window loads when it opens.
struct Registro : Base {
    TFormProcessoCJF* w = nullptr;
    explicit Registro(const std::function<void()>& antes = {})
    {
        if (antes)
            antes();
        w = new TFormProcessoCJF;
        w->show();
        // The window is activated and pending events are drained before the test starts clicking,
        // so focus moves made by the tests happen in the active window.
        QApplication::setActiveWindow(w);
        QTest::qWaitForWindowActive(w);
        QApplication::processEvents();
    }
    // The fixture owns the window and deletes it when the test ends.
    ~Registro() { delete w; }
    // Looks up a toolbar button by its object name, such as "BotaoSalvar".
    QToolButton* botao(const char* nome) { return filho<QToolButton>(w, nome); }
};

// ---- Register ----

TEST(TFormProcessoCJF, PaginasEBotoes)
{
    Registro r;
    EXPECT_EQ(r.w->windowTitle(), QStringLiteral("Cadastro de Processos Cálculo Beneficio"));
    QTabWidget* tabs = r.w->paginas();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Localizar Processo"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Dados Processuais"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Parcelas"));
    // Object names and captions are paired by position, and the loop bound of 11 covers both
    // arrays. Adding a button means extending both lists and the bound.
    const char* nomes[] = {"BotaoNovo", "BotaoSalvar",  "BotaoExcluir",   "BotaoCancelar", "BotaoAnterior", "BotaoProximo",
                           "BotaoPrimeiro", "BotaoUltimo", "BotaoAtualizar", "BotaoIndices", "BotaoSair"};
    const QStringList captions = {"&Novo",    "&Salvar", "&Excluir",  "Cancelar",        "Anterior", "Próximo",
                                  "Primeiro", "Último",  "Atualizar", QStringLiteral("Índices"), "Sair"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(r.botao(nomes[i])->text(), captions[i]);
    // The register has no print button at all: the search by name finds nothing.
    EXPECT_EQ(r.w->findChild<QToolButton*>(QStringLiteral("BotaoImprimir")), nullptr);
    // Only the date, value and history boxes of an instalment are shown.
    EditorParcela* ed = r.w->editorParcela();
    // The type choice is never built, while the conditions group exists but stays hidden.
    EXPECT_EQ(ed->RadioGroupTipo, nullptr);
    EXPECT_FALSE(ed->GroupBoxCondicoes->isVisibleTo(r.w));
    ASSERT_NE(ed->BtnGerarParcelas, nullptr);
    EXPECT_NE(r.w->BtnExcluirTodas(), nullptr);
}

TEST(TFormProcessoCJF, PrimeiraParcelaDigitada)
{
    // The case exists but has no instalments, so the saved row is the first one.
    Registro r([] { cjfteste::criaCaso(kCaso); });
    r.w->paginas()->setCurrentIndex(TFormProcessoCJF::PaginaParcelas);
    QApplication::processEvents();
    r.botao("BotaoNovo")->click();
    EditorParcela* ed = r.w->editorParcela();
    // The date is typed as bare digits, 15032010. The mask turns it into a date, which comes back
    // from the database as 2010-03-15.
    digita(ed->EditDataInicial, QStringLiteral("15032010"), Saida::Fica);
    digita(ed->EditValor, QStringLiteral("510,00"), Saida::Fica);
    foca(ed->EditHistorico);
    r.botao("BotaoSalvar")->click();
    // If the save fails, the messages the window showed are printed, which tells why it was
    // refused.
    ASSERT_EQ(cjfteste::contaParcelas(kCaso), 1) << r.dialogs->messages().join('|').toStdString();
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec("SELECT Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, DecimoTerceiroSalario "
                       "FROM PARCELACJF"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "1");
    EXPECT_EQ(q.value(1).toString(), "2010-03-15");
    // Money is stored as an integer scaled by 10000, so 510,00 becomes 5100000.
    EXPECT_EQ(q.value(2).toLongLong(), 5100000);
    // Interest and correction default to 'S'. The interest date copies the due date when none is
    // typed.
    EXPECT_EQ(q.value(3).toString(), "S");
    EXPECT_EQ(q.value(4).toString(), "2010-03-15");
    EXPECT_EQ(q.value(5).toString(), "S");
    EXPECT_EQ(q.value(6).toString(), "");   // no history typed: none stored, not a blank
    // The 13th-salary flag may come back as NULL or as empty text; either means it was not set.
    EXPECT_TRUE(q.value(7).isNull() || q.value(7).toString().isEmpty());
}

TEST(TFormProcessoCJF, ExcluirTodas)
{
    // Two cases with rows, so the test can see that the deletion touches only the current case.
    // The remembered case makes the window open on BEN-0001.
    Registro r([] {
        cjfteste::criaCaso(kCaso);
        cjfteste::criaCaso(QStringLiteral("OUTRO"));
        cjfteste::criaParcela(kCaso, d("01/03/2010"), 510);
        cjfteste::criaParcela(kCaso, d("01/04/2010"), 510);
        cjfteste::criaParcela(QStringLiteral("OUTRO"), d("01/04/2010"), 510);
        Settings::setUltimo(QString::fromLatin1(Settings::ProcessoCJF), kCaso);
    });
    ASSERT_EQ(r.w->identificacaoAtual(), kCaso);
    r.w->paginas()->setCurrentIndex(TFormProcessoCJF::PaginaParcelas);
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 2);
    // The question quotes the row count and the case identification. Both clicks below must ask
    // exactly this text.
    const QString pergunta = QStringLiteral("Confirma a exclusão das 2 parcelas do processo \"BEN-0001\" ?");
    // Answered No: nothing is deleted.
    r.dialogs->answers.enqueue(false);
    r.w->BtnExcluirTodas()->click();
    EXPECT_EQ(r.dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{pergunta});
    EXPECT_EQ(cjfteste::contaParcelas(kCaso), 2);
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 2);
    // Answered Yes: the case's rows go, the case and the other case's rows stay.
    r.dialogs->clear();
    r.dialogs->answers.enqueue(true);
    r.w->BtnExcluirTodas()->click();
    EXPECT_EQ(r.dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{pergunta});
    EXPECT_EQ(cjfteste::contaParcelas(kCaso), 0);
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 0);
    EXPECT_EQ(cjfteste::contaParcelas(QStringLiteral("OUTRO")), 1);
    // The case row itself stays in PROCESSOCJF.
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PROCESSOCJF WHERE Identificacao = ?", {kCaso}).toInt(), 1);
    // Again, on a case without rows: nothing changes, nothing is asked.
    r.dialogs->clear();
    // No answer is queued. The empty log shows that no confirmation was asked, since a case
    // without rows has nothing to delete.
    r.w->BtnExcluirTodas()->click();
    EXPECT_EQ(cjfteste::contaParcelas(QStringLiteral("OUTRO")), 1);
    EXPECT_TRUE(r.dialogs->log.isEmpty());
}

TEST(TFormProcessoCJF, ExcluirProcessoComParcelasPerguntaAntes)
{
    Registro r([] {
        cjfteste::criaCaso(kCaso);
        cjfteste::criaParcela(kCaso, d("01/03/2010"), 510);
        cjfteste::criaParcela(kCaso, d("01/04/2010"), 510);
        Settings::setUltimo(QString::fromLatin1(Settings::ProcessoCJF), kCaso);
    });
    ASSERT_EQ(r.w->identificacaoAtual(), kCaso);
    // Page 1 is "Dados Processuais"; from there, Excluir acts on the case.
    r.w->paginas()->setCurrentIndex(1);
    // No keeps the case and its instalments; Yes deletes both.
    for (const bool resposta : {false, true}) {
        SCOPED_TRACE(resposta);
        r.dialogs->clear();
        r.dialogs->answers.enqueue(resposta);
        r.botao("BotaoExcluir")->click();
        ASSERT_EQ(r.dialogs->texts(ScriptedDialogs::Kind::Confirm).size(), 1);
        // The question names the count; with two rows it says "2 parcelas".
        EXPECT_TRUE(r.dialogs->texts(ScriptedDialogs::Kind::Confirm)[0].contains(QStringLiteral("2 parcelas")));
        EXPECT_EQ(cjfteste::contaParcelas(kCaso), resposta ? 0 : 2);
        EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PROCESSOCJF WHERE Identificacao = ?", {kCaso}).toInt(), resposta ? 0 : 1);
    }
}

TEST(TFormProcessoCJF, BarraSegueATabelaDaPagina)
{
    Registro r([] { cjfteste::criaCaso(kCaso); });
    r.w->paginas()->setCurrentIndex(TFormProcessoCJF::PaginaParcelas);
    QApplication::processEvents();
    // The toolbar follows the instalment table, not the case table. Browsing enables Atualizar and
    // disables Salvar, and inserting reverses that.
    EXPECT_TRUE(r.botao("BotaoAtualizar")->isEnabled());
    EXPECT_FALSE(r.botao("BotaoSalvar")->isEnabled());
    r.botao("BotaoNovo")->click();
    EXPECT_EQ(r.w->TableParcela()->state(), Dataset::Insert);
    // "&Novo" on the instalments puts today in the due date.
    EXPECT_EQ(r.w->TableParcela()->asDate("DataInicial"), QDate::currentDate());
    // While a row is being inserted, leaving the window, starting another row and opening the
    // calculation are refused; Indices stays available.
    EXPECT_FALSE(r.botao("BotaoAtualizar")->isEnabled());
    EXPECT_FALSE(r.botao("BotaoNovo")->isEnabled());
    EXPECT_FALSE(r.botao("BotaoSair")->isEnabled());
    EXPECT_TRUE(r.botao("BotaoIndices")->isEnabled());
    EXPECT_TRUE(r.botao("BotaoSalvar")->isEnabled());
    EXPECT_TRUE(r.botao("BotaoCancelar")->isEnabled());
    // Cancel returns the table to browsing and writes no row.
    r.botao("BotaoCancelar")->click();
    EXPECT_TRUE(r.botao("BotaoAtualizar")->isEnabled());
    EXPECT_EQ(cjfteste::contaParcelas(kCaso), 0);
}

TEST(TFormProcessoCJF, RotuloDoValorComAMoedaDaData)
{
    Registro r([] {
        cjfteste::criaCaso(kCaso);
        // The day the real began: the instalment is still in the currency before it.
        cjfteste::criaParcela(kCaso, d("01/07/1994"), 100.00);
        Settings::setUltimo(QString::fromLatin1(Settings::ProcessoCJF), kCaso);
    });
    r.w->paginas()->setCurrentIndex(TFormProcessoCJF::PaginaParcelas);
    QApplication::processEvents();
    EditorParcela* ed = r.w->editorParcela();
    // The label reflects the current instalment's date only while the value box has the focus.
    // 01/07/1994 gives the CR$ prefix, and moving to the history box restores the plain label.
    foca(ed->EditValor);
    EXPECT_EQ(ed->LabelMoeda->text(), QStringLiteral("Valor CR$"));
    foca(ed->EditHistorico);
    EXPECT_EQ(ed->LabelMoeda->text(), QStringLiteral("Valor"));
}

TEST(TFormProcessoCJF, ExcluirCasoLevaAsParcelas)
{
    Registro r([] {
        cjfteste::criaCaso(kCaso);
        cjfteste::criaParcela(kCaso, d("01/03/2010"), 510);
        Settings::setUltimo(QString::fromLatin1(Settings::ProcessoCJF), kCaso);
    });
    r.w->paginas()->setCurrentIndex(1);
    QApplication::processEvents();
    // Asked first; No keeps the case and its entries.
    r.dialogs->answers.enqueue(false);
    r.botao("BotaoExcluir")->click();
    // The singular is used for a single row: "1 parcela".
    EXPECT_EQ(r.dialogs->texts(ScriptedDialogs::Kind::Confirm),
              QStringList{QStringLiteral("Confirma a exclusão de \"BEN-0001\" com 1 parcela ?")});
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PROCESSOCJF").toInt(), 1);
    EXPECT_EQ(cjfteste::contaParcelas(kCaso), 1);
    // No answer is queued for this click, and the deletion is expected to go through, taking the
    // case and its instalment together.
    r.botao("BotaoExcluir")->click();
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PROCESSOCJF").toInt(), 0);
    EXPECT_EQ(cjfteste::contaParcelas(kCaso), 0);
}

TEST(TFormProcessoCJF, GerarParcelasSemProcesso)
{
    // No case is created, so the register has no current case.
    Registro r;
    r.w->editorParcela()->BtnGerarParcelas->click();
    EXPECT_EQ(r.dialogs->messages(), QStringList{QStringLiteral("Processo inexistente !!")});
    // The generator is never opened: no modal widget remains after the message.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(TFormProcessoCJF, GerarParcelasPeloRegistro)
{
    Registro r([] { cjfteste::criaCaso(kCaso); });
    bool viu = false;
    // The click below opens the generator as a modal window and returns only when it closes. This
    // zero-delay timer fires inside that modal loop, fills the dates and presses Processar. If the
    // active modal widget is not the generator, the callback returns without setting the flag, and
    // the check after the click fails.
    QTimer::singleShot(0, [&] {
        auto* g = qobject_cast<TFormGeraParcelas*>(QApplication::activeModalWidget());
        if (!g)
            return;
        viu = true;
        EXPECT_EQ(g->EditIdentificacao->text(), kCaso);
        EXPECT_EQ(g->EditHistorico->text(), QStringLiteral("Parcela CJF"));
        // The generator starts with the register's case, the history "Parcela CJF" and a quantity
        // of 1.
        EXPECT_EQ(g->EditQuantidade->text(), QStringLiteral("1"));
        g->MaskEditPrimeiro->setText(QStringLiteral("15/03/2010"));
        g->MaskEditUltimo->setText(QStringLiteral("20/06/2010"));
        g->BitBtnProcessar->click();
    });
    r.w->editorParcela()->BtnGerarParcelas->click();
    EXPECT_TRUE(viu);
    EXPECT_EQ(r.w->paginas()->currentIndex(), int(TFormProcessoCJF::PaginaParcelas));
    EXPECT_EQ(r.dialogs->lastMessage(), QStringLiteral("Fim de processamento !!"));
    // 15/03/2010 to 20/06/2010 gives one row per month: March, April, May and June.
    EXPECT_EQ(cjfteste::contaParcelas(kCaso), 4);
    // The register's table already holds the four new rows after the generation, with no refresh
    // done by the test.
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 4);
}

TEST(TFormProcessoCJF, AtualizarAbreUmaJanela)
{
    Registro r([] { cjfteste::criaCaso(kCaso); });
    // JanelaCalculoAberta in the shared state marks that a calculation window is open; a second
    // Atualizar must reuse that window.
    EXPECT_FALSE(AppState::instance().JanelaCalculoAberta);
    r.botao("BotaoAtualizar")->click();
    QApplication::processEvents();
    EXPECT_TRUE(AppState::instance().JanelaCalculoAberta);
    TFormAtualizaCJF* primeira = testsupport::janelaAberta<TFormAtualizaCJF>();
    ASSERT_NE(primeira, nullptr);
    r.botao("BotaoAtualizar")->click();
    QApplication::processEvents();
    // The second click brings back the same window instead of building another.
    EXPECT_EQ(testsupport::janelaAberta<TFormAtualizaCJF>(), primeira);
    const QWidgetList janelas = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(janelas.begin(), janelas.end(),
                            [](QWidget* w) { return qobject_cast<TFormAtualizaCJF*>(w) && w->isVisible(); }),
              1);
    primeira->BitBtnSair->click();
    QApplication::processEvents();
    // Deferred deletes are delivered after the close, and only then is the flag expected to be
    // false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AppState::instance().JanelaCalculoAberta);
    // With the flag cleared, Atualizar opens a new window again.
    r.botao("BotaoAtualizar")->click();
    QApplication::processEvents();
    ASSERT_NE(testsupport::janelaAberta<TFormAtualizaCJF>(), nullptr);
    EXPECT_TRUE(AppState::instance().JanelaCalculoAberta);
    // The reopened window is closed and its deferred delete delivered, so it does not outlive the
    // test.
    testsupport::janelaAberta<TFormAtualizaCJF>()->BitBtnSair->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TFormProcessoCJF, IndicesAbreAJanelaDaJusticaFederal)
{
    Registro r;
    r.botao("BotaoIndices")->click();
    QApplication::processEvents();
    EXPECT_TRUE(AppState::instance().JanelaIndiceAberta);
    // Counts the visible index windows among the top-level widgets; a second click must leave the
    // count at 1.
    auto abertas = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFormIndiceCJF*>(w) && w->isVisible())
                ++n;
        return n;
    };
    EXPECT_EQ(abertas(), 1);
    r.botao("BotaoIndices")->click();
    QApplication::processEvents();
    EXPECT_EQ(abertas(), 1);
    // Every index window is closed and the deferred deletes are delivered before
    // JanelaIndiceAberta is expected to be false again.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFormIndiceCJF*>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AppState::instance().JanelaIndiceAberta);
}

TEST(TFormProcessoCJF, MenuRegistrado)
{
    // Registration adds the entry under the caption "Calc. Previdenciário", carrying the Processo
    // flag and the position top 0, left 195.
    registraProcessoCJF();
    const MenuRegistry::ChildEntry* e = MenuRegistry::child(QStringLiteral("Calc. Previdenciário"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flag, JanelaFlag::Processo);
    EXPECT_EQ(e->top, 0);
    EXPECT_EQ(e->left, 195);
}

// ---- Generator window ----

TEST(TFormGeraParcelas, SegundaGeracaoPerguntaAntes)
{
    Base b;
    cjfteste::criaCaso(kCaso);
    // The question names the count already written (4 after the first run) and joins its two
    // sentences with a carriage return.
    const QString pergunta = QStringLiteral(
        "O processo \"BEN-0001\" já tem 4 parcelas. As parcelas geradas serão acrescentadas às que existem.\r"
        "Deseja gerar assim mesmo ?");
    // The first run asks nothing; over the rows it wrote, No writes nothing and leaves the window open, Yes adds.
    const struct {
        // Answer queued for the confirmation; it is empty on the first run, which asks nothing.
        std::optional<bool> resposta;
        // Rows expected in PARCELACJF after this run.
        int parcelas;
    } vezes[] = {{std::nullopt, 4}, {false, 4}, {true, 8}};
    for (const auto& v : vezes) {
        b.dialogs->clear();
        if (v.resposta)
            b.dialogs->answers.enqueue(*v.resposta);
        int atualizou = 0;
        // A new generator is built for each run. Its callback counts its calls, which the test
        // expects once for each run that writes.
        TFormGeraParcelas g(kCaso, [&] { ++atualizou; });
        g.show();
        QApplication::processEvents();
        EXPECT_EQ(g.windowTitle(), QStringLiteral("Ardentia - Geração de Parcelas"));
        // The last due date starts at today's date.
        EXPECT_EQ(g.MaskEditUltimo->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_FALSE(g.RadioGroupReferencia->isVisible());
        g.MaskEditPrimeiro->setText(QStringLiteral("15/03/2010"));
        g.MaskEditUltimo->setText(QStringLiteral("20/06/2010"));
        g.BitBtnProcessar->click();
        EXPECT_EQ(b.dialogs->texts(ScriptedDialogs::Kind::Confirm),
                  v.resposta ? QStringList{pergunta} : QStringList{});
        // A run writes unless it was answered No; value_or(true) covers the first run, which has
        // no question.
        const bool gravou = v.resposta.value_or(true);
        EXPECT_EQ(atualizou, gravou ? 1 : 0);
        // The window closes after writing and stays open after a No.
        EXPECT_EQ(g.isVisible(), !gravou);
        EXPECT_EQ(b.dialogs->messages(), gravou ? QStringList{QStringLiteral("Fim de processamento !!")} : QStringList{});
        EXPECT_EQ(cjfteste::contaParcelas(kCaso), v.parcelas);
    }
    // The stored values keep four decimals of the pro-rata months.
    EXPECT_EQ(valorSql("SELECT Valor FROM PARCELACJF WHERE DataInicial = '2010-03-15' LIMIT 1").toLongLong(),
              qint64(std::llround((510 - 510.0 / 31 * 14) * 10000)));
    // The June row, from 20/06/2010, is 323,00, which is 510 x 19 / 30, stored as 3230000. LIMIT 1
    // is used because after the third run each date has two equal rows.
    EXPECT_EQ(valorSql("SELECT Valor FROM PARCELACJF WHERE DataInicial = '2010-06-20' LIMIT 1").toLongLong(), 3230000);
    // All 8 rows carry the generator's defaults: its history, interest and correction, type 1, no
    // 13th salary, and an interest date equal to the due date.
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELACJF WHERE Historico = 'Parcela CJF' AND Juros = 'S' AND "
                       "Correcao = 'S' AND Tipo = '1' AND DecimoTerceiroSalario = 'N' AND DataJuros = DataInicial")
                  .toInt(),
              8);
}

TEST(TFormGeraParcelas, DecimoTerceiroEMensagens)
{
    Base b;
    cjfteste::criaCaso(kCaso);
    TFormGeraParcelas g(kCaso, {});
    g.show();
    QApplication::processEvents();
    // Equal first and last due dates are refused with the same message as a last date before the
    // first, and nothing is written.
    g.MaskEditPrimeiro->setText(QStringLiteral("15/03/2010"));
    g.MaskEditUltimo->setText(QStringLiteral("15/03/2010"));
    g.BitBtnProcessar->click();
    EXPECT_EQ(b.dialogs->lastMessage(), QStringLiteral("Data do último vencimento menor que do primeiro !!"));
    EXPECT_EQ(cjfteste::contaParcelas(kCaso), 0);
    EXPECT_TRUE(g.isVisible());
    // From 15/03/2010 to 31/12/2011 there are 22 monthly rows, plus one 13th-salary row for each
    // of the 2 years: 24 in all.
    g.MaskEditUltimo->setText(QStringLiteral("31/12/2011"));
    g.CheckBoxGerar13->setChecked(true);
    g.CheckBoxFeriasMesInteiro->setChecked(true);
    g.BitBtnProcessar->click();
    EXPECT_EQ(cjfteste::contaParcelas(kCaso), 24);
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELACJF WHERE DecimoTerceiroSalario = 'S' AND Historico = '13 Salario'")
                       .toInt(),
              2);
    EXPECT_EQ(valorSql("SELECT Valor FROM PARCELACJF WHERE DecimoTerceiroSalario = 'S' AND DataInicial = '2010-12-01'")
                       .toLongLong(),
              4250000);   // 510 / 12 x 10
}

TEST(TFormGeraParcelas, TabelaIlegivelParaAGeracao)
{
    // A minimum-wage, URV or currency table that cannot be read is said so; it is not taken for an empty one.
    Base b;
    cjfteste::criaCaso(kCaso);
    QSqlQuery q(Database::connection());
    // Renaming URV makes the table read fail while the rest of the database stays intact.
    ASSERT_TRUE(q.exec("ALTER TABLE URV RENAME TO URV_FORA"));
    TFormGeraParcelas g(kCaso, {});
    g.show();
    QApplication::processEvents();
    // The dates are typed as digits through the mask here, unlike the setText used by other tests.
    digita(g.MaskEditPrimeiro, QStringLiteral("15032010"), Saida::Fica);
    digita(g.MaskEditUltimo, QStringLiteral("20062010"), Saida::Fica);
    g.BitBtnProcessar->click();
    // The message begins with a fixed text followed by the read error; only the fixed beginning is
    // compared.
    EXPECT_TRUE(b.dialogs->lastMessage().startsWith(QStringLiteral("Não foi possível ler as tabelas do cálculo: ")))
        << b.dialogs->lastMessage().toStdString();
    EXPECT_EQ(cjfteste::contaParcelas(kCaso), 0);
    // The window stays open so the run can be tried again.
    EXPECT_TRUE(g.isVisible());
    // The table gets its name back at the end of the test.
    ASSERT_TRUE(q.exec("ALTER TABLE URV_FORA RENAME TO URV"));
}

// ---- Calculation window and statement ----

struct Calculo : Base {
    TFormAtualizaCJF* w = nullptr;
    // Opens the calculation window over data built by the callback. The remembered case is set
    // after the callback and before the window is built, so the window's first activation selects
    // BEN-0001.
    explicit Calculo(const std::function<void()>& dados)
    {
        dados();
        Settings::setUltimo(QString::fromLatin1(Settings::ProcessoCJF), kCaso);
        w = new TFormAtualizaCJF;
        w->show();
        QApplication::processEvents();
    }
    // The fixture owns the window and deletes it at the end of the test.
    ~Calculo() { delete w; }
};

// Standard case: two instalments, 1000,00 in March and 500,00 in April 2010, and table 3 with
// multipliers 1.5 and 1.2 for those months. The preferences make table 3 the default and set the
// rates 1 and 0.5, the 10 % fee, and the city and titles that the statement prints.
void casoPadrao()
{
    cjfteste::criaCaso(kCaso);
    cjfteste::criaTabela(3, QStringLiteral("Benefícios Previdenciários"));
    cjfteste::criaIndice(3, d("01/03/2010"), 1.5);
    cjfteste::criaIndice(3, d("01/04/2010"), 1.2);
    cjfteste::criaParcela(kCaso, d("01/03/2010"), 1000.00);
    cjfteste::criaParcela(kCaso, d("01/04/2010"), 500.00);
    QSqlQuery q(Database::connection());
    q.exec("UPDATE PREFER SET TabelaDefault = 3, Juros = 1, Juros2 = 0.5, Honorarios = 10, Cidade = 'Campinas', "
           "Titulo2 = 'Escritório Modelo', Titulo3 = 'Cálculos Judiciais'");
}

TEST(TFormAtualizaCJF, PrimeiraAtivacaoECalculo)
{
    Calculo c(casoPadrao);
    TFormAtualizaCJF* w = c.w;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Execucao dos calculos previdenciários"));
    // The first activation loads the remembered case and, from the preferences, the default table.
    EXPECT_EQ(w->ProcessoAtual(), kCaso);
    EXPECT_EQ(w->TabelaAtual(), 3);
    // Correction, interest and the fee window start at the earliest instalment, 01/03/2010; the
    // fee window ends at the latest, 01/04/2010.
    EXPECT_EQ(w->MaskEditCorrInicio->text(), "01/03/2010");
    EXPECT_EQ(w->MaskEditJurosInicio->text(), "01/03/2010");
    EXPECT_EQ(w->MaskEditInicioHonorarios->text(), "01/03/2010");
    EXPECT_EQ(w->MaskEditFimHonorarios->text(), "01/04/2010");
    // Rates are shown with two decimals and a comma: 1 becomes "1,00".
    EXPECT_EQ(w->EditJuros->text(), "1,00");
    EXPECT_EQ(w->EditJuros2->text(), "0,50");
    EXPECT_EQ(w->EditHonorarios->text(), "10,00");
    // Before a run only Processar is enabled; printing, PDF export and a new calculation need a
    // result.
    EXPECT_TRUE(w->BitBtnProcessar->isEnabled());
    EXPECT_FALSE(w->BitBtnImprimir->isEnabled());
    EXPECT_FALSE(w->BitBtnExportarPdf->isEnabled());
    EXPECT_FALSE(w->BitBtnNovoCalculo->isEnabled());

    // Final date 30/04/2010, rate change far ahead: one month for April, two for March.
    digita(w->MaskEditUltima, "30042010", Saida::Fica);
    // The rate change is set to 2030, so every month up to 30/04/2010 uses the first rate of 1 %.
    digita(w->MaskEditJurosData, "01012030", Saida::Fica);
    digita(w->EditJuros2, "", Saida::Fica);
    w->BitBtnProcessar->click();
    // The emptied rate is told as removed (the run counts it as 0), and nothing else is said.
    ASSERT_EQ(c.dialogs->messages().size(), 1) << c.dialogs->messages().join(" | ").toStdString();
    EXPECT_EQ(c.dialogs->messages()[0], QString::fromUtf8("O valor do campo \"Valor da Taxa de Juros (mês)\" foi removido !!"));
    const auto& rs = w->ParcelaMemData();
    ASSERT_EQ(rs.size(), 2u);
    // March: 1000 x 1.5 = 1500, with 2 % interest for March and April, which is 30,00, for a total
    // of 1530,00. April: 500 x 1.2 = 600, with 1 % giving 6,00, for a total of 606,00. The grand
    // total is 1530 + 606 = 2136.
    EXPECT_DOUBLE_EQ(rs[0].Corrigido, 1500.0);
    EXPECT_DOUBLE_EQ(rs[0].PercJuros, 2.0);
    EXPECT_DOUBLE_EQ(rs[1].Corrigido, 600.0);
    EXPECT_DOUBLE_EQ(rs[1].PercJuros, 1.0);
    EXPECT_DOUBLE_EQ(w->Totais().TotalTotal, 1530.0 + 606.0);
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.TaxaJuros2, 0.0);   // the empty box zeroed it
    // After a run the inputs are locked: Processar and the case and fee groups stay disabled until
    // Novo Cálculo.
    EXPECT_FALSE(w->BitBtnProcessar->isEnabled());
    EXPECT_TRUE(w->BitBtnImprimir->isEnabled());
    EXPECT_TRUE(w->BitBtnNovoCalculo->isEnabled());
    EXPECT_FALSE(w->GroupBoxProcesso->isEnabled());
    EXPECT_FALSE(w->GroupBoxHonorarios->isEnabled());

    // Novo Cálculo clears the totals and enables Processar again, with printing disabled.
    w->BitBtnNovoCalculo->click();
    EXPECT_TRUE(w->BitBtnProcessar->isEnabled());
    EXPECT_FALSE(w->BitBtnImprimir->isEnabled());
    EXPECT_EQ(w->Totais().JurosUltimaParcela, 0.0);
    EXPECT_EQ(w->Totais().TotalTotal, 0.0);
    // The same run again gives the same results.
    w->BitBtnProcessar->click();
    // The second rate box is still empty, so the rerun gives 2136,00 again.
    EXPECT_DOUBLE_EQ(w->Totais().TotalTotal, 2136.0);
}

TEST(TFormAtualizaCJF, DatasInvalidasETabelaVazia)
{
    Calculo c(casoPadrao);
    TFormAtualizaCJF* w = c.w;
    // Both dates are emptied. Each is reported, in the order of the boxes, and the focus returns
    // to the first bad one, the final date.
    digita(w->MaskEditUltima, "", Saida::Fica);
    digita(w->MaskEditCorrInicio, "", Saida::Fica);
    w->BitBtnProcessar->click();
    EXPECT_EQ(c.dialogs->messages(),
              (QStringList{QStringLiteral("Data final inválida !!"), QStringLiteral("Data correcao  inválida !!")}));
    EXPECT_EQ(QApplication::focusWidget(), w->MaskEditUltima);
    EXPECT_TRUE(w->BitBtnProcessar->isEnabled());
    c.dialogs->clear();
    digita(w->MaskEditUltima, "30042010", Saida::Fica);
    digita(w->MaskEditCorrInicio, "01032010", Saida::Fica);
    // Table 4 exists with no indices. Selecting it in the window's table list makes the run stop
    // before computing.
    cjfteste::criaTabela(4, QStringLiteral("Vazia"));
    // The window's dataset is refreshed so it sees the table added after the window opened.
    w->TableTabela()->refresh();
    ASSERT_TRUE(w->TableTabela()->findKey({4}));
    w->BitBtnProcessar->click();
    EXPECT_EQ(c.dialogs->messages(), QStringList{QStringLiteral("Tabela sem índices cadastrados !")});
    EXPECT_TRUE(w->BitBtnProcessar->isEnabled());
}

TEST(TFormAtualizaCJF, FecharGuardaOProcesso)
{
    Calculo c([] {
        casoPadrao();
        cjfteste::criaCaso(QStringLiteral("BEN-0002"));
    });
    EXPECT_EQ(c.w->ProcessoAtual(), kCaso);
    // Selecting another row in the window's case table changes the current case.
    ASSERT_TRUE(c.w->TableProcesso()->findKey({QStringLiteral("BEN-0002")}));
    // Calls the exit handler directly; it stores the current case as the remembered one.
    c.w->BitBtnSairClick();
    EXPECT_EQ(Settings::ultimo(QString::fromLatin1(Settings::ProcessoCJF)), QStringLiteral("BEN-0002"));
    // The next opening is a first activation again: it loads the preferences and the remembered case.
    TFormAtualizaCJF outra;
    outra.show();
    QApplication::processEvents();
    EXPECT_EQ(outra.ProcessoAtual(), QStringLiteral("BEN-0002"));
}

TEST(TFormAtualizaCJF, CasoDe1994CorrigidoDesdeMaio)
{
    // A case generated from 15/05/1994 to 10/03/1995: the 1995 bonus is written among the months, so the window
    // takes 15/05/1994 as the start of correction, interest and the fee window, the May 1994 instalment its own
    // multiplier, and the statement's "Inicio Beneficio" is 15/05/1994.
    Calculo c([] {
        cjfteste::criaCaso(kCaso);
        cjfteste::criaTabela(3, QStringLiteral("Benefícios Previdenciários"));
        // Table 3 gets one multiplier per month from April 1994 to March 1995, starting at 3.0 and
        // falling by 0.1 each month. May 1994 is 2.9 and March 1995 is 1.9.
        double fator = 3.0;
        for (QDate m = d("01/04/1994"); m <= d("01/03/1995"); m = m.addMonths(1), fator -= 0.1)
            cjfteste::criaIndice(3, m, fator);
        // The instalments are built by GeraParcelasCJF from the minimum-wage data read by
        // CarregaTabelasGerador, then written with TFormGeraParcelas::GravaParcelasCJF, without
        // opening the generator window.
        EntradaGeracaoCJF e;
        e.primeiroVencimento = d("15/05/1994");
        e.ultimoVencimento = d("10/03/1995");
        e.quantidade = 1;
        e.historico = QStringLiteral("Parcela CJF");
        // A fixed moment is passed as agora, so the generated rows do not depend on the current
        // time.
        e.agora = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
        TabelasGerador t;
        ASSERT_TRUE(CarregaTabelasGerador(&t));
        const auto r = GeraParcelasCJF(e, t.dados.salarioMinimo);
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        ASSERT_TRUE(TFormGeraParcelas::GravaParcelasCJF(kCaso, r.parcelas));
        QSqlQuery q(Database::connection());
        // Both rates are 1 %, so the interest percentage counts months one for one.
        q.exec("UPDATE PREFER SET TabelaDefault = 3, Juros = 1, Juros2 = 1, Honorarios = 10");
    });
    TFormAtualizaCJF* w = c.w;
    EXPECT_EQ(w->MaskEditCorrInicio->text(), "15/05/1994");
    EXPECT_EQ(w->MaskEditJurosInicio->text(), "15/05/1994");
    EXPECT_EQ(w->MaskEditInicioHonorarios->text(), "15/05/1994");
    EXPECT_EQ(w->MaskEditFimHonorarios->text(), "10/03/1995");
    EXPECT_EQ(w->PrimeiraParcelaAtivacao(), d("15/05/1994"));
    // With the final date at 31/03/1995 and the rate change in 2030, every month up to March 1995
    // uses 1 %.
    digita(w->MaskEditUltima, "31031995", Saida::Fica);
    digita(w->MaskEditJurosData, "01012030", Saida::Fica);
    w->BitBtnProcessar->click();
    ASSERT_TRUE(c.dialogs->messages().isEmpty()) << c.dialogs->messages().join('|').toStdString();
    const auto& rs = w->ParcelaMemData();
    ASSERT_EQ(rs.size(), 12u);   // May 1994 to March 1995 and the bonus
    EXPECT_EQ(rs.front().parcela.dataInicial, d("15/05/1994"));
    EXPECT_DOUBLE_EQ(rs.front().Multiplicador, 2.9);   // May 1994, not February 1995
    EXPECT_DOUBLE_EQ(rs.front().PercJuros, 11.0);      // May 1994 to March 1995
    // The bonus bears February's percentage and adds no month.
    const auto abono = std::find_if(rs.begin(), rs.end(), [](const LinhaResultadoCJF& l) {
        return l.parcela.historico == QStringLiteral("Abono salarial");
    });
    ASSERT_NE(abono, rs.end());
    EXPECT_EQ(abono->parcela.dataInicial, d("15/02/1995"));
    EXPECT_DOUBLE_EQ(abono->PercJuros, 2.0);
    EXPECT_DOUBLE_EQ(std::prev(abono)->PercJuros, 2.0);
    const QString pasta = testsupport::newFolder(QStringLiteral("pdf1994"));
    // The queued name is the save dialog's answer; the file is then found with .pdf added.
    c.dialogs->fileNames.enqueue(pasta + QStringLiteral("/calc"));
    w->BitBtnExportarPdf->click();
    // Runs of blanks and tabs are folded into one blank before comparing.
    const QString t = testsupport::pdfText(pasta + QStringLiteral("/calc.pdf"))
                          .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    EXPECT_TRUE(t.contains(QStringLiteral("Inicio Beneficio ........: 15/05/1994"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Honorarios Calculados de 15/05/1994 ate 10/03/1995"))) << t.toStdString();
}

TEST(TFormAtualizaCJF, OutroProcessoEscolhidoTrazSuasDatas)
{
    // BEN-0002 is older than the case shown first: picked in the window it brings its own dates, so its
    // instalments take their own multipliers and its fee window holds them.
    Calculo c([] {
        casoPadrao();
        cjfteste::criaCaso(QStringLiteral("BEN-0002"));
        cjfteste::criaIndice(3, d("01/01/2009"), 2.0);
        cjfteste::criaIndice(3, d("01/02/2009"), 1.9);
        cjfteste::criaParcela(QStringLiteral("BEN-0002"), d("01/02/2009"), 200.00);
        cjfteste::criaParcela(QStringLiteral("BEN-0002"), d("01/01/2009"), 100.00);   // typed after February
        cjfteste::criaCaso(QStringLiteral("BEN-0003"));
    });
    TFormAtualizaCJF* w = c.w;
    EXPECT_EQ(w->MaskEditCorrInicio->text(), "01/03/2010");
    // Selecting BEN-0002 in the window's case table changes the dates; processEvents lets the
    // window react before the boxes are read.
    ASSERT_TRUE(w->TableProcesso()->findKey({QStringLiteral("BEN-0002")}));
    QApplication::processEvents();
    // The dates come from the earliest instalment, 01/01/2009, even though it was inserted after
    // the February one.
    EXPECT_EQ(w->MaskEditCorrInicio->text(), "01/01/2009");
    EXPECT_EQ(w->MaskEditJurosInicio->text(), "01/01/2009");
    EXPECT_EQ(w->MaskEditInicioHonorarios->text(), "01/01/2009");
    EXPECT_EQ(w->MaskEditFimHonorarios->text(), "01/02/2009");
    EXPECT_EQ(w->PrimeiraParcelaAtivacao(), d("01/01/2009"));
    digita(w->MaskEditUltima, "28022009", Saida::Fica);
    digita(w->MaskEditJurosData, "01012030", Saida::Fica);
    w->BitBtnProcessar->click();
    ASSERT_TRUE(c.dialogs->messages().isEmpty()) << c.dialogs->messages().join('|').toStdString();
    const auto& rs = w->ParcelaMemData();
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0].parcela.dataInicial, d("01/01/2009"));
    // January uses the 2009 multiplier 2.0 and February uses 1.9. Up to 28/02/2009, January earns
    // 2 % and February 1 %.
    EXPECT_DOUBLE_EQ(rs[0].Multiplicador, 2.0);
    EXPECT_DOUBLE_EQ(rs[0].PercJuros, 2.0);
    EXPECT_DOUBLE_EQ(rs[1].Multiplicador, 1.9);
    EXPECT_DOUBLE_EQ(rs[1].PercJuros, 1.0);
    EXPECT_EQ(w->InicioHonorarios(), d("01/01/2009"));
    EXPECT_EQ(w->FimHonorarios(), d("01/02/2009"));
    // A case without instalments leaves the dates empty; back to the first case, its dates return.
    w->BitBtnNovoCalculo->click();
    ASSERT_TRUE(w->TableProcesso()->findKey({QStringLiteral("BEN-0003")}));
    EXPECT_EQ(w->InicioHonorarios(), QDate());
    ASSERT_TRUE(w->TableProcesso()->findKey({kCaso}));
    EXPECT_EQ(w->MaskEditCorrInicio->text(), "01/03/2010");
    EXPECT_EQ(w->MaskEditFimHonorarios->text(), "01/04/2010");
}

TEST(TFormAtualizaCJF, TaxaQueNaoENumeroParaOCalculo)
{
    // Each text gets its own fixture, so the second pass starts from a fresh database and window.
    for (const char* texto : {"-", ","}) {
        SCOPED_TRACE(texto);
        Calculo c(casoPadrao);
        TFormAtualizaCJF* w = c.w;
        digita(w->MaskEditUltima, "30042010", Saida::Fica);
        // The rate shown before typing, 1,00, is what the box returns to once the bad text is
        // refused.
        const QString antes = w->EditJuros->text();
        digita(w->EditJuros, QString::fromLatin1(texto), Saida::Fica);
        EXPECT_EQ(w->EditJuros->text(), QString::fromLatin1(texto));
        c.dialogs->clear();
        foca(w->MaskEditUltima);   // leaving the box reports it, naming the box, and shows the rate it keeps
        ASSERT_EQ(c.dialogs->messages().size(), 1) << c.dialogs->messages().join('|').toStdString();
        EXPECT_TRUE(c.dialogs->lastMessage().contains(QStringLiteral("não é um valor numérico válido em ")));
        EXPECT_EQ(w->EditJuros->text(), antes);
        // Pasted without leaving the box: the run stops at it, with the focus there.
        w->EditJuros->setText(QString::fromLatin1(texto));
        c.dialogs->clear();
        w->BitBtnProcessar->click();
        ASSERT_EQ(c.dialogs->messages().size(), 1) << c.dialogs->messages().join('|').toStdString();
        EXPECT_TRUE(c.dialogs->lastMessage().contains(QStringLiteral("não é um valor numérico válido")));
        EXPECT_EQ(QApplication::focusWidget(), w->EditJuros);
        // The run stops before computing: no rows, Processar still enabled, printing still
        // disabled.
        EXPECT_TRUE(w->ParcelaMemData().empty());
        EXPECT_TRUE(w->BitBtnProcessar->isEnabled());
        EXPECT_FALSE(w->BitBtnImprimir->isEnabled());
    }
}

TEST(TFormGeraParcelas, QuantidadeInvalida)
{
    Base b;
    cjfteste::criaCaso(kCaso);
    TFormGeraParcelas g(kCaso, {});
    g.show();
    QApplication::processEvents();
    g.MaskEditPrimeiro->setText(QStringLiteral("15/03/2010"));
    g.MaskEditUltimo->setText(QStringLiteral("20/06/2010"));
    digita(g.EditQuantidade, QStringLiteral("-2"), Saida::Fica);
    EXPECT_EQ(g.EditQuantidade->text(), QStringLiteral("-2"));   // kept for the reader, which refuses it
    // A lone comma is set directly and refused when Processar is clicked; no row is written.
    g.EditQuantidade->setText(QStringLiteral(","));
    g.BitBtnProcessar->click();
    EXPECT_EQ(b.dialogs->lastMessage(), QStringLiteral("Quantidade de Salários Mínimos inválida !!"));
    EXPECT_EQ(cjfteste::contaParcelas(kCaso), 0);
}

TEST(TFormImprimeCJF, PdfLidoDeVolta)
{
    Calculo c([] {
        casoPadrao();
        // An instalment dated after the final date and a 13th-salary row.
        cjfteste::criaParcela(kCaso, d("01/04/2010"), 250.00, true, QStringLiteral("13 Salario"));
        cjfteste::criaParcela(kCaso, d("01/05/2010"), 500.00);
    });
    TFormAtualizaCJF* w = c.w;
    // The office name and footer are set in the shared state after the window opened; the lines
    // checked below show the export reads them.
    AppState::instance().NomeEmpresa = QStringLiteral("Escritório Teste");
    AppState::instance().RodapeRelatorio = QStringLiteral("Rodapé do relatório");
    digita(w->MaskEditUltima, "30042010", Saida::Fica);
    digita(w->MaskEditJurosData, "01012030", Saida::Fica);
    // The fee window ends at 01/04/2010, which leaves out the May instalment.
    digita(w->MaskEditFimHonorarios, "01042010", Saida::Fica);
    w->BitBtnProcessar->click();
    // Four rows: March, April, the April 13th salary, and May, which lies after the final date but
    // is still listed.
    ASSERT_EQ(w->ParcelaMemData().size(), 4u);
    const QString pasta = testsupport::newFolder(QStringLiteral("pdf"));
    c.dialogs->fileNames.enqueue(pasta + QStringLiteral("/calc"));
    w->BitBtnExportarPdf->click();
    // The print mode lasts for the export only.
    EXPECT_FALSE(ModoImpressao::exportaPdf());
    ASSERT_TRUE(QFile::exists(pasta + QStringLiteral("/calc.pdf")));
    // Columns are compared with their blanks folded: the text extraction may shift a blank here and there.
    auto dobra = [](QString x) { return x.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" ")); };
    const QString t = dobra(testsupport::pdfText(pasta + QStringLiteral("/calc.pdf")));
    auto tem = [&](const QString& s) {
        EXPECT_TRUE(t.contains(dobra(s))) << s.toStdString() << "\n" << t.toStdString();
    };
    tem(QStringLiteral("Quintara - Correcao e Atualizacao Monetaria"));
    tem(QStringLiteral("Escritório Teste"));
    tem(QStringLiteral("Escritório Modelo"));
    tem(QStringLiteral("Processo..:BEN-0001"));
    tem(QStringLiteral("Requerente...: Maria da Silva"));
    tem(QStringLiteral("Juros de mora de 1,00 % antes de 01/01/2030 e 0,50 % depois de 01/01/2030 Cálculo "
                       "atualizado até 30/04/2010"));
    tem(QStringLiteral("Honorarios Calculados de 01/03/2010 ate 01/04/2010"));
    tem(QStringLiteral("Data Parcela Multiplicador Correção Juros Valor Total"));
    // Before any instalment on or after the final date the symbol is empty.
    tem(QStringLiteral("01/03/2010 1.000,00 1,5000000000 1.500,00 2,0% 30,00 1.530,00"));
    tem(QStringLiteral("01/04/2010 500,00 1,2000000000 600,00 1,0% 6,00 606,00"));
    tem(QStringLiteral("13 Salario 250,00 1,2000000000 300,00 1,0% 3,00 303,00"));
    // May is after the final date of 30/04/2010. It takes the April multiplier of 1.2 and no
    // interest, for a total of 600,00.
    tem(QStringLiteral("01/05/2010 500,00 1,2000000000 600,00 0,0% 0,00 600,00"));
    // The row dated after the final date also gets a "Valor Inicial" line with its face value.
    tem(QStringLiteral("01/05/2010 Valor Inicial 500,00 500,00 R$"));
    tem(QStringLiteral("Resumo: Correção: R$ 0,00 / Juros: R$ 0,00"));
    // A rule of 101 underscores separates the rows from the summary.
    tem(QString(101, QLatin1Char('_')));
    tem(QStringLiteral("R E S U M O G E R A L"));
    // The face values are no part of the sub-total: no sign mark.
    tem(QStringLiteral("Total Parcelas ..........: R$ 2.250,00\n"));
    // Total Correção 3000,00 = 1500 + 600 + 300 + 600; Juros 39,00 = 30 + 6 + 3 + 0.
    tem(QStringLiteral("Total Correção ..........: R$ 3.000,00 (+)"));
    tem(QStringLiteral("Juros Corrigido .........: R$ 39,00 (+)"));
    tem(QStringLiteral("Índices : Benefícios Previdenciários"));
    // Sub-total 3039,00 = 1530 + 606 + 303 + 600.
    tem(QStringLiteral("Sub-Total 1 .............: R$ 3.039,00 (=)"));
    // The fee over the window 01/03 to 01/04: 10 % of 1,530 + 606 + 303.
    tem(QStringLiteral("Honorários (10,00%)......: R$ 243,90 (+) Campinas, 30 de abril de 2010"));
    // Grand total 3039,00 + 243,90 = 3282,90, printed next to the city and the final date in
    // words.
    tem(QStringLiteral("TOTAL GERAL .............: R$ 3.282,90 (=)"));
    tem(QStringLiteral("Inicio Beneficio ........: 01/03/2010 ____________________________________"));
    // Inicio Pagamento shows 01/05/2010, the date of the row after the final date.
    tem(QStringLiteral("Inicio Pagamento ........: 01/05/2010 Responsável"));
    tem(QStringLiteral("Rodapé do relatório"));
    // After the May row, which lies after the final date, the memory holds R$ as the statement's
    // symbol.
    EXPECT_EQ(w->Memoria().SimboloDemonstrativo, QStringLiteral("R$"));
}

TEST(TFormImprimeCJF, EdicaoDepoisDoCalculoPedeNovoCalculo)
{
    // Run at 1 % to 30/04/2010; the final date and the rate typed afterwards never reach the statement.
    Calculo c([] { casoPadrao(); });
    TFormAtualizaCJF* w = c.w;
    digita(w->MaskEditUltima, "30042010", Saida::Fica);
    digita(w->MaskEditJurosData, "01012030", Saida::Fica);
    digita(w->MaskEditFimHonorarios, "01042010", Saida::Fica);
    w->BitBtnProcessar->click();
    ASSERT_FALSE(w->ParcelaMemData().empty());
    const QString pasta = testsupport::newFolder(QStringLiteral("pdfalterado"));
    // The texts as they were at the run are kept so they can be put back later.
    const QString data = w->MaskEditUltima->text();
    const QString taxa = w->EditJuros->text();
    digita(w->MaskEditUltima, "15052010", Saida::Fica);
    digita(w->EditJuros, "2", Saida::Fica);
    c.dialogs->clear();
    c.dialogs->fileNames.enqueue(pasta + QStringLiteral("/alterado"));
    // Export and print both refuse with the same message, so it appears twice, and no file is
    // written.
    w->BitBtnExportarPdf->click();
    w->BitBtnImprimir->click();
    EXPECT_EQ(c.dialogs->messages(),
              QStringList(2, QStringLiteral("Os dados foram alterados depois do cálculo. Pressione \"Calcular\" para calcular novamente.")));
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());

    // The boxes as they were at the run: the statement states the run.
    w->MaskEditUltima->setText(data);
    w->EditJuros->setText(taxa);
    c.dialogs->clear();
    // The refused export used no file name, so the queue is cleared before the new name is queued.
    c.dialogs->fileNames.clear();
    c.dialogs->fileNames.enqueue(pasta + QStringLiteral("/calc"));
    w->BitBtnExportarPdf->click();
    ASSERT_TRUE(QFile::exists(pasta + QStringLiteral("/calc.pdf"))) << c.dialogs->messages().join(" | ").toStdString();
    const QString t =
        testsupport::pdfText(pasta + QStringLiteral("/calc.pdf")).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    EXPECT_TRUE(t.contains(QStringLiteral("Juros de mora de 1,00 % antes de 01/01/2030"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Cálculo atualizado até 30/04/2010"))) << t.toStdString();
}

TEST(TFormImprimeCJF, ImprimeOQueOCalculoLeuNaoUmaEdicaoPosterior)
{
    // The case, the table name and the city edited after the run (in another window) do not reach its statement.
    Calculo c([] { casoPadrao(); });
    TFormAtualizaCJF* w = c.w;
    digita(w->MaskEditUltima, "30042010", Saida::Fica);
    digita(w->MaskEditJurosData, "01012030", Saida::Fica);
    w->BitBtnProcessar->click();
    ASSERT_FALSE(w->ParcelaMemData().empty());
    QSqlQuery q(Database::connection());
    // The case holder, table name and city are changed in the database after the run, and the
    // window's datasets are refreshed so they see the changes.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE PROCESSOCJF SET Requerente = 'Outro Nome'")));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TABELACJF SET Nome = 'Outra Tabela'")));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE PREFER SET Cidade = 'Outra Cidade'")));
    w->TableProcesso()->refresh();
    w->TableTabela()->refresh();
    w->TablePreferencia()->refresh();
    const QString pasta = testsupport::newFolder(QStringLiteral("pdfdaexecucao"));
    c.dialogs->fileNames.enqueue(pasta + QStringLiteral("/calc"));
    w->BitBtnExportarPdf->click();
    const QString t = testsupport::pdfText(pasta + QStringLiteral("/calc.pdf"))
                          .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    EXPECT_TRUE(t.contains(QStringLiteral("Requerente...: Maria da Silva"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Índices : Benefícios Previdenciários"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Campinas, 30 de abril de 2010"))) << t.toStdString();
    // "Outr" matches any of the three new texts, so none of them may appear.
    EXPECT_FALSE(t.contains(QStringLiteral("Outr"))) << t.toStdString();
}

} // namespace


// The quantity pasted into the benefit generator is read by the one reader: "1.5" or "-1" generates nothing.
TEST(TFormProcessoCJF, GeradorRecusaQuantidadeColadaInvalida)
{
    // The register window stays open behind the generator, which is built on its own with the case
    // identification.
    Registro r([] { cjfteste::criaCaso(kCaso); });
    for (const char* colada : {"1.5", "-1", "1,2,3", "12a"}) {
        SCOPED_TRACE(colada);
        r.dialogs->clear();
        TFormGeraParcelas g(kCaso, [] {});
        g.show();
        QApplication::processEvents();
        g.MaskEditPrimeiro->setText(QStringLiteral("15/03/2010"));
        g.MaskEditUltimo->setText(QStringLiteral("20/06/2010"));
        g.EditQuantidade->setText(QString::fromUtf8(colada));   // as pasted
        g.BitBtnProcessar->click();
        QApplication::processEvents();
        EXPECT_EQ(r.dialogs->messages(), QStringList{QStringLiteral("Quantidade de Salários Mínimos inválida !!")});
        EXPECT_EQ(cjfteste::contaParcelas(kCaso), 0);
        // The generator is closed before it goes out of scope at the end of each pass.
        g.reject();
    }
}

// The statement as an accountant checks it: with multipliers that leave fractions of a cent, each line's corrected
// value and interest add up to its total, the columns sum to the summary's lines, and the summary adds up by its
// marks to the sub-total and the grand total.
TEST(TFormImprimeCJF, DemonstrativoSomaComoOContadorConfere)
{
    Calculo c([] {
        casoPadrao();
        // Multipliers that leave fractions of a cent for January, February and May 2010 make
        // rounding show on each line. Together with the March and April rows of the standard case,
        // there are five instalments.
        cjfteste::criaIndice(3, d("01/01/2010"), 1.00256);
        cjfteste::criaIndice(3, d("01/02/2010"), 1.00256);
        cjfteste::criaIndice(3, d("01/05/2010"), 1.2345678901);
        cjfteste::criaParcela(kCaso, d("01/01/2010"), 100.00);
        cjfteste::criaParcela(kCaso, d("01/02/2010"), 100.00);
        cjfteste::criaParcela(kCaso, d("01/05/2010"), 1234.57);
    });
    TFormAtualizaCJF* w = c.w;
    // A final date of 31/05/2010 keeps all five rows inside the calculation.
    digita(w->MaskEditUltima, "31052010", Saida::Fica);
    digita(w->MaskEditJurosData, "01012030", Saida::Fica);
    // The buttons are pressed with mouse clicks here rather than click().
    QTest::mouseClick(w->BitBtnProcessar, Qt::LeftButton);
    ASSERT_TRUE(c.dialogs->messages().isEmpty()) << c.dialogs->messages().join('|').toStdString();
    ASSERT_EQ(w->ParcelaMemData().size(), 5u);
    const QString pasta = testsupport::newFolder(QStringLiteral("pdfsoma"));
    c.dialogs->fileNames.enqueue(pasta + QStringLiteral("/calc"));
    QTest::mouseClick(w->BitBtnExportarPdf, Qt::LeftButton);
    const QString texto = testsupport::pdfText(pasta + QStringLiteral("/calc.pdf"));
    ASSERT_FALSE(texto.isEmpty());

    // An instalment line starts with a date or "13 Salario", followed by a blank.
    static const QRegularExpression linhaParcela(QStringLiteral("^\\s*(\\d\\d/\\d\\d/\\d{4}|13 Salario)\\s"));
    qint64 parcelas = 0, corrigido = 0, juros = 0, total = 0;
    int n = 0;
    for (const QString& l : texto.split('\n')) {
        const QString t = l.trimmed();
        // Parsing stops at the summary heading, so only the rows' lines are summed.
        if (t.startsWith(QStringLiteral("R E S U M O")))
            break;
        const QList<qint64> v = valoresBR(l);
        // Lines that are not instalment rows, the "Valor Inicial" lines and lines without amounts
        // are all skipped.
        if (!linhaParcela.match(l).hasMatch() || t.contains(QStringLiteral("Valor Inicial")) || v.isEmpty())
            continue;
        ASSERT_EQ(v.size(), 4) << t.toStdString();   // value, corrected value, interest, total
        // Within a line, the corrected value plus the interest must equal the printed total to the
        // cent.
        EXPECT_EQ(v[1] + v[2], v[3]) << t.toStdString();
        parcelas += v[0];
        corrigido += v[1];
        juros += v[2];
        total += v[3];
        ++n;
    }
    EXPECT_EQ(n, 5) << texto.toStdString();
    // Summary amounts keyed by label, taking the first amount on each line, since some summary
    // lines carry more text after it.
    const QMap<QString, qint64> geral = resumoPorRotulo(texto, ValorDaLinha::Primeiro);
    EXPECT_EQ(geral.value(QStringLiteral("Total Parcelas")), parcelas) << texto.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Total Correção")), corrigido) << texto.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Juros Corrigido")), juros) << texto.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Sub-Total 1")), total) << texto.toStdString();
    int iguais = 0;
    const QString corpoResumo = trechoDoResumo(texto);
    // confereMarcas must return no complaint for the (+) and (=) marks of the summary. iguais must
    // come out as 2, the number of (=) lines in this summary: Sub-Total 1 and TOTAL GERAL.
    EXPECT_EQ(confereMarcas(corpoResumo, &iguais), QStringList()) << corpoResumo.toStdString();
    EXPECT_EQ(iguais, 2);
}
