#pragma once
#include <QDate>
#include <QLineEdit>
#include <QPointer>

namespace quintara {
class Dataset;

// The date box of the values page. Daily tables type the whole date ("dd/mm/yyyy"); monthly tables type only
// month and year, the day is fixed at 01, and the box shows "mm/yyyy" while it does not have the focus.
// A complete valid date within the period the calculations support (DataSuportada) is written to the record at
// once; a blank box writes an empty date; anything else is refused when the box is left ("'..' não é uma data
// válida", or the period's message) and the record keeps its date; no save takes a row with such a date.
class CaixaDataTabela : public QLineEdit {
    Q_OBJECT
public:
    CaixaDataTabela(Dataset* ds, const QString& field, QWidget* parent = nullptr);

    void setMensal(bool mensal);
    bool mensal() const { return m_mensal; }
    // The edit mask in use while the box has the focus.
    QString mascaraEdicao() const;
    // How a date reads while the box does not have the focus ("dd/mm/yyyy" or "mm/yyyy").
    QString formatoExibicao() const;
    // `forca`: another record became current, so whatever was being typed gives way to its date.
    void refresh(bool forca = false);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void typed(const QString& text);
    QString digitados() const;   // what the user typed, without the fixed parts of the mask
    bool dataInvalida() const;   // something typed that is no date
    QDate dataDigitada() const;  // the date the box's text makes (invalid when it makes none)
    bool podeGravar();           // the record's check before every post
    QString textoEdicao() const;
    QPointer<Dataset> m_ds;
    QString m_field;
    bool m_mensal = false;
    bool m_writing = false;
    bool m_editando = false;     // the box has taken the focus and shows its edit mask (the user types there)
};

} // namespace quintara
