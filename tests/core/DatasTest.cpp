/*
 * Tests the date helpers of core/Datas: calendar arithmetic, short-date parsing, commercial-day
 * and interest-period counts, whole month and year counts, KitCalculo's pro-rata counts under each
 * PoliticaKit, the totals reset and the supported date range. Two reference walks,
 * diasComerciaisPasso and contaPasso, step one day at a time through the rules. Randomised tests
 * compare them against the closed-form functions. Those tests use fixed seeds, so each run checks
 * the same date pairs. Every date is written as a day/month/year string passed to d.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <random>

#include "core/Datas.h"

using namespace quintara;

namespace {

// Shorthand for testsupport::dataBR, called below with day/month/year strings wherever a QDate is
// needed.
constexpr auto d = &testsupport::dataBR;

// ---- References: the day-by-day walks as the rules state them ---------------------------------------------------

int diasComerciaisPasso(const QDate& s, const QDate& e)
{
    // Reference for DiasComerciais: walks each day from s to e inclusive, so it returns 0 when e
    // comes before s.
    int n = 0;
    for (QDate x = s; x <= e; x = x.addDays(1)) {
        // A day counts once unless it is a 31st, and a 31st counts only when it is the last day of
        // the range.
        if (x.day() != 31)
            ++n;
        if (x.day() == 31 && x == e)
            ++n;
        // Every 28 February adds two more, leap year or not. So February 2023 makes 28 + 2 = 30,
        // and February 2024 makes 28 + 2 + 1 (for the 29th) = 31.
        if (x.day() == 28 && x.month() == 2)
            n += 2;
    }
    return n;
}

// Reference for ContaMeses (anos false) and ContaAnos (anos true): counts month firsts, or only 1
// January, lying in [s, e).
int contaPasso(const QDate& s, const QDate& e, bool anos)
{
    int n = 0;
    for (QDate x = s; x < e; x = x.addDays(1))
        if (x.day() == 1 && (!anos || x.month() == 1))
            ++n;
    // One is taken back unless the end falls in January or on some month's 2nd, whatever anos
    // says. For example, 15/03 to 15/06 finds 01/04, 01/05 and 01/06 and ends at 2, while 01/03 to
    // 02/06 keeps all 4.
    if (!(e.month() == 1 || e.addDays(-1).day() == 1))
        --n;
    // With nothing found, including any end before the start, the take-back can reach -1, so the
    // count is floored at 0.
    return n < 0 ? 0 : n;
}

// ---- Calendar -----------------------------------------------------------------------------------------------

TEST(DiasDoAno, LeapYears)
{
    // 1900 and 2100 are centuries not divisible by 400, so they have 365 days; 2000 is divisible
    // by 400 and has 366.
    EXPECT_EQ(DiasDoAno(1900), 365);
    EXPECT_EQ(DiasDoAno(2000), 366);
    EXPECT_EQ(DiasDoAno(2012), 366);
    EXPECT_EQ(DiasDoAno(2013), 365);
    EXPECT_EQ(DiasDoAno(2100), 365);
}

TEST(DiasDoMes, MonthLengths)
{
    EXPECT_EQ(DiasDoMes(d("15/02/2024")), 29);
    EXPECT_EQ(DiasDoMes(d("15/02/2023")), 28);
    EXPECT_EQ(DiasDoMes(d("10/04/2023")), 30);
    EXPECT_EQ(DiasDoMes(d("01/01/2023")), 31);
    // Every month index from January 1900 up to, but not including, January 2101 must give QDate's
    // own month length.
    for (int m = MesIndice(1900, 1); m < MesIndice(2101, 1); ++m)
        ASSERT_EQ(DiasDoMesIndice(m), PrimeiroDiaDoMesIndice(m).daysInMonth()) << m;
}

TEST(DiaJuliano, AgreesWithQDate)
{
    // Sampled weekly from 1899 to 2102, a little beyond the supported range on both ends.
    for (QDate x = d("01/01/1899"); x < d("31/12/2102"); x = x.addDays(7))
        ASSERT_EQ(DiaJuliano(x.year(), x.month(), x.day()), x.toJulianDay()) << x.toString().toStdString();
    // MesIndice followed by PrimeiroDiaDoMesIndice takes a date to the first of its month.
    EXPECT_EQ(PrimeiroDiaDoMesIndice(MesIndice(d("17/03/1990"))), d("01/03/1990"));
}

// Input date and expected result, both as day/month/year strings.
struct CasoData {
    const char* entrada;
    const char* esperado;
};

TEST(MonthSteps, LastDayNextAndPreviousMonth)
{
    // 31/12/2010 is already its month's last day, so it comes back unchanged.
    const CasoData ultimo[] = {{"15/02/2012", "29/02/2012"}, {"01/02/2011", "28/02/2011"},
                               {"10/04/2023", "30/04/2023"}, {"31/12/2010", "31/12/2010"}};
    for (const auto& c : ultimo)
        EXPECT_EQ(UltimoDiaDoMes(d(c.entrada)), d(c.esperado)) << c.entrada;
    // SomaUmMes clamps a day the next month lacks to that month's last day, but otherwise keeps
    // the day: 29/02/2012 goes to 29/03/2012, not to 31/03.
    const CasoData soma[] = {{"31/01/2011", "28/02/2011"}, {"31/12/2010", "31/01/2011"},
                             {"29/02/2012", "29/03/2012"}, {"31/01/2012", "29/02/2012"},
                             {"31/03/2011", "30/04/2011"}, {"01/11/1994", "01/12/1994"}};
    for (const auto& c : soma)
        EXPECT_EQ(SomaUmMes(d(c.entrada)), d(c.esperado)) << c.entrada;
    // SubtraiUmMes clamps the same way going back, and from January it crosses into December of
    // the year before.
    const CasoData subtrai[] = {{"31/03/2012", "29/02/2012"}, {"31/05/2011", "30/04/2011"},
                                {"15/01/2011", "15/12/2010"}, {"31/03/2011", "28/02/2011"}};
    for (const auto& c : subtrai)
        EXPECT_EQ(SubtraiUmMes(d(c.entrada)), d(c.esperado)) << c.entrada;
}

TEST(WholeBetween, DaysMonthsYears)
{
    // Order does not matter: both directions give 87.
    EXPECT_EQ(WholeDaysBetween(d("10/06/2010"), d("15/03/2010")), 87);
    EXPECT_EQ(WholeDaysBetween(d("15/03/2010"), d("10/06/2010")), 87);
    // These day counts are divided by 30.4375 and truncated: 88 gives 2.89, 30 gives 0.99 and 31
    // gives 1.02.
    EXPECT_EQ(WholeMonthsBetween(d("01/04/2010"), d("28/06/2010")), 2);  // 88 days
    EXPECT_EQ(WholeMonthsBetween(d("01/01/2010"), d("31/01/2010")), 0);  // 30 days
    EXPECT_EQ(WholeMonthsBetween(d("01/01/2010"), d("01/02/2010")), 1);  // 31 days
    EXPECT_EQ(WholeMonthsBetween(d("01/02/2010"), d("01/01/2010")), 1);  // absolute
    // Years divide the day count by 365.25: 364 days give 0, and 2011 to 2014 gives 1460 / 365.25
    // = 3.997, truncated to 3.
    EXPECT_EQ(WholeYearsBetween(d("01/01/2011"), d("31/12/2011")), 0);
    EXPECT_EQ(WholeYearsBetween(d("01/01/2011"), d("31/12/2014")), 3);
    EXPECT_EQ(WholeYearsBetween(d("15/06/2010"), d("15/06/2011")), 0);  // 365 < 365.25
    EXPECT_EQ(WholeYearsBetween(d("15/06/2010"), d("16/06/2011")), 1);
}

TEST(AddCalendarMonths, ClampsTheDay)
{
    // The day is clamped to the target month's length, and negative counts step back across years.
    // So -18 from June 2003 lands in December 2001, and +25 from 31/08/2003 lands on the last day
    // of September 2005, which has 30 days.
    EXPECT_EQ(AddCalendarMonths(d("31/01/2011"), 1), d("28/02/2011"));
    EXPECT_EQ(AddCalendarMonths(d("31/03/2012"), -1), d("29/02/2012"));
    EXPECT_EQ(AddCalendarMonths(d("15/01/2003"), -1), d("15/12/2002"));
    EXPECT_EQ(AddCalendarMonths(d("15/06/2003"), -18), d("15/12/2001"));
    EXPECT_EQ(AddCalendarMonths(d("31/08/2003"), 25), d("30/09/2005"));
    EXPECT_EQ(AddCalendarMonths(d("10/10/2010"), 0), d("10/10/2010"));
}

TEST(DataDeTexto, ShortDateFormat)
{
    EXPECT_EQ(DataDeTexto(QStringLiteral("15/03/2010")), d("15/03/2010"));
    // Surrounding spaces and one-digit days and months are accepted.
    EXPECT_EQ(DataDeTexto(QStringLiteral(" 5/3/2010 ")), d("05/03/2010"));
    // An impossible day, a blank mask, a null string and ISO order all yield an invalid QDate.
    EXPECT_FALSE(DataDeTexto(QStringLiteral("31/02/2010")).isValid());
    EXPECT_FALSE(DataDeTexto(QStringLiteral("  /  /    ")).isValid());
    EXPECT_FALSE(DataDeTexto(QString()).isValid());
    EXPECT_FALSE(DataDeTexto(QStringLiteral("2010-03-15")).isValid());
    // A two-digit year 10 is read as 2010.
    EXPECT_EQ(DataDeTexto(QStringLiteral("01/01/10")).year(), 2010);
}

// ---- Commercial days and interest periods ----------------------------------------------------------------------

TEST(DiasComerciais, Examples)
{
    // 31 March counts here because it closes the range; ending on the 30th stops before it.
    EXPECT_EQ(DiasComerciais(d("01/03/2023"), d("31/03/2023")), 31);
    EXPECT_EQ(DiasComerciais(d("01/03/2023"), d("30/03/2023")), 30);
    EXPECT_EQ(DiasComerciais(d("01/02/2023"), d("28/02/2023")), 30);
    EXPECT_EQ(DiasComerciais(d("01/02/2024"), d("29/02/2024")), 31);
    // A reversed range gives 0. A single day gives 1, even on a 31st, and a lone 28 February gives
    // 1 + 2 = 3.
    EXPECT_EQ(DiasComerciais(d("02/03/2023"), d("01/03/2023")), 0);
    EXPECT_EQ(DiasComerciais(d("01/03/2023"), d("01/03/2023")), 1);
    EXPECT_EQ(DiasComerciais(d("31/03/2023"), d("31/03/2023")), 1);
    EXPECT_EQ(DiasComerciais(d("28/02/2023"), d("28/02/2023")), 3);
    // For 2023, 365 days less six 31sts (31 December closes the range and counts), plus 2 for
    // February, gives 361.
    EXPECT_EQ(DiasComerciais(d("01/01/2023"), d("31/12/2023")), 361);
}

TEST(DiasComerciais, AgreesWithTheDayWalk)
{
    // Seed 7 draws 3000 pairs: starts spread over about 200 years from 1900, with durations from
    // -40 to 1500 days, so reversed ranges occur too.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> dia(0, 200 * 365);
    std::uniform_int_distribution<int> dur(-40, 1500);
    const QDate base = d("01/01/1900");
    for (int i = 0; i < 3000; ++i) {
        const QDate s = base.addDays(dia(rng));
        const QDate e = s.addDays(dur(rng));
        ASSERT_EQ(DiasComerciais(s, e), diasComerciaisPasso(s, e)) << s.toString().toStdString() << " "
                                                                   << e.toString().toStdString();
    }
}

TEST(PeriodosJuros, UnitsAndConstant)
{
    // 30 commercial days: 30 * 0.033333, not 1.
    EXPECT_DOUBLE_EQ(PeriodosJuros(UnidadeTaxa::Mes, d("01/04/2023"), d("30/04/2023")), 0.99999);
    // Nenhuma gives the same factor as Mes.
    EXPECT_DOUBLE_EQ(PeriodosJuros(UnidadeTaxa::Nenhuma, d("01/04/2023"), d("30/04/2023")), 0.99999);
    // Longer units divide the per-day factor by their months: 361 commercial days over 12 for the
    // year, 180 over 6 for the half-year, and 91 over 3 for the quarter, where 31 March closes the
    // range and counts.
    EXPECT_DOUBLE_EQ(PeriodosJuros(UnidadeTaxa::Ano, d("01/01/2023"), d("31/12/2023")), 361 * 0.033333 / 12);
    EXPECT_DOUBLE_EQ(PeriodosJuros(UnidadeTaxa::Semestre, d("01/01/2023"), d("30/06/2023")), 180 * 0.033333 / 6);
    EXPECT_DOUBLE_EQ(PeriodosJuros(UnidadeTaxa::Trimestre, d("01/01/2023"), d("31/03/2023")), 91 * 0.033333 / 3);
    // A reversed range gives exactly zero.
    EXPECT_EQ(PeriodosJuros(UnidadeTaxa::Mes, d("02/04/2023"), d("01/04/2023")), 0.0);
}

// ---- Whole months and years ------------------------------------------------------------------------------------

struct CasoContagem {
    // Start, end and the expected count.
    const char* inicio;
    const char* fim;
    int esperado;
};

class ContaMesesTest : public ::testing::TestWithParam<CasoContagem> {};
TEST_P(ContaMesesTest, CountsMonthStarts)
{
    const auto& c = GetParam();
    EXPECT_EQ(ContaMeses(d(c.inicio), d(c.fim)), c.esperado) << c.inicio << " " << c.fim;
}
// 31/01 to 01/02 finds no month first inside [s, e) and the take-back floors at 0. One day later,
// 01/02 falls inside and the end is a 2nd, giving 1.
INSTANTIATE_TEST_SUITE_P(Exemplos, ContaMesesTest,
                         ::testing::Values(CasoContagem{"15/03/2010", "15/06/2010", 2},
                                           CasoContagem{"01/03/2010", "02/06/2010", 4},
                                           CasoContagem{"15/10/2009", "15/01/2010", 3},
                                           CasoContagem{"10/10/2010", "10/10/2010", 0},
                                           CasoContagem{"31/01/2011", "01/02/2011", 0},
                                           CasoContagem{"31/01/2011", "02/02/2011", 1},
                                           CasoContagem{"15/06/2010", "15/03/2010", 0}));

class ContaAnosTest : public ::testing::TestWithParam<CasoContagem> {};
TEST_P(ContaAnosTest, CountsJanuaryFirsts)
{
    const auto& c = GetParam();
    EXPECT_EQ(ContaAnos(d(c.inicio), d(c.fim)), c.esperado) << c.inicio << " " << c.fim;
}
// The same take-back applies to years. 01/01/2011 to 31/12/2013 sees three 1 Januaries and keeps
// 2, while ending 15/01/2013 keeps all 3. Ending 02/06/2012 keeps both of its two because the end
// is a month's 2nd.
INSTANTIATE_TEST_SUITE_P(Exemplos, ContaAnosTest,
                         ::testing::Values(CasoContagem{"01/01/2011", "31/12/2013", 2},
                                           CasoContagem{"15/06/2010", "15/01/2013", 3},
                                           CasoContagem{"31/12/2010", "02/01/2011", 1},
                                           CasoContagem{"01/01/2011", "31/12/2011", 0},
                                           CasoContagem{"15/06/2010", "15/06/2011", 0},
                                           CasoContagem{"15/06/2010", "02/06/2012", 2},
                                           CasoContagem{"15/06/2012", "15/06/2010", 0}));

TEST(ContaMesesEAnos, AgreeWithTheDayWalk)
{
    // Seed 11 draws 2000 pairs starting over about 150 years from 1930, with durations from -60 to
    // 3000 days; each pair checks both counts.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> dia(0, 150 * 365);
    std::uniform_int_distribution<int> dur(-60, 3000);
    const QDate base = d("01/01/1930");
    for (int i = 0; i < 2000; ++i) {
        const QDate s = base.addDays(dia(rng));
        const QDate e = s.addDays(dur(rng));
        ASSERT_EQ(ContaMeses(s, e), contaPasso(s, e, false)) << s.toString().toStdString() << " "
                                                              << e.toString().toStdString();
        ASSERT_EQ(ContaAnos(s, e), contaPasso(s, e, true)) << s.toString().toStdString() << " "
                                                            << e.toString().toStdString();
    }
}

// ---- Pro-rata counts under the unit policies ---------------------------------------------------------------------

TEST(KitCalculo, MesesProRataBoxTicked)
{
    // The second argument ticks the box, so partial months at both ends count as fractions.
    const KitCalculo kit(PoliticaKit::Poupanca(), true);
    // This is 17 of March's 31 days (the 15th through the 31st), April and May whole, and 9 of
    // June's 30 days (those before the 10th).
    EXPECT_DOUBLE_EQ(kit.MesesProRata(d("15/03/2010"), d("10/06/2010")), 17.0 / 31 + 2 + 9.0 / 30);
    // Within one month only the fraction of that month remains: 17 days over February 2012's 29.
    EXPECT_DOUBLE_EQ(kit.MesesProRata(d("03/02/2012"), d("20/02/2012")), 17.0 / 29);
    // All of January counts as 31/31, and February contributes 0/28.
    EXPECT_DOUBLE_EQ(kit.MesesProRata(d("01/01/2010"), d("01/02/2010")), 31.0 / 31 + 0 + 0.0 / 28);
}

TEST(KitCalculo, MesesProRataBoxClearFollowsTheUnitRule)
{
    // 15/03 to 10/06: two month starts counted by ContaMeses; 87 days make 2 months of 30.4375 days.
    EXPECT_EQ(KitCalculo(PoliticaKit::Civil()).MesesProRata(d("15/03/2010"), d("10/06/2010")), 2.0);
    // Condominio reaches the same 2 by calendar months: 15/03 to 15/05 is complete and 15/05 to
    // 10/06 is not.
    EXPECT_EQ(KitCalculo(PoliticaKit::Condominio()).MesesProRata(d("15/03/2010"), d("10/06/2010")), 2.0);
    // 01/03 to 02/06: ContaMeses gives 4; the day count 93 / 30.4375 and the calendar months give 3.
    EXPECT_EQ(KitCalculo(PoliticaKit::Civil()).MesesProRata(d("01/03/2010"), d("02/06/2010")), 4.0);
    EXPECT_EQ(KitCalculo(PoliticaKit::Condominio()).MesesProRata(d("01/03/2010"), d("02/06/2010")), 3.0);
    // Fgts and RelatoriosRapidos divide 93 days by 30.4375 = 3.06, keeping 3; Poupanca follows
    // ContaMeses to 4.
    EXPECT_EQ(KitCalculo(PoliticaKit::Fgts()).MesesProRata(d("01/03/2010"), d("02/06/2010")), 3.0);
    EXPECT_EQ(KitCalculo(PoliticaKit::RelatoriosRapidos()).MesesProRata(d("01/03/2010"), d("02/06/2010")), 3.0);
    EXPECT_EQ(KitCalculo(PoliticaKit::Poupanca()).MesesProRata(d("01/03/2010"), d("02/06/2010")), 4.0);
}

TEST(KitCalculo, AnosProRata)
{
    // With the box ticked, 15/06/2010 to 15/06/2011 is 199 days of 2010 after the 15th, no whole
    // year between, and 165 days of 2011 before the 15th, each over 365.
    const KitCalculo marcado(PoliticaKit::Civil(), true);
    EXPECT_DOUBLE_EQ(marcado.AnosProRata(d("15/06/2010"), d("15/06/2011")), 199.0 / 365 + 0 + 165.0 / 365);
    // Starting on 31 December and ending on 1 January gives exactly 0.
    EXPECT_EQ(marcado.AnosProRata(d("31/12/2010"), d("01/01/2011")), 0.0);
    // Inside leap 2012 the 91 days are divided by 366.
    EXPECT_DOUBLE_EQ(marcado.AnosProRata(d("01/03/2012"), d("31/05/2012")), 91.0 / 366);
    // 2011 and 2012 lie whole between the partial years and add 2, so 2012's 366 days never enter
    // a fraction.
    EXPECT_DOUBLE_EQ(marcado.AnosProRata(d("15/06/2010"), d("15/06/2013")), 199.0 / 365 + 2 + 165.0 / 365);
    const KitCalculo rapido(PoliticaKit::RelatoriosRapidos(), true);
    EXPECT_DOUBLE_EQ(rapido.AnosProRata(d("15/06/2010"), d("15/06/2013")), 199.0 / 365 + 2 + 165.0 / 365);
    // Box clear: whole years by the unit's rule.
    EXPECT_EQ(KitCalculo(PoliticaKit::Civil()).AnosProRata(d("15/06/2010"), d("15/01/2013")), 3.0);
    // For 15/06/2010 to 15/01/2013, Civil's ContaAnos sees three 1 Januaries and keeps all 3
    // because the end is in January. RelatoriosRapidos divides 945 days by 365.25 = 2.59 and keeps
    // 2.
    EXPECT_EQ(KitCalculo(PoliticaKit::RelatoriosRapidos()).AnosProRata(d("15/06/2010"), d("15/01/2013")), 2.0);
    // One day short of a year gives 0.
    EXPECT_EQ(KitCalculo(PoliticaKit::Civil()).AnosProRata(d("15/06/2010"), d("14/06/2011")), 0.0);
}

TEST(Datas, MesesEAnosCalendario)
{
    // Day of the month against day of the month; a day the end month lacks completes on the next day.
    const struct {
        const char* inicio;
        const char* fim;
        int meses;
        int anos;
    } casos[] = {
        {"10/06/2001", "10/06/2002", 12, 1},   // a year overdue: twelve months, not 365 / 30.4375 = 11
        {"09/06/2001", "08/06/2002", 11, 0},
        {"10/02/2011", "10/03/2011", 1, 0},    // one February month: 28 days
        {"10/02/2011", "09/03/2011", 0, 0},
        {"31/01/2011", "28/02/2011", 0, 0},
        {"31/01/2011", "01/03/2011", 1, 0},
        {"30/04/2011", "30/05/2011", 1, 0},
        {"29/02/2012", "28/02/2013", 11, 0},
        {"29/02/2012", "01/03/2013", 12, 1},
        {"10/06/2001", "10/10/2025", 292, 24},
        {"15/03/2010", "10/06/2010", 2, 0},
        {"01/03/2010", "02/06/2010", 3, 0},
        {"10/06/2002", "10/06/2001", 0, 0},    // end before start
        {"10/06/2001", "10/06/2001", 0, 0},
    };
    // Each row is checked directly and through Condominio's kit with the box left at its default,
    // which must give the same whole numbers. For example, 31/01/2011 completes a month only on
    // 01/03/2011, and 29/02/2012 completes a year only on 01/03/2013.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + " " + c.fim);
        EXPECT_EQ(MesesCalendario(d(c.inicio), d(c.fim)), c.meses);
        EXPECT_EQ(AnosCalendario(d(c.inicio), d(c.fim)), c.anos);
        EXPECT_EQ(KitCalculo(PoliticaKit::Condominio()).MesesProRata(d(c.inicio), d(c.fim)), double(c.meses));
        EXPECT_EQ(KitCalculo(PoliticaKit::Condominio()).AnosProRata(d(c.inicio), d(c.fim)), double(c.anos));
    }
}

TEST(KitCalculo, TableOfVariants)
{
    struct Linha {
        PoliticaKit p;
        RegraMeses meses;
        RegraAnos anos;
        FormaZeraTotais zera;
    };
    // For each named policy, this pins the month rule, year rule and totals-reset form it carries;
    // a new policy needs its own row here.
    const Linha linhas[] = {
        {PoliticaKit::Civil(), RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::Calculo},
        {PoliticaKit::RelatoriosCivis(), RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::Relatorio},
        {PoliticaKit::RelatoriosRapidos(), RegraMeses::WholeMonthsBetween, RegraAnos::WholeYearsBetween,
         FormaZeraTotais::Relatorio},
        {PoliticaKit::Condominio(), RegraMeses::MesesCalendario, RegraAnos::AnosCalendario, FormaZeraTotais::Calculo},
        {PoliticaKit::Fgts(), RegraMeses::WholeMonthsBetween, RegraAnos::ContaAnos, FormaZeraTotais::Calculo},
        {PoliticaKit::Poupanca(), RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::NoveTotais},
        {PoliticaKit::DemonstrativoPoupanca(), RegraMeses::ContaMeses, RegraAnos::ContaAnos,
         FormaZeraTotais::Relatorio},
        {PoliticaKit::Cjf(), RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::Calculo},
        {PoliticaKit::Financiamento(), RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::NoveTotais},
        {PoliticaKit::Demonstrativos(), RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::Relatorio},
    };
    for (const auto& l : linhas) {
        EXPECT_EQ(l.p.meses, l.meses);
        EXPECT_EQ(l.p.anos, l.anos);
        EXPECT_EQ(l.p.zera, l.zera);
    }
}

// ---- Totals reset ------------------------------------------------------------------------------------------------

Totalizadores cheio()
{
    // Sets every total nonzero, the parcel counter to 5 and all three flags, so any field a reset
    // leaves alone shows up.
    Totalizadores t;
    t.TotalPrincipal = t.TotalCorrecaoPrincipal = t.TotalJurosPrincipal = 1;
    t.TotalCustas = t.TotalCorrecaoCustas = 2;
    t.TotalDeducoes = t.TotalCorrecaoDeducoes = t.TotalJurosDeducoes = 3;
    t.NonoTotal = 9;
    t.ContadorParcelas = 5;
    t.TemPrincipal = t.TemCustas = t.TemDeducoes = true;
    return t;
}

void eightZero(const Totalizadores& t)
{
    // Since each of the eight totals started positive, one left untouched while the others are
    // zeroed makes the sum nonzero. NonoTotal is left out and checked only where a form must zero
    // it.
    EXPECT_EQ(t.TotalPrincipal + t.TotalCorrecaoPrincipal + t.TotalJurosPrincipal + t.TotalCustas
                  + t.TotalCorrecaoCustas + t.TotalDeducoes + t.TotalCorrecaoDeducoes + t.TotalJurosDeducoes,
              0.0);
    EXPECT_EQ(t.ContadorParcelas, 0);
}

TEST(ZeraTotalizadores, ThreeForms)
{
    Totalizadores c = cheio();
    // Calculo zeroes the eight totals and the counter and clears all three flags; NonoTotal is not
    // checked for it.
    ZeraTotalizadores(c, FormaZeraTotais::Calculo);
    eightZero(c);
    EXPECT_FALSE(c.TemPrincipal || c.TemCustas || c.TemDeducoes);

    Totalizadores n = cheio();
    // NoveTotais also zeroes NonoTotal.
    ZeraTotalizadores(n, FormaZeraTotais::NoveTotais);
    eightZero(n);
    EXPECT_EQ(n.NonoTotal, 0.0);
    EXPECT_FALSE(n.TemPrincipal || n.TemCustas || n.TemDeducoes);

    Totalizadores r = cheio();
    // The flags are set to mixed values, so the checks show Relatorio keeps each one as it was.
    r.TemCustas = true;
    r.TemDeducoes = false;
    ZeraTotalizadores(r, FormaZeraTotais::Relatorio);
    eightZero(r);
    EXPECT_TRUE(r.TemCustas);      // left as the previous run left it
    EXPECT_TRUE(r.TemPrincipal);
    EXPECT_FALSE(r.TemDeducoes);
}

} // namespace

namespace {

// The period every engine and date box takes.
TEST(DataSuportada, From1900To2100)
{
    // Both ends of the range are accepted.
    EXPECT_TRUE(quintara::DataSuportada(QDate(1900, 1, 1)));
    EXPECT_TRUE(quintara::DataSuportada(QDate(2100, 12, 31)));
    // A day past either end, far-off years and a null QDate are all rejected.
    for (const QDate& d : {QDate(1899, 12, 31), QDate(2101, 1, 1), QDate(9999, 12, 31), QDate(1, 1, 1), QDate()})
        EXPECT_FALSE(quintara::DataSuportada(d)) << d.toString(Qt::ISODate).toStdString();
    // The message gives the date as day/month/year, the field label in brackets and the accepted
    // range.
    EXPECT_EQ(quintara::MensagemDataForaDaFaixa(QDate(2101, 1, 1), QStringLiteral("Data final")),
              QString::fromUtf8("A data 01/01/2101 (Data final) está fora do período aceito pelo programa "
                                "(01/01/1900 a 31/12/2100) !!"));
}

} // namespace
