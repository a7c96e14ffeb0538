#include "BusyGuard.h"

#include <QApplication>

namespace quintara {

BusyGuard::BusyGuard(QWidget* disable) : m_widget(disable)
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (m_widget) {
        m_wasEnabled = m_widget->isEnabled();
        m_widget->setEnabled(false);
    }
}

BusyGuard::~BusyGuard()
{
    if (m_widget)
        m_widget->setEnabled(m_wasEnabled);
    QApplication::restoreOverrideCursor();
}

} // namespace quintara
