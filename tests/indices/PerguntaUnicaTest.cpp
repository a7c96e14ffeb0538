// A question asked on leaving a box is asked once, although the message box itself takes the focus away.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Dataset.h"
#include "indices/TFormIndice.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "db/Database.h"

using namespace quintara;
using namespace testsupport;

namespace {

// Answers like the scripted service, but takes the focus away while asking, as a real message box does.
class DialogosModais : public ScriptedDialogs {
public:
    // Sends a FocusOut to the focused widget before taking the scripted answer and a FocusIn after
    // it, so code that reacts to losing focus runs while the question is open, as it would under a
    // real message box. The QPointer skips the second event if the widget is destroyed meanwhile.
    bool confirm(const QString& text, const QString& caption) override
    {
        QPointer<QWidget> foco = QApplication::focusWidget();
        if (foco) {
            QFocusEvent sai(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(foco, &sai);
        }
        // The answer is taken between the two events. A handler that asks again on this synthetic
        // FocusOut would log a second confirm text, which the test below counts.
        const bool r = ScriptedDialogs::confirm(text, caption);
        if (foco) {
            QFocusEvent volta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(foco, &volta);
        }
        return r;
    }
};

} // namespace

// Creates a table on the tables page, then types an index entry on the indices page and ends it
// with Enter in the value box. It expects exactly one save question, no error messages and one
// stored index row for that table.
TEST(PerguntaUnica, UmValorDeIndiceDigitadoPerguntaUmaVez)
{
    testsupport::freshDatabase();
    installDatasetErrorReporter();
    AppState::instance().reset();
    auto* dialogos = new DialogosModais;
    Dialogs::install(dialogos);
    {
        TFormIndice w;
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.formActivate();
        QCoreApplication::processEvents();
        auto clica = [&](const char* nome) {
            QToolButton* b = w.toolbar()->button(QString::fromLatin1(nome));
            ASSERT_TRUE(b && b->isEnabled()) << nome;
            b->click();
            QCoreApplication::processEvents();
        };
        // The index row joins to a table by its code, so a table named "TABELA UMA" is saved
        // first.
        w.paginas()->setCurrentIndex(TFormIndice::PaginaTabelas);
        clica("BotaoNovo");
        auto* nome = w.findChild<QLineEdit*>("DBEditNome");
        nome->setFocus();
        QTest::keyClicks(nome, "TABELA UMA");
        w.findChild<DbRadioGroup*>("DBRadioGroup1")->buttons()[0]->click();
        clica("BotaoSalvar");
        w.paginas()->setCurrentIndex(TFormIndice::PaginaIndices);
        QCoreApplication::processEvents();
        // Clears what the table's creation logged, so only questions from the index entry are
        // compared below.
        dialogos->clear();
        clica("BotaoNovo");
        QTest::keyClicks(QApplication::focusWidget(), "012010");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), "DBEditValor");
        QTest::keyClicks(QApplication::focusWidget(), "1");
        // A single yes is queued. A repeated question would add a second entry to the joined
        // confirm texts and break the equality below.
        dialogos->answers.enqueue(true);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogos->texts(ScriptedDialogs::Kind::Confirm).join("|").toStdString(), "Deseja Gravar Novo Registro ?");
        EXPECT_TRUE(dialogos->messages().isEmpty()) << dialogos->messages().join('|').toStdString();
        // Counts index rows joined to the table created above; one row means the confirmed save
        // went through.
        EXPECT_EQ(contaSql("SELECT COUNT(*) FROM INDICE I JOIN TABELA T ON T.Codigo = I.Tabela WHERE T.Nome = 'TABELA UMA'"), 1);
    }
    Dialogs::install(nullptr);
}
