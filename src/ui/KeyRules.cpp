#include "KeyRules.h"

#include "core/Texto.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace quintara {

namespace {

const char* const kSemRegra = "quintaraSemRegraTeclas";

enum class Movimento { Nenhum, Proximo, Anterior };

Movimento movimentoDe(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return Movimento::Nenhum;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        return Movimento::Proximo;
    case Qt::Key_Up:
        return Movimento::Anterior;
    default:
        return Movimento::Nenhum;
    }
}

bool dentroDeGradeOuMemo(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* p = w; p && p != janela; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p))
            return true;
        if (p->property(kSemRegra).toBool())
            return true;
    }
    return false;
}

bool segueRegra(const QWidget* w, const QWidget* janela, int tecla)
{
    if (dentroDeGradeOuMemo(w, janela))
        return false;
    if (qobject_cast<const QComboBox*>(w))
        return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QCheckBox*>(w);
}

// Moves the focus as Tab and Shift+Tab do between controls. Asked of the control's container, so that a
// control with its own idea of Tab (a date box walks its day, month and year) does not keep it.
struct MoveFoco : QWidget {
    static void move(QWidget* controle, bool proximo)
    {
        QWidget* base = controle->parentWidget() ? controle->parentWidget() : controle;
        bool (QWidget::*mover)(bool) = &MoveFoco::focusNextPrevChild;
        (base->*mover)(proximo);
    }
};

class FiltroNumero : public QObject {
public:
    FiltroNumero(QObject* pai, bool aceitaMenos) : QObject(pai), m_aceitaMenos(aceitaMenos) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(alvo, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString t = k->text();
        if (t.isEmpty())
            return false;
        for (QChar c : t) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                continue;  // Backspace, Enter, Tab, Escape, Delete
            if (c >= u'0' && c <= u'9')
                continue;
            if (c == u',')
                continue;
            if (c == u'-' && m_aceitaMenos)
                continue;
            return true;  // refused
        }
        return false;
    }

private:
    bool m_aceitaMenos;
};

class FiltroSaida : public QObject {
public:
    FiltroSaida(QLineEdit* caixa, int decimais) : QObject(caixa), m_caixa(caixa), m_decimais(decimais) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (alvo == m_caixa && e->type() == QEvent::FocusOut) {
            const QString limpo = LimpaNumero(m_caixa->text(), m_decimais);
            if (limpo != m_caixa->text())
                m_caixa->setText(limpo);
        }
        return QObject::eventFilter(alvo, e);
    }

private:
    QLineEdit* m_caixa;
    int m_decimais;
};

} // namespace

KeyRules::KeyRules(QWidget* janela) : QObject(janela), m_janela(janela)
{
    // Watching at the application level sees the key before the control does (a spin box or combo box
    // would otherwise eat Up and Down) and covers controls added to the window later.
    qApp->installEventFilter(this);
}

KeyRules* KeyRules::instala(QWidget* janela)
{
    if (!janela)
        return nullptr;
    if (auto* existente = janela->findChild<KeyRules*>(QString(), Qt::FindDirectChildrenOnly))
        return existente;
    return new KeyRules(janela);
}

void KeyRules::excluiControle(QWidget* controle)
{
    if (controle)
        controle->setProperty(kSemRegra, true);
}

bool KeyRules::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || !alvo->isWidgetType() || !m_janela)
        return false;
    auto* w = static_cast<QWidget*>(alvo);
    // Only the first delivery, to the control that has the focus, and only inside this window.
    if (w != QApplication::focusWidget() || !m_janela->isAncestorOf(w))
        return false;
    const auto* k = static_cast<QKeyEvent*>(evento);
    // Enter on a focused button presses it, as Space does (outside a dialog Qt leaves Enter to the window).
    if (auto* botao = qobject_cast<QAbstractButton*>(w);
        botao && (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) && !dentroDeGradeOuMemo(w, m_janela) &&
        (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (botao->isEnabled() && !k->isAutoRepeat())
            botao->click();
        return true;
    }
    const Movimento m = movimentoDe(k);
    if (m == Movimento::Nenhum || !segueRegra(w, m_janela, k->key()))
        return false;
    MoveFoco::move(w, m == Movimento::Proximo);
    return true;
}

void InstalaFiltroNumero(QLineEdit* caixa, SinalNegativo sinal)
{
    if (caixa)
        caixa->installEventFilter(new FiltroNumero(caixa, sinal == SinalNegativo::Aceita));
}

void LimpaAoSair(QLineEdit* caixa, int decimais)
{
    if (caixa)
        caixa->installEventFilter(new FiltroSaida(caixa, decimais));
}

void ConfiguraCaixaNumero(QLineEdit* caixa, SinalNegativo sinal, int decimais)
{
    InstalaFiltroNumero(caixa, sinal);
    LimpaAoSair(caixa, decimais);
}

} // namespace quintara
