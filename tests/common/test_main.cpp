#include <QApplication>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Database.h"
#include "db/Settings.h"
#include "report/ModoImpressao.h"
#include "ui/AplicacaoProtegida.h"
#include "ui/TraducoesQt.h"

namespace {
// Every test starts as the program does: reports open the preview.
class ModoImpressaoPorTeste : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { quintara::ModoImpressao::defineExportaPdf(false); }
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModoImpressaoPorTeste);
    const int r = RUN_ALL_TESTS();
    // The data folder's lock goes before the temporary folders that hold it.
    quintara::Database::close();
    quintara::Database::liberaTrava();
    return r;
}
