/*
 * Tests the main menu window, TFormMenu. Without a skin in its folder, construction fails with a
 * message. With one, the group-bar items exist (some hidden), and the first activation enables the
 * window and fills its status texts from Settings and AppState. Item clicks go through
 * MenuRegistry: each child window carries a JanelaFlag, only one window per flag may be open, and
 * the flag must clear once the child is destroyed, which the tests force by delivering deferred
 * deletions. AppState, MenuRegistry and ModoImpressao outlive each test, so a test resets
 * whichever it relies on before it builds the menu.
 */
#include <gtest/gtest.h>

#include "Janelas.h"
#include "TestSupport.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "report/ModoImpressao.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QWidget>

using namespace quintara;

namespace {
// A child window that closes itself at its first activation, as windows do when a table cannot be opened.
class SelfClosing : public QWidget {
public:
    using QWidget::QWidget;
};
} // namespace

TEST(MainWindow, MissingSkinEndsTheProgramWithItsMessage)
{
    // The guard records every message the program would show, so lastMessage can be checked
    // without a real dialog.
    ScriptedDialogsGuard dialogs;
    // A new empty folder holds no skin, so the constructor reports the failure and marks itself as
    // not created.
    TFormMenu menu(testsupport::newFolder("semskin"));
    EXPECT_FALSE(menu.criadoComSucesso());
    EXPECT_EQ(dialogs->lastMessage(), "Erro ao Carregar Skin do Programa, não poderá ser Executado");
}

TEST(MainWindow, GroupBarItemsAndFirstActivation)
{
    // Settings and the menu read from the database, so it is recreated before any user data is
    // stored.
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    // Titles, footer and window flags left by earlier tests would otherwise leak into this one's
    // checks.
    AppState::instance().reset();
    DadosUsuario d;
    d.nome = "Escritório Modelo";
    // The name is stored before the menu exists, but the status label only shows it after
    // activation.
    Settings::setDadosUsuario(d);
    TFormMenu menu(testsupport::pastaComSkin());
    ASSERT_TRUE(menu.criadoComSucesso());
    // The window stays disabled between construction and its first formActivate.
    EXPECT_FALSE(menu.isEnabled());
    // Each name must resolve to an item; the streamed name tells which lookup failed.
    for (const char* item : {"Índices", "Processos", "Cálculos", "Preferências", "Recibos", "Boleto", "Efetuar Backup",
                             "Retornar Backup", "Atualizar Quintara", "Atualiza Índices", "Sair", "Manual", "Vídeo Aulas",
                             "Cardeneta Poupança", "Financiamento", "Calc. Previdenciário", "Condomínio",
                             "Contrato de Leasing", "F. G. T. S"})
        ASSERT_NE(menu.item(item), nullptr) << item;
    // These two items exist in the bar but are kept hidden.
    EXPECT_TRUE(menu.item("Reparar Tabelas")->isHidden());
    EXPECT_TRUE(menu.item("Correção de Débitos")->isHidden());

    // PDF export is switched on first, so the check after activation proves activation turns it
    // off.
    ModoImpressao::defineExportaPdf(true);
    menu.formActivate();
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_FALSE(ModoImpressao::exportaPdf());
    EXPECT_EQ(menu.labelUsuario()->text(), "Escritório Modelo");
    EXPECT_EQ(AppState::instance().TituloSistema, "Cálculo e atualização de valores");
    // The third panel holds today's date as dd/MM/yyyy.
    EXPECT_EQ(menu.panel3()->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(AppState::instance().RodapeRelatorio.startsWith("Ardentia"));
    // Every later activation resets the print mode.
    ModoImpressao::defineExportaPdf(true);
    menu.formActivate();
    EXPECT_FALSE(ModoImpressao::exportaPdf());
}

TEST(MainWindow, OneWindowPerFlagAndBackupRefusal)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    AppState::instance().reset();
    // After clearing, only the items registered below are enabled, which is why Índices is
    // disabled at the check that follows.
    MenuRegistry::clear();   // only this test's items, whichever test registered the modules before it
    int created = 0;
    // The factory counts its calls, so the test can tell when a click was refused before any
    // window was built.
    MenuRegistry::registerChild("Processos", JanelaFlag::Processo, [&](QWidget*) {
        ++created;
        auto* w = new QWidget;
        w->setObjectName("RegistroTeste");
        return w;
    }, 0, 195);
    MenuRegistry::registerChild("Condomínio", JanelaFlag::Processo, [&](QWidget*) { ++created; return new QWidget; }, 0, 195);
    // The backup item runs the modal registered under "#Backup"; here it only leaves a message the
    // test can look for.
    MenuRegistry::registerModal("#Backup", [&] { dialogs->message("backup aberto", MsgIcon::None, {}); });
    TFormMenu menu(testsupport::pastaComSkin());
    menu.formActivate();
    ASSERT_TRUE(menu.item("Processos")->isEnabled());
    EXPECT_FALSE(menu.item("Índices")->isEnabled());   // nobody registered it in this test

    // The first click builds one child, and the Processo flag is set while that child is open.
    menu.item("Processos")->click();
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(AppState::instance().JanelaProcessoAberta);
    // Processos and Condomínio share JanelaFlag::Processo, so both clicks are refused while the
    // first child is open: created stays 1 and the MDI area keeps one subwindow.
    menu.item("Processos")->click();
    menu.item("Condomínio")->click();   // one register of any module at a time
    EXPECT_EQ(created, 1);
    EXPECT_EQ(menu.mdiArea()->subWindowList().size(), 1);

    // Backup is refused while any child is open, and the message counts them (1 here).
    menu.item("Efetuar Backup")->click();
    EXPECT_EQ(dialogs->lastMessage(),
              "Você possui 1 janela(s) aberta(s) !\nFeche todas antes de executar esta rotina !");

    // However the child goes away, its flag is cleared.
    menu.mdiArea()->subWindowList().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AppState::instance().JanelaProcessoAberta);
    // With no child left, backup runs its modal and sets ModoBackup to 1.
    menu.item("Efetuar Backup")->click();
    EXPECT_EQ(dialogs->lastMessage(), "backup aberto");
    EXPECT_EQ(AppState::instance().ModoBackup, 1);

    // A window that closes itself right away never blocks its launcher.
    MenuRegistry::registerChild("Condomínio", JanelaFlag::Processo, [&](QWidget*) {
        ++created;
        auto* w = new QWidget;
        // The close is queued, so it runs after the menu has added and shown the window, at the
        // next event processing.
        QMetaObject::invokeMethod(w, [w] { w->close(); }, Qt::QueuedConnection);
        return w;
    }, 0, 195);
    menu.executaItem("Condomínio");
    // processEvents runs the queued close, and the deferred deletions that follow destroy the
    // child so its flag clears.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AppState::instance().JanelaProcessoAberta);
    // The launcher is not blocked: Processos opens and sets the flag again.
    menu.executaItem("Processos");
    EXPECT_TRUE(AppState::instance().JanelaProcessoAberta);
}

TEST(MainWindow, ManualIsLookedUpBesideTheProgram)
{
    ScriptedDialogsGuard dialogs;
    // This folder has a skin but no manual folder yet, so the first attempt reports the file as
    // not found.
    QString folder = testsupport::pastaComSkin();
    TFormMenu menu(folder);
    menu.executaItem("Manual");
    EXPECT_EQ(dialogs->lastMessage(), "Arquivo Não encontrado");
    EXPECT_EQ(dialogs->log.last().caption, "Anexos");
    // Once manual/index.html exists, the item hands its local URL to the dialogs, which record it
    // in openedUrls.
    ASSERT_TRUE(QDir(folder).mkpath("manual"));
    QFile f(folder + "/manual/index.html");
    f.open(QIODevice::WriteOnly);
    f.write("<html></html>");
    f.close();
    menu.executaItem("Manual");
    ASSERT_EQ(dialogs->openedUrls.size(), 1);
    EXPECT_EQ(dialogs->openedUrls[0].toLocalFile(), folder + "/manual/index.html");
    // A false result stands for a system that cannot open the URL, which leads to the longer
    // message with the file's absolute path.
    dialogs->openUrlResult = false;   // no browser on the system
    menu.executaItem("Manual");
    // The message says where the manual is.
    EXPECT_EQ(dialogs->lastMessage(),
              "Não existe Nenhum programa associado para abrir o arquivo, instale um navegador de internet.\n"
              "O manual está em: " + QFileInfo(folder + "/manual/index.html").absoluteFilePath());
    dialogs->openUrlResult = true;
    menu.executaItem("Vídeo Aulas");
    // Three URLs: the manual opened once, the failed attempt still recorded, and the video
    // lessons.
    EXPECT_EQ(dialogs->openedUrls.size(), 3);
}

// The build copies the manual beside the program: "Ajuda > Manual" of the program's own folder opens it, and every
// page it links to is there, in Portuguese, with no picture to miss.
TEST(MainWindow, TheManualShippedBesideTheProgramOpens)
{
    ScriptedDialogsGuard dialogs;
    // The build places the manual beside the test binary, so the program folder is the folder the
    // running executable is in.
    const QString programa = QCoreApplication::applicationDirPath();
    const QString indice = programa + "/manual/index.html";
    ASSERT_TRUE(QFileInfo::exists(indice)) << indice.toStdString();
    // The default constructor needs a skin in the program folder, so one is written only when
    // absent.
    if (!QFileInfo::exists(programa + "/macos.SKN"))
        ASSERT_TRUE(testsupport::escreveSkin(programa));
    // The default constructor takes the program's own folder, so the opened URL must equal the
    // shipped index.
    TFormMenu menu;
    menu.executaItem("Manual");
    ASSERT_EQ(dialogs->openedUrls.size(), 1) << dialogs->lastMessage().toStdString();
    EXPECT_EQ(dialogs->openedUrls[0].toLocalFile(), indice);

    QFile f(indice);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.contains("lang=\"pt-BR\""));
    const QStringList paginas = {"indices.html",    "civel.html",    "beneficios.html",    "condominio.html",
                                 "fgts.html",       "poupanca.html", "financiamento.html", "dados.html"};
    for (const QString& p : paginas) {
        // Each page must be linked from the index by a bare relative href and must exist in the
        // same manual folder.
        EXPECT_TRUE(texto.contains("href=\"" + p + "\"")) << p.toStdString();
        QFile pagina(programa + "/manual/" + p);
        ASSERT_TRUE(pagina.open(QIODevice::ReadOnly)) << p.toStdString();
        const QString conteudo = QString::fromUtf8(pagina.readAll());
        EXPECT_FALSE(conteudo.contains("<img")) << p.toStdString();
        EXPECT_TRUE(conteudo.contains("O que")) << p.toStdString();   // every page says what the program does not do
    }
}
