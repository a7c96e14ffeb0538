#pragma once
// What the condominium unit keeps from one opening of its calculation window to the next: the parameter set typed in
// the window (an empty box keeps the previous value until a run zeroes it) and the currency symbol the statement
// printed last. The window reads it as it opens and keeps it as it goes (MemoriaModulo). The sums of a run belong to
// that run (the statement's input).

#include "calculo/MemoriaModulo.h"
#include "condominio/CondominioEngine.h"

#include <QString>

namespace quintara {

struct MemoriaCondominio {
    ParametrosCondominio parametros;
    // The statement's currency symbol: empty at program start, set by the lines of a fee dated on or after the final
    // date and kept from one statement to the next.
    QString SimboloDemonstrativo;
};

} // namespace quintara
