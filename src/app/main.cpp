#include "db/Database.h"
#include "frame/AberturaDados.h"
#include "manutencao/AtualizacaoPrograma.h"
#include "frame/TFormMenu.h"
#include "ui/AplicacaoProtegida.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"
#include "ui/TraducoesQt.h"
#include "app/Modules.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    // A failure inside any user action is shown and the program goes on.
    quintara::AplicacaoProtegida app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cálculo"));
    QApplication::setOrganizationName(QStringLiteral("Quintara"));
    // The data folder and other files are addressed beside the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    quintara::installDatasetErrorReporter();
    quintara::instalaTraducoesQt();

    // An update killed part way is finished or undone before anything else runs.
    QString atualizacao;
    const bool atualizacaoOk = quintara::AtualizacaoPrograma::recupera(QCoreApplication::applicationDirPath(), &atualizacao);
    if (!atualizacao.isEmpty())
        quintara::Dialogs::instance().message(atualizacao, atualizacaoOk ? quintara::MsgIcon::Warning : quintara::MsgIcon::Error);

    quintara::instalaAvisoDeDano();
    if (!quintara::abrePastaDeDados())
        return 1;
    // What the start put right after an interrupted return or update is told before anything else.
    if (!quintara::Database::avisoAbertura().isEmpty())
        quintara::Dialogs::instance().message(quintara::Database::avisoAbertura(), quintara::MsgIcon::Warning);
    quintara::registerModules();
    quintara::TFormMenu menu;
    if (!menu.criadoComSucesso())
        return 1;
    menu.mostra();
    return app.exec();
}
