#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace quintara {

enum class FieldType {
    Text,      // fixed-width character field (width = declared size)
    SmallInt,  // 16-bit signed
    Integer,   // 32-bit signed
    AutoInc,   // numbered by the program at insertion (max + 1 over the table)
    Date,      // stored as ISO text YYYY-MM-DD
    Float,     // REAL
    Currency,  // exact ten-thousandths, stored as INTEGER
    Boolean,   // 0 / 1
    Memo       // text of any length
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0;          // Text only
    bool required = false;
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool caseInsensitive = false;   // folds case and accents (collation PTBR_CI on text fields)
    bool unique = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QStringList primaryKey;          // unique, case-sensitive
    QList<IndexDef> indexes;         // secondary indexes

    int fieldIndex(const QString& field) const;   // -1 when absent (case-insensitive match)
    const FieldDef* field(const QString& field) const;
    const IndexDef* index(const QString& name) const;
};

// The layout of every table of the data folder. Module tables are added by later schema versions.
namespace Schema {
const QList<TableDef>& tables();
const TableDef* table(const QString& name);   // case-insensitive; nullptr when unknown

// Schema versions: version N creates the tables listed for it (and runs its extra SQL).
struct Version {
    int number;
    QStringList tables;
    QStringList extraSql;
};
const QList<Version>& versions();
int currentVersion();

QString createTableSql(const TableDef& t);
QStringList createIndexSql(const TableDef& t);
} // namespace Schema

} // namespace quintara
