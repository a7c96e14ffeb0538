#pragma once
#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace quintara {
class Dataset;

// What the index windows (the general one and the Federal-Justice one) do alike: activation as an MDI child,
// closing, the deletion of a table with its values, the code a table with values keeps, and the value box.
class JanelaIndiceBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // What the activation handler does (also called by tests).
    virtual void formActivate() = 0;

protected:
    bool event(QEvent* e) override;
    // Closes the window (its MDI frame, when it has one).
    void fecha();

    // A printable character of a key press (nothing for Backspace, Enter, Tab, arrows and shortcuts).
    static bool caractereDigitado(const QKeyEvent* k, QChar* c);
    static QLabel* rotulo(const QString& texto, QWidget* buddy, const QString& nome = {});

    // The last code of the catalogue + 1, or 1 on an empty catalogue (moves the catalogue to its last row).
    static int proximoCodigo(Dataset& catalogo);
    // Deletes the current table of the catalogue and all its values in `tabelaValores`, in one transaction: a
    // table is never left without its row while its values stay behind, nor the other way round.
    static void excluiTabelaComValores(Dataset& catalogo, const QString& tabelaValores);
    // Before posting an edited catalogue row: a table that has values keeps its code, or they would be left behind
    // under the old one (and handed to whatever table took that code later). False after telling the user.
    static bool codigoPodeMudar(Dataset& catalogo, const QString& tabelaValores);
    // Leaving a value box while its table is being edited: the box's text, cleaned with LimpaNumero (6 decimals),
    // goes to `campo` unless it is the stored value as shown; then ConfirmaGravacao. "Informe um valor válido"
    // when the text is not a number.
    static void gravaValorDigitado(Dataset& valores, QLineEdit* caixa, const QString& campo);
    // How the value boxes and grids show a value ("###,##0.00####").
    static QString formataValor(const QVariant& v);

private:
    bool m_primeiroShow = true;
};

} // namespace quintara
