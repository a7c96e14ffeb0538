#pragma once
// What the window tests of this folder share: the screen they run on and the program folder they start from.

#include "TestSupport.h"
#include "app/Modules.h"
#include "ui/AppState.h"
#include "ui/TableOps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSize>
#include <QString>

namespace telateste {

// What a 1366x768 laptop leaves to a maximised window: the screen less a task bar and the window's title.
inline const QSize Laptop(1366, 768 - 40 - 30);

// A program folder with the skin file the main window needs.
inline QString pastaComSkin()
{
    const QString pasta = testsupport::newFolder("programa");
    QFile skin(pasta + "/macos.SKN");
    skin.open(QIODevice::WriteOnly);
    skin.write("x");
    return pasta;
}

// A program as it starts: a fresh data folder, data errors shown in message boxes, no window open, the modules'
// menu items registered.
inline void novoPrograma()
{
    testsupport::freshDatabase();
    quintara::installDatasetErrorReporter();
    quintara::AppState::instance().reset();
    quintara::registerModules();
}

// Lets the deferred work and deletions run.
inline void processa()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace telateste
