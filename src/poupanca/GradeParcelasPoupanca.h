#pragma once
// The results grid of a savings run ("FormParccalcPoup"): one row per balance row. Kept by the calculation window
// and shown only by its hidden "Parcelas" button.

#include "calculo/JanelaResultados.h"
#include "poupanca/CorrecaoPoupanca.h"

namespace quintara {

JanelaResultados* NovaGradeParcelasPoupanca(const QString& processo, const ResultadoPoupanca& r, QWidget* pai);

} // namespace quintara
