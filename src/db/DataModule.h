#pragma once
#include <QDate>
#include <QList>
#include <QString>

namespace quintara {

// Shared look-ups of the data module.
namespace DataModule {
// Sum of the monthly SELIC rates (table 14) between two dates, both included; no rows reads as 0.
double selicSum(const QDate& from, const QDate& to);

// The FGTS calculation kinds offered by the FGTS register.
struct TipoCalculoFGTS {
    int codigo;
    QString nome;
};
const QList<TipoCalculoFGTS>& tiposCalculoFGTS();
} // namespace DataModule

} // namespace quintara
