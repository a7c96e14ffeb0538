#pragma once

// Money rounding and the power routine of the calculations.
//
// Amounts live in double; the steps to cents are taken in long double (the x87 80-bit type on x86-64), so that
// x * 100 of any double amount is exact and the small constants below only absorb representation error.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace quintara {

namespace detalhe {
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

// The cents of a non-negative amount, rounded half up on the decimal value the amount stands for: the amount is
// first taken to 15 significant digits, as a spreadsheet's ROUND does, so that a product that is exactly half a
// cent in decimal (10 % of 4.509.207,05 = 450.920,705) goes up even where its binary value lies just below the half.
// Only an amount within a hair of the half needs the decimal digits; any other rounds directly.
long double centavosDecimais(double x);
inline long double centavosArredondados(double x)
{
    const long double y = static_cast<long double>(x) * 100.0L; // exact: 53 bits times 100 fit in 64
    const long double piso = parteInteira(y);
    const long double resto = y - piso;
    // Taking x to 15 significant digits moves y by at most 5e-15 of y: farther from the half than that, the side
    // of the half is already known.
    const long double margem = y * 1e-14L + 1e-9L;
    if (resto - 0.5L > margem)
        return piso + 1.0L;
    if (0.5L - resto > margem)
        return piso;
    return centavosDecimais(x);
}

// Arredonda on the bits of the amount, for amounts of magnitude 2^-10 to 2^46 that are clearly farther from the half
// cent than the margin above: x * 100 is then m * 100 / 2^k for the 53-bit mantissa m, so its floor and its remainder
// are exact integers and the side of the half is decided without a branch that goes either way (the month walks
// call this millions of times, and a mispredicted branch costs more than the arithmetic). Anything else, false.
// The cents c come back as c / 100 in double: for whole c below 2^53 that equals the double of the extended quotient,
// since c / 100 never lies near enough to a half-unit of the double for the extended rounding to move it (the
// binary period of k/25, 20 bits, never holds more than four equal bits in a row).
inline bool arredondaPelosBits(double x, double& r)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    const int expoente = static_cast<int>((b >> 52) & 0x7ff);
    if (expoente < 1023 - 10 || expoente >= 1023 + 46)
        return false;
    const int k = 1075 - expoente;   // 7 .. 62
    const std::uint64_t y = ((b & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52)) * 100u;
    const std::int64_t meio = std::int64_t(y & ((std::uint64_t(1) << k) - 1)) - std::int64_t(std::uint64_t(1) << (k - 1));
    const std::uint64_t escalaBits = std::uint64_t(1023 - k) << 52;
    double escala;
    std::memcpy(&escala, &escalaBits, sizeof escala);
    // The distance from the half and the margin, each within a few units of 2^-53; the margin is widened far
    // beyond that, so a decision taken here is the one the extended steps take.
    const double distancia = static_cast<double>(meio) * escala;
    const double margem = (static_cast<double>(std::int64_t(y)) * escala * 1e-14 + 1e-9) * (1 + 1e-10);
    // One comparison decides whether the bits serve, which is nearly always so; which side of the half the amount
    // lies on is then taken as a number, not as a branch.
    if (!(std::fabs(distancia) > margem))
        return false;
    const bool acima = distancia > 0;
    const std::uint64_t centavos = (y >> k) + std::uint64_t(acima);
    const double v = static_cast<double>(std::int64_t(centavos)) / 100.0;
    r = (b >> 63) ? -v : v;
    return true;
}
} // namespace detalhe

// The engines add and multiply amounts in long double and keep each result in a double variable, as the
// calculation does: `Guardado(Estendido(a) + b * c / 100.0L)` marks such a point, where the extended value is taken
// to the nearest double. The cents are taken only where `Arredonda` or `Corta` is called.
template <class T> constexpr long double Estendido(T x) { return static_cast<long double>(x); }
template <class T> constexpr double Guardado(T x) { return static_cast<double>(x); }

// Arredonda by the extended steps alone (see detalhe::centavosArredondados): what Arredonda gives for every amount.
inline double ArredondaEstendido(double x)
{
    if (x < 0)
        return -static_cast<double>(detalhe::centavosArredondados(-x) / 100.0L);
    return static_cast<double>(detalhe::centavosArredondados(x) / 100.0L);
}

// Rounds to cents, half up, on the decimal value the amount stands for (see detalhe::centavosArredondados).
// A negative amount rounds its absolute value and keeps the sign (-1.236 gives -1.24, -0.005 gives -0.01), so that
// deductions and credits round the same way as debts. Every engine rounds money to cents through this one routine.
inline double Arredonda(double x)
{
    double r;
    if (detalhe::arredondaPelosBits(x, r))
        return r;
    return ArredondaEstendido(x);
}

// Cuts to cents: Int(x * 100 + 0.0000001) / 100 (2.999 gives 2.99, 0.29 stays 0.29).
// A negative amount cuts its absolute value and keeps the sign, so that -3.00 stays -3.00.
inline double Corta(double x)
{
    if (x < 0) {
        const long double y = static_cast<long double>(-x) * 100.0L + 0.0000001L;
        return -static_cast<double>(detalhe::parteInteira(y) / 100.0L);
    }
    const long double y = static_cast<long double>(x) * 100.0L + 0.0000001L;
    return static_cast<double>(detalhe::parteInteira(y) / 100.0L);
}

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
