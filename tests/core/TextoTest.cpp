/*
 * Tests the number readers for typed text, a box's rule and imported cells, plus the helpers
 * beside them: the cleaner, the refusal message, the repeater and the plain converter. Most tests
 * walk a table of cases under a SCOPED_TRACE that names the input. Each case requires the read and
 * the expected value to be both present or both absent. A value must then match exactly, and a
 * refusal must leave a non-empty reason.
 */
#include "core/Texto.h"

#include <gtest/gtest.h>

using namespace quintara;

namespace {

// The one number reader: every text is read exactly or refused, never rescaled by dropping a character.
TEST(LeNumeroDigitado, LeExatamenteOuRecusa)
{
    // std::nullopt marks a text that must be refused. A point is accepted only as a thousands
    // separator before a group of three with a comma or the end after it, so "1.234,56" reads
    // 1234.56 while "10.50" and "1.5" are refused.
    const struct {
        const char* entrada;
        std::optional<long double> esperado;
    } casos[] = {
        {"1.234,56", 1234.56L},     {"1234,56", 1234.56L},       {"R$ 1.234,56", 1234.56L},
        {"-5", -5.0L},              {"R$ -1.234,56", -1234.56L}, {"-R$ 10,00", -10.0L},
        {" 45.024 ", 45024.0L},     {"1.234.567,891", 1234567.891L}, {",5", 0.5L},
        {"12,", 12.0L},             {"0,123456789", 0.123456789L},   {"r$5", 5.0L},
        {"\u00a01.000,00\u00a0", 1000.0L},
        {"10.50", std::nullopt},    {"1234.56", std::nullopt},   {"0.5", std::nullopt},
        {"1.5", std::nullopt},      {"1,234.56", std::nullopt},  {"12a", std::nullopt},
        {"1,2,3", std::nullopt},    {"abc", std::nullopt},       {"", std::nullopt},
        {"-", std::nullopt},        {",", std::nullopt},         {"--5", std::nullopt},
        {"12-3", std::nullopt},     {"1 000", std::nullopt},     {"1.23.456", std::nullopt},
        {"1234.567", std::nullopt}, {".123", std::nullopt},      {"1.", std::nullopt},
        {"(50,00)", std::nullopt},  {"25,00-", std::nullopt},    {"1e5", std::nullopt},
        {"1234567890123456789", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        QString motivo;
        const auto v = LeNumeroDigitado(QString::fromUtf8(c.entrada), &motivo);
        // ASSERT stops this case when presence differs, so *v and *c.esperado are dereferenced
        // only when both hold a value.
        ASSERT_EQ(v.has_value(), c.esperado.has_value());
        // The long double values are compared exactly, so the reader must give exactly the value
        // of its long double literal.
        if (v)
            EXPECT_EQ(*v, *c.esperado);
        else
            EXPECT_FALSE(motivo.isEmpty());
    }
}

TEST(LeNumeroDigitado, MensagemNomeiaOCampoEOTexto)
{
    QString motivo;
    ASSERT_FALSE(LeNumeroDigitado(QStringLiteral("10.50"), &motivo));
    // The text is quoted trimmed (" 10.50 " becomes "10.50") and the field name comes before the
    // reason; the message must end in " !!".
    const QString m = MensagemNumeroInvalido(QStringLiteral("Valor"), QStringLiteral(" 10.50 "), motivo);
    EXPECT_TRUE(m.startsWith(QStringLiteral("\"10.50\" não é um valor numérico válido em Valor: ")));
    EXPECT_TRUE(m.endsWith(QStringLiteral(" !!")));
}

// LimpaNumero gives the canonical text of a readable number and leaves anything else as typed, so the
// conversion after it refuses the text instead of reading a rescaled number.
TEST(LimpaNumero, CanonicoOuComoDigitado)
{
    // Only readable texts lose their thousands points, "R$" and spaces ("R$ 1.234,56" becomes
    // "1234,56"). Unreadable ones such as "1 000" or "12-3" come back exactly as given, spaces
    // included.
    const struct {
        const char* entrada;
        const char* esperado;
    } casos[] = {
        {"1.234,56", "1234,56"}, {"R$ 1.234,56", "1234,56"}, {" -5 ", "-5"}, {",5", ",5"},
        {"12,", "12,"},          {"-,5", "-,5"},              {"", ""},       {"0,123456789", "0,123456789"},
        {"-12,3,4", "-12,3,4"},  {"12-3", "12-3"},           {"abc", "abc"}, {"1.5", "1.5"},
        {"10.50", "10.50"},      {"-", "-"},                 {"1 000", "1 000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(LimpaNumero(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado));
    }
    // The decimals argument never cuts the digits after the comma.
    EXPECT_EQ(LimpaNumero(QStringLiteral("1,23456"), 2), QStringLiteral("1,23456"));
    // Six decimals, more than the five typed, add no padding zeros either.
    EXPECT_EQ(LimpaNumero(QStringLiteral("1,23456"), 6), QStringLiteral("1,23456"));
}

// A count of zero or below gives an empty string rather than an error.
TEST(Replica, RepeatsOneCharacter)
{
    EXPECT_EQ(Replica(0, u'x'), QString());
    EXPECT_EQ(Replica(-3, u'x'), QString());
    EXPECT_EQ(Replica(1, u' '), QStringLiteral(" "));
    EXPECT_EQ(Replica(5, u'.'), QStringLiteral("....."));
    EXPECT_EQ(Replica(3, u'_').size(), 3);
}

// This converter is fed the cleaned text, which is why lines below chain it after LimpaNumero. A
// sign or comma with no digit yields nothing, but one digit on either side of the comma is enough
// ("-,5" and "12,").
TEST(TextoParaNumero, FailsOnEmptyAndLoneSigns)
{
    EXPECT_FALSE(TextoParaNumero(QString()).has_value());
    EXPECT_FALSE(TextoParaNumero(QStringLiteral("-")).has_value());
    EXPECT_FALSE(TextoParaNumero(QStringLiteral(",")).has_value());
    EXPECT_FALSE(TextoParaNumero(QStringLiteral("-,")).has_value());
    EXPECT_EQ(TextoParaNumero(QStringLiteral("-,5")), -0.5);
    EXPECT_EQ(TextoParaNumero(QStringLiteral("12,")), 12.0);
    EXPECT_EQ(TextoParaNumero(LimpaNumero(QStringLiteral("1.234,56"))), 1234.56);
    // LimpaNumero leaves "-12,3,4" as typed, and the second comma then makes the conversion refuse
    // it.
    EXPECT_FALSE(TextoParaNumero(LimpaNumero(QStringLiteral("-12,3,4"))).has_value());
    EXPECT_FALSE(TextoParaNumero(LimpaNumero(QStringLiteral("10.50"))).has_value());
    EXPECT_EQ(TextoParaNumeroLongo(QStringLiteral("0,5125")), 0.5125L);
    EXPECT_FALSE(TextoParaNumero(LimpaNumero(QStringLiteral("abc"))).has_value());
}

} // namespace

namespace {

// A box's rule on top of the reader: its sign, whole numbers, the digits its field holds and the decimals it keeps.
TEST(LeNumeroDaCaixa, RegraDaCaixa)
{
    // The fields read as sign allowed, decimals kept and digits held. "123.456.789.012.345" has 15
    // whole digits against 14, so it is refused, while "123456" exceeds the integer rule's 5.
    const RegraNumero valor{false, 2, 14};   // an amount that refuses "-"
    const RegraNumero inteiro{false, 0, 5};  // a divisor or a quantity
    const RegraNumero taxa{true, 4, 6};
    // Extra decimals are rounded, with the half going away from zero: "1,005" gives 1.01 and
    // "-0,12345" at four decimals gives -0.1235. With no decimals, "1,0" is accepted but "1,5" is
    // refused rather than rounded.
    const struct {
        const char* entrada;
        RegraNumero regra;
        std::optional<long double> esperado;
    } casos[] = {
        {"1.234,56", valor, 1234.56L},       {"-250,00", valor, std::nullopt},   {"R$ -1,00", valor, std::nullopt},
        {"1,005", valor, 1.01L},             {"2,994", valor, 2.99L},            {"9,999", valor, 10.0L},
        {"99.999.999.999.999,99", valor, 99999999999999.99L},  // the reader's part: the Dataset refuses it
        {"123.456.789.012.345", valor, std::nullopt},                            {"0001,5", valor, 1.5L},
        {"1,5", inteiro, std::nullopt},      {"1,0", inteiro, 1.0L},             {"-1", inteiro, std::nullopt},
        {"1000", inteiro, 1000.0L},          {"123456", inteiro, std::nullopt},  {"-0,12345", taxa, -0.1235L},
        {"10.50", taxa, std::nullopt},       {"12a", taxa, std::nullopt},        {"1,2,3", taxa, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        QString motivo;
        const auto v = LeNumeroDaCaixa(QString::fromUtf8(c.entrada), c.regra, &motivo);
        // Streaming the reason shows why a case was refused when it was expected to read.
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << motivo.toStdString();
        if (v)
            EXPECT_EQ(*v, *c.esperado);
        else
            EXPECT_FALSE(motivo.isEmpty());
    }
}

} // namespace

namespace {

// Imported text cells: read as meant when the Brazilian writing and a decimal point read them alike, refused when the
// two conventions read the text differently.
TEST(LeNumeroDaCelula, LeOQueSoTemUmaLeituraERecusaOAmbiguo)
{
    // A point or comma is read whichever way gives the only sensible reading. "1234.567" and
    // "0.500" cannot be thousands groups, because four digits or a leading zero come before the
    // separator, so they read as decimals. "1.234" and "-12.345" fit both conventions and are
    // refused.
    const struct {
        const char* entrada;
        std::optional<long double> esperado;
    } casos[] = {
        {"0,53", 0.53L},           {"0.53", 0.53L},            {"1.234,56", 1234.56L},     {"1,234.56", 1234.56L},
        {"1.234.567,89", 1234567.89L}, {"1,234,567.89", 1234567.89L}, {"1234.567", 1234.567L}, {"1234,567", 1234.567L},
        {"0.500", 0.5L},           {"-0.125", -0.125L},        {"00.123", 0.123L},         {"0,500", 0.5L},
        {"12.5", 12.5L},           {".5", 0.5L},               {"-,5", -0.5L},             {"R$ -1.234,56", -1234.56L},
        {"R$ 1,234.56", 1234.56L}, {"-R$ 10.25", -10.25L},     {"200", 200.0L},            {" 7 ", 7.0L},
        {"\u00a01.000,00", 1000.0L},
        {"1.234", std::nullopt},   {"1,234", std::nullopt},    {"1.234.567", std::nullopt}, {"1,234,567", std::nullopt},
        {"-12.345", std::nullopt}, {"R$ 999,999", std::nullopt},
        {"1.2.3", std::nullopt},   {"1,2,3", std::nullopt},    {"1,23.45", std::nullopt},  {"0.500,5", std::nullopt},
        {"1.234,5,6", std::nullopt}, {"1e20", std::nullopt},   {"inf", std::nullopt},      {"nan", std::nullopt},
        {"123456789012345678901", std::nullopt},               {"", std::nullopt},         {"-", std::nullopt},
        {"12a", std::nullopt},     {"--5", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        QString motivo;
        const auto v = LeNumeroDaCelula(QString::fromUtf8(c.entrada), &motivo);
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << motivo.toStdString();
        if (v)
            EXPECT_EQ(*v, *c.esperado);
        else
            EXPECT_FALSE(motivo.isEmpty());
    }
    // The refusal of an ambiguous text gives both readings.
    QString motivo;
    // For an ambiguous cell the reason spells out both values it could stand for, 1234 and 1,234.
    ASSERT_FALSE(LeNumeroDaCelula(u"1.234", &motivo));
    EXPECT_EQ(motivo, "pode ser lido como 1234 ou como 1,234 (o \".\" separa milhares ou decimais, conforme o programa "
                      "que escreveu a planilha)");
}

} // namespace
