#include "core/Money.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace quintara {

long double detalhe::parteInteiraGrande(long double y)
{
    return truncl(y);
}

std::uint64_t detalhe::unidades(double x, std::uint32_t escala)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    const int expoente = static_cast<int>((b >> 52) & 0x7ff);
    if (expoente == 0 || expoente == 0x7ff)
        return 0;   // zero, subnormal (far below any unit) or not finite
    const std::uint64_t mantissa = (b & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int k = 1075 - expoente;   // |x| = mantissa / 2^k
    if (k <= 0)
        return (mantissa << -k) * escala;   // a whole number
    if (k > 120)
        return 0;   // |x| * escala below 2^-50
    using u128 = unsigned __int128;
    const u128 y = u128(mantissa) * escala;   // |x| * escala = y / 2^k, exactly
    const u128 resto = y & ((u128(1) << k) - 1);
    const u128 meio = u128(1) << (k - 1);
    // One ulp of x is escala units of the remainder; the window is two of them, at least one short of the half.
    u128 janela = u128(kUlpsDoEmpate) * escala;
    if (janela + escala > meio)
        janela = meio > escala ? meio - escala : 0;
    return static_cast<std::uint64_t>((y >> k) + (resto + janela >= meio ? 1 : 0));
}

double detalhe::naEscala(double x, std::uint32_t escala)
{
    // From 2^52 on a double is a whole number, and from 2^63 / escala on its ulp passes 2^10 units of 1/escala:
    // there is nothing left to round.
    if (!std::isfinite(x) || std::fabs(x) >= 4503599627370496.0 || std::fabs(x) * escala >= 9.2e18)
        return x;
    const double v = detalhe::emDouble(unidades(x, escala), escala);
    return std::signbit(x) ? -v : v;
}

double detalhe::emDouble(std::uint64_t u, std::uint32_t escala)
{
    // One correctly rounded division gives the double nearest to u / escala while u is exact in a double; above,
    // the whole part is exact and the fraction can not lie near a half-unit of the sum's last place.
    return u < (std::uint64_t(1) << 53) ? static_cast<double>(u) / escala
                                         : static_cast<double>(u / escala) + static_cast<double>(u % escala) / escala;
}

double DeDezMilesimos(long long u)
{
    const double v = detalhe::emDouble(static_cast<std::uint64_t>(u < 0 ? -u : u), 10000);
    return u < 0 ? -v : v;
}

double ArredondaNasCasas(double x, int casas)
{
    static constexpr std::uint32_t kPotencias[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                                   1000000000};
    if (casas < 0 || casas > 9)
        return x;
    return detalhe::naEscala(x, kPotencias[casas]);
}

long long DezMilesimos(double x)
{
    if (!std::isfinite(x))
        return 0;
    const double a = std::fabs(x);
    long long u = -1;
    if (a >= 4294967296.0) {   // 2^32
        char texto[40];
        const auto r = std::to_chars(texto, texto + sizeof texto, a, std::chars_format::fixed);
        const std::string_view t(texto, static_cast<std::size_t>(r.ptr - texto));
        const std::size_t ponto = t.find('.');
        const std::size_t casas = ponto == std::string_view::npos ? 0 : t.size() - ponto - 1;
        if (r.ec == std::errc() && casas <= 4) {
            u = 0;
            for (char c : t)
                if (c != '.')
                    u = u * 10 + (c - '0');
            for (std::size_t i = casas; i < 4; ++i)
                u *= 10;
        }
    }
    if (u < 0)
        u = static_cast<long long>(detalhe::unidades(x, 10000));
    return std::signbit(x) ? -u : u;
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
