// The financing and leasing schedules against schedules computed here by the textbook formulas.
#include <gtest/gtest.h>

#include "core/Money.h"
#include "financiamento/CronogramaFinanciamento.h"
#include "ParametrosTeste.h"

#include <cmath>
#include <stdexcept>

using namespace quintara;

namespace {

using teste::params;

// The Price instalment by the closed formula PV * r / (1 - (1 + r)^-n), at the rate of the interest column.
double pmtFechado(double pv, double taxa, int n)
{
    const double r = taxa / 100.0;
    // At zero rate the closed form divides by zero, so the amount is split into n equal parts.
    if (r == 0)
        return pv / n;
    return pv * r / (1 - std::pow(1 + r, -n));
}

} // namespace

TEST(Price, ExemploDeMilReais)
{
    auto r = CalculaPrice(params(SistemaFin::Price, 1000, 1, 12));
    ASSERT_TRUE(r.erro.isEmpty());
    ASSERT_EQ(r.linhas.size(), 13);
    // The instalment 88,8488 and the balance 921,1512, in cents: every figure is the one printed.
    EXPECT_DOUBLE_EQ(*PrestacaoPrice(1000, 12, 1), 88.85);
    const LinhaFin& l1 = r.linhas[1];
    // Row 1 charges 1 % of 1000 = 10,00 and amortizes 88,85 − 10,00 = 78,85, leaving 1000 − 78,85
    // = 921,15.
    EXPECT_DOUBLE_EQ(l1.Juros, 10.0);
    EXPECT_DOUBLE_EQ(l1.Amortizacao, 78.85);
    EXPECT_DOUBLE_EQ(l1.SaldoDevedor, 921.15);
    EXPECT_DOUBLE_EQ(l1.Prestacao, 88.85);
    // Every balance comes from the closed form: the same instalment in every row, the last one included, and the
    // loan closes at zero.
    EXPECT_EQ(r.linhas[12].SaldoDevedor, 0.0);
    for (int k = 1; k <= 12; ++k)
        EXPECT_DOUBLE_EQ(r.linhas[k].Prestacao, 88.85) << k;
    // The last amortization equals the balance left by row 11, which is what brings row 12 to
    // zero.
    EXPECT_DOUBLE_EQ(r.linhas[12].Amortizacao, r.linhas[11].SaldoDevedor);
    // Row 0 and the dates, clamped once and kept clamped.
    EXPECT_EQ(r.linhas[0].mes, 0);
    EXPECT_DOUBLE_EQ(r.linhas[0].SaldoDevedor, 1000);
    EXPECT_EQ(r.linhas[0].Prestacao, 0);
    // February has no 30th or 31st, so the first due date lands on the 29th in 2020. Row 2 stays
    // on the 29th rather than moving to a later day in March.
    EXPECT_EQ(r.linhas[1].data, QDate(2020, 2, 29));
    EXPECT_EQ(r.linhas[2].data, QDate(2020, 3, 29));
    for (const LinhaFin& l : r.linhas)
        EXPECT_EQ(l.PagoSN, QStringLiteral("Sim"));
}

// One Price case: the amount, the rate in percent per period and the number of instalments.
struct CasoPrice {
    double vf;
    double taxa;
    int n;
};

class PriceTabela : public ::testing::TestWithParam<CasoPrice> {};

TEST_P(PriceTabela, IgualAoCalculoIndependente)
{
    const CasoPrice c = GetParam();
    auto r = CalculaPrice(params(SistemaFin::Price, c.vf, c.taxa, c.n));
    ASSERT_TRUE(r.erro.isEmpty());
    // Row 0 holds the opening balance, so n instalments give n + 1 rows.
    ASSERT_EQ(r.linhas.size(), c.n + 1);
    const double pmt = pmtFechado(c.vf, c.taxa, c.n);
    EXPECT_DOUBLE_EQ(r.linhas[1].Prestacao, Arredonda(pmt));
    // The schedule by hand: the balance after k instalments is PV((1+r)^n - (1+r)^k) / ((1+r)^n - 1), in cents;
    // the interest is the balance times the full rate within the rounding of the instalment and of two balances.
    const double q = 1 + c.taxa / 100;
    long long totalJuros = 0, totalAmort = 0, totalPrestacao = 0;
    for (int k = 1; k <= c.n; ++k) {
        // The interest of row k is charged on the balance that row k − 1 left.
        const double s = r.linhas[k - 1].SaldoDevedor;
        const double fechado = c.vf * (std::pow(q, c.n) - std::pow(q, k)) / (std::pow(q, c.n) - 1);
        // Half a cent allows for the rounding of the balance to cents, and 1e-9 for floating-point
        // error in the comparison.
        EXPECT_NEAR(r.linhas[k].SaldoDevedor, fechado, 0.005 + 1e-9) << k;
        EXPECT_NEAR(r.linhas[k].Juros, Arredonda(s * c.taxa / 100), 0.02 + 1e-9) << k;
        // The amortization is exactly the fall in the balance, so no cent goes missing between
        // rows.
        EXPECT_NEAR(r.linhas[k].Amortizacao, s - r.linhas[k].SaldoDevedor, 1e-9) << k;
        EXPECT_DOUBLE_EQ(r.linhas[k].Prestacao, r.linhas[1].Prestacao) << k;
        totalJuros += Centavos(r.linhas[k].Juros);
        totalAmort += Centavos(r.linhas[k].Amortizacao);
        totalPrestacao += Centavos(r.linhas[k].Prestacao);
        // Each row cross-foots in integer cents: instalment = amortization + interest.
        EXPECT_EQ(Centavos(r.linhas[k].Prestacao), Centavos(r.linhas[k].Amortizacao) + Centavos(r.linhas[k].Juros));
    }
    EXPECT_EQ(r.linhas[c.n].SaldoDevedor, 0.0);
    // The cents repay the amount and pay the interest, exactly.
    EXPECT_EQ(totalAmort, Centavos(c.vf));
    EXPECT_EQ(totalJuros + totalAmort, totalPrestacao);
}

// The cases span a one-period loan, a 360-month loan and odd amounts and rates. For {10, 10, 1}:
// 10 × 0,1 / (1 − 1/1,1) = 11,00, which is 10,00 of principal and 1,00 of interest.
INSTANTIATE_TEST_SUITE_P(Casos, PriceTabela,
                         ::testing::Values(CasoPrice{1000, 1, 12}, CasoPrice{50000, 1.5, 60},
                                           CasoPrice{250000, 0.75, 360}, CasoPrice{1234.56, 2.5, 7},
                                           CasoPrice{10, 10, 1}, CasoPrice{99999.99, 0.01, 24}));

// A long Price case whose rate has four decimals: amount, rate and number of instalments.
struct CasoLongo {
    double vf, taxa;
    int n;
};
class PriceLongo : public ::testing::TestWithParam<CasoLongo> {};

TEST_P(PriceLongo, TaxaDeQuatroCasasFechaEmZero)
{
    // One rate, with its four decimals, for the instalment and the interest: a long loan is repaid to the cent.
    // (An instalment at the rate cut to 0,01 % left R$ 85.716,13 of R$ 300.000,00 unpaid at 1,2345 %.)
    const CasoLongo c = GetParam();
    auto r = CalculaPrice(params(SistemaFin::Price, c.vf, c.taxa, c.n));
    ASSERT_TRUE(r.erro.isEmpty());
    ASSERT_EQ(r.linhas.size(), c.n + 1);
    const double pmt = pmtFechado(c.vf, c.taxa, c.n);
    EXPECT_DOUBLE_EQ(r.linhas[1].Prestacao, Arredonda(pmt));
    // The first interest is the full amount at the full rate. For 300000 at 1,2345 % that is
    // 3703,50, within a cent.
    EXPECT_NEAR(r.linhas[1].Juros, Arredonda(c.vf * c.taxa / 100), 0.01 + 1e-9);
    // The last instalment is the same as the others: no residue was carried from row to row.
    EXPECT_EQ(r.linhas[c.n].SaldoDevedor, 0.0);
    EXPECT_DOUBLE_EQ(r.linhas[c.n].Prestacao, r.linhas[1].Prestacao);
    long long totalAmort = 0;
    // Row 0 is summed too, so it must add no amortization for the total to equal the amount.
    for (const LinhaFin& l : r.linhas)
        totalAmort += Centavos(l.Amortizacao);
    EXPECT_EQ(totalAmort, Centavos(c.vf));
}

INSTANTIATE_TEST_SUITE_P(Casos, PriceLongo,
                         ::testing::Values(CasoLongo{300000, 1.2345, 360}, CasoLongo{300000, 0.6434, 360},
                                           CasoLongo{200000, 0.7974, 240}));

TEST(Price, UltimaParcelaComCarenciaFechaEmZero)
{
    for (TipoCarencia t : {TipoCarencia::ComPgtoJuros, TipoCarencia::ComCapitalizacao}) {
        // A grace of 4 gives 364 rows: three grace rows (1 to 3), then 360 instalments from row 4,
        // which is why row 4 is the reference instalment.
        auto r = CalculaPrice(params(SistemaFin::Price, 300000, 1.2345, 360, 4, t));
        ASSERT_EQ(r.linhas.size(), 364);
        EXPECT_EQ(r.linhas.last().SaldoDevedor, 0.0);
        EXPECT_DOUBLE_EQ(r.linhas.last().Prestacao, r.linhas[4].Prestacao);
    }
}

TEST(Price, CarenciaComPagamentoDeJuros)
{
    // A grace of 3 puts two interest-only rows before the first instalment, at row 3.
    auto r = CalculaPrice(params(SistemaFin::Price, 1000, 1, 12, 3, TipoCarencia::ComPgtoJuros));
    ASSERT_EQ(r.linhas.size(), 15);   // rows 0 to n + 2
    // During grace only the interest is paid, 1 % of 1000 = 10, so the balance stays at 1000.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(r.linhas[k].Juros, 10, 1e-12);
        EXPECT_NEAR(r.linhas[k].Prestacao, 10, 1e-12);
        EXPECT_EQ(r.linhas[k].Amortizacao, 0);
        EXPECT_DOUBLE_EQ(r.linhas[k].SaldoDevedor, 1000);
    }
    for (int k = 3; k <= 14; ++k)
        EXPECT_DOUBLE_EQ(r.linhas[k].Prestacao, 88.85) << k;
    EXPECT_EQ(r.linhas[14].SaldoDevedor, 0.0);
    // From row 3 the schedule is the plain one shifted by two rows: row 3 matches row 1 of the
    // ungraced loan.
    EXPECT_DOUBLE_EQ(r.linhas[3].SaldoDevedor, 921.15);
}

TEST(Price, CarenciaComCapitalizacao)
{
    auto r = CalculaPrice(params(SistemaFin::Price, 1000, 1, 12, 3, TipoCarencia::ComCapitalizacao));
    ASSERT_EQ(r.linhas.size(), 15);
    // The grace interest is added to the balance: 1000 × 1,01 = 1010, then 1010 × 1,01 = 1020,10.
    EXPECT_DOUBLE_EQ(r.linhas[1].SaldoDevedor, 1010);
    EXPECT_DOUBLE_EQ(r.linhas[2].SaldoDevedor, 1020.1);
    EXPECT_EQ(r.linhas[2].Prestacao, 0);
    // Nothing is paid: the interest added to the balance is a negative amortization, so the row cross-foots.
    EXPECT_DOUBLE_EQ(r.linhas[1].Juros, 10);
    EXPECT_DOUBLE_EQ(r.linhas[1].Amortizacao, -10);
    EXPECT_DOUBLE_EQ(r.linhas[2].Juros, 10.1);
    EXPECT_DOUBLE_EQ(r.linhas[2].Amortizacao, -10.1);
    const double pmt2 = *PrestacaoPrice(1020.1, 12, 1);
    // pmtFechado takes the rate before the count, the reverse of PrestacaoPrice. The instalments
    // are recomputed on the grown balance of 1020,10.
    EXPECT_DOUBLE_EQ(pmt2, Arredonda(pmtFechado(1020.1, 1, 12)));
    for (int k = 3; k <= 14; ++k)
        EXPECT_DOUBLE_EQ(r.linhas[k].Prestacao, pmt2);
    EXPECT_EQ(r.linhas[14].SaldoDevedor, 0.0);
}

TEST(Price, CarenciaZeroOuNegativaEhSemCarencia)
{
    // A grace of zero or below must give, row by row, the same balances and instalments as no
    // grace, whatever the grace type.
    const auto base = CalculaPrice(params(SistemaFin::Price, 1000, 1, 12));
    for (int g : {0, -2})
        for (TipoCarencia c : {TipoCarencia::ComPgtoJuros, TipoCarencia::ComCapitalizacao}) {
            auto r = CalculaPrice(params(SistemaFin::Price, 1000, 1, 12, g, c));
            ASSERT_EQ(r.linhas.size(), base.linhas.size());
            for (int k = 0; k < r.linhas.size(); ++k) {
                EXPECT_DOUBLE_EQ(r.linhas[k].SaldoDevedor, base.linhas[k].SaldoDevedor);
                EXPECT_DOUBLE_EQ(r.linhas[k].Prestacao, base.linhas[k].Prestacao);
            }
        }
}

TEST(Price, ZeroPeriodosParaComErro)
{
    // Zero instalments are refused with a message and no rows under every grace type, even when a
    // grace is asked for.
    for (TipoCarencia c : {TipoCarencia::SemCarencia, TipoCarencia::ComPgtoJuros, TipoCarencia::ComCapitalizacao}) {
        auto r = CalculaPrice(params(SistemaFin::Price, 1000, 1, 0, 3, c));
        EXPECT_FALSE(r.erro.isEmpty());
        EXPECT_TRUE(r.linhas.isEmpty());
    }
    // PrestacaoPrice signals a zero count by returning an empty optional instead of a number.
    EXPECT_FALSE(PrestacaoPrice(1000, 0, 1).has_value());
}

TEST(SAC, AmortizacaoConstante)
{
    // 1200 over 12 instalments amortizes 100 a month. Row k pays 1 % of the balance 1200 − 100(k −
    // 1), which is 13 − k; row 1, for example, pays 12 + 100 = 112.
    auto r = CalculaSAC(params(SistemaFin::SAC, 1200, 1, 12));
    ASSERT_EQ(r.linhas.size(), 13);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_DOUBLE_EQ(r.linhas[k].Amortizacao, 100);
        EXPECT_NEAR(r.linhas[k].Juros, 13 - k, 1e-9);
        EXPECT_NEAR(r.linhas[k].Prestacao, 100 + 13 - k, 1e-9);
        EXPECT_DOUBLE_EQ(r.linhas[k].SaldoDevedor, 1200 - 100 * k);
    }
    EXPECT_EQ(r.linhas[12].SaldoDevedor, 0);
}

struct CasoSac {
    double vf, taxa;
    int n;
};
// Parameterised over CasoSac: the amount, the rate in percent and the number of instalments.
class SacTabela : public ::testing::TestWithParam<CasoSac> {};

TEST_P(SacTabela, IgualAoCalculoIndependente)
{
    const CasoSac c = GetParam();
    auto r = CalculaSAC(params(SistemaFin::SAC, c.vf, c.taxa, c.n));
    ASSERT_EQ(r.linhas.size(), c.n + 1);
    const double a = c.vf / c.n;
    double juros = 0;
    for (int k = 1; k <= c.n; ++k) {
        const double s = r.linhas[k - 1].SaldoDevedor;
        // The expected interest is the previous balance at the rate, rounded to cents. It is
        // compared exactly, not within a tolerance.
        const double j = Arredonda(s * c.taxa / 100);
        // Each balance is vf × (n - k) / n in cents: the amortization is vf / n within a cent.
        EXPECT_NEAR(r.linhas[k].SaldoDevedor, Arredonda(c.vf * (c.n - k) / c.n), 1e-9);
        EXPECT_NEAR(r.linhas[k].Amortizacao, a, 0.01 + 1e-9);
        EXPECT_DOUBLE_EQ(r.linhas[k].Juros, j);
        EXPECT_NEAR(r.linhas[k].SaldoDevedor, s - r.linhas[k].Amortizacao, 1e-9);
        juros += j;
    }
    // Interest of a constant amortisation: rate × amortisation × (n + 1) × n / 2, each month's to the cent.
    EXPECT_NEAR(juros, c.taxa / 100 * a * (c.n + 1) * c.n / 2, 0.005 * c.n + 1e-9);
    EXPECT_EQ(r.linhas[c.n].SaldoDevedor, 0.0);
}

// 1000 / 3 and 333,33 / 7 do not divide into whole cents, so the rounding of the amortization is
// exercised.
INSTANTIATE_TEST_SUITE_P(Casos, SacTabela,
                         ::testing::Values(CasoSac{1200, 1, 12}, CasoSac{1000, 1, 3}, CasoSac{75000, 0.9, 120},
                                           CasoSac{333.33, 2, 7}));

TEST(SAC, CarenciaComPagamentoDeJuros)
{
    // Grace rows pay 1 % of 1200 = 12 of interest and keep the balance. Amortization of 1200 / 12
    // = 100 starts at row 3.
    auto r = CalculaSAC(params(SistemaFin::SAC, 1200, 1, 12, 3, TipoCarencia::ComPgtoJuros));
    ASSERT_EQ(r.linhas.size(), 15);
    EXPECT_NEAR(r.linhas[1].Prestacao, 12, 1e-12);
    EXPECT_DOUBLE_EQ(r.linhas[2].SaldoDevedor, 1200);
    EXPECT_DOUBLE_EQ(r.linhas[3].Amortizacao, 100);
    EXPECT_EQ(r.linhas[14].SaldoDevedor, 0);
}

TEST(SAC, CarenciaComCapitalizacao)
{
    auto r = CalculaSAC(params(SistemaFin::SAC, 1000, 1, 3, 3, TipoCarencia::ComCapitalizacao));
    ASSERT_EQ(r.linhas.size(), 6);
    EXPECT_DOUBLE_EQ(r.linhas[2].SaldoDevedor, 1020.1);
    // 1020.1 / 3 in cents; the balances come from 1020.1 × (3 - j) / 3 (680,07 and 340,03), so the second
    // amortization takes the cent the others left and the schedule closes at zero.
    EXPECT_DOUBLE_EQ(r.linhas[3].Amortizacao, 340.03);
    EXPECT_DOUBLE_EQ(r.linhas[4].Amortizacao, 340.04);
    EXPECT_DOUBLE_EQ(r.linhas[5].Amortizacao, 340.03);
    // The first interest after capitalization is 1 % of 1020,10 = 10,201, which rounds to 10,20.
    EXPECT_DOUBLE_EQ(r.linhas[3].Juros, 10.2);
    EXPECT_EQ(r.linhas[5].SaldoDevedor, 0.0);
}

TEST(Gauss, ExemploDeDezParcelas)
{
    // The arguments after the count are the grace, its type and the inflation, all neutral here.
    auto r = CalculaGAUSS(params(SistemaFin::Gauss, 1000, 1, 10, 0, TipoCarencia::SemCarencia, 0));
    ASSERT_TRUE(r.IndicePrestacao.has_value());
    // (1 + 0,01 × 10) / (10 × (1 + 0,01 × 9 / 2)) = 1,1 / 10,45 = 0,105263158 per unit of the
    // amount.
    EXPECT_NEAR(*r.IndicePrestacao, 0.105263158, 1e-9);
    ASSERT_EQ(r.linhas.size(), 11);
    // 105,263158 in cents; the interest of the ten instalments, 52,60, by the sum of the digits.
    EXPECT_DOUBLE_EQ(r.linhas[1].Prestacao, 105.26);
    // The interest paid in all, 10 × 105,26 − 1000 = 52,60, is shared by the weights 10, 9, … 1,
    // which sum to 55. The last month therefore takes 52,60 / 55 and the first takes ten times
    // that.
    const double j1 = (10 * r.linhas[1].Prestacao - 1000) / 55;
    EXPECT_NEAR(j1, 0.956364, 1e-6);
    EXPECT_NEAR(r.linhas[10].Juros, j1, 0.01);
    EXPECT_NEAR(r.linhas[1].Juros, 10 * j1, 0.01);
    EXPECT_EQ(r.linhas[10].SaldoDevedor, 0.0);
}

struct CasoGauss {
    double vf, taxa, inflacao;
    int n;
};
class GaussTabela : public ::testing::TestWithParam<CasoGauss> {};

TEST_P(GaussTabela, SomaDosDigitos)
{
    const CasoGauss c = GetParam();
    // A grace of 5 with interest payments is passed on purpose, to show it has no effect.
    auto r = CalculaGAUSS(params(SistemaFin::Gauss, c.vf, c.taxa, c.n, 5, TipoCarencia::ComPgtoJuros, c.inflacao));
    // Gauss has no grace: n + 1 rows.
    ASSERT_EQ(r.linhas.size(), c.n + 1);
    // The inflation is added to the rate before the instalment is computed.
    const double i = (c.taxa + c.inflacao) / 100;
    const double p = Arredonda(c.vf * (1 + i * c.n) / (c.n * (1 + i * (c.n - 1) / 2.0)));
    const double totalJuros = p * c.n - c.vf;
    long long somaJuros = 0;
    for (int k = 1; k <= c.n; ++k) {
        EXPECT_DOUBLE_EQ(r.linhas[k].Prestacao, p);
        // Month k takes (n − k + 1) parts of the total interest out of n(n + 1)/2 parts. For {500,
        // 0, 0, 5} the instalment is 100 and every interest is zero.
        EXPECT_NEAR(r.linhas[k].Juros, totalJuros * (c.n - k + 1) / (c.n * (c.n + 1) / 2.0), 0.01);
        somaJuros += Centavos(r.linhas[k].Juros);
    }
    // The monthly interests, in whole cents, add up exactly to the total: the rounding is absorbed
    // somewhere within the schedule.
    EXPECT_EQ(somaJuros, Centavos(totalJuros));
    EXPECT_EQ(r.linhas[c.n].SaldoDevedor, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Casos, GaussTabela,
                         ::testing::Values(CasoGauss{1000, 1, 0, 10}, CasoGauss{1000, 1, 0.5, 12},
                                           CasoGauss{20000, 2, 1.5, 36}, CasoGauss{500, 0, 0, 5}));

TEST(Gauss, ZeroPeriodosENegativo)
{
    // A zero count is refused with a message, while a negative count gives no rows and no message.
    auto zero = CalculaGAUSS(params(SistemaFin::Gauss, 1000, 1, 0));
    EXPECT_FALSE(zero.erro.isEmpty());
    EXPECT_TRUE(zero.linhas.isEmpty());
    auto neg = CalculaGAUSS(params(SistemaFin::Gauss, 1000, 1, -3));
    EXPECT_TRUE(neg.erro.isEmpty());
    EXPECT_TRUE(neg.linhas.isEmpty());
}

TEST(Financiamento, SemSistema)
{
    // With no system chosen, CalculaFinanciamento refuses with this exact message. The text
    // "PRICE" and the enum map both ways.
    auto r = CalculaFinanciamento(params(SistemaFin::Nenhum, 1000, 1, 12));
    EXPECT_EQ(r.erro, QStringLiteral("Informe o Sistema de calculo !!!"));
    EXPECT_EQ(SistemaDeTipo(QStringLiteral("PRICE")), SistemaFin::Price);
    EXPECT_EQ(TipoSistemaDe(SistemaFin::Gauss), QStringLiteral("GAUSS"));
}

// ---- leasing ----

TEST(AnnuityPayment, FormulasEBordas)
{
    // r × C / (C − 1) for payments at the end.
    const long double c = powl(1.02L, 12);
    // AnnuityPayment returns the payment as a negative number against a positive present value.
    EXPECT_NEAR(double(AnnuityPayment(0.02L, 12, 9000, 0, MomentoPagamento::FimDoPeriodo)),
                double(-9000 * 0.02L * c / (c - 1)), 1e-9);
    // At zero rate the payment is the amount over the count: −1000 / 10 = −100.
    EXPECT_NEAR(double(AnnuityPayment(0, 10, 1000, 0, MomentoPagamento::FimDoPeriodo)), -100, 1e-12);
    // At the start, one period less of interest.
    EXPECT_NEAR(double(AnnuityPayment(0.02L, 12, 9000, 0, MomentoPagamento::InicioDoPeriodo)),
                double(-9000 * 0.02L * c / (c - 1) / 1.02L), 1e-9);
    // A tiny rate takes the first-order form, continuous with the exact one.
    EXPECT_NEAR(double(AnnuityPayment(0.00001L, 12, 1200, 0, MomentoPagamento::FimDoPeriodo)),
                -1200 * 0.00001 * std::pow(1.00001, 12) / (std::pow(1.00001, 12) - 1), 1e-6);
    // A future value to reach.
    EXPECT_NEAR(double(AnnuityPayment(0, 4, 0, 100, MomentoPagamento::FimDoPeriodo)), -25, 1e-12);
    // A huge C: the perpetuity.
    EXPECT_NEAR(double(AnnuityPayment(1, 100, 1000, 0, MomentoPagamento::FimDoPeriodo)), -1000, 1e-9);
    // A rate of −1 is rejected by throwing std::invalid_argument.
    EXPECT_THROW(AnnuityPayment(-1, 12, 1000, 0, MomentoPagamento::FimDoPeriodo), std::invalid_argument);
}

namespace {
// The shared contract: a good worth 10000 with 1000 of VRG paid up front, 12 instalments at 2 %
// for both rates and a 30-day period.
ContratoLeasing contratoExemplo()
{
    ContratoLeasing c;
    c.DataContrato = QDate(2015, 1, 15);
    c.ValordoBem = 10000;
    c.ValorVRGVista = 1000;
    c.TarifaFinanciada = 0;
    c.QtdParcelas = 12;
    c.JurosApropriar = 2;
    c.JurosParcela = 2;
    c.Dias = 30;
    return c;
}
} // namespace

TEST(Leasing, ContratoDeDozeParcelas)
{
    auto r = GeraParcelasLeasing(contratoExemplo());
    ASSERT_TRUE(r.erro.isEmpty());
    // 10000 − 1000 = 9000 is financed, and its VRG share is 9000 / 12 = 750 a month.
    EXPECT_DOUBLE_EQ(r.ValorFinanciado, 9000);
    EXPECT_DOUBLE_EQ(r.VRGMensal, 750);
    // The monthly instalment is the 2 % annuity on 9000, which is 851,04. The counter-instalment
    // is what remains after the VRG share: 851,04 − 750 = 101,04.
    EXPECT_DOUBLE_EQ(Arredonda(r.ContraPrestacaoMensal), 101.04);
    EXPECT_DOUBLE_EQ(Arredonda(r.ValorParcelaMensal), 851.04);
    // An entry row, then a month-end row and a payment row for each instalment, without a
    // month-end row after the last payment: 2 + 2 × 12 − 1 = 25.
    ASSERT_EQ(r.linhas.size(), 2 + 2 * 12 - 1);

    const LinhaLeasing& e = r.linhas[0];
    EXPECT_EQ(e.Historico, QStringLiteral("ENTRADA"));
    EXPECT_EQ(e.DataInicial, QDate(2015, 1, 15));
    EXPECT_DOUBLE_EQ(e.Valor, 1000);
    EXPECT_DOUBLE_EQ(e.Saldo, 9000);

    const LinhaLeasing& m = r.linhas[1];
    // The first month-end row covers 15 to 31 January, 16 days of a 30-day period, hence the
    // exponent 16/30.
    EXPECT_EQ(m.DataInicial, QDate(2015, 1, 31));
    EXPECT_TRUE(m.Historico.isEmpty());
    EXPECT_EQ(m.Juros, QStringLiteral("N"));
    // 9000 × (1.02^(16/30) − 1), independently.
    EXPECT_NEAR(m.JurosApropriar, 9000 * (std::pow(1.02, 16.0 / 30) - 1), 0.005);
    EXPECT_DOUBLE_EQ(Arredonda(m.JurosApropriar), 95.56);
    EXPECT_DOUBLE_EQ(Arredonda(m.Saldo), 9095.56);

    const LinhaLeasing& p1 = r.linhas[2];
    EXPECT_EQ(p1.DataInicial, QDate(2015, 2, 15));
    EXPECT_EQ(p1.Historico, QStringLiteral("1 Pagamento"));
    EXPECT_DOUBLE_EQ(Arredonda(p1.Valor), 851.04);
    // 9095,56 × (1,02^(15/30) − 1) = 90,51 for 31 January to 15 February. The balance becomes
    // 9095,56 − 851,04 + 90,51 = 8335,03.
    EXPECT_DOUBLE_EQ(Arredonda(p1.JurosApropriar), 90.51);
    EXPECT_DOUBLE_EQ(Arredonda(p1.Saldo), 8335.03);
    EXPECT_EQ(r.linhas[3].DataInicial, QDate(2015, 2, 28));
    EXPECT_EQ(r.linhas[4].DataInicial, QDate(2015, 3, 15));
    EXPECT_EQ(r.linhas.last().DataInicial, QDate(2016, 1, 15));
    EXPECT_EQ(r.linhas.last().Historico, QStringLiteral("12 Pagamento"));
    // Every amount is in cents, and each balance is the one before it less the instalment plus the interest.
    for (int k = 0; k < r.linhas.size(); ++k) {
        const LinhaLeasing& l = r.linhas[k];
        EXPECT_EQ(l.Saldo, Arredonda(l.Saldo));
        EXPECT_EQ(l.JurosApropriar, Arredonda(l.JurosApropriar));
        EXPECT_EQ(l.Valor, Arredonda(l.Valor));
        if (k > 0)
            EXPECT_EQ(Centavos(r.linhas[k - 1].Saldo) - Centavos(l.Valor) + Centavos(l.JurosApropriar), Centavos(l.Saldo));
    }
}

TEST(Leasing, DiaVinteEOitoDeFevereiro)
{
    ContratoLeasing c = contratoExemplo();
    c.DataContrato = QDate(2015, 2, 28);
    auto r = GeraParcelasLeasing(c);
    // A contract signed on the last day of the month gets a month-end row on the same day, which
    // accrues no interest.
    EXPECT_EQ(r.linhas[1].DataInicial, QDate(2015, 2, 28));
    EXPECT_EQ(r.linhas[1].JurosApropriar, 0);
    // Every payment falls on the 28th, even in months that have a 31st.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(r.linhas[2 * i].DataInicial.day(), 28) << i;
}

TEST(Leasing, Trimestral)
{
    ContratoLeasing c = contratoExemplo();
    c.DataContrato = QDate(2015, 3, 10);
    c.QtdParcelas = 4;
    // DiasDoPeriodo turns the period name into the day count used for the interest.
    c.Dias = DiasDoPeriodo(QStringLiteral("Trimestral"));
    auto r = GeraParcelasLeasing(c);
    // Four quarterly instalments give 2 × 4 + 1 = 9 rows. The month-end rows fall at the end of
    // each payment month.
    ASSERT_EQ(r.linhas.size(), 9);
    const QList<QDate> esperadas = {QDate(2015, 3, 10),  QDate(2015, 3, 31), QDate(2015, 6, 10),
                                    QDate(2015, 6, 30),  QDate(2015, 9, 10), QDate(2015, 9, 30),
                                    QDate(2015, 12, 10), QDate(2015, 12, 31), QDate(2016, 3, 10)};
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(r.linhas[i].DataInicial, esperadas[i]) << i;
}

TEST(Leasing, DiaQueOMesNaoTemEhBaixadoAoUltimoDia)
{
    ContratoLeasing c = contratoExemplo();
    c.DataContrato = QDate(2015, 1, 31);
    auto r = GeraParcelasLeasing(c);
    ASSERT_TRUE(r.erro.isEmpty());
    // The 31st is lowered to the 28th only in February: the March payment goes back to the 31st,
    // unlike the Price dates, which stay clamped.
    EXPECT_EQ(r.linhas[2].DataInicial, QDate(2015, 2, 28));
    EXPECT_EQ(r.linhas[4].DataInicial, QDate(2015, 3, 31));
}

TEST(Leasing, SemParcelasNadaEhGerado)
{
    // Counts of zero, below zero or above 100 are refused with a message and no rows.
    for (int n : {0, -3, 101, 1000}) {
        ContratoLeasing c = contratoExemplo();
        c.QtdParcelas = n;
        auto r = GeraParcelasLeasing(c);
        EXPECT_FALSE(r.erro.isEmpty());
        EXPECT_TRUE(r.linhas.isEmpty());
    }
}

TEST(Leasing, TarifaEntraNoSaldoMasNaoNoFinanciado)
{
    ContratoLeasing c = contratoExemplo();
    c.TarifaFinanciada = 500;
    auto r = GeraParcelasLeasing(c);
    EXPECT_DOUBLE_EQ(r.ValorFinanciado, 9000);
    // The financed tariff joins the opening balance, 9000 + 500 = 9500, and the instalment is the
    // annuity on 9500. ValorFinanciado still excludes it.
    EXPECT_DOUBLE_EQ(r.linhas[0].Saldo, 9500);
    const long double cc = powl(1.02L, 12);
    EXPECT_DOUBLE_EQ(r.linhas[2].Valor, Arredonda(static_cast<double>(9500 * 0.02L * cc / (cc - 1))));
}

TEST(Leasing, QuantidadesDeUmACem)
{
    for (int n : {1, 100}) {
        ContratoLeasing c = contratoExemplo();
        c.QtdParcelas = n;
        auto r = GeraParcelasLeasing(c);
        EXPECT_TRUE(r.erro.isEmpty()) << n;
        // The bounds 1 and 100 are both accepted, giving 2n + 1 rows.
        EXPECT_EQ(r.linhas.size(), 2 * n + 1) << n;
    }
    ContratoLeasing c = contratoExemplo();
    c.QtdParcelas = 101;
    EXPECT_EQ(GeraParcelasLeasing(c).erro, MensagemQuantidadeParcelas());
}

// The rates, and the values that leave nothing to finance: each refusal names what to correct.
struct CasoTaxaLeasing {
    // The two rates in percent, then the texts the refusal must contain. The last three fields
    // default to the shared contract's values.
    double apropriar, parcela;
    const char* campo;   // the box (or the start of the message) the refusal names; nullptr: generated
    double bem = 10000, vrg = 1000, tarifa = 0;
};
class LeasingTaxas : public ::testing::TestWithParam<CasoTaxaLeasing> {};

TEST_P(LeasingTaxas, RecusadoComMensagemSemExcecao)
{
    const CasoTaxaLeasing t = GetParam();
    ContratoLeasing c = contratoExemplo();
    c.JurosApropriar = t.apropriar;
    c.JurosParcela = t.parcela;
    c.ValordoBem = t.bem;
    c.ValorVRGVista = t.vrg;
    c.TarifaFinanciada = t.tarifa;
    ResultadoLeasing r;
    // A refusal must come back in erro, not as an exception.
    ASSERT_NO_THROW(r = GeraParcelasLeasing(c));
    // A case with no text must be accepted and give the usual 25 rows.
    if (!t.campo) {
        EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
        EXPECT_EQ(r.linhas.size(), 25);
        return;
    }
    EXPECT_TRUE(r.erro.contains(QString::fromUtf8(t.campo))) << r.erro.toStdString();
    EXPECT_TRUE(r.linhas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, LeasingTaxas,
                         ::testing::Values(CasoTaxaLeasing{2, -100, "\"Juros da Parcela\" deve ser maior que -100 !!"},
                                           CasoTaxaLeasing{2, -150, "Juros da Parcela"},
                                           CasoTaxaLeasing{-100, 2, "Juros a Apropriar"},
                                           CasoTaxaLeasing{-300, 2, "Juros a Apropriar"},
                                           CasoTaxaLeasing{2, -99.9999, "Juros da Parcela"}, CasoTaxaLeasing{-50, 0, nullptr},
                                           CasoTaxaLeasing{2, -1, "Com \"Juros da Parcela\" de -1,00 %"},
                                           CasoTaxaLeasing{2, 2, "Informe o Valor do Bem", 0, 0},
                                           CasoTaxaLeasing{2, 2, "Informe o Valor do Bem", -10, 0},
                                           CasoTaxaLeasing{2, 2, "O Valor Financiado", 10000, 11000},
                                           CasoTaxaLeasing{2, 2, "O Valor Financiado", 10000, 10000, 500},
                                           CasoTaxaLeasing{2, 2, "O saldo a financiar", 10000, 1000, -9000}));

// A lease at no interest pays the financed value back in equal parts: its counter-instalment is zero, not refused.
TEST(Leasing, TaxaZeroDaParcelaIgualAoVrg)
{
    ContratoLeasing c = contratoExemplo();
    c.JurosParcela = 0;
    const ResultadoLeasing r = GeraParcelasLeasing(c);
    ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    // At 0 % the instalment is 9000 / 12 = 750, exactly the VRG share, so the counter-instalment
    // comes out as zero.
    EXPECT_DOUBLE_EQ(r.linhas[2].Valor, 750);
    EXPECT_EQ(r.ContraPrestacaoMensal, 0.0);
}
