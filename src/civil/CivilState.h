#pragma once
// What the civil calculation unit keeps for as long as the program runs: the parameter set typed in the
// calculation window (a box left empty keeps the value of the previous opening until a run zeroes it), the totals
// and results of the last run, and the first-activation flag of the window.

#include "civil/CivilEngine.h"
#include "core/Datas.h"

namespace quintara {

class CivilState {
public:
    static CivilState& instance();

    ParametrosCivil parametros;
    Totalizadores totais;
    ResultadosCivis resultados;
    bool PrimeiraAtivacao = true;

    // Back to the state at program start (tests).
    void reset();
};

} // namespace quintara
