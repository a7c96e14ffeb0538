#pragma once
// What the condominium unit keeps from one opening of its calculation window to the next: the parameter set typed in
// the window (an empty box keeps the previous value until a run zeroes it). The window takes it as it opens and gives
// it back as it goes; nothing else writes it. The sums of a run belong to that run (the statement's input).

#include "condominio/CondominioEngine.h"

namespace quintara {

struct MemoriaCondominio {
    ParametrosCondominio parametros;
};

MemoriaCondominio MemoriaGuardadaCondominio();
void GuardaMemoriaCondominio(const MemoriaCondominio& m);

} // namespace quintara
