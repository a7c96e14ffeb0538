// How the entries form of the civil register behaves under the keyboard and the mouse.
#include <gtest/gtest.h>

#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "civil/TFormProcesso.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace quintara;
using namespace testsupport;


namespace {

// Opens the process window on page 2 of a fresh database holding case F-1, with dialogs recorded.
// It owns the window and deletes it on destruction.
struct Formulario {
    ScriptedDialogsGuard dialogs;
    TFormProcesso* w = nullptr;

    Formulario()
    {
        testsupport::freshDatabase();
        installDatasetErrorReporter();
        AppState::instance().reset();
        registerModules();
        for (auto j : {TFormProcesso::Janela::Imprimir, TFormProcesso::Janela::Pensao, TFormProcesso::Janela::Duplicar,
                       TFormProcesso::Janela::GerarParcelas})
            TFormProcesso::defineJanela(j, {});
        QSqlQuery q(Database::connection());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void, which a constructor is not.
        EXPECT_TRUE(q.exec("INSERT INTO PROCESSO (Identificacao, Requerente, Requerido) VALUES ('F-1', 'Ana', 'Beto')"));
        w = new TFormProcesso;
        mostraAtiva(w);
        QApplication::processEvents();
        // Tests rely on this page being current, since the entry controls they look up sit on it.
        w->paginas()->setCurrentIndex(2);
        QApplication::processEvents();
    }
    ~Formulario() { delete w; }

    // Finds a child of the window by object name, typed as T.
    template <class T = QWidget> T* x(const char* nome) const { return filho<T>(w, nome); }
    void clica(const char* nome) const { testsupport::clica(w, nome); }
    // Events are processed after the click so that focus has moved to the date box when the test
    // continues.
    void novo() const
    {
        clica("BotaoNovo");
        QApplication::processEvents();
    }
    Dataset* parcela() const { return w->Tableparcela(); }
    QLineEdit* data() const { return x<QLineEdit>("EditDataInicial"); }
    QLineEdit* valor() const { return x<QLineEdit>("EditValor"); }
};

} // namespace

TEST(FormularioParcela, DepoisDeNovoADataDigitadaSubstituiADeHoje)
{
    Formulario f;
    f.novo();
    // After Novo the date box has focus with all its text selected, so typing replaces today's
    // date.
    ASSERT_EQ(QApplication::focusWidget(), f.data());
    EXPECT_EQ(f.data()->selectedText(), f.data()->text());
    // Only digits are typed; the box supplies the slashes, and the record takes the date at once.
    QTest::keyClicks(f.data(), "15032020");
    EXPECT_EQ(f.data()->text(), "15/03/2020");
    EXPECT_EQ(f.parcela()->asDate("DataInicial"), QDate(2020, 3, 15));
    // Coming back to the box with the keyboard selects it again.
    QTest::keyClick(f.data(), Qt::Key_Tab);
    f.data()->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f.data()->selectedText(), "15/03/2020");
}

TEST(FormularioParcela, CancelarNuncaValida)
{
    // Each pass uses a fresh form, once with the Cancel button and once with Escape.
    for (bool escape : {false, true}) {
        Formulario f;
        f.novo();
        f.valor()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), f.valor());
        if (escape)
            QTest::keyClick(f.valor(), Qt::Key_Escape);
        else
            f.clica("BotaoCancelar");
        // Cancelling returns to Browse with no message, so no validation ran.
        EXPECT_EQ(f.parcela()->state(), Dataset::Browse) << escape;
        EXPECT_TRUE(f.dialogs->messages().isEmpty()) << escape << f.dialogs->messages().join('|').toStdString();
        // Nor after a value was typed.
        f.novo();
        f.valor()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.valor(), "12");
        if (escape)
            QTest::keyClick(f.valor(), Qt::Key_Escape);
        else
            f.clica("BotaoCancelar");
        EXPECT_EQ(f.parcela()->state(), Dataset::Browse) << escape;
        EXPECT_TRUE(f.dialogs->messages().isEmpty()) << escape << f.dialogs->messages().join('|').toStdString();
    }
}

TEST(FormularioParcela, DataInvalidaDaUmErroSoEGuardaODigitado)
{
    Formulario f;
    f.novo();
    // 31 February 2015 does not exist.
    QTest::keyClicks(f.data(), "31022015");
    QTest::keyClick(f.data(), Qt::Key_Tab);   // on to the value box, untouched
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(f.dialogs->messages(), QStringList{"'31/02/2015' não é uma data válida"});
    EXPECT_EQ(f.data()->text(), "31/02/2015");
    // Back in the date box to be mended.
    EXPECT_EQ(QApplication::focusWidget(), f.data());
    // Saving it as it stands is refused: the record would take the earlier date the box no longer shows.
    f.dialogs->clear();
    // Saving is refused with the same message, and the record stays in Insert.
    f.clica("BotaoSalvar");
    EXPECT_EQ(f.dialogs->messages(), QStringList{"'31/02/2015' não é uma data válida"});
    EXPECT_EQ(f.parcela()->state(), Dataset::Insert);
    QApplication::processEvents();
    // Focus is back in the date box, so a valid date typed now reaches the record.
    QTest::keyClicks(f.data(), "28022015");
    EXPECT_EQ(f.parcela()->asDate("DataInicial"), QDate(2015, 2, 28));
}

TEST(FormularioParcela, CustasEPrincipalNaoMovemOsCampos)
{
    Formulario f;
    f.novo();
    auto* radio = f.x<DbRadioGroup>("RadioGroupTipo");
    const QPoint data = f.data()->mapTo(f.w, QPoint(0, 0));
    const QPoint valor = f.valor()->mapTo(f.w, QPoint(0, 0));
    const QPoint historico = f.x<QWidget>("EditHistorico")->mapTo(f.w, QPoint(0, 0));
    // The clicks go through radio indices 1, 0, 1, 2, and every position must equal the one
    // measured after Novo.
    for (int tipo : {1, 0, 1, 2}) {
        radio->buttons()[tipo]->click();
        QApplication::processEvents();
        EXPECT_EQ(f.data()->mapTo(f.w, QPoint(0, 0)), data) << tipo;
        EXPECT_EQ(f.valor()->mapTo(f.w, QPoint(0, 0)), valor) << tipo;
        EXPECT_EQ(f.x<QWidget>("EditHistorico")->mapTo(f.w, QPoint(0, 0)), historico) << tipo;
    }
    // After the last click, on index 2, the interest group is shown.
    EXPECT_TRUE(f.x<QGroupBox>("GroupBoxJuros")->isVisible());   // Deduções: interest on
}

TEST(FormularioParcela, AGradeDeParcelasTemOEspacoDaPagina)
{
    Formulario f;
    auto* grade = f.x<QWidget>("GridParcelas");
    QWidget* pagina = f.w->paginas()->currentWidget();
    // When the variable is set, a screenshot is saved for inspection; the checks are unaffected.
    if (qEnvironmentVariableIsSet("QUINTARA_FOTO"))
        f.w->grab().save(qEnvironmentVariable("QUINTARA_FOTO") + "/Parcelas.png");
    // The form above it is compact, so several entries are seen at once in the window's size.
    EXPECT_GE(grade->height(), 7 * f.w->fontMetrics().height()) << grade->height() << " de " << pagina->height();
    // Laptop comes from the test support headers.
    EXPECT_LE(f.w->frameGeometry().height(), Laptop.height()) << "the window as it opens fits a laptop's screen";
}

// Closing the window with the save confirmed does not save the entry with the earlier date the record still holds
// while the date box shows one that does not exist: the window stays, with the entry being typed and the message.
TEST(FormularioParcela, DataInvalidaNaoEhGravadaAoFecharAJanela)
{
    // With novo true the record is unsaved. Otherwise it is saved with 10/01/2015 and 100, then
    // edited to 250.
    for (bool novo : {true, false}) {
        Formulario f;
        f.novo();
        QTest::keyClicks(f.data(), "10012015");
        f.valor()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.valor(), "100");
        f.data()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (!novo) {
            f.clica("BotaoSalvar");
            ASSERT_EQ(f.parcela()->state(), Dataset::Browse);
            f.valor()->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            f.valor()->selectAll();
            QTest::keyClicks(f.valor(), "250");
            f.data()->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        f.data()->selectAll();
        QTest::keyClicks(f.data(), "31022015");
        f.dialogs->clear();
        // Answers yes to the save confirmation that closing raises.
        f.dialogs->answers.enqueue(true);
        // close returns false, meaning the window refused to close.
        EXPECT_FALSE(f.w->close()) << novo;
        QApplication::processEvents();
        EXPECT_EQ(f.dialogs->texts(ScriptedDialogs::Kind::Confirm),
                  QStringList{novo ? "Deseja Gravar Novo Registro ?" : "Deseja Alterar Registro ?"});
        EXPECT_EQ(f.dialogs->messages(), QStringList{"'31/02/2015' não é uma data válida"}) << novo;
        EXPECT_TRUE(f.w->isVisible()) << novo;
        EXPECT_EQ(f.parcela()->state(), novo ? Dataset::Insert : Dataset::Edit);
        EXPECT_EQ(f.data()->text(), "31/02/2015");
        EXPECT_EQ(QApplication::focusWidget(), f.data());
        QSqlQuery q(Database::connection());
        ASSERT_TRUE(q.exec("SELECT DataInicial, Valor FROM PARCELA WHERE Identificacao = 'F-1'"));
        // A new record leaves no row. An edited one keeps the date and value of its first save,
        // with neither 250 nor the bad date written.
        if (novo) {
            EXPECT_FALSE(q.next()) << "gravada com " << q.value(0).toString().toStdString();
        } else {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), "2015-01-10");
            EXPECT_EQ(q.value(1).toLongLong(), 1000000);
            EXPECT_FALSE(q.next());
        }
    }
}
