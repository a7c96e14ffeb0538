// What every generator of monthly entries shares: the reference month of a due date, the day share of a month and
// the next due date.

#include "TestSupport.h"

#include "calculo/GeracaoParcelas.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace quintara;

namespace {

QDate d(const char* ddMMyyyy) { return testsupport::dataBR(ddMMyyyy); }

TEST(MesDeReferencia, FirstDayOfTheMonthOrOfTheMonthBefore)
{
    struct C { const char* venc; bool anterior; const char* ref; } casos[] = {
        {"15/03/1994", false, "01/03/1994"}, {"15/03/1994", true, "01/02/1994"},
        {"01/01/1995", true, "01/12/1994"},  {"31/12/1994", false, "01/12/1994"},
        {"29/02/2024", true, "01/01/2024"},
    };
    for (const C& c : casos)
        EXPECT_EQ(MesDeReferencia(d(c.venc), c.anterior), d(c.ref)) << c.venc;
}

TEST(FatorProRataDia, DayShareOfTheMonthWithSignDropped)
{
    EXPECT_DOUBLE_EQ(FatorProRataDia(30, d("01/04/2024")), 1.0);
    EXPECT_DOUBLE_EQ(FatorProRataDia(30, d("15/04/2024")), 0.5);
    EXPECT_DOUBLE_EQ(FatorProRataDia(31, d("31/03/2024")), std::fabs(1.0 - (31.0 * 100.0 / 31.0) / 100.0));
    // The 31st over 30 days gives a negative share, returned without its sign.
    EXPECT_NEAR(FatorProRataDia(30, d("31/05/2024")), 1.0 / 30.0, 1e-12);
}

TEST(ProximoVencimento, KeepsTheFirstDayLoweredWhenTheMonthLacksIt)
{
    EXPECT_EQ(ProximoVencimento(d("31/01/2023"), 31), d("28/02/2023"));
    EXPECT_EQ(ProximoVencimento(d("31/01/2024"), 31), d("29/02/2024"));
    EXPECT_EQ(ProximoVencimento(d("29/02/2024"), 31), d("31/03/2024"));
    EXPECT_EQ(ProximoVencimento(d("30/04/2024"), 31), d("31/05/2024"));
    EXPECT_EQ(ProximoVencimento(d("15/12/2024"), 15), d("15/01/2025"));
}

} // namespace
