#pragma once

// Money rounding and the power routine of the calculations.
//
// Amounts live in double. A double stands for the decimal figure it was read or computed from: the nearest double
// of 450.920,705 lies a fraction of a unit in the last place (ulp) below the half cent, and a product of decimal
// figures (10 % of 4.509.207,05) lands a few ulps beside the decimal product. So every rounding below decides on the
// exact value of the double, except that a value within kUlpsDoEmpate ulps below a half (rounding) or below a whole
// unit (cutting) is taken as that half or that unit. The window is measured in the double's own ulp at the amount's
// magnitude, never in significant digits, so that a value that is not a tie never moves at any magnitude a field
// holds: up to 10^13, where an ulp is a fifth of a cent, whole cents still lie more than two ulps below every half
// (the window is kept one ulp short of the half beyond that). Two ulps cover a product or quotient of a few decimal
// figures taken in extended precision and kept in a double; 218.760.755.008,2649, three and a half ulps below the
// half, is not a tie and stays at ,26.
//
// The vocabulary, one tie rule for every precision the program stores or prints:
//   Arredonda    cents, half up (the engines' rounding points)
//   Corta        cents, cut (currency divisions, bank credits)
//   Milesimos    thousandths, half up
//   QuatroCasas  four decimals, half up (the currency fields, which hold exact ten-thousandths)
//   ArredondaNasCasas  any number of decimals up to nine, half up (printed figures, rates)
//   DezMilesimos the ten-thousandths of an amount as an integer, by the rule of QuatroCasas (what a currency field
//                stores); Centavos the cents of an amount as an integer, by the rule of Arredonda
// A negative amount rounds or cuts its absolute value and keeps its sign.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace quintara {

namespace detalhe {

// How many ulps below a half (or below a whole unit) still count as the half (or the unit).
inline constexpr int kUlpsDoEmpate = 2;

// Whole part toward zero of a non-negative value. Below 2^63 the 64-bit mantissa makes y + 2^63 - 2^63 the
// nearest integer (ties to even), one less when that went up: the floor, with no change of the FPU's rounding
// mode, which the engines' month loops would otherwise pay for at every step.
long double parteInteiraGrande(long double y);
inline long double parteInteira(long double y)
{
    constexpr long double k263 = 9223372036854775808.0L;
    if (y < k263) {
        const long double soma = y + k263; // x87 registers round the sum to the 64-bit mantissa
        long double r = soma - k263;
        if (r > y)
            r -= 1.0L;
        return r;
    }
    return parteInteiraGrande(y);
}

// The ulp of a finite double (2^(e - 52) for |x| in [2^e, 2^(e+1))); 0 below the normal range, where no amount
// lives.
inline long double ulpDe(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    const int expoente = static_cast<int>((b >> 52) & 0x7ff);
    if (expoente <= 52)
        return 0.0L;
    const std::uint64_t ulpBits = std::uint64_t(expoente - 52) << 52;
    double ulp;
    std::memcpy(&ulp, &ulpBits, sizeof ulp);
    return ulp;
}

// The window below a half cent (or below a whole cent, when cutting) that still counts as it, in cents, for an
// amount of the given ulp: two ulps, but always at least one ulp short of the half, so that beyond 2^43 (an ulp of a
// fifth of a cent and more) a whole cent never counts as a tie.
inline long double janelaCentavos(long double ulp)
{
    const long double umUlp = 100.0L * ulp;
    long double janela = kUlpsDoEmpate * umUlp;
    if (janela > 0.5L - umUlp)
        janela = 0.5L - umUlp;
    return janela > 0.0L ? janela : 0.0L;
}

// The cents of a non-negative amount, rounded half up on the decimal value it stands for (see the top of this
// file), in extended steps: y = x * 100 is exact (53 bits times 100 fit in 64), so are its floor and remainder, and
// so is the window, a whole number of ulps in cents.
inline long double centavosArredondados(double x)
{
    const long double y = static_cast<long double>(x) * 100.0L;
    const long double piso = parteInteira(y);
    const long double resto = y - piso;
    return resto >= 0.5L - janelaCentavos(ulpDe(x)) ? piso + 1.0L : piso;
}

// Arredonda on the bits of the amount, for amounts of magnitude 2^-10 to 2^43 (8,7 * 10^12), nearly every amount a
// field holds: x * 100 is m * 100 / 2^k for the 53-bit mantissa m, so its floor and its remainder are exact
// integers, one ulp of x is 100 units of the remainder, and the half is reached when remainder + 200 >= 2^(k-1).
// The decision is the one of centavosArredondados, taken without a branch that goes either way (the month walks
// call this millions of times, and a mispredicted branch costs more than the arithmetic). Anything else, false.
// The cents c come back as c / 100 in double: for whole c below 2^53 that equals the double of the extended quotient,
// since c / 100 never lies near enough to a half-unit of the double for the extended rounding to move it (the
// binary period of k/25, 20 bits, never holds more than four equal bits in a row).
inline bool arredondaPelosBits(double x, double& r)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    const int expoente = static_cast<int>((b >> 52) & 0x7ff);
    if (expoente < 1023 - 10 || expoente >= 1023 + 43)
        return false;
    const int k = 1075 - expoente;   // 10 .. 62: the window of two ulps stays below the half
    const std::uint64_t y = ((b & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52)) * 100u;
    const std::uint64_t resto = y & ((std::uint64_t(1) << k) - 1);
    const std::uint64_t sobe = resto + kUlpsDoEmpate * 100u >= (std::uint64_t(1) << (k - 1));
    const std::uint64_t centavos = (y >> k) + sobe;
    const double v = static_cast<double>(std::int64_t(centavos)) / 100.0;
    r = (b >> 63) ? -v : v;
    return true;
}

// The whole units of 1/escala in |x| (escala a power of ten up to 10^9), rounded half up by the rule at the top of
// this file, exactly in integers: the same decision as centavosArredondados for escala 100. |x| * escala must stay
// below 2^63 (10^13 in ten-thousandths is 10^17).
std::uint64_t unidades(double x, std::uint32_t escala);

// |x| rounded to 1/escala by the same rule, with the sign of x; not finite stays as it is.
double naEscala(double x, std::uint32_t escala);

// The double nearest to u / escala.
double emDouble(std::uint64_t u, std::uint32_t escala);

} // namespace detalhe

// The engines add and multiply amounts in long double and keep each result in a double variable, as the
// calculation does: `Guardado(Estendido(a) + b * c / 100.0L)` marks such a point, where the extended value is taken
// to the nearest double. The cents are taken only where `Arredonda` or `Corta` is called.
template <class T> constexpr long double Estendido(T x) { return static_cast<long double>(x); }
template <class T> constexpr double Guardado(T x) { return static_cast<double>(x); }

// Arredonda by the extended steps alone (see detalhe::centavosArredondados): what Arredonda gives for every amount.
inline double ArredondaEstendido(double x)
{
    if (!std::isfinite(x))
        return x;
    if (std::signbit(x))
        return -static_cast<double>(detalhe::centavosArredondados(-x) / 100.0L);
    return static_cast<double>(detalhe::centavosArredondados(x) / 100.0L);
}

// Rounds to cents, half up, on the decimal value the amount stands for: 10.005 and 10 % of 4.509.207,05 go up,
// 100.000.000.000,0046 stays at ,00. A negative amount rounds its absolute value and keeps the sign (-1.236 gives
// -1.24, -0.005 gives -0.01), so that deductions and credits round the same way as debts. Every engine rounds money
// to cents through this one routine.
inline double Arredonda(double x)
{
    double r;
    if (detalhe::arredondaPelosBits(x, r))
        return r;
    return ArredondaEstendido(x);
}

// Cuts to cents: the whole cents of x * 100, where a value within a hair of the next cent counts as that cent
// (a ten-millionth of a cent, or the window of two ulps where that is more): 2.999 gives 2.99, 4.35 (binary
// 4.34999...) stays 4.35. A negative amount cuts its absolute value and keeps the sign, so that -3.00 stays -3.00.
inline double Corta(double x)
{
    if (!std::isfinite(x))
        return x;
    const long double a = std::fabs(static_cast<long double>(x));
    long double folga = detalhe::janelaCentavos(detalhe::ulpDe(x));
    if (folga < 0.0000001L)
        folga = 0.0000001L;
    const double v = static_cast<double>(detalhe::parteInteira(a * 100.0L + folga) / 100.0L);
    return std::signbit(x) ? -v : v;
}

// Rounds to `casas` decimals (0 to 9), half up on the decimal value, sign kept: what a format mask prints, the six
// decimals of a rate. Arredonda, Milesimos and QuatroCasas are this rule at 2, 3 and 4 decimals.
double ArredondaNasCasas(double x, int casas);

// Rounds to thousandths, half up on the decimal value, sign kept.
inline double Milesimos(double x) { return detalhe::naEscala(x, 1000); }

// Rounds to four decimals, half up on the decimal value, sign kept (0,00035 gives 0,0004): the precision of the
// currency fields, and of every amount an engine keeps "as currency".
inline double QuatroCasas(double x) { return detalhe::naEscala(x, 10000); }

// The ten-thousandths a currency field stores for x: those of QuatroCasas, and where the double is too coarse to
// hold four decimals (from 2^32 on, its ulp nears a ten-thousandth) the digits of the shortest decimal that reads
// back as x when it has at most four decimals, so that 9.999.999.999.999,99 is stored as typed. |x| below 9 * 10^14.
long long DezMilesimos(double x);

// The amount a currency field's ten-thousandths stand for: the double nearest to u / 10000, also where u passes 2^53.
double DeDezMilesimos(long long u);

// An amount in whole cents, rounded half up once (2,675 gives 268): receipts and bank slips print the figures,
// the words and the bar code from these cents, so the three always agree.
inline long long Centavos(double x)
{
    const long double c = static_cast<long double>(Arredonda(x)) * 100.0L;
    return static_cast<long long>(c < 0 ? c - 0.5L : c + 0.5L);
}

// base ^ exponent in 80-bit precision. An integral exponent of absolute value up to 2147483647 is computed by
// repeated squaring (exponent 0 gives 1, a negative exponent the reciprocal); any other exponent as
// 2 ^ (exponent * log2(base)); base 0 then gives 0.
long double ExtendedPower(long double base, long double exponent);

} // namespace quintara
