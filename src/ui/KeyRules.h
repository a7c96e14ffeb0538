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

// The number boxes' key rule. Every character typed stays in the box: the box's text is judged as a whole by its
// number rule when the box is left (LeCaixaNumero), so a "." or a letter is refused there with a message naming the
// box, never dropped. The keypad's decimal key types the decimal comma; a key beyond the box's width is refused
// with a message. `sinal` is kept with the box's rule: a box that refuses it reports "-" when it is left. The box
// gets the width (maxLength) of the longest text its rule takes. Installing again only changes the sign rule.
enum class SinalNegativo { Aceita, Recusa };
void InstalaFiltroNumero(QLineEdit* caixa, SinalNegativo sinal = SinalNegativo::Aceita);

// The rest of a box's number rule, kept with the box: the decimals it keeps (0: whole numbers only, -1: as
// typed) and the integer digits its field holds.
void DefineRegraNumero(QLineEdit* caixa, int decimais, int inteiros = 18);
RegraNumero RegraDaCaixa(const QLineEdit* caixa);
// Whether the box follows the number rule (InstalaFiltroNumero or DefineRegraNumero was given to it).
bool EhCaixaNumero(const QLineEdit* caixa);
// How messages name a box: property "nomeCaixa" when set, else its label (a buddy, the form label, the label
// just before it in its row), else its group's title, else its objectName without "Edit".
QString NomeDaCaixa(const QWidget* caixa);
void DefineNomeCaixa(QWidget* caixa, const QString& nome);

// Tells the user about the box's text once: the exit rules that look at the same text on the same exit (the box's
// own and its window's) say nothing more about it.
void AvisaUmaVez(QLineEdit* caixa, const QString& mensagem);

// A number box's text read by its rule (LeNumeroDaCaixa). A refused text is reported once with a message
// naming the box and gives nullopt; the caller then puts the previous value back.
std::optional<double> LeCaixaNumero(QLineEdit* caixa);
// A new question about the same text (a save asked again): its refusal is told again.
void EsqueceRecusa(QLineEdit* caixa);
// The width of a number box: one more character than the longest text its rule reads ("R$ -9.999.999.999.999,99"
// for a currency amount), so that a paste the box cuts to its width is never read as a shorter number.
int ComprimentoMaximo(const RegraNumero& regra);

// A box whose empty text is a value of its own (an optional parameter: empty means "not used"). Emptying such a
// box is told ("foi removido"); any other number box gets its previous value back when it is emptied.
void PermiteVazio(QLineEdit* caixa, bool permite = true);
bool CaixaPermiteVazio(const QLineEdit* caixa);
// An empty text or a lone sign: no number at all.
bool TextoSemNumero(const QString& texto);

// What leaving a number box makes of its text. `tinhaValor`: the box held a value when the focus entered it.
//   Lida: the number read by the box's rule;
//   Vazia: the box is empty and may stay so (it was empty, or it may be empty and the user was told);
//   Recusada: refused with a message naming the box (unreadable text, a lone sign, a box emptied that needs its
//   value; a lone sign is refused even where the box may be empty); the caller puts the previous value back and calls VoltaFocoAposRecusa.
struct SaidaNumero {
    enum Tipo { Lida, Vazia, Recusada } tipo = Recusada;
    double valor = 0;
};
SaidaNumero JulgaSaidaNumero(QLineEdit* caixa, bool tinhaValor);
// After a refusal on leaving the box: the focus comes back to it (unless the user or the program has moved it on
// meanwhile, or the focus only went to a message box or a menu).
void VoltaFocoAposRecusa(QLineEdit* caixa, Qt::FocusReason razao);
// The focus is on its way back to this box after a refusal: a window that moves the focus on after a box is left
// leaves it alone.
bool FocoVoltando(const QWidget* caixa);

// The exit rule of a plain number box (JulgaSaidaNumero): when the focus leaves it, a readable text is shown as it
// was read; a refused one is reported, the box gets back the text it had when the focus entered it and the focus
// comes back to it. An emptied box gets its text back unless PermiteVazio.
// `inteiros`: the integer digits it takes (13: what a currency field holds).
void LimpaAoSair(QLineEdit* caixa, int decimais = 2, int inteiros = 13);

// Both of the above: what every numeric box of the program gets.
void ConfiguraCaixaNumero(QLineEdit* caixa, SinalNegativo sinal = SinalNegativo::Aceita, int decimais = 2,
                          int inteiros = 13);

// Boxes of codes and numbers that are not amounts (a bank code, a CEP, a year): a key other than a digit (or one
// of `outros`) is refused with a message naming the box, never dropped without a word; so is a key beyond the
// box's width (maxLength) and a text holding another character that is pasted (Ctrl+V, the context menu) or
// dropped. The box gets its own validator for that.
void AceitaSoAlgarismos(QLineEdit* caixa, const QString& outros = {});

// A plain date box of the calculation and index windows: typed through the mask "99/99/9999" (an empty box
// reads "  /  /    "), at most 100 pixels wide.
QLineEdit* caixaData(const QString& nome, QWidget* pai = nullptr);

} // namespace quintara
