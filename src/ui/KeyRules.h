#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "core/Texto.h"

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
// clipboard shortcuts, Enter and Tab pass. Pasted and dropped text is not filtered here: the box's exit rule
// (LeCaixaNumero) refuses it, sign included. The sign rule is kept with the box.
enum class SinalNegativo { Aceita, Recusa };
void InstalaFiltroNumero(QLineEdit* caixa, SinalNegativo sinal = SinalNegativo::Aceita);

// The rest of a box's number rule, kept with the box: the decimals it keeps (0: whole numbers only, -1: as
// typed) and the integer digits its field holds.
void DefineRegraNumero(QLineEdit* caixa, int decimais, int inteiros = 18);
RegraNumero RegraDaCaixa(const QLineEdit* caixa);
// How messages name a box: property "nomeCaixa" when set, else its label (a buddy, the form label, the label
// just before it in its row), else its group's title, else its objectName without "Edit".
QString NomeDaCaixa(const QWidget* caixa);
void DefineNomeCaixa(QWidget* caixa, const QString& nome);

// A number box's text read by its rule (LeNumeroDaCaixa). A refused text is reported once with a message
// naming the box and gives nullopt; the caller then puts the previous value back.
std::optional<double> LeCaixaNumero(QLineEdit* caixa);
// Whether a message about this box's text was already shown since the focus last entered it.
bool CaixaJaRecusada(const QLineEdit* caixa);

// The exit rule of a plain number box: when the focus leaves it, a readable text is shown as it was read
// (rounded to the box's decimals); a refused one is reported and the box gets back the text it had when the
// focus entered it. An empty box stays empty.
// `inteiros`: the integer digits it takes (13: what a currency field holds).
void LimpaAoSair(QLineEdit* caixa, int decimais = 2, int inteiros = 13);

// Both of the above: what every numeric box of the program gets.
void ConfiguraCaixaNumero(QLineEdit* caixa, SinalNegativo sinal = SinalNegativo::Aceita, int decimais = 2,
                          int inteiros = 13);

// A plain date box of the calculation and index windows: typed through the mask "99/99/9999" (an empty box
// reads "  /  /    "), at most 100 pixels wide.
QLineEdit* caixaData(const QString& nome, QWidget* pai = nullptr);

} // namespace quintara
