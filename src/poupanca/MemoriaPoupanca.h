#pragma once
// What the savings unit keeps from one opening of its calculation window to the next: the parameter set (a box left
// empty at an opening keeps the value of the previous one until a run zeroes it). The window reads it as it opens and
// keeps it as it goes (MemoriaModulo).

#include "calculo/MemoriaModulo.h"
#include "poupanca/CorrecaoPoupanca.h"

namespace quintara {

struct MemoriaPoupanca {
    ParametrosPoupanca parametros;
};

} // namespace quintara
