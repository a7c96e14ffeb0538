#pragma once
#include <QString>
#include <QVariant>
#include <optional>

namespace quintara::numero {

// A number as an integer count of 10^-casas units, rounded half away from zero on its shortest decimal text;
// nullopt when the value is not a number or does not fit. Sums of table columns are made on these integers, so they are exact at the column's scale.
std::optional<qint64> escalado(const QVariant& valor, int casas);

// An integer count of 10^-casas units written with a decimal comma and, when asked, dots between thousands
// (123456789 with 2 decimals: 1.234.567,89). A negative value keeps its minus sign.
QString formata(qint64 escalado, int casas, bool agrupa);

} // namespace quintara::numero
