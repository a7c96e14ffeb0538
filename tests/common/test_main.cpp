#include <QApplication>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Database.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "report/ModoImpressao.h"
#include "ui/AplicacaoProtegida.h"
#include "ui/Dialogs.h"
#include "ui/TraducoesQt.h"

namespace {
// Every test starts as the program does: reports open the preview, no folder has been chosen in a file dialog yet,
// and no menu item is registered (a test that needs the modules registers them, as the program's start does). So a
// test gives the same result alone, repeated or after any other.
class EstadoDoProgramaPorTeste : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        quintara::ModoImpressao::defineExportaPdf(false);
        quintara::Dialogs::esquecePasta();
        quintara::MenuRegistry::clear();
    }
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program does: an exception thrown by an action is shown, not the end of the run.
    quintara::AplicacaoProtegida app(argc, argv);
    // As the program does: Qt's own dialogs in Portuguese.
    quintara::instalaTraducoesQt();
    // Never touch the user's own settings file.
    quintara::Settings::setFolder(testsupport::newFolder(QStringLiteral("config")));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EstadoDoProgramaPorTeste);
    const int r = RUN_ALL_TESTS();
    // The data folder's lock goes before the temporary folders that hold it.
    quintara::Database::close();
    quintara::Database::liberaTrava();
    return r;
}
