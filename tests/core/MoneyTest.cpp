#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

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
        case 4: { // about as far from the half cent as the margin, on either side of it
            const long double centavos = static_cast<long double>(inteiro(10000000000));
            const long double margem = centavos * 1e-14L + 1e-9L;
            const long double fator = 1.0L + (static_cast<long double>(inteiro(200001)) - 100000.0L) / 1e7L;
            const long double lado = inteiro(2) == 0 ? 1.0L : -1.0L;
            x = static_cast<double>((centavos + 0.5L + lado * margem * fator) / 100.0L);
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
    for (double x : {0.0, -0.0, std::ldexp(1.0, -10), std::ldexp(1.0, 46), std::nextafter(std::ldexp(1.0, 46), 0.0),
                     std::nextafter(std::ldexp(1.0, -10), 0.0), 0.005, 0.015, 70368744177663.995})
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
