#pragma once
#include "db/Dataset.h"
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <functional>

namespace quintara {


using ValueFormatter = std::function<QString(const QVariant&)>;

// Shows a stored number through a mask (FormatFloat); an empty field shows nothing.
ValueFormatter FormatadorMascara(const QString& mascara);

// Data-aware controls: each shows one field of the current record of a Dataset and writes what the user types
// back to it (typing in a browsing record starts the edit). They follow record moves, state changes and changes
// made by code.

// Plain text box, or number box (float, currency, integer fields: typed in pt-BR, "1234,56").
class DbLineEdit : public QLineEdit {
    Q_OBJECT
public:
    DbLineEdit(Dataset* ds, const QString& field, QWidget* parent = nullptr);
    // How the value reads while the box does not have the focus (numbers and dates).
    void setDisplayFormatter(ValueFormatter f);
    // The decimals the box shows while editing and keeps: a typed value is rounded to them.
    void setDecimals(int d);
    QString field() const { return m_field; }
    Dataset* dataset() const { return m_ds; }
    void refresh();
    // While the box has the focus: what its field held, and what it showed, when the box was entered on the
    // current record, or when that record became the current one (a "Novo", a save, a move or a cancel while the
    // box kept the focus). A refused or emptied text gives the field back this value: a record's own, never the
    // value of a record shown before (a new record has none).
    QVariant valorAoEntrar() const { return m_valorAoEntrar; }
    QString textoAoEntrar() const { return m_textoAoEntrar; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void typed(const QString& text);
    bool podeGravar();
    QString editText() const;
    void registroMudou();
    QPointer<Dataset> m_ds;
    QString m_field;
    ValueFormatter m_display;
    int m_decimals = -1;
    bool m_writing = false;
    bool m_dentro = false;      // entered, and not left but for a moment (a message box, a menu)
    bool m_inserindo = false;   // the record the box was entered on is a new one
    QVariant m_valorAoEntrar;   // a refused text gives the field back this value
    QString m_textoAoEntrar;
};

// Date box with the mask "99/99/9999": a complete valid date is written at once, a blank box writes an empty date,
// anything else is refused when the box is left ("'..' não é uma data válida"), and so is every post of the record
// while the box shows it.
class DbDateEdit : public QLineEdit {
    Q_OBJECT
public:
    DbDateEdit(Dataset* ds, const QString& field, QWidget* parent = nullptr);
    void refresh();
    void recarrega();   // the record changed: show its date, dropping any half-typed text
    // The box shows a date that does not exist (31/02/2015): the record still holds its earlier date.
    bool dataInvalida() const;
    QString field() const { return m_field; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void typed(const QString& text);
    bool podeGravar();
    QPointer<Dataset> m_ds;
    QString m_field;
    QString m_avisado;   // the bad date just reported on leaving the box, until the focus comes back for it
    bool m_writing = false;
};

// Check box on a "S"/"N" text field or a boolean field.
class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    DbCheckBox(const QString& text, Dataset* ds, const QString& field, QWidget* parent = nullptr);
    void refresh();

private:
    QPointer<Dataset> m_ds;
    QString m_field;
    bool m_writing = false;
};

// Combo box: a fixed list of (text, stored value) pairs, or an editable list whose typed text is stored as is.
class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    DbComboBox(Dataset* ds, const QString& field, QWidget* parent = nullptr);
    void setChoices(const QList<QPair<QString, QVariant>>& choices);   // lookup list: shows names, stores codes
    void setFreeText(const QStringList& suggestions);                // editable: stores the text
    void refresh();

private:
    QPointer<Dataset> m_ds;
    QString m_field;
    bool m_free = false;
    bool m_writing = false;
};

// Radio group: one button per item, storing the item's value.
class DbRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    DbRadioGroup(const QString& title, Dataset* ds, const QString& field, const QStringList& items,
                 const QVariantList& values, int columns = 1, QWidget* parent = nullptr);
    void refresh();
    int itemIndex() const;
    void setItemIndex(int i);   // as a click: writes the value
    QList<QRadioButton*> buttons() const { return m_buttons; }

Q_SIGNALS:
    void itemClicked(int index);

private:
    QPointer<Dataset> m_ds;
    QString m_field;
    QVariantList m_values;
    QList<QRadioButton*> m_buttons;
    bool m_writing = false;
};

// Multi-line text on a memo field.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    DbMemo(Dataset* ds, const QString& field, QWidget* parent = nullptr);
    void refresh();

private:
    QPointer<Dataset> m_ds;
    QString m_field;
    bool m_writing = false;
};

// Read-only label on a field.
class DbLabel : public QLabel {
    Q_OBJECT
public:
    DbLabel(Dataset* ds, const QString& field, QWidget* parent = nullptr);
    void setDisplayFormatter(ValueFormatter f) { m_display = std::move(f); refresh(); }
    void refresh();

private:
    QPointer<Dataset> m_ds;
    QString m_field;
    ValueFormatter m_display;
};

// Grid columns.
struct GridColumn {
    QString field;
    QString title;
    ValueFormatter format;   // empty: the default text of the value
    int width = 0;
};

// Table model over a Dataset that reads rows on demand.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset* ds, const QList<GridColumn>& columns, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Dataset* dataset() const { return m_ds; }
    const QList<GridColumn>& columns() const { return m_cols; }
    // Renames a column (captions that follow the record, such as a value column named by the table's kind).
    void setColumnTitle(int column, const QString& title);
    // The row of the current record: the stored row, or while inserting the new row shown after all of them.
    int linhaAtual() const;

private:
    bool inserindo() const;
    QPointer<Dataset> m_ds;
    QList<GridColumn> m_cols;
};

// Read-only grid whose selected row is the Dataset's current record (whole-row selection).
class DbGrid : public QTableView {
    Q_OBJECT
public:
    DbGrid(Dataset* ds, const QList<GridColumn>& columns, QWidget* parent = nullptr);
    DatasetModel* datasetModel() const { return m_model; }
    // Text of a cell as shown.
    QString cellText(int row, int column) const;

private:
    void syncSelection();
    DatasetModel* m_model;
    QPointer<Dataset> m_ds;
    bool m_syncing = false;
};

// Widens every column of the view whose title does not fit it, so that no column title is cut ("ata inicia" for
// "Data inicial"); a column wider than its title keeps its width.
void AlargaParaOsTitulos(QTableView* v);

// The default texts of a value: dates dd/mm/yyyy, numbers in pt-BR.
QString defaultDisplay(const QVariant& v, int decimals = -1);

} // namespace quintara
