#include "civil/ExecucaoGuardada.h"

#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace quintara {

QStringList ExecucaoGuardada::estadoDasEntradas() const
{
    QStringList estado;
    // Only the window's own controls: a dialog it owns (the results grid) is a window of its own, and the editor a
    // grid opens over a cell belongs to the grid's rows, not to the run's inputs.
    auto daJanela = [this](QWidget* w) {
        for (QWidget* p = w; p && p != m_janela; p = p->parentWidget())
            if (p->isWindow() || m_naoVigiadas.contains(p) || qobject_cast<QAbstractItemView*>(p))
                return false;
        return true;
    };
    for (QWidget* w : m_janela->findChildren<QWidget*>()) {
        if (!daJanela(w))
            continue;
        const QString nome = w->objectName();
        if (auto* l = qobject_cast<const QLineEdit*>(w))
            estado << nome + QLatin1Char('=') + l->text();
        else if (auto* c = qobject_cast<const QComboBox*>(w))
            estado << nome + QLatin1Char('#') + QString::number(c->currentIndex()) + QLatin1Char('=')
                          + c->currentText();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            estado << nome + (b->isChecked() ? QStringLiteral("=1") : QStringLiteral("=0"));
        else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
            estado << nome + QLatin1Char('=') + s->text();
    }
    for (const auto& valor : m_vigias)
        estado << valor();
    return estado;
}

bool ExecucaoGuardada::vigente() const
{
    if (!m_estado) {
        Dialogs::instance().message(QStringLiteral("Efetue o cálculo antes de imprimir."), MsgIcon::Warning);
        return false;
    }
    if (*m_estado != estadoDasEntradas()) {
        Dialogs::instance().message(textoAlterada(), MsgIcon::Warning);
        return false;
    }
    return true;
}

} // namespace quintara
