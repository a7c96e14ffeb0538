#pragma once
// What the quick calculation unit keeps from one opening of its window to the next: its parameter set (a box left
// empty keeps the value of the previous opening). The window reads it as it opens and keeps it as it goes
// (MemoriaModulo).

#include "calculo/MemoriaModulo.h"
#include "civil/CivilEngine.h"

namespace quintara {

struct MemoriaCalculoRapido {
    ParametrosCivil parametros;   // TaxaJuros1, TaxaJuros2, PercMulta, PercHonorarios, ValorFixoHonorarios,
                                  // ValorOutros1, ValorOutros2 (the others stay 0)
};

} // namespace quintara
