#pragma once
// What the window tests of this folder share: the screen they run on and the program folder they start from.

#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "ui/AppState.h"
#include "ui/TableOps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QSize>
#include <QSqlQuery>
#include <QString>
#include <functional>

namespace telateste {

using testsupport::Laptop;

using testsupport::pastaComSkin;

// A program as it starts: a fresh data folder, data errors shown in message boxes, no window open, the modules'
// menu items registered.
inline void novoPrograma()
{
    testsupport::freshDatabase();
    quintara::installDatasetErrorReporter();
    quintara::AppState::instance().reset();
    quintara::registerModules();
}

// A fresh program with one case ('Z-1', Ana against Beto) to type entries into. False when the case could not be
// written.
inline bool programaComUmCaso()
{
    novoPrograma();
    QSqlQuery q(quintara::Database::connection());
    return q.exec("INSERT INTO PROCESSO (Identificacao, Requerente, Requerido) VALUES ('Z-1', 'Ana', 'Beto')");
}

// Lets the deferred work and deletions run.
inline void processa()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// How a test reaches a window: the window it opened, or nullptr.
using AbreJanela = std::function<QWidget*(quintara::TFormMenu&)>;

// The window opened last in the main window's area.
inline QWidget* ultimaJanela(quintara::TFormMenu& m)
{
    const auto subs = m.mdiArea()->subWindowList();
    return subs.isEmpty() ? nullptr : subs.last()->widget();
}

// A calculation window, opened as the registers open it.
template <class T> AbreJanela abreCalculo()
{
    return [](quintara::TFormMenu&) {
        return quintara::abreJanelaFilha(quintara::JanelaFlag::Calculo, [](QWidget* p) -> QWidget* { return new T(p); },
                                         0, 195);
    };
}

// A modal window shown without its own event loop, so that the test types into it.
template <class T> AbreJanela abreDialogo(std::function<T*()> cria)
{
    return [cria](quintara::TFormMenu&) -> QWidget* {
        T* w = cria();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    };
}

} // namespace telateste
