/*
 * Tests the notice path: MostraAviso hands its text to whichever dialogs service is installed, and
 * TOKRightDlg is the widget the real service shows. The first test swaps in a scripted service
 * through ScriptedDialogsGuard and reads its log in call order. The second checks the dialog's
 * text box, buttons and image swap on its own. The third installs the widget service with
 * Dialogs::install(nullptr) and inspects the live modal dialog.
 */
#include "calculo/TabelasCalculo.h"
#include "ui/Dialogs.h"
#include "ui/TOKRightDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "Janelas.h"

using namespace quintara;

namespace {

TEST(MostraAviso, TheTextReachesTheDialogsService)
{
    ScriptedDialogsGuard dialogs;
    const QString texto = QStringLiteral("Atenção !! você escolheu a data do calculo em 05/03/2024. Por favor atualize o Índice!!!");
    MostraAviso(texto);
    MostraAviso(QStringLiteral("segundo"), false, nullptr);
    // Two calls give two log entries in call order; only the first is checked for kind and
    // caption, while texts() covers both.
    ASSERT_EQ(dialogs->log.size(), 2);
    EXPECT_EQ(dialogs->log[0].kind, ScriptedDialogs::Kind::Notice);
    EXPECT_EQ(dialogs->log[0].text, texto);
    EXPECT_EQ(dialogs->log[0].caption, QStringLiteral("Importante !!"));
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Notice), (QStringList{texto, QStringLiteral("segundo")}));
}

TEST(TOKRightDlg, LayoutAndPictures)
{
    TOKRightDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Importante !!"));
    ASSERT_NE(dlg.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")), nullptr);
    // A short notice is read whole without scrolling; the longest the program gives, a stale index table, can be
    // scrolled to its end; OK is seen.
    dlg.show();
    dlg.Memo1->setPlainText(
        QStringLiteral("Atenção !! você escolheu a data do calculo em 05/03/2024. Por favor atualize o Índice!!!"));
    QApplication::processEvents();
    // A maximum of 0 means the short notice fits with no scrolling; the processEvents call before
    // it lets the shown dialog lay out its text first.
    EXPECT_EQ(dlg.Memo1->verticalScrollBar()->maximum(), 0);
    const QString longo = AvisoIndiceDesatualizado(QDate(2026, 3, 5), QStringLiteral("TABELA PRATICA TJSP (FATORES)"),
                                                   QDate(2025, 12, 1));
    dlg.Memo1->setPlainText(longo);
    QApplication::processEvents();
    // The long stale-index text must stay scrollable to its end, so the bar may not be switched
    // off.
    EXPECT_NE(dlg.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(dlg.Memo1->toPlainText(), longo);
    EXPECT_TRUE(testsupport::dentroDe(dlg.Memo1, &dlg));
    EXPECT_TRUE(testsupport::dentroDe(dlg.OKBtn, &dlg));
    EXPECT_TRUE(testsupport::textoInteiro(dlg.OKBtn, dlg.OKBtn->text()));
    dlg.hide();
    EXPECT_TRUE(dlg.Memo1->font().bold());
    EXPECT_EQ(dlg.Memo1->font().pixelSize(), 13);
    EXPECT_TRUE(dlg.Memo1->isReadOnly());
    EXPECT_TRUE(dlg.OKBtn->isDefault());
    EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dlg.CancelBtn->isHidden());
    // Both images share one geometry, so changeimage only swaps which is visible: true shows the
    // exclamation image, false the interrogative one.
    EXPECT_EQ(dlg.ImageExcl->geometry(), dlg.ImageInterrogative->geometry());
    EXPECT_FALSE(dlg.ImageExcl->isHidden());
    EXPECT_TRUE(dlg.ImageInterrogative->isHidden());
    dlg.changeimage(false);
    EXPECT_TRUE(dlg.ImageExcl->isHidden());
    EXPECT_FALSE(dlg.ImageInterrogative->isHidden());
    dlg.changeimage(true);
    EXPECT_FALSE(dlg.ImageExcl->isHidden());
    EXPECT_TRUE(dlg.ImageInterrogative->isHidden());
}

TEST(TOKRightDlg, TheRealServiceShowsItModallyUntilOk)
{
    Dialogs::install(nullptr);  // the widget implementation
    QString visto;
    bool exclamacao = false;
    bool modal = false;
    // MostraAviso blocks in the modal dialog's loop, so this zero-delay timer fires inside that
    // loop, reads the dialog and clicks OK so the call returns.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TOKRightDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        modal = dlg->isModal();
        visto = dlg->Memo1->toPlainText();
        exclamacao = !dlg->ImageExcl->isHidden() && dlg->ImageInterrogative->isHidden();
        dlg->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    MostraAviso(QStringLiteral("Texto do aviso"));
    EXPECT_EQ(visto, QStringLiteral("Texto do aviso"));
    EXPECT_TRUE(exclamacao);
    EXPECT_TRUE(modal);
}

} // namespace
