#pragma once
// The contract the financing tests compute: a schedule dated 31/01/2020, so that the clamped days show.
#include "financiamento/CronogramaFinanciamento.h"

namespace quintara::teste {

inline ParametrosFin params(SistemaFin s, double vf, double taxa, int n, int g = 0,
                            TipoCarencia c = TipoCarencia::SemCarencia, double inflacao = 0)
{
    ParametrosFin p;
    p.sistema = s;
    p.ValorFinanciado = vf;
    p.DataInicial = QDate(2020, 1, 31);
    p.NumeroPeriodos = n;
    p.TaxaJuros1 = taxa;
    p.Inflacao = inflacao;
    p.MesesCarencia = g;
    p.carencia = c;
    return p;
}

} // namespace quintara::teste
