#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "core/Money.h"

using namespace quintara;

namespace {

struct CasoValor {
    double entrada;
    double esperado;
};

class ArredondaTest : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ArredondaTest, RoundsHalfUpToCents)
{
    EXPECT_EQ(Arredonda(GetParam().entrada), GetParam().esperado) << GetParam().entrada;
}

INSTANTIATE_TEST_SUITE_P(Valores, ArredondaTest,
                         ::testing::Values(CasoValor{10.005, 10.01}, CasoValor{10.004999, 10.00},
                                           CasoValor{10.004, 10.00}, CasoValor{0.0, 0.0}, CasoValor{0.005, 0.01},
                                           CasoValor{1.005, 1.01},     // 1.00499999999999989... in binary
                                           CasoValor{2.675, 2.68},     // 2.67499999999999982...
                                           CasoValor{1234567.895, 1234567.90}, CasoValor{0.29, 0.29},
                                           CasoValor{3.0, 3.0}, CasoValor{99999999999.994, 99999999999.99},
                                           // negative amounts round their absolute value and keep the sign
                                           CasoValor{-1.234, -1.23}, CasoValor{-1.236, -1.24},
                                           CasoValor{-0.005, -0.01}, CasoValor{-10.005, -10.01},
                                           CasoValor{-0.004, -0.0}, CasoValor{-3.0, -3.0}));

// A money product as the engines form it: the amount times a percentage over 100, in extended precision, kept as
// a double. Ties in decimal go up (away from zero for negatives) whatever side of the half the binary value lies on.
struct CasoProduto {
    double base;
    double percentual;
    double esperado;
};

class ArredondaProdutoTest : public ::testing::TestWithParam<CasoProduto> {};

TEST_P(ArredondaProdutoTest, RoundsTheDecimalValueOfTheProduct)
{
    const CasoProduto& c = GetParam();
    const double produto = static_cast<double>(static_cast<long double>(c.base) * c.percentual / 100.0L);
    EXPECT_EQ(Arredonda(produto), c.esperado) << c.base << " x " << c.percentual << " %";
    EXPECT_EQ(Arredonda(-produto), -c.esperado) << "-" << c.base << " x " << c.percentual << " %";
    // The plain double product lands on the same cents.
    EXPECT_EQ(Arredonda(c.base * c.percentual / 100.0), c.esperado) << c.base << " x " << c.percentual << " % (double)";
}

INSTANTIATE_TEST_SUITE_P(
    Produtos, ArredondaProdutoTest,
    ::testing::Values(
        // exact half cents whose binary value lies just below the half
        CasoProduto{4509207.05, 10, 450920.71}, CasoProduto{26394856.15, 10, 2639485.62},
        CasoProduto{2328647.65, 10, 232864.77}, CasoProduto{1.05, 50, 0.53}, CasoProduto{100.01, 50, 50.01},
        CasoProduto{123456789.45, 10, 12345678.95}, CasoProduto{0.01, 50, 0.01}, CasoProduto{8079.45, 10, 807.95},
        // just off the half: the side it lies on
        CasoProduto{4509207.04, 10, 450920.70}, CasoProduto{4509207.06, 10, 450920.71},
        CasoProduto{26394856.14, 10, 2639485.61}, CasoProduto{2328647.64, 10, 232864.76},
        CasoProduto{100.0, 0.004, 0.0}, CasoProduto{100.0, 0.006, 0.01}, CasoProduto{1000.0, 2.0, 20.0},
        CasoProduto{99999999999.99, 1, 1000000000.00}, CasoProduto{0, 10, 0}));

TEST(Arredonda, AmountsAtAnyMagnitudeKeepTheirHalfCentTies)
{
    // x.xx5 at every size from a cent to a hundred billion goes up; a tenth of a cent below it stays.
    for (long long centavos = 1; centavos < 10000000000000LL; centavos = centavos * 7 + 3) {
        const double empate = (static_cast<double>(centavos) * 10.0 + 5.0) / 1000.0;
        EXPECT_EQ(Arredonda(empate), static_cast<double>(centavos + 1) / 100.0) << centavos;
        const double abaixo = (static_cast<double>(centavos) * 10.0 + 4.0) / 1000.0;
        EXPECT_EQ(Arredonda(abaixo), static_cast<double>(centavos) / 100.0) << centavos;
    }
}

class CortaTest : public ::testing::TestWithParam<CasoValor> {};

TEST_P(CortaTest, CutsToCents)
{
    EXPECT_EQ(Corta(GetParam().entrada), GetParam().esperado) << GetParam().entrada;
}

INSTANTIATE_TEST_SUITE_P(Valores, CortaTest,
                         ::testing::Values(CasoValor{2.999, 2.99}, CasoValor{3.00, 3.00}, CasoValor{0.29, 0.29},
                                           CasoValor{10.009, 10.00}, CasoValor{0.0, 0.0},
                                           CasoValor{1000.0 / 2750.0, 0.36}, CasoValor{1.1, 1.1},
                                           CasoValor{4.35, 4.35}, // 4.3499999999999996447...
                                           CasoValor{-2.999, -2.99}, CasoValor{-3.00, -3.00},
                                           CasoValor{-0.29, -0.29}));

TEST(Arredonda, ResultIsTheNearestDoubleOfTheCents)
{
    // Every amount of whole cents up to 10 million survives rounding unchanged.
    for (long long c = 0; c < 1000000000LL; c += 99991) {
        const double v = static_cast<double>(c) / 100.0;
        ASSERT_EQ(Arredonda(v), v) << c;
        ASSERT_EQ(Corta(v), v) << c;
        ASSERT_EQ(Arredonda(-v), -v) << c;
        ASSERT_EQ(Corta(-v), -v) << c;
    }
}

// Arredonda decides most amounts on their bits and leaves the rest to the extended steps: for every kind of amount
// the two give the same double, bit for bit.
TEST(Arredonda, BitsAndExtendedStepsGiveTheSameDouble)
{
    std::mt19937_64 g(20261213);
    auto inteiro = [&g](std::uint64_t n) { return g() % n; };
    auto mesmo = [](double x) {
        const double a = Arredonda(x);
        const double b = ArredondaEstendido(x);
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    long pelosBits = 0;
    const long amostras = 1500000;
    for (long i = 0; i < amostras; ++i) {
        double x = 0;
        switch (i % 6) {
        case 0: // a month of the walk: value plus correction times a rate of four decimals, over 100
            x = static_cast<double>(static_cast<long double>(inteiro(100000000000)) / 100.0L
                                    * (static_cast<long double>(inteiro(60000)) - 10000.0L) / 10000.0L / 100.0L);
            break;
        case 1: // a half cent in decimal, and a hair on either side
            x = (static_cast<double>(inteiro(10000000000000)) * 10.0 + 5.0) / 1000.0;
            x = std::nextafter(x, inteiro(3) == 0 ? 0.0 : (inteiro(2) == 0 ? x : 1e300));
            break;
        case 2: // any double of the range the bits serve, and a little beyond it on both sides
            x = std::ldexp(static_cast<double>(inteiro(std::uint64_t(1) << 53)) / 9007199254740992.0 + 0.5,
                           static_cast<int>(inteiro(60)) - 12);
            break;
        case 3: // whole cents and ten-thousandths, as stored
            x = static_cast<double>(inteiro(100000000000000)) / (inteiro(2) == 0 ? 100.0 : 10000.0);
            break;
        case 4: { // a few ulps from the half cent, on either side of it: the edges of the window
            const double meio = (static_cast<double>(inteiro(1000000000000000)) * 10.0 + 5.0) / 1000.0;
            x = meio;
            for (std::uint64_t passos = inteiro(7); passos > 0; --passos)
                x = std::nextafter(x, inteiro(3) == 0 ? 1e300 : 0.0);
            break;
        }
        default: // any bit pattern
            x = std::bit_cast<double>(g());
            if (!std::isfinite(x))
                continue;
            break;
        }
        if (inteiro(4) == 0)
            x = -x;
        double r;
        pelosBits += detalhe::arredondaPelosBits(x, r);
        ASSERT_TRUE(mesmo(x)) << std::hexfloat << x;
    }
    // The bits decide the walk's amounts and most others.
    EXPECT_GT(pelosBits, amostras / 2);
    for (double x : {0.0, -0.0, std::ldexp(1.0, -10), std::ldexp(1.0, 43), std::nextafter(std::ldexp(1.0, 43), 0.0),
                     std::ldexp(1.0, 46), std::nextafter(std::ldexp(1.0, -10), 0.0), 0.005, 0.015,
                     70368744177663.995, 8796093022207.995, 9999999999999.995, 1e300, 5e-324})
        for (double s : {1.0, -1.0})
            EXPECT_TRUE(mesmo(s * x)) << std::hexfloat << s * x;
}

TEST(Arredonda, CentsBackInDoubleAsTheExtendedQuotient)
{
    // c / 100 in double is the double of the extended quotient for whole c below 2^53: every c below 2^24 and a
    // sample above.
    auto extendido = [](std::uint64_t c) { return static_cast<double>(static_cast<long double>(c) / 100.0L); };
    for (std::uint64_t c = 0; c < (std::uint64_t(1) << 24); ++c)
        ASSERT_EQ(extendido(c), static_cast<double>(c) / 100.0) << c;
    std::mt19937_64 g(7);
    for (int i = 0; i < 2000000; ++i) {
        const std::uint64_t c = g() >> 11;
        ASSERT_EQ(extendido(c), static_cast<double>(c) / 100.0) << c;
    }
}

// --- Exact decimal arithmetic, independent of the code under test -------------------------------------------

using u128 = unsigned __int128;

// The double nearest to a decimal text ("123456789012.4449"), read without the locale.
double deTexto(std::string_view t)
{
    double d = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == t.data() + t.size()) << t;
    return d;
}

// An unsigned decimal N / 10^casas written out with its point.
std::string texto(unsigned long long n, int casas)
{
    std::string s = std::to_string(n);
    if (casas == 0)
        return s;
    if (static_cast<int>(s.size()) <= casas)
        s.insert(0, static_cast<std::size_t>(casas + 1) - s.size(), '0');
    s.insert(s.size() - static_cast<std::size_t>(casas), ".");
    return s;
}

unsigned long long potencia10(int n)
{
    unsigned long long p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// How many ulps of the positive double x lie between it and the half unit above the unit c (c + 1/2 in units of
// 1/escala), exactly in integers: negative when x lies above that half.
long double ulpsAbaixoDoMeioDe(double x, unsigned escala, unsigned long long c)
{
    int e = 0;
    const double f = std::frexp(x, &e);
    const std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    const int k = 53 - e;
    using i128 = __int128;
    const i128 diferenca = i128(2 * c + 1) * (i128(1) << (k - 1)) - i128(u128(m) * escala);
    return static_cast<long double>(diferenca) / escala;
}

// The ulp of a positive double, in units of 1/escala.
long double ulpNaEscala(double x, unsigned escala) { return std::ldexp(1.0L, std::ilogb(x) - 52) * escala; }

struct CasoDecimal {
    const char* entrada;
    const char* esperado;
};

// The figures of the bug reports and the edges of the rule, as decimal texts: Arredonda of the double nearest to
// the input is the double nearest to the expected figure, and the same with both signs turned.
class ArredondaDecimalTest : public ::testing::TestWithParam<CasoDecimal> {};

TEST_P(ArredondaDecimalTest, RoundsTheDecimalFigure)
{
    const std::string entrada = GetParam().entrada;
    const std::string esperado = GetParam().esperado;
    EXPECT_EQ(Arredonda(deTexto(entrada)), deTexto(esperado)) << entrada;
    EXPECT_EQ(Arredonda(-deTexto(entrada)), -deTexto(esperado)) << "-" << entrada;
    EXPECT_EQ(ArredondaEstendido(deTexto(entrada)), deTexto(esperado)) << entrada;
}

INSTANTIATE_TEST_SUITE_P(
    Figuras, ArredondaDecimalTest,
    ::testing::Values(
        // not ties: they never move, at any magnitude
        CasoDecimal{"100000000000.0046", "100000000000.00"}, CasoDecimal{"123456789012.4449", "123456789012.44"},
        CasoDecimal{"22349885100.01497", "22349885100.01"}, CasoDecimal{"12345678901234.56", "12345678901234.56"},
        CasoDecimal{"109677419354.8447", "109677419354.84"}, CasoDecimal{"218760755008.2649", "218760755008.26"},
        CasoDecimal{"9999999999999.99", "9999999999999.99"}, CasoDecimal{"9999999999999.01", "9999999999999.01"},
        CasoDecimal{"8796093022207.99", "8796093022207.99"}, CasoDecimal{"8796093022208.01", "8796093022208.01"},
        CasoDecimal{"1000000000000.0045", "1000000000000.00"}, CasoDecimal{"0.0049999", "0.00"},
        CasoDecimal{"0.0149", "0.01"}, CasoDecimal{"4509207.0549", "4509207.05"},
        // exact half cents: up, whatever side of the half their double lies on
        CasoDecimal{"450920.705", "450920.71"}, CasoDecimal{"0.005", "0.01"}, CasoDecimal{"1.005", "1.01"},
        CasoDecimal{"2.675", "2.68"}, CasoDecimal{"100000000000.005", "100000000000.01"},
        CasoDecimal{"123456789012.445", "123456789012.45"}, CasoDecimal{"9999999999999.985", "9999999999999.99"},
        CasoDecimal{"8796093022207.995", "8796093022208.00"}, CasoDecimal{"1234567890123.445", "1234567890123.45"},
        // above the half: up
        CasoDecimal{"100000000000.0051", "100000000000.01"}, CasoDecimal{"12345678901234.567", "12345678901234.57"}));

// Every magnitude from a cent to 10^13: amounts with three digits below the cent (exact half cents, whole cents
// and any other), read from their decimal text. The expected cents are those of the decimal figure, half up; the
// exact value of the double, taken in integers, shows that a tie lies within half an ulp of the half and that every
// other case lies outside the window, so the double does stand for the figure.
TEST(Arredonda, DecimalFiguresAtEveryMagnitude)
{
    std::mt19937_64 g(38);
    long empatesAbaixoDoMeio = 0;
    long casos = 0;
    for (int decada = -2; decada <= 13; ++decada) {
        // cents in [10^(decada+2), 10^(decada+3)), the last decade up to 1,7 * 10^13 (2^44) only
        const unsigned long long de = potencia10(decada + 2);
        const unsigned long long ate = decada == 13 ? 17 * de / 10 : 10 * de;
        for (int i = 0; i < 6000; ++i) {
            const unsigned long long centavos = de + g() % (ate - de);
            unsigned long long milesimos = 0;   // thousandths of a cent
            switch (i % 4) {
            case 0: milesimos = 500; break;
            case 1: milesimos = 0; break;
            case 2: milesimos = 490 + g() % 21; break;
            default: milesimos = g() % 1000; break;
            }
            const unsigned long long n = centavos * 1000 + milesimos;   // the amount in 10^-5
            const double x = deTexto(texto(n, 5));
            const long double ulp = ulpNaEscala(x, 100 * 1000);        // in thousandths of a cent
            const long double abaixo = ulpsAbaixoDoMeioDe(x, 100, centavos);
            if (milesimos == 500) {
                ASSERT_LE(std::fabs(abaixo), 0.5L) << texto(n, 5);
                empatesAbaixoDoMeio += abaixo > 0;
            } else if (milesimos < 500) {
                if (500 - milesimos < 3 * ulp)
                    continue;   // nearer the half than the double can tell apart from a product that is a tie
                ASSERT_GT(ulpsAbaixoDoMeioDe(x, 100, centavos), 2.0L) << texto(n, 5);
            }
            ++casos;
            const unsigned long long esperado = (n + 500) / 1000;
            ASSERT_EQ(Arredonda(x), deTexto(texto(esperado, 2))) << texto(n, 5);
            ASSERT_EQ(Arredonda(-x), -deTexto(texto(esperado, 2))) << "-" << texto(n, 5);
            // cutting keeps the whole cents of the figure wherever the double stands for it
            if (milesimos == 0 || 1000 - milesimos >= 3 * ulp) {
                ASSERT_EQ(Corta(x), deTexto(texto(n / 1000, 2))) << texto(n, 5);
                ASSERT_EQ(Corta(-x), -deTexto(texto(n / 1000, 2))) << "-" << texto(n, 5);
            }
        }
    }
    EXPECT_GT(casos, 80000);
    EXPECT_GT(empatesAbaixoDoMeio, 5000);   // the ties the binary value alone would have rounded down
}

// A money product as the engines form it, the amount times a percentage with up to four decimals over 100 in
// extended precision, at every magnitude. Its decimal value is exact in integers: a tie goes up, anything farther
// from the half than the product's own error (a few ulps) goes to the side it lies on.
TEST(Arredonda, ProductsOfDecimalFiguresRoundTheirDecimalValue)
{
    std::mt19937_64 g(4509207);
    const unsigned long long redondos[] = {100000, 500000, 50000, 25000, 125000, 5000, 12500, 75000, 2500, 250000,
                                           10000, 1000, 20000, 35000, 625, 5};   // percentages in 10^-4
    long empates = 0, empatesAbaixoDoMeio = 0, casos = 0;
    for (int decada = 0; decada <= 14; ++decada) {   // the amount in cents, 10^decada
        for (int i = 0; i < 4000; ++i) {
            const unsigned long long base = potencia10(decada) + g() % (9 * potencia10(decada));
            const unsigned long long pct = i % 2 == 0 ? redondos[g() % std::size(redondos)] : 1 + g() % 300000;
            const u128 exato = u128(base) * pct;   // the product in 10^-6 cents
            const unsigned long long centavos = static_cast<unsigned long long>(exato / 1000000);
            const unsigned long long resto = static_cast<unsigned long long>(exato % 1000000);
            if (centavos >= 870000000000000ULL)
                continue;   // from 2^43 on, an ulp is a fifth of a cent: only whole cents and exact halves
                            // are told apart there (see DecimalFiguresAtEveryMagnitude)
            const double valor = deTexto(texto(base, 2));
            const double percentual = deTexto(texto(pct, 4));
            const double produto = Guardado(Estendido(valor) * percentual / 100.0L);
            const long double ulp = ulpNaEscala(produto, 100 * 1000000);   // in 10^-6 cents
            if (resto == 500000) {
                ++empates;
                empatesAbaixoDoMeio += ulpsAbaixoDoMeioDe(produto, 100, centavos) > 0;
            } else if (std::fabs(static_cast<long double>(resto) - 500000.0L) < 5 * ulp) {
                continue;   // within the product's own error of the half
            }
            ++casos;
            const unsigned long long esperado = centavos + (resto >= 500000 ? 1 : 0);
            ASSERT_EQ(Arredonda(produto), deTexto(texto(esperado, 2)))
                << texto(base, 2) << " x " << texto(pct, 4) << " %";
            ASSERT_EQ(Arredonda(-produto), -deTexto(texto(esperado, 2)))
                << "-" << texto(base, 2) << " x " << texto(pct, 4) << " %";
        }
    }
    EXPECT_GT(casos, 40000);
    EXPECT_GT(empates, 1500);
    EXPECT_GT(empatesAbaixoDoMeio, 500);
}

// The stored precisions follow the same rule as the cents: every five-decimal amount from 0 to 199,99995 rounds
// half up to four decimals (0,00035 gives 0,0004), and every four-decimal amount to thousandths; the same with the
// sign turned. The ten-thousandths a currency field stores are those of QuatroCasas.
TEST(QuatroCasas, EveryFiveDecimalAmountRoundsHalfUp)
{
    EXPECT_EQ(QuatroCasas(0.00035), 0.0004);
    EXPECT_EQ(QuatroCasas(-0.00035), -0.0004);
    EXPECT_EQ(QuatroCasas(0.00025), 0.0003);
    EXPECT_EQ(QuatroCasas(12.34565), 12.3457);
    EXPECT_EQ(DezMilesimos(0.00035), 4);
    EXPECT_EQ(DezMilesimos(-0.00035), -4);
    EXPECT_EQ(DezMilesimos(9999999999999.99), 99999999999999900LL);
    EXPECT_EQ(Milesimos(0.0035), 0.004);
    EXPECT_EQ(Milesimos(-1.2345), -1.235);
    // n / 100000.0 and e / 10000.0 are the doubles nearest to the decimals (one correctly rounded division).
    for (long long n = 0; n < 20000000; ++n) {
        const double x = static_cast<double>(n) / 100000.0;
        const long long esperado = (n + 5) / 10;
        const double quatro = static_cast<double>(esperado) / 10000.0;
        ASSERT_EQ(QuatroCasas(x), quatro) << texto(n, 5);
        ASSERT_EQ(QuatroCasas(-x), -quatro) << texto(n, 5);
        ASSERT_EQ(DezMilesimos(x), esperado) << texto(n, 5);
        ASSERT_EQ(DezMilesimos(-x), -esperado) << texto(n, 5);
        if (n % 10 == 0) {   // the four-decimal amounts, to thousandths
            const double tres = static_cast<double>((n / 10 + 5) / 10) / 1000.0;
            ASSERT_EQ(Milesimos(x), tres) << texto(n, 5);
            ASSERT_EQ(Milesimos(-x), -tres) << texto(n, 5);
        }
    }
}

// Four decimals at every magnitude a field holds: the exact tie of the fifth decimal goes up, the stored
// ten-thousandths of a typed amount are exactly its digits.
TEST(QuatroCasas, DecimalFiguresAtEveryMagnitude)
{
    std::mt19937_64 g(10000);
    for (int decada = -4; decada <= 13; ++decada) {
        const unsigned long long de = potencia10(decada + 4);   // ten-thousandths
        for (int i = 0; i < 3000; ++i) {
            const unsigned long long unidades = de + g() % ((decada == 13 ? 1 : 9) * de);
            const unsigned long long decimos = i % 3 == 0 ? 5 : g() % 10;   // tenths of a ten-thousandth
            const unsigned long long n = unidades * 10 + decimos;
            // A typed amount is stored as its digits: four decimals where the double holds them, and two (what the
            // boxes take) at every magnitude; beyond 2^39 two four-decimal figures share a double, and the one
            // stored reads back as it.
            const double digitado = deTexto(texto(unidades, 4));
            const unsigned long long centavos = unidades / 100;
            const double emCentavos = deTexto(texto(centavos, 2));
            ASSERT_EQ(DezMilesimos(emCentavos), static_cast<long long>(centavos * 100)) << texto(centavos, 2);
            ASSERT_EQ(DezMilesimos(-emCentavos), -static_cast<long long>(centavos * 100)) << texto(centavos, 2);
            ASSERT_EQ(QuatroCasas(digitado), digitado) << texto(unidades, 4);
            if (ulpNaEscala(digitado, 10000) < 0.5L)
                ASSERT_EQ(DezMilesimos(digitado), static_cast<long long>(unidades)) << texto(unidades, 4);
            else
                ASSERT_EQ(DeDezMilesimos(DezMilesimos(digitado)), digitado) << texto(unidades, 4);
            ASSERT_EQ(DeDezMilesimos(static_cast<long long>(unidades)), digitado) << texto(unidades, 4);
            ASSERT_EQ(DeDezMilesimos(-static_cast<long long>(unidades)), -digitado) << texto(unidades, 4);
            const double x = deTexto(texto(n, 5));
            const long double ulp = ulpNaEscala(x, 100000);
            if (decimos != 5 && std::fabs(static_cast<long double>(decimos) - 5.0L) < 3 * ulp)
                continue;
            if (decimos == 5 && ulp > 0.5L)
                continue;   // the fifth decimal is below what the double can hold
            const unsigned long long esperado = (n + 5) / 10;
            ASSERT_EQ(QuatroCasas(x), deTexto(texto(esperado, 4))) << texto(n, 5);
            ASSERT_EQ(DezMilesimos(-x), -static_cast<long long>(esperado)) << texto(n, 5);
        }
    }
}

// The generic integer rounding at cents is the same decision as the extended steps, for every kind of amount.
TEST(Arredonda, IntegerAndExtendedStepsAgree)
{
    std::mt19937_64 g(100);
    for (int i = 0; i < 1000000; ++i) {
        double x = std::bit_cast<double>(g() >> 1);
        if (i % 2 == 0)
            x = std::ldexp(static_cast<double>(g() >> 11), static_cast<int>(g() % 100) - 80);
        if (!std::isfinite(x) || x >= 4503599627370496.0)
            continue;
        ASSERT_EQ(detalhe::naEscala(x, 100), ArredondaEstendido(x)) << std::hexfloat << x;
    }
}

TEST(ExtendedPower, IntegralExponentsBySquaring)
{
    EXPECT_EQ(ExtendedPower(1.01L, 0.0L), 1.0L);
    EXPECT_EQ(ExtendedPower(0.0L, 0.0L), 1.0L);
    EXPECT_EQ(ExtendedPower(2.0L, 10.0L), 1024.0L);
    EXPECT_EQ(ExtendedPower(2.0L, -2.0L), 0.25L);
    EXPECT_EQ(ExtendedPower(1.5L, 3.0L), 3.375L);
    EXPECT_EQ(ExtendedPower(-2.0L, 3.0L), -8.0L);
    EXPECT_EQ(ExtendedPower(0.0L, 3.0L), 0.0L);
    const long double v = ExtendedPower(1.01L, 12.0L);
    long double esperado = 1.0L;
    for (int i = 0; i < 12; ++i)
        esperado *= 1.01L;
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(esperado), 1e-15);
}

TEST(ExtendedPower, FractionalExponents)
{
    EXPECT_NEAR(static_cast<double>(ExtendedPower(1.01L, 2.5L)), std::pow(1.01, 2.5), 1e-15);
    EXPECT_NEAR(static_cast<double>(ExtendedPower(1.06L, 0.99999L)), std::pow(1.06, 0.99999), 1e-15);
    EXPECT_EQ(ExtendedPower(0.0L, 0.5L), 0.0L);
    EXPECT_NEAR(static_cast<double>(ExtendedPower(4.0L, 0.5L)), 2.0, 1e-18);
}

} // namespace
