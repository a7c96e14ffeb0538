#include "core/Money.h"

#include <climits>
#include <cmath>

namespace quintara {

long double detalhe::parteInteiraGrande(long double y)
{
    return truncl(y);
}

long double ExtendedPower(long double base, long double exponent)
{
    if (exponent == truncl(exponent) && fabsl(exponent) <= static_cast<long double>(INT_MAX)) {
        long long n = static_cast<long long>(exponent);
        const bool negativo = n < 0;
        if (negativo)
            n = -n;
        long double resultado = 1.0L;
        long double fator = base;
        while (n > 0) {
            if (n & 1)
                resultado *= fator;
            n >>= 1;
            if (n > 0)
                fator *= fator;
        }
        return negativo ? 1.0L / resultado : resultado;
    }
    if (base == 0.0L)
        return 0.0L;
    return exp2l(exponent * log2l(base));
}

} // namespace quintara
