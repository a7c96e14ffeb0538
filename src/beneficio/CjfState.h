#pragma once
// What the benefit calculation unit keeps for as long as the program runs: the parameters typed in its window (a
// box left empty keeps the value of the previous opening until a run zeroes it), its first-activation flag, and
// the currency symbol the statement printed last.

#include <QString>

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

class CjfState {
public:
    static CjfState& instance();

    ParametrosCJF parametros;
    bool PrimeiraAtivacao = true;
    // The statement's currency symbol: set only by an instalment dated on or after the final date, and kept from
    // one statement to the next.
    QString SimboloDemonstrativo;

    // Back to the state at program start (tests).
    void reset() { *this = CjfState(); }
};

} // namespace quintara
