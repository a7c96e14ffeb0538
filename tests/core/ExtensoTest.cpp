/*
 * Checks ValorPorExtenso, which writes a money amount in Portuguese words with reais and centavos.
 * A parameterised suite of amount and expected-text pairs covers number words, comma-joined
 * groups, rounding to cents, negative amounts and the 999 trillion limit. A second test calls the
 * function with int, qint64 and long double arguments.
 */
#include "core/Extenso.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quintara;

namespace {

struct Caso {
    double valor;
    const char* esperado;
};

// Makes gtest print a failing case by its amount alone.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.valor; }

class ValorPorExtensoTest : public ::testing::TestWithParam<Caso> {};

TEST_P(ValorPorExtensoTest, WritesTheAmountInWords)
{
    EXPECT_EQ(ValorPorExtenso(GetParam().valor), QString::fromUtf8(GetParam().esperado));
}

// Text returned from 1e15 upward in either sign, and for NaN.
const char* const kErro = "Erro: valor superior a 999 trilhões.";

// "de reais" follows an exact million or larger group, and 1000 reads "um mil". After rounding to
// cents, 0.005 becomes one centavo, 0.999 one real, and 2.675 gives 68 centavos. Both 0.001 and
// -0.001 give "zero" with no "menos".
INSTANTIATE_TEST_SUITE_P(
    Examples, ValorPorExtensoTest,
    ::testing::Values(
        Caso{1, "um real"}, Caso{2, "dois reais"}, Caso{21, "vinte e um reais"}, Caso{100, "cem reais"},
        Caso{101, "cento e um reais"}, Caso{110, "cento e dez reais"}, Caso{115, "cento e quinze reais"},
        Caso{999, "novecentos e noventa e nove reais"}, Caso{1000, "um mil reais"},
        Caso{1001, "um mil, um real"}, Caso{1100, "um mil, cem reais"},
        Caso{2500, "dois mil, quinhentos reais"}, Caso{1e6, "um milhão de reais"},
        Caso{1000001, "um milhão, um real"}, Caso{1001000, "um milhão, um mil reais"},
        Caso{3e6, "três milhões de reais"}, Caso{2e9, "dois bilhões de reais"},
        Caso{1e12, "um trilhão de reais"}, Caso{0.01, "um centavo"},
        Caso{1.5, "um real e cinquenta centavos"}, Caso{0, "zero"}, Caso{0.5, "cinquenta centavos"},
        Caso{0.1, "dez centavos"}, Caso{0.2, "vinte centavos"}, Caso{0.21, "vinte e um centavos"},
        Caso{0.14, "quatorze centavos"},
        Caso{1234.56, "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        Caso{1000000.01, "um milhão de reais e um centavo"},
        Caso{999999999999999.0,
             "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, novecentos e noventa e "
             "nove milhões, novecentos e noventa e nove mil, novecentos e noventa e nove reais"},
        Caso{1e15, kErro}, Caso{1e20, kErro}, Caso{-1e15, kErro},
        // rounded to cents as printed
        Caso{0.999, "um real"}, Caso{2.675, "dois reais e sessenta e oito centavos"},
        Caso{0.001, "zero"}, Caso{-0.001, "zero"}, Caso{0.005, "um centavo"},
        // negative amounts
        Caso{-1.5, "menos um real e cinquenta centavos"}, Caso{-1000, "menos um mil reais"},
        Caso{std::numeric_limits<double>::quiet_NaN(), kErro}));

TEST(ValorPorExtenso, LongDoubleAndIntegerAmounts)
{
    EXPECT_EQ(ValorPorExtenso(1000), QStringLiteral("um mil reais"));
    // Only the first 29 characters are compared for the largest qint64 amount accepted.
    EXPECT_EQ(ValorPorExtenso(qint64(999999999999999)).left(29), QStringLiteral("novecentos e noventa e nove t"));
    EXPECT_EQ(ValorPorExtenso(qint64(1000000000000000)), QString::fromUtf8(kErro));
    // The long double overload writes the cents as well.
    EXPECT_EQ(ValorPorExtenso(12345.67L),
              QStringLiteral("doze mil, trezentos e quarenta e cinco reais e sessenta e sete centavos"));
}

} // namespace
