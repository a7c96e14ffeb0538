/*
 * Helpers that whole-program tests call to settle pending window events, to make a program folder
 * holding the skin file, and to start a fresh program whose data holds one case.
 */
#include "SuporteApp.h"

#include "TestSupport.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "ui/AppState.h"
#include "ui/TableOps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSqlQuery>

namespace suporteapp {

void processa()
{
    // Each round also sends the deferred deletions explicitly; repeating lets events posted by one
    // round run in the next.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString pastaComSkin()
{
    const QString pasta = testsupport::newFolder("programa");
    QFile skin(pasta + "/macos.SKN");
    skin.open(QIODevice::WriteOnly);
    skin.write("x");
    return pasta;
}

bool programaComUmCaso()
{
    testsupport::freshDatabase();
    quintara::installDatasetErrorReporter();
    quintara::AppState::instance().reset();
    quintara::registerModules();
    QSqlQuery q(quintara::Database::connection());
    return q.exec("INSERT INTO PROCESSO (Identificacao, Requerente, Requerido) VALUES ('Z-1', 'Ana', 'Beto')");
}

} // namespace suporteapp
