#pragma once
#include <QPointer>
#include <QWidget>

namespace quintara {

// Hourglass (and optionally a disabled window) for the life of the guard; always undone, even when the
// work in between throws. A window disabled with the keyboard focus in it gets the focus back afterwards, on its
// first input: the toolkit takes it away while the window is disabled, and the main window would then give it to
// its side menu (where a Space opens another window) once a message has been shown.
class BusyGuard {
public:
    explicit BusyGuard(QWidget* disable = nullptr);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_tinhaFoco = false;
    bool m_wasEnabled = true;
};

// Puts the focus back into `janela` when it went elsewhere: on `preferido` when it can take it, otherwise on the
// window's first input (the first control in tab order that takes the focus). Nothing when the focus is in the
// window already.
void DevolveFoco(QWidget* janela, QWidget* preferido);

} // namespace quintara
