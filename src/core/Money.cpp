#include "core/Money.h"

#include <climits>
#include <cmath>

namespace quintara {

namespace {

// Whole part toward zero of a non-negative value. Amounts times 100 fit an int64 by far; the cast keeps the
// hot loops of the engines off the library call.
inline long double parteInteira(long double y)
{
    if (y < 9.0e18L)
        return static_cast<long double>(static_cast<long long>(y));
    return truncl(y);
}

} // namespace

double Arredonda(double x)
{
    if (x < 0)
        return -Arredonda(-x);
    const long double y = static_cast<long double>(x) * 100.0L + 0.500000001L;
    return static_cast<double>(parteInteira(y) / 100.0L);
}

double Corta(double x)
{
    if (x < 0)
        return -Corta(-x);
    const long double y = static_cast<long double>(x) * 100.0L + 0.0000001L;
    return static_cast<double>(parteInteira(y) / 100.0L);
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
