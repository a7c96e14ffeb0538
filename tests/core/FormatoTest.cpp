/*
 * Checks the text formatting and reading helpers of core/Formato.h against fixed cases:
 * FormatFloat masks with comma decimals and dot thousands groups, FloatToStr, FormataNumero, the
 * number readers LeNumeroBR and LeValorFormatado, FormatDateTime masks with Portuguese month and
 * day names, and the date reader LeDataBR. Each case calls one function and compares its exact
 * QString or parsed value. The tests share no state and need no order.
 */
#include "core/Formato.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quintara;

namespace {

// One mask case. All three fields are UTF-8 C strings; the test converts mask and expected text
// with fromUtf8 so non-ASCII expectations compare correctly.
struct CasoNumero {
    const char* mascara;
    double valor;
    const char* esperado;
};

// gtest finds this overload by argument-dependent lookup. A failing parameter is then named by its
// mask and value rather than by the struct's raw bytes.
void PrintTo(const CasoNumero& c, std::ostream* os) { *os << '"' << c.mascara << "\" " << c.valor; }

class FormatFloatTest : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(FormatFloatTest, FormatsTheBrazilianWay)
{
    const CasoNumero& c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mascara), c.valor), QString::fromUtf8(c.esperado));
}

// The rounding cases pin down the rule. 999.995 carries into a new group ("1.000,00"). 1.005 and
// 2.675, whose doubles lie just below the half, still go up, so ties of the decimal figure round
// up. -0.004 rounds to zero and loses its sign ("0,00", never "-0,00"). "##" with 0 writes
// nothing, since no digit is required. The sign goes before literal text ("-Total: 5,00"). The
// second section has no sign of its own. A value that rounds to zero, such as -0.001 or 0.001,
// takes the first or the zero section.
INSTANTIATE_TEST_SUITE_P(
    ProgramMasks, FormatFloatTest,
    ::testing::Values(
        // result amounts
        CasoNumero{"###,###,###,##0.00", 1234.56, "1.234,56"},
        CasoNumero{"###,###,###,##0.00", 0, "0,00"},
        CasoNumero{"###,###,###,##0.00", -1234.5, "-1.234,50"},
        CasoNumero{"###,###,###,##0.00", 1234567890.12, "1.234.567.890,12"},
        CasoNumero{"###,###,###,##0.00", 123456789012345.67, "123.456.789.012.345,67"},
        CasoNumero{"###,###,###,##0.00", 999.995, "1.000,00"},
        CasoNumero{"###,###,###,##0.00", 0.005, "0,01"},
        CasoNumero{"###,###,###,##0.00", -0.005, "-0,01"},
        CasoNumero{"###,###,###,##0.00", -0.004, "0,00"},
        CasoNumero{"###,###,###,##0.00", -0.0, "0,00"},
        CasoNumero{"###,###,###,##0.00", 1.005, "1,01"},
        CasoNumero{"###,###,###,##0.00", 2.675, "2,68"},
        CasoNumero{"###,###,###,##0.00", 1.015, "1,02"},
        CasoNumero{"###,###,###,##0.00", 0.1 + 0.2, "0,30"},
        CasoNumero{"###,###,###,##0.00", 100, "100,00"},
        CasoNumero{"###,###,###,##0.00", 100000, "100.000,00"},
        // rates
        CasoNumero{"##0.00##", 0.5, "0,50"},
        CasoNumero{"##0.00##", 0.5125, "0,5125"},
        CasoNumero{"##0.00##", 1, "1,00"},
        CasoNumero{"##0.00##", 12.3456789, "12,3457"},
        CasoNumero{"##0.00##", -0.123, "-0,123"},
        CasoNumero{"##0.00##", 1234.5, "1234,50"},
        CasoNumero{"##0.00##", 0, "0,00"},
        // fine and fee percentages
        CasoNumero{"##0.00", 2, "2,00"},
        CasoNumero{"##0.00", 0.125, "0,13"},
        CasoNumero{"##0.00", -0.125, "-0,13"},
        CasoNumero{"##0.00", 10, "10,00"},
        // typed fixed amounts
        CasoNumero{"###########0.00", 1234567.891, "1234567,89"},
        CasoNumero{"###########0.00", -0.5, "-0,50"},
        CasoNumero{"###########0.00", 0, "0,00"},
        // purges
        CasoNumero{"#,###,###,##0.0000", 26.06, "26,0600"},
        CasoNumero{"#,###,###,##0.0000", 1234.56789, "1.234,5679"},
        CasoNumero{"#,###,###,##0.0000", -1234.56785, "-1.234,5679"},
        // factors
        CasoNumero{"##0.00000", 1.0000049, "1,00000"},
        CasoNumero{"##0.00000", 1.000005, "1,00001"},
        CasoNumero{"0.0000000000", 0.1, "0,1000000000"},
        CasoNumero{"0.0000000000", 1.0 / 3.0, "0,3333333333"},
        CasoNumero{"0.0000000000", 2.0 / 3.0, "0,6666666667"},
        // "%" is text: the values are already percentages
        CasoNumero{"#0.0%", 12.345, "12,3%"},
        CasoNumero{"#0.0%", 0.5, "0,5%"},
        CasoNumero{"#0.0%", -7.25, "-7,3%"},
        CasoNumero{"#0.00 %", 5, "5,00 %"},
        CasoNumero{"###,##0.000000%", 0.5, "0,500000%"},
        CasoNumero{"###,###,##0.00 %", 1234.5, "1.234,50 %"},
        // page number, codes
        CasoNumero{"000", 1, "001"},
        CasoNumero{"000", 12, "012"},
        CasoNumero{"000", 1234, "1234"},
        CasoNumero{"000", 0, "000"},
        CasoNumero{"000", -5, "-005"},
        CasoNumero{"##", 14, "14"},
        CasoNumero{"##", 5, "5"},
        CasoNumero{"##", 123, "123"},
        CasoNumero{"##", 0, ""},
        CasoNumero{"##", 2.5, "3"},
        CasoNumero{"##", -2.5, "-3"},
        CasoNumero{"####0", 31, "31"},
        CasoNumero{"00000", 31, "00031"},
        // index values
        CasoNumero{"###,##0.00####", 1234.5, "1.234,50"},
        CasoNumero{"###,##0.00####", 0.123456789, "0,123457"},
        CasoNumero{"###,##0.00####", 1000000, "1.000.000,00"},
        CasoNumero{"#,###,###,##0.00", 1234.5, "1.234,50"},
        CasoNumero{"#,###,###,##0.00", -1234567.5, "-1.234.567,50"},
        // optional integer digits, literal text, sections, scientific
        CasoNumero{"#.##", 0.5, ",5"},
        CasoNumero{"#.##", 0, ""},
        CasoNumero{"#.##", 1234, "1234"},
        CasoNumero{"#.###", 1000, "1000"},
        CasoNumero{"#.###", 2.75, "2,75"},
        CasoNumero{"##,###.00", 0.5, ",50"},
        CasoNumero{"##,###.00", 1234, "1.234,00"},
        CasoNumero{"##,###.00", 1234567.1, "1.234.567,10"},
        CasoNumero{"0", 1234.5, "1235"},
        CasoNumero{"0", -0.4, "0"},
        CasoNumero{"000-000", 123456, "123-456"},
        CasoNumero{"\"R$ \"#,##0.00", 5, "R$ 5,00"},
        CasoNumero{"'Total: '0.00", -5, "-Total: 5,00"},
        CasoNumero{"#,##0.00;(#,##0.00)", -1234.5, "(1.234,50)"},
        CasoNumero{"#,##0.00;(#,##0.00)", 1234.5, "1.234,50"},
        CasoNumero{"#,##0.00;(#,##0.00)", -0.001, "0,00"},
        CasoNumero{"#,##0.00;;Zero", 0, "Zero"},
        CasoNumero{"#,##0.00;;Zero", 0.001, "Zero"},
        CasoNumero{"#,##0.00;;Zero", -3, "-3,00"},
        CasoNumero{"0.00E+00", 1234, "1,23E+03"},
        CasoNumero{"0.00E+00", 0.000123, "1,23E-04"},
        CasoNumero{"0.00E-00", 1234, "1,23E03"},
        CasoNumero{"0.00E+00", 0, "0,00E+00"},
        CasoNumero{"0.00E+00", 9.999, "1,00E+01"}));

// These pass long double values. 1.0L + 0.005L must still give "1,01", so the extended sum is read
// as its decimal figure rather than rounded on its last bits.
TEST(FormatFloat, LongDoubleSumsAreReadWithoutTheirLastBitNoise)
{
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 1.0L + 0.005L), QStringLiteral("1,01"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 1.005L), QStringLiteral("1,01"));
    EXPECT_EQ(FormatFloat(QStringLiteral("###,###,###,##0.00"), 1234567.894L), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 26750 / 10000.0L), QStringLiteral("2,68"));
}

// Covers the qint64 overload, NaN and negative infinity as "NAN" and "-INF", and an empty mask,
// which falls back to the general format ("0,5"). 1e21 is written out in full digits, with no
// exponent.
TEST(FormatFloat, IntegersAndSpecialValues)
{
    EXPECT_EQ(FormatFloat(QStringLiteral("000"), 7), QStringLiteral("007"));
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0"), qint64(1234567890123)), QStringLiteral("1.234.567.890.123"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), -std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
    EXPECT_EQ(FormatFloat(QString(), 0.5), QStringLiteral("0,5"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 1e21), QStringLiteral("1000000000000000000000,00"));
}

TEST(FloatToStr, GeneralFormat)
{
    EXPECT_EQ(FloatToStr(0.5), QStringLiteral("0,5"));
    EXPECT_EQ(FloatToStr(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(FloatToStr(0), QStringLiteral("0"));
    EXPECT_EQ(FloatToStr(-2), QStringLiteral("-2"));
    EXPECT_EQ(FloatToStr(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(FloatToStr(1.0 / 3.0), QStringLiteral("0,333333333333333"));
    EXPECT_EQ(FloatToStr(0.00001), QStringLiteral("0,00001"));
    EXPECT_EQ(FloatToStr(1.5e-7), QStringLiteral("1,5E-7"));
    EXPECT_EQ(FloatToStr(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(FloatToStr(123456789012345.0), QStringLiteral("123456789012345"));
}

// The second argument is the fixed number of decimals. With 0 decimals, 1234.5 rounds half up to
// "1.235", and 0.004 at 2 decimals prints "0,00" with no sign.
TEST(FormataNumero, GroupsAndFixesTheDecimals)
{
    EXPECT_EQ(FormataNumero(1234.5, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(FormataNumero(-1234.567, 6), QStringLiteral("-1.234,567000"));
    EXPECT_EQ(FormataNumero(0.004, 2), QStringLiteral("0,00"));
    EXPECT_EQ(FormataNumero(1234.5, 0), QStringLiteral("1.235"));
}

// An empty optional in esperado means the text must be rejected.
struct CasoLeitura {
    const char* texto;
    std::optional<double> esperado;
};

TEST(LeNumeroBR, ReadsTheProgramsNumberText)
{
    // Accepted: a comma decimal with an optional sign, digits missing on either side of the comma,
    // surrounding spaces and an exponent. Rejected: thousands dots, a lone sign or comma, inner
    // spaces, a doubled sign, an empty exponent and trailing letters.
    const CasoLeitura casos[] = {
        {"1234,56", 1234.56}, {"-12,34", -12.34}, {",5", 0.5},         {"5,", 5.0},
        {" 12 ", 12.0},       {"+3", 3.0},        {"1,5E3", 1500.0},   {"1,5e-2", 0.015},
        {"0", 0.0},           {"", std::nullopt}, {"-", std::nullopt}, {",", std::nullopt},
        {"-,", std::nullopt}, {"1.234,56", std::nullopt}, {"1,2,3", std::nullopt}, {"abc", std::nullopt},
        {"1e", std::nullopt}, {"12a", std::nullopt}, {"1 2", std::nullopt}, {"--1", std::nullopt},
    };
    for (const CasoLeitura& c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<double> v = LeNumeroBR(QString::fromUtf8(c.texto));
        // ASSERT ends the whole test when presence differs, before *c.esperado is dereferenced.
        // Any remaining cases in the array are then left unchecked.
        ASSERT_EQ(v.has_value(), c.esperado.has_value());
        if (v) {
            EXPECT_EQ(*v, *c.esperado);
        }
    }
    // LeNumeroBRLongo reads into long double and must equal the literal 1.005L. A value beyond the
    // double range, such as 1e999, gives no value rather than infinity.
    EXPECT_EQ(LeNumeroBRLongo(QStringLiteral("1,005")), 1.005L);
    EXPECT_FALSE(LeNumeroBR(QStringLiteral("1e999")).has_value());
}

// Unlike LeNumeroBR, this reader drops dot thousands marks and leading text such as "R$ ". It also
// reads back FormatFloat's own grouped output exactly.
TEST(LeValorFormatado, AcceptsGroupedThousands)
{
    EXPECT_EQ(LeValorFormatado(QStringLiteral("1.234,56")), 1234.56);
    EXPECT_EQ(LeValorFormatado(QStringLiteral("-1.234.567,5")), -1234567.5);
    EXPECT_EQ(LeValorFormatado(FormatFloat(QStringLiteral("##,###.00"), 98765.43)), 98765.43);
    EXPECT_EQ(LeValorFormatado(QStringLiteral("R$ 5")), 5.0);
    // A "." that is not a thousands mark is never dropped.
    EXPECT_FALSE(LeValorFormatado(QStringLiteral("10.50")).has_value());
    // In "10.50" and "1.5" the digits after the dot are not a group of three, so the text is
    // rejected rather than read with the dot removed.
    EXPECT_FALSE(LeValorFormatado(QStringLiteral("1.5")).has_value());
}

struct CasoData {
    const char* mascara;
    QDateTime quando;
    const char* esperado;
};

TEST(FormatDateTime, DateAndTimeMasks)
{
    // Among the masks below: "m" after an hour means minutes ("hh:mm" gives 14:05), letters are
    // case-insensitive (MMMM, YYYY), and both " and ' quote literal text. "ddddd" and "dddddd"
    // give the short and long dates, "t" and "tt" the short and long times, and "c" drops the time
    // at midnight. am/pm and a/p switch to a 12-hour clock, where 00:30 shows as 12:30.
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 5, 33, 7));  // a Tuesday
    const QDateTime manha(QDate(2024, 3, 5), QTime(0, 30));
    const CasoData casos[] = {
        {"dd/mm/yyyy", t, "05/03/2024"},
        {"dd/mm/yy", t, "05/03/24"},
        {"d/m/yyyy", t, "5/3/2024"},
        {"mm/yyyy", t, "03/2024"},
        {"mm/yy", t, "03/24"},
        {"MMMM/yyyy", t, "março/2024"},
        {"mmmm", QDateTime(QDate(2024, 12, 1), QTime()), "dezembro"},
        {"mmm", t, "mar"},
        {"dddd", t, "terça-feira"},
        {"ddd", t, "ter"},
        {"dddd", QDateTime(QDate(2024, 3, 3), QTime()), "domingo"},
        {"dddd", QDateTime(QDate(2024, 3, 9), QTime()), "sábado"},
        {"dddd \",\" dd \" de \" mmmm \" de \" yyyy", t, "terça-feira , 05  de  março  de  2024"},
        {"dddd\",\"dd\" de \"mmmm\" de \"yyyy", t, "terça-feira,05 de março de 2024"},
        {"dd \"de\" mmmm \"de\" yyyy", t, "05 de março de 2024"},
        {"dd ' de ' MMMM ' de ' YYYY", t, "05  de  março  de  2024"},
        {"ddddd", t, "05/03/2024"},
        {"dddddd", t, "terça-feira, 5 de março de 2024"},
        {"hh:nn", t, "14:05"},
        {"hh:nn:ss", t, "14:05:33"},
        {"hh:mm", t, "14:05"},
        {"h:n:s", t, "14:5:33"},
        {"hh:nn:ss.zzz", t, "14:05:33.007"},
        {"t", t, "14:05"},
        {"tt", t, "14:05:33"},
        {"c", t, "05/03/2024 14:05:33"},
        {"c", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05/03/2024"},
        {"hh:nn am/pm", t, "02:05 pm"},
        {"h:nn a/p", manha, "12:30 a"},
        {"yyyy", QDateTime(QDate(1901, 1, 1), QTime()), "1901"},
    };
    // SCOPED_TRACE labels any failure with the mask that produced it.
    for (const CasoData& c : casos) {
        SCOPED_TRACE(c.mascara);
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.mascara), c.quando), QString::fromUtf8(c.esperado));
    }
}

TEST(FormatDateTime, EveryMonthAndDayName)
{
    const char* meses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                           "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // Month index m - 1 picks the expected name, so the array order must follow the calendar.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(FormatDateTime(QStringLiteral("mmmm"), QDate(2023, m, 1)), QString::fromUtf8(meses[m - 1]));
    // 01/01/2023 was a Sunday.
    const char* dias[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                          "quinta-feira", "sexta-feira",   "sábado"};
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(FormatDateTime(QStringLiteral("dddd"), QDate(2023, 1, 1 + d)), QString::fromUtf8(dias[d]));
    // DateToStr writes dd/mm/yyyy, and TimeToStr writes zero-padded hh:nn:ss. The last check
    // covers the QTime overload of FormatDateTime.
    EXPECT_EQ(DateToStr(QDate(2010, 12, 31)), QStringLiteral("31/12/2010"));
    EXPECT_EQ(TimeToStr(QTime(9, 4, 3)), QStringLiteral("09:04:03"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), QTime(23, 59)), QStringLiteral("23:59"));
}

// Day and month may have one digit, and surrounding spaces are trimmed. Invalid calendar dates
// (29/02/2023, 31/04) give no date. A two-digit year is placed within a window around the
// reference year: with 2025, 74 gives 2074 and 75 gives 1975, so the range is 1975 to 2074. A
// three-digit year or day, a letter, dashes, or an empty or blank "  /  /    " text is rejected.
TEST(LeDataBR, ReadsTypedDates)
{
    EXPECT_EQ(LeDataBR(u"05/03/2024"), QDate(2024, 3, 5));
    EXPECT_EQ(LeDataBR(u" 5/3/2024 "), QDate(2024, 3, 5));
    EXPECT_EQ(LeDataBR(u"29/02/2024"), QDate(2024, 2, 29));
    EXPECT_EQ(LeDataBR(u"05/03/24", 2025), QDate(2024, 3, 5));
    EXPECT_EQ(LeDataBR(u"05/03/80", 2025), QDate(1980, 3, 5));
    EXPECT_EQ(LeDataBR(u"05/03/75", 2025), QDate(1975, 3, 5));
    EXPECT_EQ(LeDataBR(u"05/03/74", 2025), QDate(2074, 3, 5));
    EXPECT_FALSE(LeDataBR(u"29/02/2023"));
    EXPECT_FALSE(LeDataBR(u"31/04/2024"));
    EXPECT_FALSE(LeDataBR(u"  /  /    "));
    EXPECT_FALSE(LeDataBR(u""));
    EXPECT_FALSE(LeDataBR(u"05-03-2024"));
    EXPECT_FALSE(LeDataBR(u"05/03/202"));
    EXPECT_FALSE(LeDataBR(u"005/03/2024"));
    EXPECT_FALSE(LeDataBR(u"a5/03/2024"));
}

} // namespace
