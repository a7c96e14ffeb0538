#pragma once
// What the condominium unit keeps from one opening of its calculation window to the next: the parameter set typed in
// the window (an empty box keeps the previous value until a run zeroes it). The window reads it as it opens and keeps
// it as it goes (MemoriaModulo). The sums of a run belong to that run (the statement's input).

#include "calculo/MemoriaModulo.h"
#include "condominio/CondominioEngine.h"

namespace quintara {

struct MemoriaCondominio {
    ParametrosCondominio parametros;
};

} // namespace quintara
