// Price, SAC and GAUSS over a sweep of rates, terms and amounts: every schedule either closes as a court expert
// would sign it or is refused with the message that it cannot be shown in cents.
#include <gtest/gtest.h>

#include "core/Money.h"
#include "financiamento/CronogramaFinanciamento.h"
#include "ParametrosTeste.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace quintara;

namespace {

const double kTaxas[] = {0.01, 0.1, 0.25, 0.5, 0.75, 1, 1.2345, 2, 3, 4, 5, 6.8924, 8, 10, 12.5, 15, 20};
const int kPrazos[] = {1, 2, 3, 7, 12, 24, 36, 60, 100, 120, 180, 240, 300, 360, 420, 480, 500, 599, 600};
const double kValores[] = {0.01, 0.99, 1, 10, 99.99, 1234.56, 100000, 250000, 300000, 1568129.88, 1e8, 1e10, 1e12};

ParametrosFin contrato(SistemaFin s, double vf, double taxa, int n) { return teste::params(s, vf, taxa, n); }

// What a stored amount of this size can be off by: its ten-thousandth, or the double's own step above 10^11.
double folga(double v) { return 1e-9 + 4 * std::numeric_limits<double>::epsilon() * std::fabs(v); }

// Every amount of the row is whole cents.
bool emCentavos(const LinhaFin& l)
{
    for (double v : {l.SaldoDevedor, l.Prestacao, l.Amortizacao, l.Juros})
        if (v != Arredonda(v))
            return false;
    return true;
}

// Rows whose amortization, by the textbook formulas in full precision, falls below `limite` reais.
int amortizacoesAbaixoDe(SistemaFin s, double vf, double taxa, int n, long double limite)
{
    const long double i = taxa / 100.0L;
    int conta = 0;
    if (s == SistemaFin::SAC)
        return static_cast<long double>(vf) / n < limite ? n : 0;
    const long double C = powl(1 + i, n);
    for (int k = 1; k <= n; ++k)
        if (vf * i * powl(1 + i, k - 1) / (C - 1) < limite)
            ++conta;
    return conta;
}

// Price rows whose interest, the textbook balance times the rate, falls below `limite` reais.
int jurosAbaixoDe(double vf, double taxa, int n, long double limite)
{
    const long double i = taxa / 100.0L;
    const long double C = powl(1 + i, n);
    int conta = 0;
    for (int k = 1; k <= n; ++k)
        if (vf * (C - powl(1 + i, k - 1)) / (C - 1) * i < limite)
            ++conta;
    return conta;
}

std::string nome(const char* sistema, double vf, double taxa, int n)
{
    std::ostringstream o;
    o.precision(15);
    o << sistema << " VF " << vf << " taxa " << taxa << " % n " << n;
    return o.str();
}

// The refusal, checked against an independent count: the amortization is below a cent in most instalments.
void confereRecusa(const ResultadoFin& r, SistemaFin s, double vf, double taxa, int n, const std::string& caso,
                   int& recusados)
{
    ++recusados;
    EXPECT_TRUE(r.linhas.isEmpty()) << caso;
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("Este contrato não pode ser representado em centavos")))
        << caso << ": " << r.erro.toStdString();
    if (r.erro.contains(QStringLiteral("não pagam o valor financiado"))) {
        // n instalments in cents below the amount: by the textbook instalment, rounded.
        const long double i = taxa / 100.0L;
        const long double pmt = s == SistemaFin::Gauss ? vf * (1 + i * n) / (n * (1 + i * (n - 1) / 2))
                                                       : vf * i / (1 - powl(1 + i, -n));
        EXPECT_LT(Centavos(static_cast<double>(pmt)) * n, Centavos(vf)) << caso;
        return;
    }
    if (r.erro.contains(QStringLiteral("os juros ficam abaixo"))) {
        EXPECT_GT(2 * jurosAbaixoDe(vf, taxa, n, 0.0101L), n) << caso;
        return;
    }
    EXPECT_GT(2 * amortizacoesAbaixoDe(s, vf, taxa, n, 0.0101L), n) << caso;
}

// Every contract of the sweep, computed by the whole run (its checks included).
template <class Confere>
void varre(SistemaFin s, const char* sistema, Confere confere)
{
    for (double taxa : kTaxas)
        for (int n : kPrazos)
            for (double vf : kValores)
                confere(CalculaFinanciamento(contrato(s, vf, taxa, n)), vf, taxa, n, nome(sistema, vf, taxa, n));
}

} // namespace

// Price: every instalment equal to the first (the last included), the balance never negative, the last balance
// exactly zero; every figure in cents, each row cross-footing, the interest within two cents of the balance times
// the rate (the rounding of the instalment and of two balances) and never below zero.
TEST(Varredura, PriceFechaComParcelasIguaisOuRecusa)
{
    int aceitos = 0, recusados = 0;
    long long maiorDiferenca = 0;
    int ultimaDiferente = 0;
    varre(SistemaFin::Price, "Price", [&](const ResultadoFin& r, double vf, double taxa, int n, const std::string& caso) {
        if (!r.erro.isEmpty()) {
            confereRecusa(r, SistemaFin::Price, vf, taxa, n, caso, recusados);
            return;
        }
        ++aceitos;
        ASSERT_EQ(r.linhas.size(), n + 1) << caso;
        EXPECT_LE(2 * amortizacoesAbaixoDe(SistemaFin::Price, vf, taxa, n, 0.0099L), n) << caso;
        EXPECT_LE(2 * jurosAbaixoDe(vf, taxa, n, 0.0099L), n) << caso;
        const double primeira = r.linhas[1].Prestacao;
        const long double i = taxa / 100.0L;
        EXPECT_NEAR(primeira, static_cast<double>(vf * i / (1 - powl(1 + i, -n))), 0.01) << caso;
        int falhas = 0;
        for (int k = 1; k <= n; ++k) {
            const LinhaFin& l = r.linhas[k];
            const double antes = r.linhas[k - 1].SaldoDevedor;
            // The last instalment may take the cents a month's interest below a cent could not carry.
            maiorDiferenca = std::max(maiorDiferenca, Centavos(l.Prestacao) - Centavos(primeira));
            ultimaDiferente += k == n && l.Prestacao != primeira;
            const bool igual = k == n ? l.Prestacao >= primeira && l.Prestacao <= primeira + 0.05 : l.Prestacao == primeira;
            const bool ok = igual && l.SaldoDevedor >= 0 && l.Juros >= 0 && emCentavos(l) &&
                            Centavos(antes) - Centavos(l.Amortizacao) == Centavos(l.SaldoDevedor) &&
                            Centavos(l.Juros) + Centavos(l.Amortizacao) == Centavos(l.Prestacao) &&
                            std::fabs(l.Juros - Arredonda(antes * taxa / 100)) <= 0.02 + folga(antes);
            if (!ok && falhas++ < 3)
                ADD_FAILURE() << caso << " row " << k << ": saldo " << l.SaldoDevedor << " prestacao " << l.Prestacao
                              << " amortizacao " << l.Amortizacao << " juros " << l.Juros;
        }
        EXPECT_EQ(r.linhas[n].SaldoDevedor, 0.0) << caso;
        EXPECT_FALSE(std::signbit(r.linhas[n].SaldoDevedor)) << caso;
    });
    // Both outcomes are exercised: most contracts are shown, the ones that cannot be are refused.
    // The last instalment differs in few contracts (21 of 2.864 today), by a few cents (at most 4 today).
    EXPECT_LT(100 * ultimaDiferente, aceitos);
    EXPECT_LE(maiorDiferenca, 5);
    EXPECT_GT(aceitos, 1000);
    EXPECT_GT(recusados, 50);
}

// SAC: the amortization constant within a cent, the interest the balance times the rate in cents, each row
// cross-footing, and the last balance exactly zero.
TEST(Varredura, SacFechaEmZeroOuRecusa)
{
    int recusados = 0;
    varre(SistemaFin::SAC, "SAC", [&](const ResultadoFin& r, double vf, double taxa, int n, const std::string& caso) {
        if (!r.erro.isEmpty()) {
            confereRecusa(r, SistemaFin::SAC, vf, taxa, n, caso, recusados);
            return;
        }
        ASSERT_EQ(r.linhas.size(), n + 1) << caso;
        const double a = vf / n;
        int falhas = 0;
        for (int k = 1; k <= n; ++k) {
            const LinhaFin& l = r.linhas[k];
            const double antes = r.linhas[k - 1].SaldoDevedor;
            const bool ok = std::fabs(l.Amortizacao - a) <= 0.01 + folga(vf) && l.SaldoDevedor >= 0 && emCentavos(l) &&
                            Centavos(antes) - Centavos(l.Amortizacao) == Centavos(l.SaldoDevedor) &&
                            l.Juros == Arredonda(antes * taxa / 100) &&
                            Centavos(l.Juros) + Centavos(l.Amortizacao) == Centavos(l.Prestacao);
            if (!ok && falhas++ < 3)
                ADD_FAILURE() << caso << " row " << k << ": saldo " << l.SaldoDevedor << " amortizacao "
                              << l.Amortizacao;
        }
        EXPECT_EQ(r.linhas[n].SaldoDevedor, 0.0) << caso;
    });
    EXPECT_GT(recusados, 0);
}

// GAUSS spreads the interest of its equal instalments by the sum of the digits, in cents: the amortizations sum to
// the amount financed and the balance closes at exactly zero.
TEST(Varredura, GaussFechaEmZero)
{
    int recusados = 0;
    varre(SistemaFin::Gauss, "GAUSS", [&](const ResultadoFin& r, double vf, double taxa, int n, const std::string& caso) {
        // Only the instalments of a few cents that cannot repay the amount are refused.
        if (r.erro.contains(QStringLiteral("não pagam o valor financiado"))) {
            confereRecusa(r, SistemaFin::Gauss, vf, taxa, n, caso, recusados);
            return;
        }
        ASSERT_TRUE(r.erro.isEmpty()) << caso << ": " << r.erro.toStdString();
        ASSERT_EQ(r.linhas.size(), n + 1) << caso;
        EXPECT_EQ(r.linhas[n].SaldoDevedor, 0.0) << caso;
        long long amortizado = 0;
        int falhas = 0;
        for (int k = 1; k <= n; ++k) {
            const LinhaFin& l = r.linhas[k];
            amortizado += Centavos(l.Amortizacao);
            const bool ok = l.Prestacao == r.linhas[1].Prestacao && emCentavos(l) && l.SaldoDevedor >= 0 && l.Juros >= 0 &&
                            Centavos(r.linhas[k - 1].SaldoDevedor) - Centavos(l.Amortizacao) == Centavos(l.SaldoDevedor) &&
                            Centavos(l.Juros) + Centavos(l.Amortizacao) == Centavos(l.Prestacao);
            if (!ok && falhas++ < 3)
                ADD_FAILURE() << caso << " row " << k;
        }
        EXPECT_EQ(amortizado, Centavos(vf)) << caso;
    });
}

// The contracts found drifting before: each closes now, with its instalments equal to the first.
struct Deriva {
    double vf, taxa;
    int n;
    double prestacao;   // the instalment of every row, to the cent
};
class PriceSemDeriva : public ::testing::TestWithParam<Deriva> {};

TEST_P(PriceSemDeriva, UltimaParcelaIgualAsOutras)
{
    const Deriva c = GetParam();
    const ResultadoFin r = CalculaFinanciamento(contrato(SistemaFin::Price, c.vf, c.taxa, c.n));
    ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    ASSERT_EQ(r.linhas.size(), c.n + 1);
    for (int k = 1; k <= c.n; ++k)
        ASSERT_NEAR(r.linhas[k].Prestacao, c.prestacao, 0.005) << k;
    EXPECT_EQ(r.linhas[c.n].SaldoDevedor, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Casos, PriceSemDeriva,
                         ::testing::Values(Deriva{300000, 1.2345, 360, 3748.75}, Deriva{100000, 3, 360, 3000.07},
                                           Deriva{200000, 2, 420, 4000.98}, Deriva{100000, 5, 360, 5000.00},
                                           Deriva{250000, 0.75, 360, 2011.56}));

TEST(Varredura, SacDeLongoPrazoFechaEmZero)
{
    const ResultadoFin r = CalculaFinanciamento(contrato(SistemaFin::SAC, 250000, 0.75, 360));
    ASSERT_EQ(r.linhas.size(), 361);
    EXPECT_EQ(r.linhas[360].SaldoDevedor, 0.0);
    EXPECT_DOUBLE_EQ(r.linhas[360].Amortizacao, 694.44);
}

// A contract that cannot be written in cents gets the message, and no rows.
TEST(Varredura, ContratoSemCentavosRecusado)
{
    const ResultadoFin r = CalculaFinanciamento(contrato(SistemaFin::Price, 1568129.88, 6.8924, 600));
    EXPECT_TRUE(r.linhas.isEmpty());
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("Este contrato não pode ser representado em centavos")));
    EXPECT_EQ(CalculaFinanciamento(contrato(SistemaFin::SAC, 1, 1, 600)).erro, MensagemNaoCabeEmCentavos(600, 600));
}

// The result check refuses a schedule whose balance goes below zero (GAUSS at -10 % over 20 months would owe
// R$ -4.500,00 at month 10) and a contract with nothing financed.
TEST(Varredura, SaldoNegativoEValorFinanciadoZeroRecusados)
{
    const ResultadoFin gauss = CalculaFinanciamento(contrato(SistemaFin::Gauss, 1000, -10, 20));
    EXPECT_TRUE(gauss.linhas.isEmpty());
    EXPECT_TRUE(gauss.erro.startsWith(QStringLiteral("O saldo devedor ficaria negativo no mês "))) << gauss.erro.toStdString();
    for (SistemaFin s : {SistemaFin::Price, SistemaFin::SAC, SistemaFin::Gauss})
        for (double vf : {0.0, -1000.0}) {
            const ResultadoFin r = CalculaFinanciamento(contrato(s, vf, 1, 12));
            EXPECT_EQ(r.erro, QStringLiteral("Informe o Vlr. Financiado do contrato (maior que zero) !!")) << vf;
            EXPECT_TRUE(r.linhas.isEmpty());
        }
}

// With grace months (interest paid, or added to the balance) the payment months close the same way.
TEST(Varredura, CarenciasFecham)
{
    int aceitos = 0;
    for (SistemaFin s : {SistemaFin::Price, SistemaFin::SAC})
        for (TipoCarencia t : {TipoCarencia::ComPgtoJuros, TipoCarencia::ComCapitalizacao})
            for (int g : {2, 6, 24})
                for (double taxa : {0.5, 1.2345, 3.0, 10.0})
                    for (int n : {1, 12, 360, 600})
                        for (double vf : {1234.56, 300000.0, 1e10}) {
                            const std::string caso = nome(s == SistemaFin::Price ? "Price" : "SAC", vf, taxa, n) +
                                                     " g " + std::to_string(g) + " tipo " +
                                                     std::to_string(static_cast<int>(t));
                            const ResultadoFin r =
                                CalculaFinanciamento(teste::params(s, vf, taxa, n, g, t));
                            if (!r.erro.isEmpty()) {
                                EXPECT_TRUE(r.erro.startsWith(QStringLiteral("Este contrato não pode ser representado")))
                                    << caso << ": " << r.erro.toStdString();
                                continue;
                            }
                            ++aceitos;
                            ASSERT_EQ(r.linhas.size(), g + n) << caso;
                            const LinhaFin& primeira = r.linhas[g];
                            for (int k = g; k < r.linhas.size(); ++k) {
                                const LinhaFin& l = r.linhas[k];
                                ASSERT_GE(l.SaldoDevedor, 0) << caso << " row " << k;
                                if (s == SistemaFin::Price)
                                    ASSERT_NEAR(l.Prestacao, primeira.Prestacao, 0.01) << caso << " row " << k;
                                else
                                    ASSERT_NEAR(l.Amortizacao, primeira.Amortizacao, 0.01 + folga(vf)) << caso;
                                ASSERT_EQ(Centavos(l.Prestacao), Centavos(l.Amortizacao) + Centavos(l.Juros)) << caso;
                            }
                            EXPECT_EQ(r.linhas.last().SaldoDevedor, 0.0) << caso;
                        }
    EXPECT_GT(aceitos, 500);
}
