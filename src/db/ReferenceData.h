#pragma once
#include <QSqlDatabase>
#include <QString>

namespace quintara {

// The installation's reference rows of a fresh data folder, read from the text files shipped in the program:
// currency changes, URV values, banks, the index catalogue, the index series of the series manifest
// (data/catalog/series.csv) and the preferences row.
namespace ReferenceData {
bool load(QSqlDatabase& db, QString* error);

} // namespace ReferenceData

} // namespace quintara
