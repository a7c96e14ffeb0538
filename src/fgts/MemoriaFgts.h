#pragma once
// What the FGTS unit keeps from one opening of its calculation window to the next: the parameter set typed in the
// window (an empty box keeps the previous value until a run zeroes it). The window reads it as it opens and keeps it
// as it goes (MemoriaModulo).

#include "calculo/MemoriaModulo.h"

namespace quintara {

struct ParametrosJanelaFgts {
    double TaxaJuros1 = 0;
    double PercHonorarios = 0;
    double ValorFixoHonorarios = 0;
    double SaldoFinalCEF = 0;
    double ValorOutros1 = 0;
    double ValorOutros2 = 0;
};

struct MemoriaFgts {
    ParametrosJanelaFgts parametros;
};

} // namespace quintara
