/*
 * Dataset is a cursor over one table of the shared SQLite connection: it keeps the ordered list of
 * rowids that match the current index order, range or master link and filter, reads whole rows
 * lazily through a bounded cache, and holds an edit buffer for the current row. Navigation first
 * posts any pending edit, and a failed post leaves the cursor where it was. Post runs the
 * registered checks, validation and hooks, writes the buffer with one INSERT or UPDATE, then
 * reloads the rowid list and finds the written row again. Values cross between the screen and the
 * file only through toStorage and fromStorage. The state moves from Inactive to Browse on open, to
 * Edit or Insert while a row is changed, and back to Browse on post, cancel or delete.
 */
#include "Dataset.h"
#include "Database.h"
#include "core/Money.h"

#include <QSqlError>
#include <cmath>

namespace quintara {

namespace {
// Shared by every dataset: reportError passes each message here. When it is empty, the message is
// only kept as the last error.
std::function<void(const QString&)> g_reporter;

// The name is put between double quotes as it is, so only names from the schema are passed here.
QString q(const QString& n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

// Text and Memo are treated alike for emptiness checks and for the case-insensitive collations.
bool isText(const FieldDef& f) { return f.type == FieldType::Text || f.type == FieldType::Memo; }
} // namespace

void Dataset::setErrorReporter(std::function<void(const QString&)> reporter) { g_reporter = std::move(reporter); }

// m_def is null for a table the schema does not know, and open then refuses.
Dataset::Dataset(const QString& table, QObject* parent) : QObject(parent), m_table(table), m_def(Schema::table(table)) {}

Dataset::~Dataset() = default;

// Empty when the value fits the field. Null values and non-numeric fields always pass. SmallInt
// and integer fields answer inside the switch. Currency and Float fall through to the bound test
// below.
QString Dataset::foraDaFaixa(const FieldDef& f, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    const bool numero = f.type == FieldType::Currency || f.type == FieldType::Float || f.type == FieldType::SmallInt ||
                        f.type == FieldType::Integer || f.type == FieldType::AutoInc;
    if (!numero)
        return {};
    // Only a value held as a floating-point number can be infinite or NaN. An integer variant
    // converts to a finite double.
    const bool real = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
    const double d = v.toDouble();
    if (real && !std::isfinite(d))
        return QStringLiteral("O campo \"%1\" recebeu um valor inválido (resultado não finito de um cálculo): nada foi "
                              "gravado.").arg(f.name);
    double limite = 0;   // exclusive bound of the absolute value
    QString faixa;
    switch (f.type) {
    case FieldType::Currency:
        limite = kLimiteMoeda;
        faixa = QStringLiteral("até 9.999.999.999.999,99");
        break;
    case FieldType::Float:
        limite = kLimiteReal;
        faixa = QStringLiteral("até %1 algarismos antes da vírgula").arg(kDigitosReal);
        break;
    case FieldType::SmallInt:
        // For example, 32768 arrives as a double and is printed with no decimals as "32768", while
        // an integer variant is printed from its own value.
        if (d < -32768 || d > 32767)
            return QStringLiteral("O valor %1 está fora da faixa do campo \"%2\" (-32768 a 32767).")
                .arg(real ? QString::number(d, 'f', 0) : QString::number(v.toLongLong())).arg(f.name);
        return {};
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (d < -2147483648.0 || d > 2147483647.0)
            return QStringLiteral("O valor %1 está fora da faixa do campo \"%2\" (-2147483648 a 2147483647).")
                .arg(real ? QString::number(d, 'f', 0) : QString::number(v.toLongLong())).arg(f.name);
        return {};
    default: return {};
    }
    // The bound is exclusive: a magnitude equal to limite is refused.
    if (std::fabs(d) < limite)
        return {};
    // Magnitudes under 1e18 show two decimals and larger ones six significant digits; the decimal
    // point becomes a comma. For example, 1e13 in a Currency field is shown as
    // "10000000000000,00".
    return QStringLiteral("O valor %1 está fora da faixa do campo \"%2\" (%3): nada foi gravado.")
        .arg((std::fabs(d) < 1e18 ? QString::number(d, 'f', 2) : QString::number(d, 'g', 6)).replace(u'.', u','),
             f.name, faixa);
}

// Turns a value from the screen into what is bound to SQLite. Null and invalid values give SQL
// NULL. Out-of-range numbers throw ValorForaDaFaixa, but setValue and validate report the same
// message first, through foraDaFaixa.
QVariant Dataset::toStorage(const FieldDef& f, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    if (const QString erro = foraDaFaixa(f, v); !erro.isEmpty())
        throw ValorForaDaFaixa(erro.toStdString());
    switch (f.type) {
    case FieldType::Date: {
        // Either ISO text or a QDate is accepted. It is stored as ISO text, so text order is date
        // order; an unparsable date is stored as NULL.
        QDate d = v.typeId() == QMetaType::QString ? QDate::fromString(v.toString(), Qt::ISODate) : v.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    // Four decimals by the one tie rule; every amount a box takes (13 integer digits, two decimals) keeps its digits.
    case FieldType::Currency: return QVariant(qint64(DezMilesimos(v.toDouble())));
    // Booleans are stored as 1 or 0, and fromStorage reads any non-zero value as true.
    case FieldType::Boolean: return QVariant(v.toBool() ? 1 : 0);
    case FieldType::Float: return QVariant(v.toDouble());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: return QVariant(v.toLongLong());
    case FieldType::Text:
    case FieldType::Memo: {
        // An empty text is a text, not SQL NULL, so key comparisons and searches see it.
        const QString s = v.toString();
        return QVariant(s.isNull() ? QStringLiteral("") : s);
    }
    }
    // Reached only for a field type that the switch does not list.
    return v;
}

// The reverse of toStorage. Integer fields come back narrowed to int and currency comes back from
// its integer form. Date text that is not ISO gives an invalid QDate rather than null.
QVariant Dataset::fromStorage(const FieldDef& f, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    switch (f.type) {
    case FieldType::Date: return QVariant(QDate::fromString(v.toString(), Qt::ISODate));
    case FieldType::Currency: return QVariant(DeDezMilesimos(v.toLongLong()));
    case FieldType::Boolean: return QVariant(v.toInt() != 0);
    case FieldType::Float: return QVariant(v.toDouble());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: return QVariant(v.toInt());
    case FieldType::Text:
    case FieldType::Memo: return QVariant(v.toString());
    }
    return v;
}

// Returns false so that callers can write `return reportError(...)`.
bool Dataset::reportError(const QString& msg)
{
    m_lastError = msg;
    if (g_reporter)
        g_reporter(msg);
    return false;
}

// The one-row probe makes a missing table or an unreadable file fail here, with the user's text in
// m_lastError, before the state changes. The reporter is not called for these failures.
bool Dataset::open()
{
    if (!m_def) {
        m_lastError = QStringLiteral("Tabela desconhecida: %1").arg(m_table);
        return false;
    }
    QSqlDatabase db = Database::connection();
    if (!db.isOpen()) {
        m_lastError = QStringLiteral("Banco de dados fechado");
        return false;
    }
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(q(m_def->name)))) {
        m_lastError = TextoErroBanco(probe.lastError());
        return false;
    }
    m_state = Browse;
    loadRows();
    setCurrent(m_rows.isEmpty() ? -1 : 0);
    Q_EMIT stateChanged();
    Q_EMIT rowsReset();
    Q_EMIT recordChanged();
    return true;
}

// The buffer is dropped with the rows, so an edit in progress is discarded without being posted.
void Dataset::close()
{
    if (m_state == Inactive)
        return;
    m_state = Inactive;
    m_rows.clear();
    m_cache.clear();
    m_buf.clear();
    m_cur = -1;
    Q_EMIT stateChanged();
    Q_EMIT rowsReset();
    Q_EMIT recordChanged();
}

// The primary key is used when no index is named, and also when the named index is not in the
// schema.
QStringList Dataset::indexFields() const
{
    if (!m_def)
        return {};
    if (!m_index.isEmpty())
        if (const IndexDef* i = m_def->index(m_index))
            return i->fields;
    return m_def->primaryKey;
}

// A text field of a case-insensitive index gets a collation. PTBR_CI, the default, matches the
// index's total order. PTBR_CHAVE (busca) compares only the folded texts. Any other column is
// quoted plainly, and an unknown field by the name given.
QString Dataset::colExpr(const QString& field, bool busca) const
{
    bool ci = false;
    if (!m_index.isEmpty())
        if (const IndexDef* i = m_def->index(m_index))
            ci = i->caseInsensitive;
    const FieldDef* f = m_def->field(field);
    if (!ci || !f || !isText(*f))
        return q(f ? f->name : field);
    return q(f->name) + (busca ? QStringLiteral(" COLLATE PTBR_CHAVE") : QStringLiteral(" COLLATE PTBR_CI"));
}

// rowid comes last so that rows equal in every index field still have a fixed order. findKey and
// findNearest rely on this, so that their LIMIT 1 picks a row at the same place as the loaded
// list.
QString Dataset::orderBy() const
{
    QStringList cols;
    for (const QString& f : indexFields())
        cols << colExpr(f);
    cols << QStringLiteral("rowid");
    return QStringLiteral(" ORDER BY ") + cols.join(QLatin1Char(','));
}

// Builds the WHERE clause and appends the bind values in placeholder order. Callers must bind them
// in that order, before any values they add. A master link replaces the range.
QString Dataset::whereRange(QVariantList* binds) const
{
    QStringList conds;
    if (m_master) {
        for (int i = 0; i < m_detailFields.size(); ++i) {
            const FieldDef* f = m_def->field(m_detailFields[i]);
            QVariant mv = m_master->isOpen() ? m_master->value(m_masterFields[i]) : QVariant();
            // A closed master or an empty master key gives the condition "0": the detail shows no
            // rows instead of all of them.
            if (mv.isNull()) {
                conds << QStringLiteral("0");
                continue;
            }
            // In the order's collation (whose equality is exact), so that SQLite walks the order's index for the
            // master's rows instead of sorting them.
            conds << colExpr(f->name) + QStringLiteral(" = ?");
            binds->append(toStorage(*f, mv));
        }
    } else {
        const QStringList fields = indexFields();
        // A range of n values restricts the first n index fields. Values beyond the index's fields
        // are ignored.
        for (int i = 0; i < m_range.size() && i < fields.size(); ++i) {
            const FieldDef* f = m_def->field(fields[i]);
            conds << colExpr(fields[i]) + QStringLiteral(" = ?");
            binds->append(toStorage(*f, m_range[i]));
        }
    }
    // Filter equality is exact and uses no collation. A field that the schema does not know yields
    // "0", so the filter empties the list instead of being ignored.
    for (const auto& [campo, valor] : m_filter) {
        const FieldDef* f = m_def->field(campo);
        if (!f) {
            conds << QStringLiteral("0");
            continue;
        }
        conds << q(f->name) + QStringLiteral(" = ?");
        binds->append(toStorage(*f, valor));
    }
    return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

// The cache is cleared because the stored rows may have changed. On a failed query the list stays
// empty and only m_lastError tells why.
void Dataset::loadRows()
{
    m_rows.clear();
    m_cache.clear();
    QVariantList binds;
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT rowid FROM %1").arg(q(m_def->name)) + whereRange(&binds) + orderBy());
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds[i]);
    if (!query.exec()) {
        m_lastError = TextoErroBanco(query.lastError());
        return;
    }
    while (query.next())
        m_rows.append(query.value(0).toLongLong());
}

// A rowid that no longer exists, for example one deleted through another dataset, reads as an
// all-null row, and that row is cached too. The cache is emptied whole once it holds more than
// 2048 rows, which bounds its memory at the cost of re-reading rows.
QVector<QVariant> Dataset::readRow(qint64 rowid) const
{
    auto it = m_cache.constFind(rowid);
    if (it != m_cache.constEnd())
        return *it;
    QStringList cols;
    for (const FieldDef& f : m_def->fields)
        cols << q(f.name);
    QSqlQuery query(Database::connection());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QLatin1Char(',')), q(m_def->name)));
    query.addBindValue(rowid);
    QVector<QVariant> row(m_def->fields.size());
    if (query.exec() && query.next())
        for (int i = 0; i < m_def->fields.size(); ++i)
            row[i] = fromStorage(m_def->fields[i], query.value(i));
    if (m_cache.size() > 2048)
        m_cache.clear();
    m_cache.insert(rowid, row);
    return row;
}

// With no current row the buffer is all nulls, one slot per field, so value() and setValue can
// still index it.
void Dataset::loadCurrent()
{
    if (m_cur < 0 || m_cur >= m_rows.size())
        m_buf = QVector<QVariant>(m_def ? m_def->fields.size() : 0);
    else
        m_buf = readRow(m_rows[m_cur]);
}

// Clamps into the list: with 5 rows, 7 becomes 4 and -1 becomes 0; an empty list gives -1.
// Reloading the buffer discards unposted changes, so callers post or cancel first.
void Dataset::setCurrent(int row)
{
    m_cur = m_rows.isEmpty() ? -1 : qBound(0, row, int(m_rows.size()) - 1);
    loadCurrent();
}

qint64 Dataset::currentRowId() const { return (m_cur >= 0 && m_cur < m_rows.size()) ? m_rows[m_cur] : -1; }

// Linear search of the loaded list. It is false when the row is outside the current range or
// filter. moveTo posts any pending edit.
bool Dataset::locateRowId(qint64 rowid)
{
    int i = m_rows.indexOf(rowid);
    if (i < 0)
        return false;
    moveTo(i);
    return true;
}

// Sets bof. eof is set only when there are no rows.
void Dataset::first()
{
    if (!isOpen())
        return;
    if (isEditing() && !post())
        return;
    setCurrent(0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
    Q_EMIT recordChanged();
}

void Dataset::last()
{
    if (!isOpen())
        return;
    if (isEditing() && !post())
        return;
    setCurrent(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.isEmpty();
    Q_EMIT recordChanged();
}

// On the last row this only sets eof; the row stays the same and no signal is sent, which ends a
// loop of the form `while (!eof) next();`.
void Dataset::next()
{
    if (!isOpen())
        return;
    if (isEditing() && !post())
        return;
    m_bof = false;
    if (m_cur + 1 >= m_rows.size()) {
        m_eof = true;
        return;
    }
    setCurrent(m_cur + 1);
    m_eof = false;
    Q_EMIT recordChanged();
}

void Dataset::prior()
{
    if (!isOpen())
        return;
    if (isEditing() && !post())
        return;
    m_eof = false;
    // Mirrors next: on the first row only bof is set and no signal is sent.
    if (m_cur <= 0) {
        m_bof = true;
        return;
    }
    setCurrent(m_cur - 1);
    m_bof = false;
    Q_EMIT recordChanged();
}

bool Dataset::moveTo(int row)
{
    if (!isOpen() || row < 0 || row >= m_rows.size())
        return false;
    if (isEditing() && !post())
        return false;
    // The same row is a success without a signal.
    if (row == m_cur)
        return true;
    setCurrent(row);
    m_bof = m_eof = false;
    Q_EMIT recordChanged();
    return true;
}

// An exact match on the leading index fields inside the current range or filter. PTBR_CI equality
// is exact, so a key differing only in accent or case is not found. The range's binds come first,
// matching the placeholder order.
bool Dataset::findKey(const QVariantList& values)
{
    if (!isOpen() || values.isEmpty())
        return false;
    const QStringList fields = indexFields();
    QVariantList binds;
    QString where = whereRange(&binds);
    QStringList conds;
    for (int i = 0; i < values.size() && i < fields.size(); ++i) {
        conds << colExpr(fields[i]) + QStringLiteral(" = ?");
        binds << toStorage(*m_def->field(fields[i]), values[i]);
    }
    where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + conds.join(QStringLiteral(" AND "));
    QSqlQuery query(Database::connection());
    query.prepare(QStringLiteral("SELECT rowid FROM %1").arg(q(m_def->name)) + where + orderBy() + QStringLiteral(" LIMIT 1"));
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds[i]);
    if (!query.exec() || !query.next())
        return false;
    return locateRowId(query.value(0).toLongLong());
}

// Moves to the first row whose folded key is at or after the given one; for example, "jo" finds
// "José". Keys of several fields compare as an SQL row value. When no row qualifies the cursor
// goes to the last row. An empty dataset does nothing.
void Dataset::findNearest(const QVariantList& values)
{
    if (!isOpen() || m_rows.isEmpty())
        return;
    const QStringList fields = indexFields();
    QVariantList binds;
    QString where = whereRange(&binds);
    QStringList left, right;
    for (int i = 0; i < values.size() && i < fields.size(); ++i) {
        // Compared by the folded key alone: the order's exact tie-break would put "José" before "josé" and skip it.
        left << colExpr(fields[i], true);
        right << QStringLiteral("?");
        binds << toStorage(*m_def->field(fields[i]), values[i]);
    }
    if (!left.isEmpty()) {
        const QString cond = left.size() == 1 ? left[0] + QStringLiteral(" >= ?")
                                              : QStringLiteral("(%1) >= (%2)").arg(left.join(QLatin1Char(',')),
                                                                                  right.join(QLatin1Char(',')));
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + cond;
    }
    QSqlQuery query(Database::connection());
    query.prepare(QStringLiteral("SELECT rowid FROM %1").arg(q(m_def->name)) + where + orderBy() + QStringLiteral(" LIMIT 1"));
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds[i]);
    if (query.exec() && query.next())
        locateRowId(query.value(0).toLongLong());
    else
        last();
}

// A calculated field takes precedence over a stored one of the same name and is computed from the
// current buffer on each call.
QVariant Dataset::value(const QString& field) const
{
    if (auto c = m_calc.constFind(field); c != m_calc.constEnd())
        return (*c)(*this);
    if (!m_def)
        return {};
    int i = m_def->fieldIndex(field);
    if (i < 0 || i >= m_buf.size())
        return {};
    return m_buf[i];
}

// Reads any row of the list without moving the cursor. The current row is read from the buffer, so
// unposted changes show there.
QVariant Dataset::valueAt(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size() || !m_def)
        return {};
    // While a row is inserted the current row is still the stored one beside it (the new row is not in the list yet).
    if (row == m_cur && m_state != Insert)
        return value(field);
    // The swap exists because the calculation reads through value(). While it runs, the whole
    // dataset shows the other row.
    if (m_calc.contains(field)) {
        // Calculated fields see the row through a temporary copy of this dataset's buffer.
        auto* self = const_cast<Dataset*>(this);
        QVector<QVariant> saved = self->m_buf;
        self->m_buf = readRow(m_rows[row]);
        QVariant v = m_calc.value(field)(*this);
        self->m_buf = saved;
        return v;
    }
    int i = m_def->fieldIndex(field);
    if (i < 0)
        return {};
    return readRow(m_rows[row]).value(i);
}

// The width and range are checked before anything changes, so a refused value leaves both the
// state and the buffer as they were. From Browse the first accepted value starts an edit, or an
// insert when there is no current row.
bool Dataset::setValue(const QString& field, const QVariant& v)
{
    if (!isOpen() || !m_def)
        return false;
    int i = m_def->fieldIndex(field);
    if (i < 0)
        return reportError(QStringLiteral("Campo \"%1\" não encontrado na tabela %2").arg(field, m_def->name));
    const FieldDef& f = m_def->fields[i];
    if (f.type == FieldType::Text && f.width > 0 && v.toString().size() > f.width)
        return reportError(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(f.name).arg(f.width));
    if (const QString erro = foraDaFaixa(f, v); !erro.isEmpty())
        return reportError(erro);
    if (m_state == Browse) {
        if (m_cur < 0)
            append();
        else
            edit();
    }
    // The round trip through storage keeps in the buffer what a later read will return. For
    // example, ISO text for a date field becomes a QDate, and currency keeps only the digits that
    // are stored.
    QVariant nv = fromStorage(f, toStorage(f, v));
    // The isNull comparison keeps a change from null to an empty text from counting as no change.
    // No signal is sent when the value does not change.
    if (m_buf[i] == nv && m_buf[i].isNull() == nv.isNull())
        return true;
    m_buf[i] = nv;
    Q_EMIT fieldChanged(f.name);
    return true;
}

// Only works from Browse. Without a current row, editing starts an insert instead.
void Dataset::edit()
{
    if (m_state != Browse)
        return;
    if (m_cur < 0) {
        append();
        return;
    }
    m_state = Edit;
    Q_EMIT stateChanged();
}

// Posts any pending edit first, and beforeInsert can veto. The new row is not in m_rows until it
// is posted. m_insertAt remembers where to return if the posted row is not in the reloaded list.
// Detail key fields are filled from the master's current row. onNewRecord runs before the signals
// and afterInsert after them.
void Dataset::append()
{
    if (!isOpen())
        return;
    if (isEditing() && !post())
        return;
    if (beforeInsert && !beforeInsert())
        return;
    m_insertAt = m_cur;
    m_buf = QVector<QVariant>(m_def->fields.size());
    if (m_master)
        for (int i = 0; i < m_detailFields.size(); ++i)
            m_buf[m_def->fieldIndex(m_detailFields[i])] = m_master->value(m_masterFields[i]);
    m_state = Insert;
    if (onNewRecord)
        onNewRecord();
    Q_EMIT stateChanged();
    Q_EMIT recordChanged();
    if (afterInsert)
        afterInsert();
}

// The first failure is reported and stops the check. AutoInc fields are exempt from being required
// because post numbers them, and an empty text counts as missing.
bool Dataset::validate()
{
    for (int i = 0; i < m_def->fields.size(); ++i) {
        const FieldDef& f = m_def->fields[i];
        const QVariant& v = m_buf[i];
        if (f.required && f.type != FieldType::AutoInc && (v.isNull() || (isText(f) && v.toString().isEmpty())))
            return reportError(QStringLiteral("O campo \"%1\" deve ser preenchido.").arg(f.name));
        if (f.type == FieldType::Text && f.width > 0 && v.toString().size() > f.width)
            return reportError(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(f.name).arg(f.width));
        if (const QString erro = foraDaFaixa(f, v); !erro.isEmpty())
            return reportError(erro);
    }
    return true;
}

// The check lives as long as owner and is dropped once owner is destroyed.
void Dataset::addPostCheck(QObject* owner, std::function<bool()> check)
{
    m_postChecks.append({QPointer<QObject>(owner), std::move(check)});
}

bool Dataset::postChecksPass()
{
    // Checks whose owner has been destroyed are removed first. The rest run in the order they were
    // added, and the first false refuses the post.
    m_postChecks.removeIf([](const auto& c) { return c.first.isNull(); });
    const auto checks = m_postChecks;   // a check may add or drop others (a message box runs the event loop)
    for (const auto& c : checks)
        if (c.first && !c.second())
            return false;
    return true;
}

// The order matters: the post checks, then validate, then beforePost, then validate again, because
// beforePost may change the buffer. Outside Edit and Insert there is nothing to post, and the
// result is true.
bool Dataset::post()
{
    if (!isEditing())
        return true;
    if (!postChecksPass())
        return false;
    if (!validate())
        return false;
    if (beforePost && !beforePost())
        return false;
    if (!validate())
        return false;
    QSqlDatabase db = Database::connection();
    QSqlQuery query(db);
    QStringList cols, marks;
    for (const FieldDef& f : m_def->fields) {
        cols << q(f.name);
        marks << QStringLiteral("?");
    }
    qint64 rowid = -1;
    if (m_state == Insert) {
        for (int i = 0; i < m_def->fields.size(); ++i) {
            const FieldDef& f = m_def->fields[i];
            // A null AutoInc field gets the table's largest value plus one, or 1 for an empty
            // table, before the insert.
            if (f.type == FieldType::AutoInc && m_buf[i].isNull()) {
                QSqlQuery mx(db);
                mx.exec(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(q(f.name), q(m_def->name)));
                m_buf[i] = mx.next() ? mx.value(0).toInt() : 1;
            }
        }
        query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(q(m_def->name), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    } else {
        QStringList sets;
        for (const QString& c : cols)
            sets << c + QStringLiteral(" = ?");
        query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(q(m_def->name), sets.join(QLatin1Char(','))));
    }
    // Every field is bound in schema order; an update adds the rowid as its last bind.
    for (int i = 0; i < m_def->fields.size(); ++i)
        query.addBindValue(toStorage(m_def->fields[i], m_buf[i]));
    if (m_state == Edit)
        query.addBindValue(currentRowId());
    if (!query.exec()) {
        // A UNIQUE violation is recognised from the driver's text and reported as a duplicate key.
        if (query.lastError().text().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            return reportError(QStringLiteral("Registro duplicado: já existe um registro com esta chave na tabela %1.")
                                   .arg(m_def->name));
        return reportError(QStringLiteral("Não foi possível gravar o registro na tabela %1: %2.")
                               .arg(m_def->name, TextoErroBanco(query.lastError())));
    }
    rowid = m_state == Insert ? query.lastInsertId().toLongLong() : currentRowId();
    m_state = Browse;
    loadRows();
    // When the written row is not in the reloaded list, because its key left the range or filter,
    // the cursor goes to the position that append saved, clamped into the list.
    int i = m_rows.indexOf(rowid);
    setCurrent(i < 0 ? m_insertAt : i);
    m_bof = m_eof = false;
    Q_EMIT stateChanged();
    Q_EMIT rowsReset();
    Q_EMIT recordChanged();
    if (afterPost)
        afterPost();
    return true;
}

// Clearing the cache makes the row be read again from the database, discarding the buffer. After
// an insert, m_cur is still the stored row beside it, so the cursor returns there.
void Dataset::cancel()
{
    if (!isEditing())
        return;
    m_state = Browse;
    m_cache.clear();
    setCurrent(m_cur);
    Q_EMIT stateChanged();
    Q_EMIT recordChanged();
    if (afterCancel)
        afterCancel();
}

// An unposted insert is only cancelled. Otherwise the row is deleted by rowid and any edit is
// dropped without being posted.
bool Dataset::deleteRecord()
{
    if (!isOpen())
        return false;
    if (m_state == Insert) {
        cancel();
        return true;
    }
    if (m_cur < 0)
        return reportError(QStringLiteral("Não há registro para excluir."));
    if (beforeDelete && !beforeDelete())
        return false;
    QSqlQuery query(Database::connection());
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(q(m_def->name)));
    query.addBindValue(currentRowId());
    if (!query.exec())
        return reportError(QStringLiteral("Não foi possível excluir o registro: %1.").arg(TextoErroBanco(query.lastError())));
    const int at = m_cur;
    const bool wasEditing = m_state != Browse;
    m_state = Browse;
    loadRows();
    // The same position now holds the next row, or the new last row when the deleted row was the
    // last.
    setCurrent(at);
    if (wasEditing)
        Q_EMIT stateChanged();
    Q_EMIT rowsReset();
    Q_EMIT recordChanged();
    if (afterDelete)
        afterDelete();
    return true;
}

// The current row is kept by rowid. In Browse, a row that is gone leaves the cursor at the old
// position, clamped. While editing, only the index is updated, so the buffer and its changes stay
// as they are.
void Dataset::refresh()
{
    if (!isOpen())
        return;
    const qint64 rowid = currentRowId();
    const int at = m_cur;
    loadRows();
    int i = m_rows.indexOf(rowid);
    if (m_state == Browse)
        setCurrent(i < 0 ? at : i);
    else
        m_cur = i;
    Q_EMIT rowsReset();
    Q_EMIT recordChanged();
}

// Changes the order of the list; refresh keeps the current row.
void Dataset::setIndexName(const QString& name)
{
    m_index = name;
    if (isOpen())
        refresh();
}

// Restricts the leading fields of the current index, and an empty list removes the restriction.
// The cursor goes to the first row.
void Dataset::setRange(const QVariantList& values)
{
    m_range = values;
    if (isOpen()) {
        loadRows();
        setCurrent(0);
        Q_EMIT rowsReset();
        Q_EMIT recordChanged();
    }
}

void Dataset::cancelRange() { setRange({}); }

// Setting the same filter again does nothing. A different one cancels any unposted edit and goes
// to the first row.
void Dataset::setFilter(const QList<QPair<QString, QVariant>>& equals)
{
    if (equals == m_filter)
        return;
    if (isEditing())
        cancel();
    m_filter = equals;
    if (isOpen()) {
        loadRows();
        setCurrent(0);
        m_bof = true;
        m_eof = m_rows.isEmpty();
        Q_EMIT rowsReset();
        Q_EMIT recordChanged();
    }
}

// The detail fields default to the master's field names. Each recordChanged of the master reloads
// the detail, and a null master removes the link. The detail is reloaded at once.
void Dataset::setMasterLink(Dataset* master, const QStringList& masterFields, const QStringList& detailFields)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = detailFields.isEmpty() ? masterFields : detailFields;
    if (master)
        connect(master, &Dataset::recordChanged, this, &Dataset::masterChanged);
    masterChanged();
}

// Any unposted edit of the detail is cancelled, and the cursor goes to its first row for the
// master's new key.
void Dataset::masterChanged()
{
    if (!isOpen())
        return;
    if (isEditing())
        cancel();
    loadRows();
    setCurrent(0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
    Q_EMIT rowsReset();
    Q_EMIT recordChanged();
}

// A calculation added under an existing name replaces the earlier one. In value() it shadows a
// stored field of that name.
void Dataset::addCalculatedField(const QString& name, std::function<QVariant(const Dataset&)> calc)
{
    m_calc.insert(name, std::move(calc));
}

} // namespace quintara
