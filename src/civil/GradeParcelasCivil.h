#pragma once
// The results grid of a civil run ("FormParccalc"): one row per entry in `ChaveTipoData` order, printable and
// exportable to a workbook.

#include <QDate>
#include <vector>

#include "calculo/JanelaResultados.h"
#include "civil/CivilEngine.h"

namespace quintara {

// `dataFinal`: the run's target date, which the printed list names with the case.
JanelaResultados* NovaGradeParcelasCivil(const QString& processo, std::vector<ResultadoParcela> parcelas,
                                         const QDate& dataFinal, QWidget* pai);

} // namespace quintara
