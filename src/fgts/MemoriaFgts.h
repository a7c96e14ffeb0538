#pragma once
// What the FGTS unit keeps from one opening of its calculation window to the next: the parameter set typed in the
// window (an empty box keeps the previous value until a run zeroes it). The window takes it as it opens and gives it
// back as it goes; nothing else writes it.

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

MemoriaFgts MemoriaGuardadaFgts();
void GuardaMemoriaFgts(const MemoriaFgts& m);

} // namespace quintara
