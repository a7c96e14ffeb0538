#include "core/Money.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quintara {

long double detalhe::parteInteiraGrande(long double y)
{
    return truncl(y);
}

long double detalhe::centavosDecimais(double x)
{
    if (!std::isfinite(x))
        return static_cast<long double>(x) * 100.0L;
    // 15 significant digits, correctly rounded by the C library: d.dddddddddddddde[+-]xx
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.14e", x);
    long long digitos = 0;
    const char* c = texto;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            digitos = digitos * 10 + (*c - '0');
    const int expoente = *c == 'e' ? std::atoi(c + 1) : 0;
    // x = digitos * 10^(expoente - 14); in cents, digitos * 10^(expoente - 12).
    const int casas = 12 - expoente;   // digits below the cent
    if (casas <= 0)
        return static_cast<long double>(digitos) * powl(10.0L, -casas);
    if (casas > 15)
        return 0.0L;   // below a tenth of a cent
    long long potencia = 1;
    for (int i = 0; i < casas; ++i)
        potencia *= 10;
    long long centavos = digitos / potencia;
    if ((digitos % potencia) * 2 >= potencia)
        ++centavos;
    return static_cast<long double>(centavos);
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
