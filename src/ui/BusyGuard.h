#pragma once
#include <QPointer>
#include <QWidget>

namespace quintara {

// Hourglass (and optionally a disabled window) for the life of the guard; always undone, even when the
// work in between throws.
class BusyGuard {
public:
    explicit BusyGuard(QWidget* disable = nullptr);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_wasEnabled = true;
};

} // namespace quintara
