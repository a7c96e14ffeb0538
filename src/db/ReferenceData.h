#pragma once
#include <QSqlDatabase>
#include <QString>

namespace quintara {

// The installation's reference rows of a fresh data folder, read from the text files shipped in the program:
// currency changes, URV values, banks, the index catalogue, the shipped index series and the preferences row.
namespace ReferenceData {
bool load(QSqlDatabase& db, QString* error);

// Index series shipped with the program: table code and resource file.
struct Serie {
    int tabela;
    const char* resource;
};
} // namespace ReferenceData

} // namespace quintara
