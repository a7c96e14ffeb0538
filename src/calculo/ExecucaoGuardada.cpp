/*
 * Remembers the inputs of a calculation window's last run and compares them with the current
 * inputs. guarda snapshots every watched control plus the `vigia` values as a list of "name=value"
 * strings, connects the controls' change signals once, and then rechecks. recheca enables
 * "BitBtnProcessar" only while the snapshot differs from the current inputs, and vigente and
 * alterada compare the same two lists. The comparison is of whole lists in findChildren order, so
 * a control added after guarda makes the lists differ.
 */
#include "calculo/ExecucaoGuardada.h"

#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace quintara {

// Walks from `w` up through its parents until the window is reached; `w` itself is tested as well,
// so a grid or a separate window is excluded along with all of its children.
bool ExecucaoGuardada::daJanela(QWidget* w) const
{
    // Only the window's own controls: a dialog it owns (the results grid) is a window of its own, and the editor a
    // grid opens over a cell belongs to the grid's rows, not to the run's inputs.
    for (QWidget* p = w; p && p != m_janela; p = p->parentWidget())
        if (p->isWindow() || m_naoVigiadas.contains(p) || qobject_cast<QAbstractItemView*>(p))
            return false;
    // A widget whose parent chain ends without reaching the window also counts as the window's
    // own.
    return true;
}

QStringList ExecucaoGuardada::estadoDasEntradas() const
{
    QStringList estado;
    for (QWidget* w : m_janela->findChildren<QWidget*>()) {
        if (!daJanela(w))
            continue;
        const QString nome = w->objectName();
        // Each entry starts with the control's object name, so two controls with the same value
        // cannot be confused. A combo box also records its index, so two items with the same text
        // still count as different choices.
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
    // The `vigia` values come after the controls, in the order they were registered.
    for (const auto& valor : m_vigias)
        estado << valor();
    return estado;
}

void ExecucaoGuardada::guarda()
{
    // The snapshot is taken first, so the recheca that follows finds no difference and disables
    // the calculate button until an input changes.
    m_estado = estadoDasEntradas();
    ligaEntradas();
    recheca();
}

void ExecucaoGuardada::ligaEntradas()
{
    // Connects only once per object; later runs reuse the same connections.
    if (m_ligada)
        return;
    m_ligada = true;
    // The connections use this object as their context, so they are dropped when it is destroyed
    // even though the controls remain.
    m_contexto = std::make_unique<QObject>();
    QObject* contexto = m_contexto.get();
    auto muda = [this] { recheca(); };
    for (QWidget* w : m_janela->findChildren<QWidget*>()) {
        if (!daJanela(w))
            continue;
        if (auto* l = qobject_cast<QLineEdit*>(w))
            QObject::connect(l, &QLineEdit::textChanged, contexto, muda);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            QObject::connect(c, &QComboBox::currentTextChanged, contexto, muda);
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            QObject::connect(b, &QAbstractButton::toggled, contexto, muda);
        else if (auto* sp = qobject_cast<QAbstractSpinBox*>(w))
            QObject::connect(sp, &QAbstractSpinBox::editingFinished, contexto, muda);
    }
}

void ExecucaoGuardada::recheca() const
{
    // Before any run there is nothing to compare with, and the button keeps whatever state the
    // window gave it.
    if (!m_estado)
        return;
    if (auto* calcular = m_janela->findChild<QAbstractButton*>(QStringLiteral("BitBtnProcessar")))
        calcular->setEnabled(*m_estado != estadoDasEntradas());
}

// Follows the focus chain from the window until it comes back to it, and focuses the first control
// that is an input, belongs to the window, is visible in it, is enabled, accepts Tab focus and is
// not a read-only line edit. If nothing qualifies the focus is left where it was.
void FocaPrimeiraEntrada(QWidget* janela)
{
    QWidget* w = janela;
    do {
        w = w->nextInFocusChain();
        const bool entrada = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) ||
                             (qobject_cast<QAbstractButton*>(w) && static_cast<QAbstractButton*>(w)->isCheckable());
        if (entrada && janela->isAncestorOf(w) && w->isVisibleTo(janela) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !(qobject_cast<QLineEdit*>(w) && static_cast<QLineEdit*>(w)->isReadOnly())) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    } while (w && w != janela);
}

// The two refusals have separate messages: no run at all, or an input changed since the run.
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
