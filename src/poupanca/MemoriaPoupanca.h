#pragma once
// What the savings unit keeps from one opening of its calculation window to the next: the parameter set (a box left
// empty at an opening keeps the value of the previous one until a run zeroes it). The window takes it as it opens and
// gives it back as it goes; nothing else writes it.

#include "poupanca/CorrecaoPoupanca.h"

namespace quintara {

struct MemoriaPoupanca {
    ParametrosPoupanca parametros;
};

MemoriaPoupanca MemoriaGuardadaPoupanca();
void GuardaMemoriaPoupanca(const MemoriaPoupanca& m);

} // namespace quintara
