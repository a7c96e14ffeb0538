#pragma once
#include "Schema.h"
#include "core/Texto.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>

namespace quintara {

// A value that its field cannot hold (not finite, or beyond the field's range), met while converting it for
// storage. inTransaction turns it into its error text and rolls the whole write back.
class ValorForaDaFaixa : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One table of the data folder as the windows see it: a current record with the states browse, edit and insert,
// an order (primary key or a named secondary index), an optional range (or master-detail link), navigation,
// exact and nearest-key search, calculated fields, field checks and hooks around post and delete.
// Rows are identified by SQLite rowid; only the ordered list of rowids is loaded, records are read on demand,
// so a grid over tens of thousands of rows opens at once.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };

    explicit Dataset(const QString& table, QObject* parent = nullptr);
    ~Dataset() override;

    const TableDef& def() const { return *m_def; }
    QString tableName() const { return m_def ? m_def->name : m_table; }

    bool open();
    void close();
    bool isOpen() const { return m_state != Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }

    // Order: empty name = primary key.
    void setIndexName(const QString& name);
    QString indexName() const { return m_index; }
    QStringList indexFields() const;

    // Only rows whose first values.size() fields of the current order equal the values.
    void setRange(const QVariantList& values);
    void cancelRange();
    // Master-detail: the range follows the master's current values of masterFields (same names in both
    // tables unless detailFields is given); new rows take those values.
    void setMasterLink(Dataset* master, const QStringList& masterFields, const QStringList& detailFields = {});
    // Record filter on top of the range or the master link: only rows whose fields equal these values (exact,
    // case-sensitive); an empty list shows every row again.
    void setFilter(const QList<QPair<QString, QVariant>>& equals);
    QList<QPair<QString, QVariant>> filter() const { return m_filter; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty() && m_state != Insert; }
    int recNo() const { return m_cur; }   // 0-based; -1 when there is no current row
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int row);
    // Exact search on the leading fields of the current order; stays put and returns false when absent.
    bool findKey(const QVariantList& values);
    // Moves to the first row whose key is at or after the values in the current order (the last row if none).
    void findNearest(const QVariantList& values);
    qint64 currentRowId() const;
    bool locateRowId(qint64 rowid);

    // Current record (calculated fields included).
    QVariant value(const QString& field) const;
    QString asString(const QString& field) const { return value(field).toString(); }
    double asFloat(const QString& field) const { return value(field).toDouble(); }
    int asInt(const QString& field) const { return value(field).toInt(); }
    QDate asDate(const QString& field) const { return value(field).toDate(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    // Puts the table in edit state when it is browsing (automatic edit). False, with the error reported,
    // when the value does not fit the field.
    bool setValue(const QString& field, const QVariant& value);

    void edit();
    void append();
    void insert() { append(); }
    bool post();
    void cancel();
    bool deleteRecord();
    void refresh();

    // A row of the current order, read on demand (grids).
    QVariant valueAt(int row, const QString& field) const;

    void addCalculatedField(const QString& name, std::function<QVariant(const Dataset&)> calc);
    bool isCalculated(const QString& field) const { return m_calc.contains(field); }

    // Hooks; a before-hook returning false stops the operation silently (it reports its own message).
    std::function<bool()> beforePost;
    std::function<void()> afterPost;
    std::function<bool()> beforeDelete;
    std::function<void()> afterDelete;
    std::function<bool()> beforeInsert;
    std::function<void()> onNewRecord;   // fill defaults of a new row
    std::function<void()> afterInsert;
    std::function<void()> afterCancel;   // the edit or insert was dropped
    // Checks of the controls bound to this table (a date box showing a date that does not exist), run first by
    // every post, whoever asks for it; one returning false stops the post (it reports its own message). A check
    // lasts as long as its owner.
    void addPostCheck(QObject* owner, std::function<bool()> check);

    QString lastError() const { return m_lastError; }
    // Every data error of every Dataset goes here (the program shows it in a message box).
    static void setErrorReporter(std::function<void(const QString&)> reporter);

    // Currency fields hold ten-thousandths in a 64-bit integer; the values pass through a double, which keeps
    // 15 significant digits: amounts up to 13 integer digits keep their cents (9.999.999.999.999,99), and number
    // boxes take no more.
    static constexpr int DigitosMoeda = kDigitosMoeda;
    // Float fields (rates, percentages, index values) hold up to 15 integer digits, as their boxes take.
    static constexpr int DigitosReal = kDigitosReal;
    // Empty when the field can hold the value; otherwise the message, naming the field: a value that is not
    // finite (a failed calculation) or beyond the field's range is never stored.
    static QString foraDaFaixa(const FieldDef& f, const QVariant& v);

    // Storage conversion, shared with code that reads the tables with plain queries. Throws ValorForaDaFaixa
    // for a value the field cannot hold, so that nothing wraps around silently.
    static QVariant toStorage(const FieldDef& f, const QVariant& v);
    static QVariant fromStorage(const FieldDef& f, const QVariant& v);

Q_SIGNALS:
    void stateChanged();
    void recordChanged();                 // another row became current, or the current row was reloaded
    void fieldChanged(const QString& field);
    void rowsReset();                     // the list of rows changed (grids reset)

private:
    bool reportError(const QString& msg);
    void loadRows();
    void loadCurrent();
    QVector<QVariant> readRow(qint64 rowid) const;
    QString orderBy() const;
    QString whereRange(QVariantList* binds) const;
    // The field as the current order compares it; `busca`: as a typed key is compared (folded only).
    QString colExpr(const QString& field, bool busca = false) const;
    void setCurrent(int row);
    void masterChanged();
    bool validate();
    bool postChecksPass();

    QString m_table;
    const TableDef* m_def = nullptr;
    State m_state = Inactive;
    QString m_index;
    QVariantList m_range;
    QPointer<Dataset> m_master;
    QStringList m_masterFields, m_detailFields;
    QList<QPair<QString, QVariant>> m_filter;
    QVector<qint64> m_rows;
    int m_cur = -1;
    bool m_bof = true, m_eof = true;
    QVector<QVariant> m_buf;
    QHash<QString, std::function<QVariant(const Dataset&)>> m_calc;
    QString m_lastError;
    mutable QHash<qint64, QVector<QVariant>> m_cache;
    int m_insertAt = -1;
    QList<QPair<QPointer<QObject>, std::function<bool()>>> m_postChecks;
};

} // namespace quintara
