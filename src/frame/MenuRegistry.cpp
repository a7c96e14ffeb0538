/*
 * Keeps two tables keyed by menu item in function-local statics, child-window factories and modal
 * runners, filled by registerChild and registerModal and read by child, modal and has.
 * abreJanelaFilha opens a child under a program-wide flag held in AppState, inside the MDI area
 * stored through mdiAreaSlot when one exists.
 */
#include "MenuRegistry.h"
#include "ui/AjusteJanela.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace quintara {

QMdiArea*& mdiAreaSlot()
{
    // Set by the main window through the returned reference; mainMdiArea only reads it.
    static QMdiArea* a = nullptr;
    return a;
}
QMdiArea* mainMdiArea() { return mdiAreaSlot(); }

namespace {
QHash<QString, MenuRegistry::ChildEntry>& children()
{
    static QHash<QString, MenuRegistry::ChildEntry> h;
    return h;
}
QHash<QString, std::function<void()>>& modals()
{
    static QHash<QString, std::function<void()>> h;
    return h;
}
} // namespace

void MenuRegistry::registerChild(const QString& item, JanelaFlag flag, Factory create, int top, int left)
{
    // insert replaces an earlier entry for the same item, so the last registration wins.
    children().insert(item, {flag, std::move(create), top, left});
}

void MenuRegistry::registerModal(const QString& item, std::function<void()> run) { modals().insert(item, std::move(run)); }

void MenuRegistry::clear()
{
    children().clear();
    modals().clear();
}

const MenuRegistry::ChildEntry* MenuRegistry::child(const QString& item)
{
    auto it = children().constFind(item);
    // The pointer points into the hash and is invalidated by a later registration or clear.
    return it == children().constEnd() ? nullptr : &*it;
}

// An unknown item yields an empty function, which the caller must test before calling.
std::function<void()> MenuRegistry::modal(const QString& item) { return modals().value(item); }

bool MenuRegistry::has(const QString& item) { return children().contains(item) || modals().contains(item); }

bool& flagRef(JanelaFlag flag)
{
    AppState& s = AppState::instance();
    switch (flag) {
    case JanelaFlag::Indice: return s.JanelaIndiceAberta;
    case JanelaFlag::Processo: return s.JanelaProcessoAberta;
    case JanelaFlag::Calculo: break;
    }
    // Calculo leaves the switch and reaches this return, which also serves any value outside the
    // enum.
    return s.JanelaCalculoAberta;
}

QWidget* abreJanelaFilha(JanelaFlag flag, const MenuRegistry::Factory& create, int top, int left)
{
    bool& open = flagRef(flag);
    if (open)
        return nullptr;
    open = true;
    QWidget* w = nullptr;
    {
        BusyGuard busy;
        // If the factory throws, the flag is reset before the exception goes on, so a failed
        // creation never blocks the launcher.
        try {
            w = create(nullptr);
        } catch (...) {
            open = false;
            throw;
        }
    }
    if (!w) {
        open = false;
        return nullptr;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    // However the window goes away (its close handler, closing itself at the first activation, the frame
    // closing), the flag is cleared, so a launcher is never blocked by a window that is gone.
    QObject::connect(w, &QObject::destroyed, [flag] { flagRef(flag) = false; });
    QWidget* placed = w;
    if (QMdiArea* area = mainMdiArea()) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        placed = sub;
    }
    // The frame is moved when the window went into the MDI area; without an area the bare window
    // is moved and shown as a top-level window.
    placed->move(left, top);
    placed->show();
    if (placed != w)
        ajustaAoConteudo(static_cast<QMdiSubWindow*>(placed), w, false);
    return w;
}

} // namespace quintara
