#include "core/Texto.h"

#include <gtest/gtest.h>

using namespace quintara;

namespace {

TEST(LimpaNumero, KeepsSignDigitsAndFirstComma)
{
    const struct {
        const char* entrada;
        const char* esperado;
    } casos[] = {
        {"1.234,56", "1234,56"}, {"-12,3,4", "-12,34"}, {"12-3", "123"},     {"abc", ""},
        {",5", ",5"},            {"-", "-"},            {"", ""},            {"R$ 1.234,56", "1234,56"},
        {"--5", "-5"},           {"-,5", "-,5"},        {"1 000", "1000"},   {"12,", "12,"},
        {" -5 ", "-5"},          {"0,123456789", "0,123456789"},             {"1.5", "15"},
        {"-a-1,b2", "-1,2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(LimpaNumero(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado));
    }
    // The decimals argument never cuts the digits after the comma.
    EXPECT_EQ(LimpaNumero(QStringLiteral("1,23456"), 2), QStringLiteral("1,23456"));
    EXPECT_EQ(LimpaNumero(QStringLiteral("1,23456"), 6), QStringLiteral("1,23456"));
}

TEST(Replica, RepeatsOneCharacter)
{
    EXPECT_EQ(Replica(0, u'x'), QString());
    EXPECT_EQ(Replica(-3, u'x'), QString());
    EXPECT_EQ(Replica(1, u' '), QStringLiteral(" "));
    EXPECT_EQ(Replica(5, u'.'), QStringLiteral("....."));
    EXPECT_EQ(Replica(3, u'_').size(), 3);
}

TEST(TextoParaNumero, FailsOnEmptyAndLoneSigns)
{
    EXPECT_FALSE(TextoParaNumero(QString()).has_value());
    EXPECT_FALSE(TextoParaNumero(QStringLiteral("-")).has_value());
    EXPECT_FALSE(TextoParaNumero(QStringLiteral(",")).has_value());
    EXPECT_FALSE(TextoParaNumero(QStringLiteral("-,")).has_value());
    EXPECT_EQ(TextoParaNumero(QStringLiteral("-,5")), -0.5);
    EXPECT_EQ(TextoParaNumero(QStringLiteral("12,")), 12.0);
    EXPECT_EQ(TextoParaNumero(LimpaNumero(QStringLiteral("1.234,56"))), 1234.56);
    EXPECT_EQ(TextoParaNumero(LimpaNumero(QStringLiteral("-12,3,4"))), -12.34);
    EXPECT_EQ(TextoParaNumeroLongo(QStringLiteral("0,5125")), 0.5125L);
    EXPECT_FALSE(TextoParaNumero(LimpaNumero(QStringLiteral("abc"))).has_value());
}

} // namespace
