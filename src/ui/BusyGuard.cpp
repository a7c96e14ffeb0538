#include "BusyGuard.h"

#include <QApplication>

namespace quintara {

namespace {
bool recebeFoco(const QWidget* w)
{
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}
} // namespace

void DevolveFoco(QWidget* janela, QWidget* preferido)
{
    if (!janela || !janela->isVisible() || !janela->isEnabled())
        return;
    QWidget* atual = QApplication::focusWidget();
    if (atual && (atual == janela || janela->isAncestorOf(atual)))
        return;
    if (recebeFoco(preferido) && janela->isAncestorOf(preferido)) {
        preferido->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* w = janela->nextInFocusChain(); w && w != janela; w = w->nextInFocusChain())
        if (janela->isAncestorOf(w) && recebeFoco(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

BusyGuard::BusyGuard(QWidget* disable) : m_widget(disable)
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (m_widget) {
        m_wasEnabled = m_widget->isEnabled();
        const QWidget* f = QApplication::focusWidget();
        m_tinhaFoco = f && (f == m_widget || m_widget->isAncestorOf(f));
        m_widget->setEnabled(false);
    }
}

BusyGuard::~BusyGuard()
{
    if (m_widget) {
        m_widget->setEnabled(m_wasEnabled);
        // To the window's first input: the control that had the focus may have changed meanwhile (a box whose
        // value the work replaced), and leaving it again would judge it once more.
        if (m_tinhaFoco)
            DevolveFoco(m_widget, nullptr);
    }
    QApplication::restoreOverrideCursor();
}

} // namespace quintara
