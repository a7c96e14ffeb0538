#pragma once
#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

namespace quintara {

// The keyboard rule of the data-entry windows: Enter and Down move the focus to the next control in tab
// order, Up to the previous one. One filter per window, installed once (at the end of the constructor); it
// also covers controls created later inside the window.
//
// Which controls follow it:
//   - one-line boxes (QLineEdit), date, time and spin boxes (QAbstractSpinBox) and check boxes: all three keys;
//   - combo boxes: Enter only; Up and Down keep choosing the item, and an open list keeps all its keys;
//   - multi-line memos (QTextEdit, QPlainTextEdit), grids and lists (QAbstractItemView) and anything inside
//     them (a cell editor): left alone, they need Enter and the arrows for themselves;
//   - push and tool buttons: Enter presses the focused button, as Space does; the arrows are left alone;
//   - radio buttons: left alone (arrows walk a radio group);
//   - any control given excluiControle(): left alone.
// A key that moves the focus is consumed, so the control that lost the focus does not act on it as well
// (a combo box would change its item, a dialog would press its default button).
class KeyRules : public QObject {
    Q_OBJECT
public:
    // Installs the rule on the window; the filter belongs to the window. Installing twice returns the same.
    static KeyRules* instala(QWidget* janela);
    // Keeps Enter, Up and Down for this control itself.
    static void excluiControle(QWidget* controle);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    explicit KeyRules(QWidget* janela);
    QPointer<QWidget> m_janela;
};

// The number boxes' key filter: digits, "," and Backspace, and "-" unless it is refused (the entry values of
// the case registers and the preferences' rates). Other printable keys are dropped; moving, deleting,
// clipboard shortcuts, Enter and Tab pass. Pasted text is not filtered: LimpaAoSair cleans it.
enum class SinalNegativo { Aceita, Recusa };
void InstalaFiltroNumero(QLineEdit* caixa, SinalNegativo sinal = SinalNegativo::Aceita);

// Cleans the box with LimpaNumero when the focus leaves it, before the box reports that editing finished.
void LimpaAoSair(QLineEdit* caixa, int decimais = 2);

// Both of the above: what every numeric box of the program gets.
void ConfiguraCaixaNumero(QLineEdit* caixa, SinalNegativo sinal = SinalNegativo::Aceita, int decimais = 2);

} // namespace quintara
