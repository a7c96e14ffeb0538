#include "DbControls.h"
#include "core/Money.h"
#include "Dialogs.h"
#include "KeyRules.h"
#include "core/Texto.h"
#include "db/Dataset.h"
#include "core/Datas.h"
#include "core/Formato.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QStyle>
#include <QLocale>
#include <QRadioButton>
#include <QTimer>

namespace quintara {

ValueFormatter FormatadorMascara(const QString& mascara)
{
    return [mascara](const QVariant& v) { return FormataCampo(mascara, v); };
}

namespace {
FieldType typeOf(Dataset* ds, const QString& field)
{
    if (!ds || !ds->def().field(field))
        return FieldType::Text;
    return ds->def().field(field)->type;
}

// A date box whose mask holds no digit ("  /  /    "): an empty date.
bool mascaraVazia(QString texto)
{
    texto.remove(QLatin1Char('/'));
    return texto.trimmed().isEmpty();
}

bool isNumber(FieldType t)
{
    return t == FieldType::Float || t == FieldType::Currency || t == FieldType::Integer || t == FieldType::SmallInt ||
           t == FieldType::AutoInc;
}

template <class W>
void follow(W* w, Dataset* ds, const QString& field)
{
    if (!ds)
        return;
    QObject::connect(ds, &Dataset::recordChanged, w, [w] {
        // Another record: whatever was half typed belongs to the old one.
        if constexpr (requires { w->recarrega(); })
            w->recarrega();
        else
            w->refresh();
    });
    QObject::connect(ds, &Dataset::stateChanged, w, [w] { w->refresh(); });
    QObject::connect(ds, &Dataset::fieldChanged, w, [w, field](const QString& f) {
        if (f.compare(field, Qt::CaseInsensitive) == 0)
            w->refresh();
    });
}
} // namespace

QString defaultDisplay(const QVariant& v, int decimals)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return DateToStr(v.toDate());
    case QMetaType::Double:
        if (decimals >= 0)
            return FormataNumero(v.toDouble(), decimals);
        return FloatToStr(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    default: return v.toString();
    }
}

// ---- DbLineEdit ----

DbLineEdit::DbLineEdit(Dataset* ds, const QString& field, QWidget* parent) : QLineEdit(parent), m_ds(ds), m_field(field)
{
    if (ds && ds->def().field(field)) {
        const FieldDef* f = ds->def().field(field);
        if (f->type == FieldType::Text && f->width > 0)
            setMaxLength(f->width);
        if (f->type == FieldType::Currency)
            m_decimals = 2;
        // Number boxes take what their field holds: currency up to its range, whole numbers for integer fields.
        switch (f->type) {
        case FieldType::Currency: DefineRegraNumero(this, 2, Dataset::DigitosMoeda); break;
        case FieldType::SmallInt: DefineRegraNumero(this, 0, 5); break;
        case FieldType::Integer:
        case FieldType::AutoInc: DefineRegraNumero(this, 0, 10); break;
        case FieldType::Float: DefineRegraNumero(this, -1, 15); break;
        default: break;
        }
        // The number key rule: every typed character reaches the reader, the keypad's decimal key types ",".
        if (isNumber(f->type))
            InstalaFiltroNumero(this);
    }
    connect(this, &QLineEdit::textEdited, this, &DbLineEdit::typed);
    follow(this, ds, field);
    // After the box has shown the new record (follow's connection comes first).
    if (ds) {
        connect(ds, &Dataset::recordChanged, this, &DbLineEdit::registroMudou);
        // A new record begins (or one being inserted ends) before its table says another record is current: a box
        // left meanwhile (disabled with the new row, say) already judges the new record.
        connect(ds, &Dataset::stateChanged, this, [this] {
            if (m_ds && m_dentro && (m_ds->state() == Dataset::Insert) != m_inserindo)
                registroMudou();
        });
    }
    // However the record is saved (a toolbar button that does not take the focus, a shortcut, the question on
    // closing), it never goes with a value other than the one the box being typed in shows.
    if (ds && isNumber(typeOf(ds, field)))
        ds->addPostCheck(this, [this] { return podeGravar(); });
    refresh();
}

void DbLineEdit::setDecimals(int d)
{
    m_decimals = d;
    // A currency field keeps ten-thousandths: a box shown "as typed" still takes no more than four decimals.
    const FieldType t = typeOf(m_ds, m_field);
    if (isNumber(t))
        DefineRegraNumero(this, d < 0 && t == FieldType::Currency ? 4 : d, RegraDaCaixa(this).inteiros);
}

void DbLineEdit::setDisplayFormatter(ValueFormatter f)
{
    m_display = std::move(f);
    refresh();
}

QString DbLineEdit::editText() const
{
    if (!m_ds)
        return {};
    QVariant v = m_ds->value(m_field);
    if (v.isNull())
        return {};
    FieldType t = typeOf(m_ds, m_field);
    if (t == FieldType::Float || t == FieldType::Currency) {
        if (m_decimals >= 0)
            return QString::number(ArredondaNasCasas(v.toDouble(), m_decimals), 'f', m_decimals)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        return FloatToStr(v.toDouble());
    }
    if (t == FieldType::Date)
        return DateToStr(v.toDate());
    return v.toString();
}

void DbLineEdit::refresh()
{
    if (m_writing)
        return;
    setEnabled(m_ds && m_ds->isOpen());
    QString text;
    if (m_ds && m_ds->isOpen()) {
        if (hasFocus())
            text = editText();
        else if (m_display)
            text = m_display(m_ds->value(m_field));
        else if (typeOf(m_ds, m_field) == FieldType::Text || typeOf(m_ds, m_field) == FieldType::Memo)
            text = m_ds->value(m_field).toString();
        else
            text = defaultDisplay(m_ds->value(m_field), m_decimals);
    }
    if (text != this->text()) {
        const int pos = cursorPosition();
        setText(text);
        if (hasFocus())
            setCursorPosition(qMin(pos, int(text.size())));
    }
}

void DbLineEdit::typed(const QString& text)
{
    if (!m_ds || !m_ds->isOpen())
        return;
    m_writing = true;
    FieldType t = typeOf(m_ds, m_field);
    bool ok = true;
    if (isNumber(t)) {
        if (text.trimmed().isEmpty() || text.trimmed() == QLatin1String("-")) {
            ok = m_ds->setValue(m_field, QVariant());
        } else {
            // Only a number the box's reader takes reaches the field (a half-typed "10." leaves it with the value it
            // had on entering the box); leaving the box reports what it refuses. A sign the box refuses is written
            // as typed, so that the record is what the box shows until the exit rule or the post check refuses it.
            RegraNumero regra = RegraDaCaixa(this);
            regra.aceitaNegativo = true;
            if (const auto v = LeNumeroDaCaixa(text, regra))
                ok = m_ds->setValue(m_field, static_cast<double>(*v));
            else if (m_ds->state() == Dataset::Browse)
                m_ds->edit();
            else if (m_ds->isEditing() && hasFocus())
                ok = m_ds->setValue(m_field, m_valorAoEntrar);
        }
    } else {
        ok = m_ds->setValue(m_field, text);
    }
    m_writing = false;
    if (!ok)
        refresh();
}

void DbLineEdit::registroMudou()
{
    // The box kept the focus while another record became the current one (or the same one was saved, cancelled
    // or reloaded): what is typed from now on belongs to that record, and a refusal gives back that record's value.
    if (!m_dentro || m_writing)
        return;
    m_valorAoEntrar = m_ds && m_ds->isOpen() ? m_ds->value(m_field) : QVariant();
    m_textoAoEntrar = text();
    m_inserindo = m_ds && m_ds->state() == Dataset::Insert;
}

void DbLineEdit::focusInEvent(QFocusEvent* e)
{
    // Back from a message box or a menu: still the same entry into the box.
    const bool passageira = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    if (!m_dentro || !passageira)
        m_valorAoEntrar = m_ds && m_ds->isOpen() ? m_ds->value(m_field) : QVariant();
    // The editing text replaces the display text before the box takes any key (a refresh left for later would
    // overwrite what is typed at once), and before the line edit selects it for a Tab.
    if (m_display || m_decimals >= 0)
        refresh();
    if (!m_dentro || !passageira) {
        m_textoAoEntrar = text();
        m_inserindo = m_ds && m_ds->state() == Dataset::Insert;
    }
    m_dentro = true;
    QLineEdit::focusInEvent(e);
}

void DbLineEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        m_dentro = false;
    // A number box's exit rule: what it shows afterwards is what the field holds. A refused text is reported,
    // naming the box, the field keeps the value it had on entering it and the focus comes back.
    const bool numero = m_ds && m_ds->isOpen() && m_ds->isEditing() && isNumber(typeOf(m_ds, m_field));
    const bool mudou = numero &&
                       (m_ds->value(m_field) != m_valorAoEntrar ||
                        (text() != editText() && (!m_display || text() != m_display(m_ds->value(m_field)))));
    bool recusado = false;
    if (mudou || (numero && TextoSemNumero(text()) && !m_valorAoEntrar.isNull())) {
        m_writing = true;
        const SaidaNumero s = JulgaSaidaNumero(this, !m_valorAoEntrar.isNull());
        if (s.tipo == SaidaNumero::Lida)
            m_ds->setValue(m_field, s.valor);
        else if (s.tipo == SaidaNumero::Vazia)
            m_ds->setValue(m_field, QVariant());
        else
            m_ds->setValue(m_field, m_valorAoEntrar);
        recusado = s.tipo == SaidaNumero::Recusada;
        m_writing = false;
    }
    refresh();
    if (recusado)
        VoltaFocoAposRecusa(this, e->reason());
}

bool DbLineEdit::podeGravar()
{
    // Only a box being typed in can show a text its field does not hold.
    if (!hasFocus() || !isEnabled() || !m_ds || !m_ds->isOpen() || !isNumber(typeOf(m_ds, m_field)))
        return true;
    EsqueceRecusa(this);   // every save refused is told
    if (TextoSemNumero(text())) {
        if (m_valorAoEntrar.isNull() || CaixaPermiteVazio(this))
            return true;
        // The entry is not saved without its value: the box gets it back and the user decides again.
        LeCaixaNumero(this);
        m_writing = true;
        m_ds->setValue(m_field, m_valorAoEntrar);
        m_writing = false;
        refresh();
        return false;
    }
    if (text() == editText() || (m_display && text() == m_display(m_ds->value(m_field))))
        return true;
    if (const auto v = LeCaixaNumero(this)) {
        m_writing = true;
        m_ds->setValue(m_field, *v);
        m_writing = false;
        return true;
    }
    return false;
}

// ---- DbDateEdit ----

DbDateEdit::DbDateEdit(Dataset* ds, const QString& field, QWidget* parent) : QLineEdit(parent), m_ds(ds), m_field(field)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    connect(this, &QLineEdit::textEdited, this, &DbDateEdit::typed);
    follow(this, ds, field);
    // However the record is saved (the "Salvar" button, a shortcut, the question on leaving the page or closing
    // the window), it never goes with the earlier date this box no longer shows.
    if (ds)
        ds->addPostCheck(this, [this] { return podeGravar(); });
    refresh();
}

bool DbDateEdit::podeGravar()
{
    if (!isEnabled())
        return true;
    const QDate lida = QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
    if (dataInvalida()) {
        // Leaving the box has just said it (a page change hides the box, then asks to save): once is enough.
        if (m_avisado != text())
            Dialogs::instance().message(QStringLiteral("'%1' não é uma data válida").arg(text()), MsgIcon::Error);
    } else if (lida.isValid() && !DataSuportada(lida)) {
        Dialogs::instance().message(MensagemDataForaDaFaixa(lida), MsgIcon::Error);
    } else {
        return true;
    }
    setFocus(Qt::OtherFocusReason);
    return false;
}

void DbDateEdit::refresh()
{
    if (m_writing)
        return;
    setEnabled(m_ds && m_ds->isOpen());
    QDate d = m_ds && m_ds->isOpen() ? m_ds->asDate(m_field) : QDate();
    QString t = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    // While the user types an incomplete date the record still holds the old one: keep the typed text.
    const bool typing = hasFocus() && !mascaraVazia(text()) && !d.isValid();
    if (!typing && text() != t)
        setText(t);
}

void DbDateEdit::recarrega()
{
    if (m_writing)
        return;
    const QDate d = m_ds && m_ds->isOpen() ? m_ds->asDate(m_field) : QDate();
    setText(d.isValid() ? DateToStr(d) : QString());
    setEnabled(m_ds && m_ds->isOpen());
}

bool DbDateEdit::dataInvalida() const
{
    return !mascaraVazia(text()) && !QDate::fromString(text(), QStringLiteral("dd/MM/yyyy")).isValid();
}

void DbDateEdit::typed(const QString& text)
{
    if (!m_ds || !m_ds->isOpen())
        return;
    m_writing = true;
    if (mascaraVazia(text)) {
        m_ds->setValue(m_field, QVariant());
    } else {
        QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (DataSuportada(d))
            m_ds->setValue(m_field, d);
        else if (m_ds->state() == Dataset::Browse)
            m_ds->edit();
    }
    m_writing = false;
}

void DbDateEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Entered from the keyboard or by the program (after "Novo"), the whole date is selected at once, so a date
    // typed straight away replaces it; a click puts the cursor where it landed.
    if (e->reason() != Qt::MouseFocusReason && e->reason() != Qt::ActiveWindowFocusReason &&
        e->reason() != Qt::PopupFocusReason)
        selectAll();
}

void DbDateEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A message box or a menu taking the focus for a moment is not leaving the box.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    const QDate lida = QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
    if (dataInvalida() && isEnabled() && m_ds && m_ds->isEditing()) {
        // The typed text stays to be mended, and the focus comes back for it once it has settled in the next
        // control: the record has not taken the date.
        const QString bad = text();
        m_avisado = bad;
        Dialogs::instance().message(QStringLiteral("'%1' não é uma data válida").arg(bad), MsgIcon::Error);
        QTimer::singleShot(0, this, [this, bad] {
            m_avisado.clear();
            if (!m_ds || !m_ds->isEditing() || !isEnabled())
                return;   // cancelled or saved meanwhile: nothing to mend
            if (text() != bad)
                setText(bad);
            setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    if (lida.isValid() && !DataSuportada(lida)) {
        // The record keeps the date it had; the box shows it again.
        refresh();
        if (m_ds && m_ds->isOpen() && m_ds->asDate(m_field) != lida)
            setText(m_ds->asDate(m_field).isValid() ? DateToStr(m_ds->asDate(m_field)) : QString());
        Dialogs::instance().message(MensagemDataForaDaFaixa(lida), MsgIcon::Error);
        return;
    }
    refresh();
}

// ---- DbCheckBox ----

DbCheckBox::DbCheckBox(const QString& text, Dataset* ds, const QString& field, QWidget* parent)
    : QCheckBox(text, parent), m_ds(ds), m_field(field)
{
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_ds || !m_ds->isOpen())
            return;
        m_writing = true;
        if (typeOf(m_ds, m_field) == FieldType::Boolean)
            m_ds->setValue(m_field, on);
        else
            m_ds->setValue(m_field, on ? QStringLiteral("S") : QStringLiteral("N"));
        m_writing = false;
    });
    follow(this, ds, field);
    refresh();
}

void DbCheckBox::refresh()
{
    if (m_writing)
        return;
    setEnabled(m_ds && m_ds->isOpen());
    QVariant v = m_ds && m_ds->isOpen() ? m_ds->value(m_field) : QVariant();
    bool on = typeOf(m_ds, m_field) == FieldType::Boolean ? v.toBool()
                                                           : v.toString().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    setChecked(on);
}

// ---- DbComboBox ----

DbComboBox::DbComboBox(Dataset* ds, const QString& field, QWidget* parent) : QComboBox(parent), m_ds(ds), m_field(field)
{
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        if (!m_ds || !m_ds->isOpen() || m_free)
            return;
        m_writing = true;
        m_ds->setValue(m_field, itemData(i));
        m_writing = false;
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!m_free || !m_ds || !m_ds->isOpen() || m_writing)
            return;
        if (t == m_ds->asString(m_field))
            return;
        m_writing = true;
        if (!m_ds->setValue(m_field, t)) {
            m_writing = false;
            refresh();
            return;
        }
        m_writing = false;
    });
    follow(this, ds, field);
}

void DbComboBox::setChoices(const QList<QPair<QString, QVariant>>& choices)
{
    m_free = false;
    setEditable(false);
    m_writing = true;
    clear();
    for (const auto& c : choices)
        addItem(c.first, c.second);
    m_writing = false;
    refresh();
}

void DbComboBox::setFreeText(const QStringList& suggestions)
{
    m_free = true;
    setEditable(true);
    m_writing = true;
    clear();
    addItems(suggestions);
    if (m_ds && m_ds->def().field(m_field) && m_ds->def().field(m_field)->width > 0)
        lineEdit()->setMaxLength(m_ds->def().field(m_field)->width);
    m_writing = false;
    refresh();
}

void DbComboBox::refresh()
{
    if (m_writing)
        return;
    m_writing = true;
    setEnabled(m_ds && m_ds->isOpen());
    QVariant v = m_ds && m_ds->isOpen() ? m_ds->value(m_field) : QVariant();
    if (m_free) {
        if (currentText() != v.toString())
            setEditText(v.toString());
    } else {
        int found = -1;
        for (int i = 0; i < count(); ++i)
            if (!v.isNull() && itemData(i).toString() == v.toString())
                found = i;
        setCurrentIndex(found);
    }
    m_writing = false;
}

// ---- DbRadioGroup ----

DbRadioGroup::DbRadioGroup(const QString& title, Dataset* ds, const QString& field, const QStringList& items,
                           const QVariantList& values, int columns, QWidget* parent)
    : QGroupBox(title, parent), m_ds(ds), m_field(field), m_values(values)
{
    auto* grid = new QGridLayout(this);
    const int rows = (items.size() + columns - 1) / qMax(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setAutoExclusive(false);
        m_buttons << b;
        grid->addWidget(b, i % rows, i / rows);
        connect(b, &QRadioButton::clicked, this, [this, i] { setItemIndex(i); });
    }
    follow(this, ds, field);
    refresh();
}

int DbRadioGroup::itemIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return i;
    return -1;
}

void DbRadioGroup::setItemIndex(int i)
{
    if (!m_ds || !m_ds->isOpen() || i < 0 || i >= m_values.size())
        return;
    m_writing = true;
    m_ds->setValue(m_field, m_values[i]);
    m_writing = false;
    refresh();
    Q_EMIT itemClicked(i);
}

void DbRadioGroup::refresh()
{
    if (m_writing)
        return;
    QVariant v = m_ds && m_ds->isOpen() ? m_ds->value(m_field) : QVariant();
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(!v.isNull() && m_values.value(i).toString() == v.toString());
    setEnabled(m_ds && m_ds->isOpen());
}

// ---- DbMemo ----

DbMemo::DbMemo(Dataset* ds, const QString& field, QWidget* parent) : QPlainTextEdit(parent), m_ds(ds), m_field(field)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_writing || !m_ds || !m_ds->isOpen())
            return;
        if (toPlainText() == m_ds->asString(m_field))
            return;
        m_writing = true;
        m_ds->setValue(m_field, toPlainText());
        m_writing = false;
    });
    follow(this, ds, field);
    refresh();
}

void DbMemo::refresh()
{
    if (m_writing)
        return;
    m_writing = true;
    QString t = m_ds && m_ds->isOpen() ? m_ds->asString(m_field) : QString();
    if (t != toPlainText())
        setPlainText(t);
    m_writing = false;
}

// ---- DbLabel ----

DbLabel::DbLabel(Dataset* ds, const QString& field, QWidget* parent) : QLabel(parent), m_ds(ds), m_field(field)
{
    follow(this, ds, field);
    refresh();
}

void DbLabel::refresh()
{
    QVariant v = m_ds && m_ds->isOpen() ? m_ds->value(m_field) : QVariant();
    setText(m_display ? m_display(v) : defaultDisplay(v));
}

// ---- DatasetModel / DbGrid ----

DatasetModel::DatasetModel(Dataset* ds, const QList<GridColumn>& columns, QObject* parent)
    : QAbstractTableModel(parent), m_ds(ds), m_cols(columns)
{
    connect(ds, &Dataset::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(ds, &Dataset::stateChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(ds, &Dataset::fieldChanged, this, [this] {
        const int linha = linhaAtual();
        if (linha >= 0)
            Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    });
}

bool DatasetModel::inserindo() const { return m_ds && m_ds->isOpen() && m_ds->state() == Dataset::Insert; }

int DatasetModel::linhaAtual() const
{
    if (!m_ds || !m_ds->isOpen())
        return -1;
    return inserindo() ? m_ds->recordCount() : m_ds->recNo();
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_ds || !m_ds->isOpen())
        return 0;
    // A row being inserted is shown after the saved ones, which all stay in view as they are.
    return m_ds->recordCount() + (inserindo() ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_cols.size()); }

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_ds)
        return {};
    const GridColumn& c = m_cols[index.column()];
    if (role == Qt::DisplayRole) {
        QVariant v = inserindo() && index.row() == m_ds->recordCount() ? m_ds->value(c.field)
                                                                        : m_ds->valueAt(index.row(), c.field);
        if (c.format)
            return c.format(v);
        const FieldDef* f = m_ds->def().field(c.field);
        return defaultDisplay(v, f && f->type == FieldType::Currency ? 2 : -1);
    }
    if (role == Qt::TextAlignmentRole) {
        const FieldDef* f = m_ds->def().field(c.field);
        if (f && (f->type == FieldType::Float || f->type == FieldType::Currency))
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role == Qt::DisplayRole && o == Qt::Horizontal && section < m_cols.size())
        return m_cols[section].title.isEmpty() ? m_cols[section].field : m_cols[section].title;
    return QAbstractTableModel::headerData(section, o, role);
}

void DatasetModel::setColumnTitle(int column, const QString& title)
{
    if (column < 0 || column >= m_cols.size() || m_cols[column].title == title)
        return;
    m_cols[column].title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

DbGrid::DbGrid(Dataset* ds, const QList<GridColumn>& columns, QWidget* parent)
    : QTableView(parent), m_model(new DatasetModel(ds, columns, this)), m_ds(ds)
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->hide();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (m_syncing || !m_ds || !cur.isValid() || cur.row() >= m_ds->recordCount())
            return;
        m_ds->moveTo(cur.row());
    });
    connect(ds, &Dataset::recordChanged, this, &DbGrid::syncSelection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::syncSelection);
    AlargaParaOsTitulos(this);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] { AlargaParaOsTitulos(this); });
    syncSelection();
}

void AlargaParaOsTitulos(QTableView* v)
{
    QHeaderView* h = v->horizontalHeader();
    if (!v->model())
        return;
    const QFontMetrics fm(h->font());
    // The style's margins on both sides of a section's text, and room for the line between sections.
    const int margens = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 6;
    for (int c = 0; c < v->model()->columnCount(); ++c) {
        const int precisa = fm.horizontalAdvance(v->model()->headerData(c, Qt::Horizontal).toString()) + margens;
        if (h->sectionSize(c) < precisa)
            v->setColumnWidth(c, precisa);
    }
}

void DbGrid::syncSelection()
{
    if (!m_ds || m_syncing)
        return;
    m_syncing = true;
    int r = m_model->linhaAtual();
    if (r >= 0 && r < m_model->rowCount()) {
        selectionModel()->setCurrentIndex(m_model->index(r, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(m_model->index(r, 0));
    }
    m_syncing = false;
}

QString DbGrid::cellText(int row, int column) const { return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString(); }

} // namespace quintara
