// The register's "Pensão", "Gerar Parcelas", "Duplicar" and "Imprimir" open the generators, the duplication and the
// listing on its current case, and show their work when they return.

#include "GeradorTestSupport.h"
#include "TestSupport.h"

#include "app/Modules.h"
#include "civil/JanelasProcesso.h"
#include "civil/TFormDuplicaProcesso.h"
#include "civil/JanelaParcelasFixas.h"
#include "civil/TFormImprimeProcesso.h"
#include "civil/TFormPensao.h"
#include "civil/TFormProcesso.h"
#include "db/Dataset.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quintara;
using gerteste::d;

namespace {

// The case the test creates and expects the register to open on; the Pensão, Gerar Parcelas and
// Duplicar windows are each checked to show it as their source document.
const QString kCaso = QStringLiteral("REG-0001");

// Runs `acao` on the modal window of type J that the next click opens.
template <class J>
void naJanela(std::function<void(J*)> acao, bool* chamada)
{
    // A zero-delay timer fires only when an event loop runs again, and the click that follows
    // starts the modal window's own loop, so queueing the action before the click lets it find
    // that window as the active modal widget.
    QTimer::singleShot(0, [acao, chamada] {
        auto* j = qobject_cast<J*>(QApplication::activeModalWidget());
        // If no modal window of type J is up when the timer fires, for example because the click
        // showed a message instead, the action is skipped and `*chamada` stays false;
        // FixedInstalmentsNeedACase relies on this.
        if (!j)
            return;
        *chamada = true;
        // `*chamada` is set before the action runs, so it reads true even when the action's own
        // expectations fail.
        acao(j);
    });
}

// Each test starts from a fresh database, reset application state and the process windows
// registered; `w` is the register window that abreRegistro opens and TearDown deletes.
class GeradorRegistroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshDatabase();
        installDatasetErrorReporter();
        AppState::instance().reset();
        registraJanelasProcesso();
    }
    void TearDown() override
    {
        delete w;
        // The printer-choice hook is cleared because the tests install lambdas that capture their
        // own locals by reference, and those locals are gone once the test ends.
        removeJanelasProcesso();
        defineEscolhaImpressora({});
    }

    void abreRegistro()
    {
        w = new TFormProcesso;
        w->show();
        QApplication::setActiveWindow(w);
        // A fatal assertion inside a void helper only returns from the helper, so the test body
        // keeps running after it; gtest still reports the failure.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QApplication::processEvents();
    }
    void clica(const char* nome)
    {
        // Buttons are found by object name; the null and enabled checks make a missing or
        // greyed-out button fail with its name instead of crashing on the click.
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        ASSERT_TRUE(b->isEnabled()) << nome;
        b->click();
        QApplication::processEvents();
    }

    // Scripted dialogs: messages() records each message box shown, texts() the confirmations, and
    // answers queues the replies to confirmations in order.
    ScriptedDialogsGuard dialogos;
    TFormProcesso* w = nullptr;
};

TEST_F(GeradorRegistroTest, ButtonsOpenTheWindowsOnTheCurrentCase)
{
    // Only the identification and the two parties are filled; the other four fields stay empty.
    gerteste::criaProcesso({kCaso, {}, QStringLiteral("Maria"), QStringLiteral("João"), {}, {}, {}});
    abreRegistro();
    // The register opens on the only case, so every button below acts on kCaso.
    ASSERT_EQ(w->TableProcesso()->asString(QStringLiteral("Identificacao")), kCaso);

    // "Pensão": the entries page, then the generator; the register shows the new entries.
    bool aberta = false;
    // From 10/06/1995 to 10/07/1995 the generator yields the two entries counted below.
    naJanela<TFormPensao>([](TFormPensao* j) {
        EXPECT_EQ(j->EditDocumento->text(), kCaso);
        j->MaskEditPrimeiro->setText(QStringLiteral("10/06/1995"));
        j->MaskEditUltimo->setText(QStringLiteral("10/07/1995"));
        j->BitBtnProcessar->click();
    }, &aberta);
    clica("BotaoPensao");
    EXPECT_TRUE(aberta);
    EXPECT_EQ(w->paginas()->currentIndex(), int(TFormProcesso::PaginaParcelas));
    EXPECT_EQ(w->Tableparcela()->recordCount(), 2);
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Fim de processamento !!")});

    // "Gerar Parcelas": three more entries.
    dialogos->clear();
    aberta = false;
    // From 31/01/2024 to 31/03/2024 adds three entries, taking the count from 2 to 5.
    naJanela<JanelaParcelasFixas>([](JanelaParcelasFixas* j) {
        EXPECT_EQ(j->EditDocumento->text(), kCaso);
        j->MaskEditPrimeiro->setText(QStringLiteral("31/01/2024"));
        j->MaskEditUltimo->setText(QStringLiteral("31/03/2024"));
        j->EdtValorParcela->setText(QStringLiteral("1.234,56"));
        j->BitBtnProcessar->click();
    }, &aberta);
    clica("BtnGerarParcelas");
    EXPECT_TRUE(aberta);
    EXPECT_EQ(w->Tableparcela()->recordCount(), 5);

    // "Duplicar": the copy is there, the register stays on its case.
    dialogos->clear();
    aberta = false;
    naJanela<TFormDuplicaProcesso>([](TFormDuplicaProcesso* j) {
        EXPECT_EQ(j->EditOrigem->text(), kCaso);
        j->EditNovo->setText(QStringLiteral("REG-0002"));
        j->BitBtnProcessar->click();
        // Sair closes the modal window, so the click in clica can return.
        j->BitBtnSair->click();
    }, &aberta);
    clica("BotaoDuplicar");
    EXPECT_TRUE(aberta);
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Fim de processamento !!")});
    // The copy adds a second case, yet the current record stays the original.
    EXPECT_EQ(w->TableProcesso()->recordCount(), 2);
    EXPECT_EQ(w->TableProcesso()->asString(QStringLiteral("Identificacao")), kCaso);
    EXPECT_EQ(gerteste::leParcelas(QStringLiteral("REG-0002")).size(), 5u);

    // "Imprimir": the question, the printer dialog, then the listing with the copies asked for.
    dialogos->clear();
    const QString arquivo = testsupport::newFolder(QStringLiteral("registro")) + QStringLiteral("/processo.pdf");
    int escolhas = 0;
    // The printer choice is replaced by two copies written to a PDF; escolhas counts how often it
    // is asked for.
    defineEscolhaImpressora([&](QWidget*) -> std::optional<EscolhaImpressora> {
        ++escolhas;
        EscolhaImpressora e;
        e.copias = 2;
        e.arquivoPdf = arquivo;
        return e;
    });
    // Answers yes to the question asked before printing.
    dialogos->answers.enqueue(true);
    aberta = false;
    naJanela<TFormImprimeProcesso>([](TFormImprimeProcesso* j) {
        // Waits until the listing has finished, when the button reads "Finaliza Tarefa" and closes
        // the window.
        EXPECT_TRUE(QTest::qWaitFor([j] { return j->terminado(); }));
        j->BitBtnCancelar->click();   // "Finaliza Tarefa"
    }, &aberta);
    clica("BotaoImprimir");
    EXPECT_TRUE(aberta);
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(dialogos->texts(ScriptedDialogs::Kind::Confirm),
              QStringList{QStringLiteral("Confirma Impressão do Processo \"%1\"").arg(kCaso)});
    const QString texto = testsupport::pdfText(arquivo);
    // Two copies print the requester line twice; 1.234,56 appears on the three fixed entries of
    // each copy, so 3 × 2 = 6.
    EXPECT_EQ(texto.count(QStringLiteral("Requerente.: Maria")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("Abono salarial")), 0);
    EXPECT_EQ(texto.count(QStringLiteral("1.234,56")), 6);

    // The printer dialog cancelled: no listing.
    QFile::remove(arquivo);
    // An empty choice stands for a cancelled printer dialog; no listing window is expected, so
    // nothing is queued with naJanela.
    defineEscolhaImpressora([&](QWidget*) -> std::optional<EscolhaImpressora> { return std::nullopt; });
    dialogos->answers.enqueue(true);
    clica("BotaoImprimir");
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(GeradorRegistroTest, TheProgramPlugsTheWindowsIn)
{
    // With the test's own registration removed, registerModules alone must enable all four
    // buttons.
    removeJanelasProcesso();
    registerModules();
    gerteste::criaProcesso({kCaso, {}, {}, {}, {}, {}, {}});
    abreRegistro();
    for (const char* b : {"BotaoImprimir", "BotaoPensao", "BotaoDuplicar", "BtnGerarParcelas"})
        EXPECT_TRUE(w->findChild<QAbstractButton*>(QString::fromLatin1(b))->isEnabled()) << b;
}

TEST_F(GeradorRegistroTest, FixedInstalmentsNeedACase)
{
    abreRegistro();
    // No case exists, so the entries page is selected with nothing current on it.
    w->paginas()->setCurrentIndex(TFormProcesso::PaginaParcelas);
    bool aberta = false;
    // The action rejects the window should it open, so a failure cannot hang on a modal loop.
    naJanela<JanelaParcelasFixas>([](JanelaParcelasFixas* j) { j->reject(); }, &aberta);
    clica("BtnGerarParcelas");
    EXPECT_FALSE(aberta);
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Processo inexistente !!")});
    // Drop the pending timer's target check.
    QApplication::processEvents();
}

} // namespace
