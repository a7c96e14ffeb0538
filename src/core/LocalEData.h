#pragma once

#include <QDate>
#include <QString>

namespace quintara {

// The place and date line of a statement: "Curitiba, 13 de dezembro de 2026"; the date alone when no city is set,
// and the city alone when there is no date.
QString LocalEData(const QString& cidade, const QDate& dia);

} // namespace quintara
