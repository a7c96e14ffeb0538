#pragma once
// What the civil calculation unit keeps from one opening of its calculation window to the next: the parameter set
// typed in the window (a box left empty at an opening keeps the value of the previous one until a run zeroes it).
// The window reads it as it opens and keeps it as it goes (MemoriaModulo). The totals of a run belong to that run.

#include "calculo/MemoriaModulo.h"
#include "civil/CivilEngine.h"

namespace quintara {

struct MemoriaCivil {
    ParametrosCivil parametros;
};

} // namespace quintara
