#pragma once
// What the benefit unit keeps from one opening of its calculation window to the next: the parameters typed in the
// window (a box left empty keeps the value of the previous opening until a run zeroes it) and the currency symbol
// the statement printed last. The window reads it as it opens and keeps it as it goes (MemoriaModulo).

#include <QString>

#include "calculo/MemoriaModulo.h"

namespace quintara {

struct ParametrosCJF {
    double TaxaJuros1 = 0;
    double TaxaJuros2 = 0;
    double PercHonorarios = 0;
    double ValorFixoHonorarios = 0;
    // Kept by the unit, set by no control of its window.
    double PercMulta = 0;
    double PercHonorariosSentenca = 0;
    double ValorOutros1 = 0;
    double ValorOutros2 = 0;
};

struct MemoriaCJF {
    ParametrosCJF parametros;
    // The statement's currency symbol: set only by an instalment dated on or after the final date, and kept from
    // one statement to the next.
    QString SimboloDemonstrativo;
};

} // namespace quintara
