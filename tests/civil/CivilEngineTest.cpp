/*
 * Unit tests of the civil calculation engine, each building a small table, a few entries and the
 * run options through the civiltest helpers, then running it with executa and checking the results
 * against figures worked out by hand in the comments. Groups cover the percentage table's month
 * split, purges, currency changes, index tables, the interest segments between the rate-change
 * dates, SELIC, the trace steps and rate-change notes, validation messages and notices,
 * out-of-range dates, non-finite results, and the closing of fine and fees, which FechaTotaisCivis
 * is also called for directly. Money results are compared exactly when the engine must round them
 * to the cent, and with a tolerance when a step stays unrounded or is a fraction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CivilTestSupport.h"
#include "core/Money.h"
#include "core/Texto.h"

using namespace quintara;
using namespace civiltest;

namespace {

using Tipo = PassoRastro::Tipo;

// The table of the 17/31 + 2 + 9/30 examples: 1 %, 2 %, 3 %, 4 % from March to June 2010.
DadosCalculoCivil dadosMarcoJunho()
{
    DadosCalculoCivil dados;
    // Rows on the first day of each month, one rate per month; no entries, so each test adds its
    // own.
    dados.tabela = tabela('P', {{"01/03/2010", 1.0}, {"01/04/2010", 2.0}, {"01/05/2010", 3.0}, {"01/06/2010", 4.0}});
    dados.moedas = moedasDoBrasil();
    return dados;
}

// ---- Percentage table: the month split ---------------------------------------------------------------------------

struct CasoMeses {
    // Case name, entry date, target date, the whole-first-month and whole-last-month boxes, and
    // the expected correction to the cent.
    const char* nome;
    const char* inicio;
    const char* T;
    bool primeiro;
    bool ultimo;
    double correcao;
};

class PercentualMeses : public ::testing::TestWithParam<CasoMeses> {};

// One entry of 1000 with only correction expected; the checks follow the correction from the entry
// into the principal totals and SubTotal1.
TEST_P(PercentualMeses, CorrectionToTheCent)
{
    const CasoMeses& c = GetParam();
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.parcelas.push_back(parcela({.data = c.inicio, .valor = 1000.0}));
    EntradaCalculoCivil e = entrada(c.T);
    e.primeiroMes = c.primeiro;
    e.ultimoMes = c.ultimo;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    ASSERT_EQ(r.parcelas.size(), 1u);
    EXPECT_TRUE(r.parcelas[0].temCorrecao);
    EXPECT_FALSE(r.parcelas[0].temJuros);
    EXPECT_DOUBLE_EQ(r.parcelas[0].correcao, c.correcao);
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 1000.0);
    EXPECT_DOUBLE_EQ(r.totais.TotalCorrecaoPrincipal, c.correcao);
    EXPECT_DOUBLE_EQ(r.resultados.SubTotal1, 1000.0 + c.correcao);
}

// Each expected correction is the sum of the monthly increments, each rounded to the cent, on the
// growing value. In MissingRow, June 16/30 of 4 % of 1000 = 21.333 gives 21.33, and July adds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, PercentualMeses,
    ::testing::Values(
        // March 17/31 of 1 % = 5.48; April 2 % of 1005.48 -> 25.59; May 3 % -> 56.36; June 9/30 of 4 % -> 69.04.
        CasoMeses{"ProRataBothEnds", "15/03/2010", "10/06/2010", false, false, 69.04},
        // March whole: 10.00; 30.20; 61.11; June 9/30: 73.84.
        CasoMeses{"WholeFirstMonth", "15/03/2010", "10/06/2010", true, false, 73.84},
        // June whole: 56.36 + 4 % of 1056.36 = 98.61.
        CasoMeses{"WholeLastMonth", "15/03/2010", "10/06/2010", false, true, 98.61},
        // Both whole: 10.00, 30.20, 61.11, then 61.11 + 4 % of 1061.11 = 103.55.
        CasoMeses{"BothWhole", "15/03/2010", "10/06/2010", true, true, 103.55},
        // Same month: 20/30 of 4 % of 1000 = 26.67; either box makes it the whole month's rate.
        CasoMeses{"SameMonth", "05/06/2010", "25/06/2010", false, false, 26.67},
        CasoMeses{"SameMonthFirstBox", "05/06/2010", "25/06/2010", true, false, 40.0},
        CasoMeses{"SameMonthLastBox", "05/06/2010", "25/06/2010", false, true, 40.0},
        // Start on the 1st: the first month is whole without the box; target on the 1st of June adds nothing for June.
        CasoMeses{"FirstDays", "01/03/2010", "01/06/2010", false, false, 61.11},
        // ... unless the last month is whole.
        CasoMeses{"FirstDaysLastBox", "01/03/2010", "01/06/2010", false, true, 103.55},
        // No row for the month: the month adds nothing (July has no row).
        CasoMeses{"MissingRow", "15/06/2010", "20/07/2010", false, false, 21.33}),
    [](const auto& info) { return std::string(info.param.nome); });

// The trace of the ProRataBothEnds case, step by step.
TEST(Percentual, TraceOfTheMonthSplit)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0}));
    const ResultadoCalculoCivil r = executa(entrada("10/06/2010"), dados);
    ASSERT_TRUE(r.concluido());
    ASSERT_EQ(r.rastro.size(), 1u);
    const RastroParcela& t = r.rastro[0];
    EXPECT_EQ(t.correcao, MetodoCorrecao::Percentual);
    EXPECT_EQ(t.simboloInicial, QStringLiteral("R$"));
    EXPECT_EQ(t.simboloAtual, QStringLiteral("R$"));
    // One initial-value step followed by one step per month from March to June.
    ASSERT_EQ(t.passos.size(), 5u);
    EXPECT_EQ(t.passos[0].tipo, Tipo::ValorInicial);
    EXPECT_EQ(t.passos[0].data, d("15/03/2010"));
    EXPECT_EQ(t.passos[0].valor, 1000.0);

    struct Linha {
        const char* data;
        const char* mes;
        double taxa;
        int dias, diasDoMes;
        double valor, acumulado;
    };
    // Each month step is dated on the first day of the next month, or on T for the last one, while
    // mes is the row's month; dias and diasDoMes are zero for a whole month. The step values add
    // up to the correction: 5.48 + 20.11 + 30.77 + 12.68 = 69.04.
    const Linha linhas[] = {{"01/04/2010", "01/03/2010", 17.0 / 31, 17, 31, 5.48, 1005.48},
                            {"01/05/2010", "01/04/2010", 2.0, 0, 0, 20.11, 1025.59},
                            {"01/06/2010", "01/05/2010", 3.0, 0, 0, 30.77, 1056.36},
                            {"10/06/2010", "01/06/2010", 4.0 * 9 / 30, 9, 30, 12.68, 1069.04}};
    for (size_t i = 0; i < 4; ++i) {
        const PassoRastro& p = t.passos[i + 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.tipo, Tipo::Mes);
        EXPECT_FALSE(p.expurgo);
        EXPECT_EQ(p.data, d(linhas[i].data));
        EXPECT_EQ(p.mes, d(linhas[i].mes));
        // The rate is the effective one, a fraction of the row for a partial month, so it is
        // compared with a tolerance; the money values are rounded cents and compared exactly.
        EXPECT_NEAR(p.taxa, linhas[i].taxa, 1e-12);
        EXPECT_EQ(p.dias, linhas[i].dias);
        EXPECT_EQ(p.diasDoMes, linhas[i].diasDoMes);
        EXPECT_DOUBLE_EQ(p.valor, linhas[i].valor);
        EXPECT_DOUBLE_EQ(p.valorAcumulado, linhas[i].acumulado);
    }
    // The printed percentage covers the index months: (1 + 0.01 * 17/31) * 1.02 * 1.03 * (1 + 0.04 * 9/30).
    EXPECT_NEAR(t.fatorAcumulado, (1 + 0.01 * 17 / 31) * 1.02 * 1.03 * (1 + 0.04 * 9 / 30), 1e-15);
}

TEST(Percentual, NegativeRatesDroppedOnRequest)
{
    DadosCalculoCivil dados;
    // April is negative, so the two runs differ only in how that month counts.
    dados.tabela = tabela('P', {{"01/03/2010", 1.0}, {"01/04/2010", -2.0}, {"01/05/2010", 3.0}});
    dados.parcelas.push_back(parcela({.data = "01/03/2010", .valor = 1000.0}));
    EntradaCalculoCivil e = entrada("01/06/2010");
    // 10.00; 10 - 2 % of 1010 = -10.20; -10.20 + 3 % of 989.80 = 19.494 -> 19.49
    EXPECT_DOUBLE_EQ(executa(e, dados).parcelas[0].correcao, 19.49);
    e.desconsiderarNegativos = true;
    // 10.00; April counts 0; 10 + 3 % of 1010 = 40.30
    EXPECT_DOUBLE_EQ(executa(e, dados).parcelas[0].correcao, 40.30);
}

// ---- Purges -------------------------------------------------------------------------------------------------------

TEST(Percentual, PurgeReplacesTheMonthOnceForEveryEntry)
{
    DadosCalculoCivil dados;
    // The purges replace April's 3 % row; the second purge of the month must be ignored.
    dados.tabela = tabela('P', {{"01/03/1990", 10.0}, {"01/04/1990", 3.0}, {"01/05/1990", 5.0}});
    dados.moedas = moedasDoBrasil();
    dados.expurgos.push_back({d("10/04/1990"), 44.80});
    dados.expurgos.push_back({d("20/04/1990"), 99.0});   // a second purge of the month is not used
    dados.parcelas.push_back(parcela({.data = "01/03/1990", .valor = 1000.0}));
    dados.parcelas.push_back(parcela({.data = "01/04/1990", .valor = 1000.0}));
    dados.parcelas.push_back(parcela({.data = "01/04/1990", .valor = 333.33}));
    // The target on the 1st of June makes May the last whole month; June adds nothing.
    const ResultadoCalculoCivil r = executa(entrada("01/06/1990"), dados);
    ASSERT_TRUE(r.concluido());
    // March 10 % = 100.00; the Cr$ change of 16/03/1990 divides by 1; April purge 44.80 % of 1100 -> 592.80;
    // May 5 % of 1592.80 -> 672.44.
    EXPECT_DOUBLE_EQ(r.parcelas[0].correcao, 672.44);
    // April purge: 448.00; May 448 + 5 % of 1448 = 520.40.
    EXPECT_DOUBLE_EQ(r.parcelas[1].correcao, 520.40);
    // A purge step is not rounded: 149.33184, then May 149.33184 + 5 % of 482.66184 = 173.464932 -> 173.46.
    EXPECT_DOUBLE_EQ(r.parcelas[2].correcao, 173.46);

    const RastroParcela& t = r.rastro[0];
    std::vector<const PassoRastro*> meses;
    for (const PassoRastro& p : t.passos)
        if (p.tipo == Tipo::Mes)
            meses.push_back(&p);
    ASSERT_EQ(meses.size(), 3u);
    EXPECT_FALSE(meses[0]->expurgo);
    EXPECT_TRUE(meses[1]->expurgo);
    // The purge step carries the purge rate in place of the table's 3 %.
    EXPECT_DOUBLE_EQ(meses[1]->taxa, 44.80);
    // 44.80 % of 1100 = 492.80, compared with a tolerance because purge steps are not rounded.
    EXPECT_NEAR(meses[1]->incremento, 492.80, 1e-9);
    EXPECT_FALSE(meses[2]->expurgo);
    // Only the index months make the printed percentage: 1.10 * 1.05.
    EXPECT_NEAR(t.fatorAcumulado, 1.10 * 1.05, 1e-15);
}

TEST(Percentual, PurgeStepStaysUnrounded)
{
    DadosCalculoCivil dados;
    // With no other row, any correction can come only from the purge.
    dados.tabela = tabela('P', {{"01/04/1990", 3.0}});
    dados.expurgos.push_back({d("01/04/1990"), 44.80});
    dados.parcelas.push_back(parcela({.data = "01/04/1990", .valor = 333.33}));
    const ResultadoCalculoCivil r = executa(entrada("01/05/1990"), dados);
    ASSERT_TRUE(r.concluido());
    // 333.33 × 0.448 = 149.33184, kept unrounded both in the entry and in the principal total.
    EXPECT_NEAR(r.parcelas[0].correcao, 149.33184, 1e-9);
    EXPECT_NEAR(r.totais.TotalCorrecaoPrincipal, 149.33184, 1e-9);
}

TEST(Percentual, PurgeInsteadOfAMissingRow)
{
    // A purge applies even where the table has no row.
    DadosCalculoCivil dados;
    // The row of 2000 only keeps the table non-empty; an empty table stops the run before any
    // walk.
    dados.tabela = tabela('P', {{"01/01/2000", 1.0}});
    dados.expurgos.push_back({d("15/01/1989"), 70.28});
    dados.parcelas.push_back(parcela({.data = "01/01/1989", .valor = 100.0}));
    const ResultadoCalculoCivil r = executa(entrada("01/02/1989"), dados);
    ASSERT_TRUE(r.concluido());
    // The entry starts on the 1st, so January is whole and the purge dated 15/01 gives its full
    // 70.28 % of 100.
    EXPECT_NEAR(r.parcelas[0].correcao, 70.28, 1e-12);
}

// ---- Currency changes ------------------------------------------------------------------------------------------

TEST(Moeda, ChangeOnTheEntryDateIsAppliedOnTheTargetDateIsNot)
{
    DadosCalculoCivil dados;
    // The rates are never used: both entries have correction off.
    dados.tabela = tabela('P', {{"01/06/1994", 40.0}, {"01/07/1994", 10.0}});
    dados.moedas = moedasDoBrasil();
    // Only converted: dated on the change, target the next day.
    dados.parcelas.push_back(parcela({.data = "01/07/1994", .valor = 27500.0, .correcao = false}));
    // Only converted: the change falls on the target date, so it is not applied.
    dados.parcelas.push_back(
        parcela({.tipo = TipoParcela::Custas, .data = "15/06/1994", .valor = 27500.0, .correcao = false}));
    EntradaCalculoCivil e = entrada("02/07/1994");
    ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    // 27500 / 2750 = 10 for the entry dated on the change itself.
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 10.0);
    EXPECT_EQ(r.rastro[0].simboloInicial, QStringLiteral("CR$"));
    EXPECT_EQ(r.rastro[0].simboloAtual, QStringLiteral("R$"));
    // Correction is off, so the trace is only the initial value and the currency change.
    ASSERT_EQ(r.rastro[0].passos.size(), 2u);
    EXPECT_EQ(r.rastro[0].passos[1].tipo, Tipo::MudancaMoeda);
    EXPECT_EQ(SimboloAnterior(dados, r.rastro[0].passos[1]), QStringLiteral("CR$"));
    EXPECT_EQ(SimboloNovo(dados, r.rastro[0].passos[1]), QStringLiteral("R$"));
    // The divisor recorded in the step is the one listed for the change of 01/07/1994.
    EXPECT_EQ(r.rastro[0].passos[1].divisor, 2750);
    EXPECT_DOUBLE_EQ(r.rastro[0].passos[1].valor, 10.0);
    // 27500 / 2750 = 10 for the costs too: the change of 01/07 is before T = 02/07.
    EXPECT_DOUBLE_EQ(r.totais.TotalCustas, 10.0);

    // Target moved onto the change date, which puts the first entry on T.
    e.dataFinal = d("01/07/1994");
    r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    // Now the first entry is on the target date (only converted; the change of T is not applied) ...
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 27500.0);
    EXPECT_TRUE(r.rastro[0].aposDataFinal);
    // ... and the second one stays in cruzeiros reais.
    EXPECT_DOUBLE_EQ(r.totais.TotalCustas, 27500.0);
    EXPECT_EQ(r.rastro[1].simboloAtual, QStringLiteral("CR$"));
}

TEST(Moeda, ValueOnTheChangeDayConvertedOnceAfterTheMonthsRate)
{
    DadosCalculoCivil dados;
    dados.tabela = tabela('P', {{"01/07/1994", 10.0}});
    dados.moedas = moedasDoBrasil();
    dados.parcelas.push_back(parcela({.data = "01/07/1994", .valor = 27500.0}));
    const ResultadoCalculoCivil r = executa(entrada("01/08/1994"), dados);
    ASSERT_TRUE(r.concluido());
    // 10 % of CR$ 27.500,00 = 2.750,00, then both divided by 2750: R$ 10,00 and R$ 1,00.
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 10.0);
    EXPECT_DOUBLE_EQ(r.totais.TotalCorrecaoPrincipal, 1.0);
    const auto& passos = r.rastro[0].passos;
    ASSERT_EQ(passos.size(), 3u);
    EXPECT_EQ(passos[1].tipo, Tipo::Mes);
    // The month's increment is added before the conversion: 27500 + 2750 = 30250 in the old
    // currency, and the change step divides that by 2750 to give 11.
    EXPECT_DOUBLE_EQ(passos[1].valorAcumulado, 30250.0);
    EXPECT_EQ(passos[2].tipo, Tipo::MudancaMoeda);
    EXPECT_DOUBLE_EQ(passos[2].valor, 11.0);
}

TEST(Moeda, WalkAcrossSeveralChangesCutsEachDivision)
{
    // 1.000.000,00 Cz$ from 01/01/1989 (NCz$ on 16/01/1989) to 01/05/1990 (Cr$ on 16/03/1990), 0 % a month.
    DadosCalculoCivil dados;
    // A 0 % rate leaves only the conversions to act on the value.
    dados.tabela = tabela('P', {{"01/01/1989", 0.0}});
    dados.moedas = moedasDoBrasil();
    dados.parcelas.push_back(parcela({.data = "01/01/1989", .valor = 1234567.89}));
    const ResultadoCalculoCivil r = executa(entrada("01/05/1990"), dados);
    ASSERT_TRUE(r.concluido());
    // / 1000 -> 1234.56789 cut to 1234.56; / 1 stays.
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 1234.56);
    // Counts the currency-change steps and keeps the symbol after the last of them.
    int mudancas = 0;
    QString ultimo;
    for (const PassoRastro& p : r.rastro[0].passos)
        if (p.tipo == Tipo::MudancaMoeda) {
            ++mudancas;
            ultimo = SimboloNovo(dados, p);
        }
    EXPECT_EQ(mudancas, 2);
    EXPECT_EQ(ultimo, QStringLiteral("Cr$"));
    EXPECT_EQ(r.simboloAtual, QStringLiteral("Cr$"));
}

TEST(Moeda, SameMonthChangeBeforeTheTargetDate)
{
    DadosCalculoCivil dados;
    dados.tabela = tabela('P', {{"01/07/1994", 6.0}});
    dados.moedas = moedasDoBrasil();
    dados.parcelas.push_back(parcela({.data = "01/07/1994", .valor = 27500.0}));
    // Target 16/07, so July counts 15 of its 31 days.
    EntradaCalculoCivil e = entrada("16/07/1994");
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    // 15/31 of 6 % of 27500 = 798.387... -> 798.39; /2750 = 0.29032... cut 0.29; V = 10.00.
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 10.0);
    EXPECT_DOUBLE_EQ(r.totais.TotalCorrecaoPrincipal, 0.29);
}

TEST(Moeda, SymbolBeforeTheFirstChange)
{
    DadosCalculoCivil dados;
    // A row of 1940 lets the run start, although correction is off.
    dados.tabela = tabela('P', {{"01/01/1940", 1.0}});
    dados.moedas = moedasDoBrasil();
    dados.parcelas.push_back(parcela({.data = "01/01/1940", .valor = 5000.0, .correcao = false}));
    const ResultadoCalculoCivil r = executa(entrada("01/02/1940"), dados);
    ASSERT_TRUE(r.concluido());
    // No change is walked, so the entry keeps the symbol "$$$" at both ends.
    EXPECT_EQ(r.rastro[0].simboloInicial, QStringLiteral("$$$"));
    EXPECT_EQ(r.rastro[0].simboloAtual, QStringLiteral("$$$"));
}

TEST(Moeda, ChangeAfterTheTargetNeverEntersTheLastMonth)
{
    // The whole last month ("último mês") reaches past T; a change dated after T is not applied.
    DadosCalculoCivil dados;
    // Rows for January and February 1986 at 10 % each.
    dados.tabela = tabela('P', {{"01/01/1986", 10.0}, {"01/02/1986", 10.0}});
    dados.moedas = moedasDoBrasil();
    dados.parcelas.push_back(parcela({.data = "01/01/1986", .valor = 1000000.0}));
    dados.parcelas.push_back(
        parcela({.tipo = TipoParcela::Custas, .data = "01/01/1986", .valor = 1000000.0, .correcao = false}));
    EntradaCalculoCivil e = entrada("15/02/1986");
    // With the whole-last-month box, February is walked to its end though T is the 15th.
    e.ultimoMes = true;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 1000000.0);
    // January 10 % of 1000000 = 100000, then February 10 % of 1100000 = 110000: 210000, with no
    // division applied.
    EXPECT_DOUBLE_EQ(r.totais.TotalCorrecaoPrincipal, 210000.0);
    EXPECT_DOUBLE_EQ(r.totais.TotalCustas, 1000000.0);
    EXPECT_EQ(r.rastro[0].simboloAtual, QStringLiteral("Cr$"));
}

// ---- Entries on or after T, without correction ----------------------------------------------------------------

TEST(Parcelas, OnOrAfterTheTargetOnlyConverted)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    // The first entry is dated on T, the second after it; both ask for interest.
    dados.parcelas.push_back(parcela({.data = "10/06/2010", .valor = 500.0, .juros = true}));
    dados.parcelas.push_back(parcela({.data = "20/06/2010", .valor = 250.0, .juros = true}));
    EntradaCalculoCivil e = entrada("10/06/2010");
    e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = e.parametros.TaxaJuros3 = 1.0;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    for (const ResultadoParcela& p : r.parcelas) {
        EXPECT_FALSE(p.temCorrecao);
        EXPECT_FALSE(p.temJuros);
    }
    // 500 + 250 = 750, neither corrected.
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 750.0);
    EXPECT_DOUBLE_EQ(r.totais.TotalJurosPrincipal, 0.0);
    EXPECT_TRUE(r.rastro[0].aposDataFinal);
    // Interest was asked for, but an entry on or after T gets no interest method.
    EXPECT_EQ(r.rastro[0].juros, MetodoJuros::Nenhum);
}

TEST(Parcelas, WithoutCorrectionStillBearsInterest)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    // Correction is off but interest is on, so interest runs on the converted value alone.
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0, .juros = true, .correcao = false}));
    EntradaCalculoCivil e = entrada("15/06/2010");
    e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = e.parametros.TaxaJuros3 = 1.0;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    EXPECT_FALSE(r.parcelas[0].temCorrecao);
    EXPECT_TRUE(r.parcelas[0].temJuros);
    // 91 commercial days * 0.033333 = 3.033303 months of 1 % on 1000.
    EXPECT_DOUBLE_EQ(r.parcelas[0].juros, 30.33);
    EXPECT_DOUBLE_EQ(r.totais.TotalJurosPrincipal, 30.33);
    // With correction off, the method recorded is Conversao.
    EXPECT_EQ(r.rastro[0].correcao, MetodoCorrecao::Conversao);
}

TEST(Parcelas, KindsTotalsAndCostsInterestNotTotalled)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    // The entries are given in reverse kind order on purpose, so the sort is what the checks below
    // see.
    dados.parcelas.push_back(
        parcela({.tipo = TipoParcela::Deducoes, .data = "01/05/2010", .valor = 100.0, .juros = true}));
    dados.parcelas.push_back(
        parcela({.tipo = TipoParcela::Custas, .data = "01/05/2010", .valor = 200.0, .juros = true}));
    dados.parcelas.push_back(
        parcela({.tipo = TipoParcela::Principal, .data = "01/05/2010", .valor = 1000.0, .juros = true}));
    EntradaCalculoCivil e = entrada("01/06/2010");
    e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = e.parametros.TaxaJuros3 = 1.0;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    // Kind order: Principal, Custas, Deduções.
    ASSERT_EQ(r.parcelas.size(), 3u);
    EXPECT_EQ(r.parcelas[0].tipo, QStringLiteral("Principal"));
    EXPECT_EQ(r.parcelas[1].tipo, QStringLiteral("Custas"));
    EXPECT_EQ(r.parcelas[2].tipo, QStringLiteral("Deduções"));
    // Trace rows are numbered from 1 in the sorted kind order, so the deductions are row 3.
    EXPECT_EQ(r.rastro[2].linha, 3);
    // May 3 %: 30.00, 6.00, 3.00. Interest 01/05..01/06: 31 days * 0.033333 = 1.033323 months of 1 %.
    EXPECT_DOUBLE_EQ(r.parcelas[0].juros, 10.64);   // 1030 * 0.01033323 = 10.6432...
    // The costs entry gets interest, but it appears in no interest total and not in SubTotal2.
    EXPECT_DOUBLE_EQ(r.parcelas[1].juros, 2.13);    // 206 * 0.01033323 = 2.1286...
    EXPECT_DOUBLE_EQ(r.parcelas[2].juros, 1.06);    // 103 * 0.01033323 = 1.0643...
    EXPECT_DOUBLE_EQ(r.totais.TotalJurosPrincipal, 10.64);
    EXPECT_DOUBLE_EQ(r.totais.TotalJurosDeducoes, 1.06);
    EXPECT_EQ(r.totais.ContadorParcelas, 3);
    EXPECT_TRUE(r.totais.TemPrincipal && r.totais.TemCustas && r.totais.TemDeducoes);
    // SubTotal2 = 1040.64 + 200 + 6 - 100 - 3 - 1.06
    EXPECT_NEAR(r.resultados.SubTotal1, 1040.64, 1e-9);
    // 1000 + 30 + 10.64 = 1040.64 for SubTotal1.
    EXPECT_NEAR(r.resultados.SubTotal2, 1142.58, 1e-9);
}

TEST(Parcelas, ZeroPrincipalCountsOneCent)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.parcelas.push_back(parcela({.data = "01/05/2010", .valor = 0.0}));
    const ResultadoCalculoCivil r = executa(entrada("01/06/2010"), dados);
    ASSERT_TRUE(r.concluido());
    // A present principal total below a cent is raised to 0.01.
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 0.01);
    EXPECT_DOUBLE_EQ(r.totais.TotalCustas, 0.0);   // no costs entry: no floor
}

TEST(Parcelas, OtherTableKindComputesNothing)
{
    DadosCalculoCivil dados;
    // The table kind 'X' is none of the kinds the engine corrects with.
    dados.tabela = tabela('X', {{"01/01/2010", 1.0}});
    dados.parcelas.push_back(parcela({.data = "01/01/2010", .valor = 1000.0}));
    const ResultadoCalculoCivil r = executa(entrada("01/06/2010"), dados);
    ASSERT_TRUE(r.concluido());
    // The entry's 1000 is not added either: the total is only the 0.01 floor.
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 0.01);   // present, added nothing, floored
    EXPECT_EQ(r.rastro[0].correcao, MetodoCorrecao::Nenhuma);
}

// ---- Index tables --------------------------------------------------------------------------------------------

TEST(Indice, MonthlyValuesTakeTheFirstDays)
{
    DadosCalculoCivil dados;
    // Monthly values: an entry takes the value of its month's row.
    dados.tabela = tabela('V', {{"01/01/2010", 100.0}, {"01/02/2010", 101.0}, {"01/03/2010", 102.5}});
    dados.moedas = moedasDoBrasil();
    dados.parcelas.push_back(parcela({.data = "15/01/2010", .valor = 1000.0}));
    dados.parcelas.push_back(parcela({.data = "20/02/2010", .valor = 333.33}));
    const ResultadoCalculoCivil r = executa(entrada("20/03/2010"), dados);
    ASSERT_TRUE(r.concluido());
    // January 100 and March 102.5: 1000 / 100 × 102.5 = 1025, a correction of 25.
    EXPECT_DOUBLE_EQ(r.parcelas[0].correcao, 25.0);
    // 333.33 / 101 * 102.5 = 338.2804... -> 338.28
    EXPECT_NEAR(r.parcelas[1].correcao, 4.95, 1e-9);
    const RastroParcela& t = r.rastro[1];
    EXPECT_EQ(t.correcao, MetodoCorrecao::Indice);
    EXPECT_EQ(t.indiceInicial, 101.0);
    EXPECT_EQ(t.indiceFinal, 102.5);
    EXPECT_DOUBLE_EQ(t.valorCorrigido, 338.28);
    ASSERT_EQ(t.passos.size(), 2u);
    EXPECT_EQ(t.passos[0].tipo, Tipo::ValorInicial);
    EXPECT_EQ(t.passos[1].tipo, Tipo::CorrecaoCoeficiente);
    // The coefficient step is dated on T.
    EXPECT_EQ(t.passos[1].data, d("20/03/2010"));
    EXPECT_DOUBLE_EQ(t.passos[1].valor, 338.28);
}

TEST(Indice, DailyValuesLatestOnOrBeforeAndFirstRowBeforeTheTable)
{
    DadosCalculoCivil dados;
    // Daily values: a date takes the latest row on or before it.
    dados.tabela = tabela('D', {{"10/01/2010", 2.0}, {"11/01/2010", 2.5}, {"15/01/2010", 3.0}});
    dados.parcelas.push_back(parcela({.data = "05/01/2010", .valor = 100.0}));   // before the table: first row
    dados.parcelas.push_back(parcela({.data = "12/01/2010", .valor = 100.0}));   // row of 11/01
    EntradaCalculoCivil e = entrada("14/01/2010");                               // row of 11/01
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    // The first entry uses the table's first row: 100 / 2.0 × 2.5 = 125, a correction of 25.
    EXPECT_DOUBLE_EQ(r.parcelas[0].correcao, 25.0);
    // Both dates fall on the row of 11/01, so the coefficient is 1.
    EXPECT_DOUBLE_EQ(r.parcelas[1].correcao, 0.0);
}

TEST(Indice, CurrencyChangesOnTheWay)
{
    // The ratio table carries the currency changes: corrected = value / I(a) * I(b), converted value cut.
    DadosCalculoCivil dados;
    dados.tabela = tabela('V', {{"01/06/1994", 2750.0}, {"01/08/1994", 1.1}});
    dados.moedas = moedasDoBrasil();
    dados.parcelas.push_back(parcela({.data = "10/06/1994", .valor = 27500.0}));
    // 27500 / 2750 = 10, then 10 × 1.1 = 11: principal 10, correction 1.
    const ResultadoCalculoCivil r = executa(entrada("10/08/1994"), dados);
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.totais.TotalPrincipal, 10.0);
    EXPECT_DOUBLE_EQ(r.totais.TotalCorrecaoPrincipal, 1.0);
    const auto& passos = r.rastro[0].passos;
    ASSERT_EQ(passos.size(), 3u);
    // The conversion step comes before the coefficient step.
    EXPECT_EQ(passos[1].tipo, Tipo::MudancaMoeda);
    EXPECT_EQ(passos[2].tipo, Tipo::CorrecaoCoeficiente);
    EXPECT_DOUBLE_EQ(passos[2].valor, 11.0);
}

TEST(Indice, RowsInAnyOrder)
{
    DadosCalculoCivil dados;
    // Table rows and SELIC rows are deliberately out of date order; both must still be found by
    // date.
    dados.tabela = tabela('V', {{"01/03/2010", 102.5}, {"01/01/2010", 100.0}, {"01/02/2010", 101.0}});
    dados.selic = {{d("01/06/2010"), 0.7}, {d("01/04/2010"), 0.8}, {d("01/05/2010"), 0.9}};
    dados.parcelas.push_back(parcela({.data = "15/01/2010", .valor = 1000.0, .juros = true, .dataJuros = "15/03/2010",
                                      .selic = true}));
    EntradaCalculoCivil e = entrada("20/05/2010");
    e.parametros.TaxaJuros1 = 1;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.parcelas[0].correcao, 25.0);
    // SELIC rows dated from 15/03 to 20/05 are those of April and May: 0.8 + 0.9 = 1.7.
    EXPECT_NEAR(r.rastro[0].somaSelic, 1.7, 1e-12);

    // Currency changes must come by date: the trace names them by row.
    dados.moedas = moedasDoBrasil();
    // Swapping two rows breaks the date order of the currency changes, which are not reordered
    // like the table and SELIC rows.
    std::swap(dados.moedas[0], dados.moedas[3]);
    const ResultadoCalculoCivil m = executa(e, dados);
    EXPECT_EQ(m.situacao, SituacaoCalculo::Interrompido);
    ASSERT_EQ(m.mensagens.size(), 1u);
    EXPECT_EQ(m.mensagens[0].texto, QStringLiteral("A tabela de mudanças de moeda não está em ordem de data !!"));
}

TEST(Indice, ZeroIndexStopsTheRunNamingTableAndDate)
{
    DadosCalculoCivil dados;
    // January's index is zero, and the table is named so the message can quote it.
    dados.tabela = tabela('V', {{"01/01/2010", 0.0}, {"01/02/2010", 101.0}}, "UFIR");
    // This entry comes first and its own month's index is valid, yet it gets no result once the
    // run stops.
    dados.parcelas.push_back(parcela({.data = "01/02/2010", .valor = 50.0}));
    dados.parcelas.push_back(parcela({.data = "15/01/2010", .valor = 1000.0}));
    const ResultadoCalculoCivil r = executa(entrada("20/03/2010"), dados);
    EXPECT_EQ(r.situacao, SituacaoCalculo::Interrompido);
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].texto,
              QStringLiteral("O índice da tabela UFIR em 01/01/2010 é zero: não é possível corrigir a parcela de "
                             "15/01/2010. Corrija o índice da tabela !!"));
    // An interrupted run keeps no entry results and no totals.
    EXPECT_TRUE(r.parcelas.empty());
    EXPECT_EQ(r.resultados.TotalGeral, 0.0);
}

TEST(Moeda, ZeroDivisorStopsTheRun)
{
    DadosCalculoCivil dados;
    dados.tabela = tabela('P', {{"01/01/2010", 1.0}});
    // A single change whose divisor is zero.
    dados.moedas.push_back({d("01/03/2010"), QStringLiteral("ZZ$"), 0});
    dados.parcelas.push_back(parcela({.data = "01/01/2010", .valor = 50.0}));
    // The conversion is met whether or not the entry is corrected.
    for (bool correcao : {true, false}) {
        dados.parcelas[0].correcao = correcao;
        const ResultadoCalculoCivil r = executa(entrada("20/03/2010"), dados);
        EXPECT_EQ(r.situacao, SituacaoCalculo::Interrompido);
        ASSERT_EQ(r.mensagens.size(), 1u);
        EXPECT_EQ(r.mensagens[0].texto,
                  QStringLiteral("A mudança de moeda de 01/03/2010 (ZZ$) tem divisor zero: não é possível converter "
                                 "a parcela de 01/01/2010. Corrija o divisor na tabela de moedas !!"));
        EXPECT_TRUE(r.parcelas.empty());
    }
}

// Amounts of the old currencies reach hundreds of billions: a correction or an interest amount that lies a few
// hundredths of a cent below the half is not a tie and keeps its cents, however large it is.
TEST(Grandeza, CorrectionAndInterestKeepTheirCentsAtAnyMagnitude)
{
    DadosCalculoCivil dados;
    dados.tabela = tabela('P', {{"01/03/2010", 10.0}});
    // A value in the trillions, so cents make up only a tiny fraction of the double's precision.
    dados.parcelas.push_back(
        parcela({.data = "15/03/2010", .valor = 2000000000000.11, .juros = true, .dataJuros = "05/06/2009"}));
    EntradaCalculoCivil e = entrada("01/04/2010");
    e.tipoJuros = TipoJuros::Compostos;
    e.unidadeTaxa = UnidadeTaxa::Mes;
    // Compound interest, 1 % a month.
    e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = e.parametros.TaxaJuros3 = 1;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    ASSERT_EQ(r.parcelas.size(), 1u);
    // 17/31 of 10 %: 17 x 2.000.000.000.000,11 x 10 / 3100 = 109.677.419.354,8447...
    EXPECT_EQ(r.parcelas[0].correcao, 109677419354.84);
    // 1 % a month over 297 commercial days (9,899901 months) on 2.109.677.419.354,95 = 218.398.973.990,3749...
    ASSERT_EQ(r.rastro[0].segmentos.size(), 1u);
    // 297 × 0.033333 = 9.899901 months in one segment.
    EXPECT_DOUBLE_EQ(r.rastro[0].segmentos[0].periodos, 297 * 0.033333);
    // The interest base is the value plus the correction: 2000000000000.11 + 109677419354.84.
    EXPECT_DOUBLE_EQ(r.rastro[0].baseJuros, 2109677419354.95);
    EXPECT_EQ(r.parcelas[0].juros, 218398973990.37);
    EXPECT_EQ(r.resultados.SubTotal1, 2000000000000.11 + 109677419354.84 + 218398973990.37);
}

// ---- Interest ----------------------------------------------------------------------------------------------------

struct CasoJuros {
    // S is the entry date, T the target, d1 and d2 the rate-change dates; segmentos is the number
    // of interest segments expected in the trace.
    const char* nome;
    int tipoJuros;        // 0 simple, 1 compound
    int unidade;          // rate unit
    double t1, t2, t3;
    const char* S;
    const char* T;
    const char* d1;
    const char* d2;
    double esperado;      // interest on a base of 1000.00
    int segmentos;
};

class Juros : public ::testing::TestWithParam<CasoJuros> {};

// Correction is off and the table has only a 0 % row, so the interest base is exactly 1000.
TEST_P(Juros, TreeAndUnits)
{
    const CasoJuros& c = GetParam();
    DadosCalculoCivil dados;
    dados.tabela = tabela('P', {{"01/01/1990", 0.0}});
    dados.parcelas.push_back(parcela({.data = c.S, .valor = 1000.0, .juros = true, .correcao = false}));
    EntradaCalculoCivil e = entrada(c.T, c.d1, c.d2);
    e.tipoJuros = static_cast<TipoJuros>(c.tipoJuros);
    e.unidadeTaxa = static_cast<UnidadeTaxa>(c.unidade);
    e.parametros.TaxaJuros1 = c.t1;
    e.parametros.TaxaJuros2 = c.t2;
    e.parametros.TaxaJuros3 = c.t3;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    // Simple interest is base × rate × periods, summed over the segments; compound is base × ((1 +
    // rate)^periods − 1). OneRateMonth gives 1000 × 1 % × 3.033303 = 30.33, OneRateMonthCompound
    // 1000 × (1.01^3.033303 − 1) = 30.64, and ThreeSegments 5.66661 + 20.66646 + 44.99955 = 71.33.
    EXPECT_DOUBLE_EQ(r.parcelas[0].juros, c.esperado);
    EXPECT_EQ(static_cast<int>(r.rastro[0].segmentos.size()), c.segmentos);
    // Any type other than 1 is expected to be recorded as simple.
    EXPECT_EQ(r.rastro[0].juros, c.tipoJuros == 1 ? MetodoJuros::Compostos : MetodoJuros::Simples);
    EXPECT_DOUBLE_EQ(r.rastro[0].baseJuros, 1000.0);
}

// Commercial days: 15/03..01/04/2010 = 17, 01/04..01/05 = 31, 01/05..15/06 = 45, 15/03..15/06 = 91.
INSTANTIATE_TEST_SUITE_P(
    Casos, Juros,
    ::testing::Values(
        // One rate, per month: 91 * 0.033333 = 3.033303 months.
        CasoJuros{"OneRateMonth", 0, 0, 1, 1, 1, "15/03/2010", "15/06/2010", "11/01/2003", "01/01/2030", 30.33, 1},
        CasoJuros{"OneRateNoUnit", 0, -1, 1, 1, 1, "15/03/2010", "15/06/2010", "11/01/2003", "01/01/2030", 30.33, 1},
        CasoJuros{"OneRateMonthCompound", 1, 0, 1, 1, 1, "15/03/2010", "15/06/2010", "11/01/2003", "01/01/2030",
                  30.64, 1},
        // Per year, one rate: whole years by counting 1 January (2009 and 2010, less one): 1 year of 12 %.
        CasoJuros{"OneRateYear", 0, 1, 12, 12, 12, "15/03/2008", "15/06/2010", "11/01/2003", "01/01/2030", 120.0, 1},
        CasoJuros{"OneRateYearCompound", 1, 1, 12, 12, 12, "15/03/2008", "15/06/2010", "11/01/2003", "01/01/2030",
                  120.0, 1},
        // Ending in January keeps the count: 15/03/2008..15/01/2010 counts 2 years.
        CasoJuros{"OneRateYearJanuary", 0, 1, 12, 12, 12, "15/03/2008", "15/01/2010", "11/01/2003", "01/01/2030",
                  240.0, 1},
        CasoJuros{"OneRateYearCompoundTwo", 1, 1, 12, 12, 12, "15/03/2008", "15/01/2010", "11/01/2003", "01/01/2030",
                  254.40, 1},
        // Half-year: 3.033303 / 6 periods of 6 %; quarter: / 3 periods of 3 %.
        CasoJuros{"OneRateHalfYear", 0, 2, 6, 6, 6, "15/03/2010", "15/06/2010", "11/01/2003", "01/01/2030", 30.33, 1},
        CasoJuros{"OneRateQuarter", 0, 3, 3, 3, 3, "15/03/2010", "15/06/2010", "11/01/2003", "01/01/2030", 30.33, 1},
        CasoJuros{"OneRateHalfYearCompound", 1, 2, 6, 6, 6, "15/03/2010", "15/06/2010", "11/01/2003", "01/01/2030",
                  29.90, 1},
        // Several rates, both change dates before T and S before D1: 0.566661 * 1 % + 1.033323 * 2 % + 1.499985 * 3 %.
        CasoJuros{"ThreeSegments", 0, 0, 1, 2, 3, "15/03/2010", "15/06/2010", "01/04/2010", "01/05/2010", 71.33, 3},
        CasoJuros{"ThreeSegmentsCompound", 1, 0, 1, 2, 3, "15/03/2010", "15/06/2010", "01/04/2010", "01/05/2010",
                  71.66, 3},
        // The same tree per year, half-year and quarter: the periods divided by 12, 6 and 3.
        CasoJuros{"ThreeSegmentsYear", 0, 1, 12, 24, 36, "15/03/2010", "15/06/2010", "01/04/2010", "01/05/2010",
                  71.33, 3},
        CasoJuros{"ThreeSegmentsYearCompound", 1, 1, 12, 24, 36, "15/03/2010", "15/06/2010", "01/04/2010",
                  "01/05/2010", 63.25, 3},
        CasoJuros{"ThreeSegmentsHalfYear", 0, 2, 6, 12, 18, "15/03/2010", "15/06/2010", "01/04/2010", "01/05/2010",
                  71.33, 3},
        CasoJuros{"ThreeSegmentsHalfYearCompound", 1, 2, 6, 12, 18, "15/03/2010", "15/06/2010", "01/04/2010",
                  "01/05/2010", 67.47, 3},
        CasoJuros{"ThreeSegmentsQuarter", 0, 3, 3, 6, 9, "15/03/2010", "15/06/2010", "01/04/2010", "01/05/2010",
                  71.33, 3},
        CasoJuros{"ThreeSegmentsQuarterCompound", 1, 3, 3, 6, 9, "15/03/2010", "15/06/2010", "01/04/2010",
                  "01/05/2010", 69.90, 3},
        // D1 <= S < D2: (S, D2) at 2 %: 01/04..01/05 -> 31 days; then (D2, T) at 3 %.
        CasoJuros{"FromSecondRate", 0, 0, 1, 2, 3, "01/04/2010", "15/06/2010", "01/04/2010", "01/05/2010", 65.67, 2},
        // D2 <= S: only the third rate: 01/05..15/06 = 45 days.
        CasoJuros{"ThirdRateOnly", 0, 0, 1, 2, 3, "01/05/2010", "15/06/2010", "01/04/2010", "01/05/2010", 45.0, 1},
        // D1 < T <= D2, S < D1: (S, D1) at 1 %, (D1, T) at 2 %: 01/04..15/06 = 75 days.
        CasoJuros{"TwoSegments", 0, 0, 1, 2, 3, "15/03/2010", "15/06/2010", "01/04/2010", "15/06/2010", 55.67, 2},
        // D1 < T <= D2, D1 <= S: (S, T) at 2 %: 10/04..15/06 = 66 days.
        CasoJuros{"SecondRateToT", 0, 0, 1, 2, 3, "10/04/2010", "15/06/2010", "01/04/2010", "01/07/2010", 44.0, 1},
        // D1 >= T: the first rate alone.
        CasoJuros{"FirstRateOnly", 0, 0, 1, 2, 3, "15/03/2010", "15/06/2010", "01/07/2010", "01/08/2010", 30.33, 1},
        // Rate 1 = 0 and rate 2 = 1: the several-rates path runs.
        CasoJuros{"FirstRateZero", 0, 0, 0, 1, 1, "15/03/2010", "15/06/2010", "01/04/2010", "01/05/2010", 25.33, 3}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Juros, InterestDateAfterTAccruesNothing)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0, .juros = true, .dataJuros = "20/06/2010"}));
    EntradaCalculoCivil e = entrada("15/06/2010");
    e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = e.parametros.TaxaJuros3 = 1.0;
    // The result must be the same for the monthly unit and the yearly one.
    for (UnidadeTaxa unidade : {UnidadeTaxa::Mes, UnidadeTaxa::Ano}) {
        e.unidadeTaxa = unidade;
        const ResultadoCalculoCivil r = executa(e, dados);
        ASSERT_TRUE(r.concluido());
        // The entry still counts as bearing interest, with an amount of zero.
        EXPECT_TRUE(r.parcelas[0].temJuros);
        EXPECT_EQ(r.parcelas[0].juros, 0.0);
    }
}

TEST(Juros, AllRatesZeroMeansNoInterestEvenSelic)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    // A SELIC row inside the period, so only the zero rates can keep interest off.
    dados.selic = {{d("01/04/2010"), 1.0}};
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0, .juros = true, .selic = true}));
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0, .juros = true}));
    const ResultadoCalculoCivil r = executa(entrada("10/06/2010"), dados);
    ASSERT_TRUE(r.concluido());
    EXPECT_FALSE(r.parcelas[0].temJuros);
    EXPECT_FALSE(r.parcelas[1].temJuros);
    // With all three rates at zero, neither entry has interest, the SELIC one included.
    EXPECT_EQ(r.totais.TotalJurosPrincipal, 0.0);
}

TEST(Juros, SelicSumsTheMonthsFromSToT)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.selic = {{d("01/03/2010"), 1.0}, {d("01/04/2010"), 0.8}, {d("01/05/2010"), 0.9},
                   {d("01/06/2010"), 0.7}, {d("01/07/2010"), 5.0}};
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0, .juros = true, .selic = true}));
    EntradaCalculoCivil e = entrada("10/06/2010");
    e.parametros.TaxaJuros1 = 1;   // any rate switches interest on; SELIC ignores it and the unit
    e.unidadeTaxa = UnidadeTaxa::Ano;
    e.tipoJuros = TipoJuros::Compostos;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    // 0.8 + 0.9 + 0.7 = 2.4 % of 1069.04 = 25.65696 -> 25.66
    EXPECT_DOUBLE_EQ(r.parcelas[0].juros, 25.66);
    EXPECT_EQ(r.rastro[0].juros, MetodoJuros::Selic);
    EXPECT_NEAR(r.rastro[0].somaSelic, 2.4, 1e-12);
    // The base includes the correction to 10/06, 1069.04.
    EXPECT_DOUBLE_EQ(r.rastro[0].baseJuros, 1069.04);

    // No row in the period: 0.
    dados.parcelas[0].dataJuros = d("02/06/2010");
    // No SELIC row is dated from 02/06 to 10/06.
    EXPECT_DOUBLE_EQ(executa(e, dados).parcelas[0].juros, 0.0);
    // Both ends included.
    dados.parcelas[0].dataJuros = d("01/04/2010");
    e.dataFinal = d("01/06/2010");
    const ResultadoCalculoCivil r2 = executa(e, dados);
    // Rows dated 01/04 and 01/06 are both counted: 0.8 + 0.9 + 0.7 = 2.4.
    EXPECT_NEAR(r2.rastro[0].somaSelic, 2.4, 1e-12);
}

TEST(Juros, BeforeTheCorrection)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0, .juros = true}));
    EntradaCalculoCivil e = entrada("15/06/2010");
    e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = e.parametros.TaxaJuros3 = 1.0;
    e.jurosAntesCorrecao = true;
    ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.parcelas[0].juros, 30.33);   // on 1000.00 alone
    EXPECT_DOUBLE_EQ(r.rastro[0].baseJuros, 1000.0);
    // With interest before correction, the base is the converted value.
    EXPECT_DOUBLE_EQ(r.rastro[0].valorConvertido, 1000.0);
    e.jurosAntesCorrecao = false;
    r = executa(e, dados);
    // Correction to 15/06: June 14/30 of 4 % -> 56.36 + 14 * 1056.36 * 4 / 3000 = 76.08; interest on 1076.08.
    EXPECT_DOUBLE_EQ(r.parcelas[0].correcao, 76.08);
    // 1076.08 × 0.01 × 3.033303 ≈ 32.64; Arredonda rounds to the cent like the engine.
    EXPECT_DOUBLE_EQ(r.parcelas[0].juros, Arredonda(1076.08 * 0.01 * 3.033303));
}

TEST(Juros, MissingInterestDateStopsTheRun)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0, .juros = true}));
    // A null interest date on an entry that bears interest.
    dados.parcelas[0].dataJuros = QDate();
    EntradaCalculoCivil e = entrada("15/06/2010");
    e.parametros.TaxaJuros1 = 1.0;
    const ResultadoCalculoCivil r = executa(e, dados);
    EXPECT_EQ(r.situacao, SituacaoCalculo::Interrompido);
    ASSERT_EQ(r.mensagens.size(), 1u);
    // The message names the entry by its date.
    EXPECT_TRUE(r.mensagens[0].texto.startsWith(QStringLiteral("A parcela de 15/03/2010 tem juros sem data")));
}

// ---- Rate-change notes of the statement ------------------------------------------------------------------------

TEST(Rastro, RateChangeNotesOncePerEntry)
{
    DadosCalculoCivil dados;
    dados.tabela = tabela('P', {{"01/11/2002", 1.0}, {"01/12/2002", 1.0}, {"01/01/2003", 1.0}, {"01/02/2003", 1.0}});
    dados.parcelas.push_back(parcela({.data = "15/11/2002", .valor = 100.0, .juros = true}));
    dados.parcelas.push_back(parcela({.data = "15/11/2002", .valor = 100.0, .juros = true, .selic = true}));
    // D1 on 11/01/2003 and D2 on 05/02/2003, both inside the walk from 15/11/2002 to 10/02/2003.
    EntradaCalculoCivil e = entrada("10/02/2003", "11/01/2003", "05/02/2003");
    e.jurosTributarios = true;
    e.parametros.TaxaJuros1 = 0.5;
    e.parametros.TaxaJuros2 = 1.0;
    e.parametros.TaxaJuros3 = 2.0;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    std::vector<const PassoRastro*> notas;
    std::vector<size_t> posicoes;
    const auto& passos = r.rastro[0].passos;
    for (size_t i = 0; i < passos.size(); ++i)
        if (passos[i].tipo == Tipo::MudancaJuros) {
            notas.push_back(&passos[i]);
            posicoes.push_back(i);
        }
    ASSERT_EQ(notas.size(), 2u);
    // The month before D1 (12/2002) writes the first note after its line; the month before D2 (01/2003) the second.
    EXPECT_EQ(notas[0]->nota, 1);
    EXPECT_EQ(notas[0]->mes, d("01/12/2002"));
    EXPECT_EQ(notas[0]->taxa, 0.5);
    EXPECT_EQ(notas[0]->taxaNova, 1.0);
    // Each note directly follows the month step it belongs to.
    EXPECT_EQ(passos[posicoes[0] - 1].tipo, Tipo::Mes);
    EXPECT_EQ(passos[posicoes[0] - 1].mes, d("01/12/2002"));
    EXPECT_EQ(notas[1]->nota, 2);
    EXPECT_EQ(notas[1]->mes, d("01/01/2003"));
    EXPECT_EQ(notas[1]->taxa, 1.0);
    EXPECT_EQ(notas[1]->taxaNova, 2.0);
    // No notes for a SELIC entry.
    for (const PassoRastro& p : r.rastro[1].passos)
        EXPECT_NE(p.tipo, Tipo::MudancaJuros);

    // Without "Juros Tributários" only the first note is written.
    e.jurosTributarios = false;
    const ResultadoCalculoCivil r2 = executa(e, dados);
    int n = 0;
    for (const PassoRastro& p : r2.rastro[0].passos)
        n += p.tipo == Tipo::MudancaJuros;
    // Without "Juros Tributários", only the first note is written.
    EXPECT_EQ(n, 1);
}

TEST(Rastro, NoTraceWhenNotAskedSameTotals)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0, .juros = true}));
    EntradaCalculoCivil e = entrada("10/06/2010");
    e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = e.parametros.TaxaJuros3 = 1.0;
    // The first run keeps the trace settings that executa's input starts with.
    const ResultadoCalculoCivil com = executa(e, dados);
    e.gerarRastro = false;
    const ResultadoCalculoCivil sem = executa(e, dados);
    // A run asked for no trace keeps no trace records.
    EXPECT_TRUE(sem.rastro.empty());
    // The figures must be identical, not merely close.
    EXPECT_EQ(com.resultados.TotalGeral, sem.resultados.TotalGeral);
    EXPECT_EQ(com.parcelas[0].juros, sem.parcelas[0].juros);
}

// ---- Validation and notices ------------------------------------------------------------------------------------

TEST(Validacao, DateMessagesAllMadeThenStop)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.parcelas.push_back(parcela({.data = "15/03/2010"}));
    // A default-constructed input, whose three dates are null.
    EntradaCalculoCivil e;
    e.jurosTributarios = true;
    ResultadoCalculoCivil r = executa(e, dados);
    EXPECT_EQ(r.situacao, SituacaoCalculo::DatasInvalidas);
    // All three date messages are collected before the run stops; the rate-change dates are
    // checked because "Juros Tributários" is on.
    ASSERT_EQ(r.mensagens.size(), 3u);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Data final inválida !!"));
    EXPECT_EQ(r.mensagens[1].texto, QStringLiteral("Data juros 1 inválida !!"));
    EXPECT_EQ(r.mensagens[1].campo, CampoCalculoCivil::DataJuros1);
    EXPECT_EQ(r.mensagens[2].texto, QStringLiteral("Data juros 2 inválida !!"));
    EXPECT_EQ(r.mensagens[2].campo, CampoCalculoCivil::DataJuros2);
    // Focus goes to the first invalid field.
    EXPECT_EQ(r.foco, CampoCalculoCivil::DataFinal);
    EXPECT_TRUE(r.parcelas.empty());

    // D2 (01/04) comes before D1 (01/05).
    e = entrada("10/06/2010", "01/05/2010", "01/04/2010");
    e.jurosTributarios = true;
    r = executa(e, dados);
    EXPECT_EQ(r.situacao, SituacaoCalculo::DatasInvalidas);
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Data juros 2  Menor que data de juros 1 !!"));
    EXPECT_EQ(r.mensagens[0].campo, CampoCalculoCivil::DataJuros2);

    // Without "Juros Tributários" the order is not checked.
    e.jurosTributarios = false;
    // The same dates finish when "Juros Tributários" is off.
    EXPECT_TRUE(executa(e, dados).concluido());
}

TEST(Validacao, ReportModeChecksOnlyWhatItUses)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0, .juros = true}));
    EntradaCalculoCivil e = entrada("10/06/2010");
    e.modo = ModoCalculo::Relatorio;
    // A null D1 in report mode.
    e.dataJuros1 = QDate();
    e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = e.parametros.TaxaJuros3 = 1.0;
    // One rate: the change dates are not needed.
    EXPECT_TRUE(executa(e, dados).concluido());
    // Several rates need them.
    e.parametros.TaxaJuros2 = 2.0;
    ResultadoCalculoCivil r = executa(e, dados);
    // Report mode stops with Interrompido instead of DatasInvalidas, and with one message.
    EXPECT_EQ(r.situacao, SituacaoCalculo::Interrompido);
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Data juros 1 inválida !!"));
    e.dataFinal = QDate();
    r = executa(e, dados);
    EXPECT_EQ(r.situacao, SituacaoCalculo::Interrompido);
    // An invalid target date is reported ahead of D1.
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Data final inválida !!"));
}

TEST(Validacao, EmptyTableStopsBeforeAnything)
{
    DadosCalculoCivil dados;
    dados.tabela = tabela('P', {});
    dados.parcelas.push_back(parcela({.data = "15/03/2010"}));
    const ResultadoCalculoCivil r = executa(entrada("10/06/2010"), dados);
    // The empty table gets its own status.
    EXPECT_EQ(r.situacao, SituacaoCalculo::TabelaSemIndices);
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Tabela sem índices cadastrados !"));
    // No freshness notice is given when there are no rows at all.
    EXPECT_TRUE(r.avisoIndice.isEmpty());
}

TEST(Validacao, FreshnessNoticeDoesNotStop)
{
    DadosCalculoCivil dados;
    // The last row is dated 01/03/2024, and the table is named for the notice.
    dados.tabela = tabela('P', {{"01/02/2024", 0.5}, {"01/03/2024", 0.4}}, "IPCA");
    dados.parcelas.push_back(parcela({.data = "15/02/2024"}));
    ResultadoCalculoCivil r = executa(entrada("05/04/2024"), dados);
    // The notice is given, but the run still finishes.
    EXPECT_TRUE(r.concluido());
    EXPECT_EQ(r.avisoIndice,
              QStringLiteral("Atenção !! você escolheu a data do calculo em 05/04/2024 entretanto, o Índice escolhido "
                             "(IPCA) esta atualizado ate a data 01/03/2024. Esteja ciente de que a correção não será "
                             "aplicada após o mês de março/2024. Por favor atualize o Índice!!!"));
    // Within the last row's month: no notice.
    r = executa(entrada("31/03/2024"), dados);
    EXPECT_TRUE(r.avisoIndice.isEmpty());
    // Reports give no notice.
    EntradaCalculoCivil e = entrada("05/04/2024");
    e.modo = ModoCalculo::Relatorio;
    EXPECT_TRUE(executa(e, dados).avisoIndice.isEmpty());
}

TEST(Validacao, EmptyBoxesZeroTheirVariables)
{
    DadosCalculoCivil dados = dadosMarcoJunho();
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = 1000.0, .juros = true}));
    EntradaCalculoCivil e = entrada("10/06/2010");
    e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = 1.0;
    e.parametros.TaxaJuros3 = 7.0;
    e.parametros.PercMulta = 10;
    e.parametros.ValorOutros1 = 50;
    // Bit flags mark the boxes left empty; each flagged parameter is zeroed in calculation mode.
    e.parametrosVazios = VazioTaxaJuros1 | VazioTaxaJuros2 | VazioValorOutros1;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    EXPECT_EQ(r.parametros.TaxaJuros1, 0.0);
    EXPECT_EQ(r.parametros.TaxaJuros2, 0.0);
    EXPECT_EQ(r.parametros.TaxaJuros3, 7.0);   // EditJuros3 is not tested
    EXPECT_EQ(r.parametros.ValorOutros1, 0.0);
    EXPECT_EQ(r.parametros.PercMulta, 10.0);
    // With rates 1 and 2 zeroed, the entry gets no interest, although rate 3 is 7.
    EXPECT_FALSE(r.parcelas[0].temJuros);
    // Report mode zeroes nothing.
    e.modo = ModoCalculo::Relatorio;
    const ResultadoCalculoCivil rel = executa(e, dados);
    EXPECT_EQ(rel.parametros.TaxaJuros1, 1.0);
    EXPECT_TRUE(rel.parcelas[0].temJuros);
}

// ---- Fine and fees ----------------------------------------------------------------------------------------------

struct CasoMulta {
    // comMulta is the "Honorarios c/multa" flag passed to FechaTotaisCivis; fixaMulta and
    // fixoHonorarios are the fixed amounts (0 in most cases), and multa and honorarios the
    // expected results.
    const char* nome;
    BaseMulta base;
    bool comMulta;
    double fixaMulta;
    double fixoHonorarios;
    double multa;
    double honorarios;
};

class Multa : public ::testing::TestWithParam<CasoMulta> {};

// Totals: principal 1000, correction 200, interest 100.55 (SubTotal1 1300.55); costs 50 + 5; deductions 30, 3, 1.
Totalizadores totaisExemplo()
{
    // SubTotal2 = 1300.55 + 50 + 5 − 30 − 3 − 1 = 1321.55.
    Totalizadores t;
    t.TemPrincipal = t.TemCustas = t.TemDeducoes = true;
    t.TotalPrincipal = 1000;
    t.TotalCorrecaoPrincipal = 200;
    t.TotalJurosPrincipal = 100.55;
    t.TotalCustas = 50;
    t.TotalCorrecaoCustas = 5;
    t.TotalDeducoes = 30;
    t.TotalCorrecaoDeducoes = 3;
    t.TotalJurosDeducoes = 1;
    return t;
}

TEST_P(Multa, BasesAndFees)
{
    const CasoMulta& c = GetParam();
    Totalizadores t = totaisExemplo();
    ParametrosCivil p;
    p.PercMulta = 10;
    p.PercHonorarios = 20;
    p.PercHonorariosSentenca = 10;
    p.ValorFixoMulta = c.fixaMulta;
    p.ValorFixoHonorarios = c.fixoHonorarios;
    p.ValorOutros1 = 7.5;
    p.ValorOutros2 = -2.5;
    // FechaTotaisCivis is called directly on hand-made totals, bypassing the engine.
    const ResultadosCivis r = FechaTotaisCivis(t, p, c.base, c.comMulta);
    EXPECT_NEAR(r.SubTotal1, 1300.55, 1e-9);
    EXPECT_NEAR(r.SubTotal2, 1321.55, 1e-9);
    // For the 475-J base, (1321.55 + 260.11) × 10 % = 158.166, or (1321.55 + 286.12) × 10 % =
    // 160.767 with the fine in the fee. Interest alone gives 10.055, the original 100, the
    // correction 20, original + interest 110.055, correction + interest 30.055, and (1321.55 +
    // 500) × 10 % = 182.155 with the fixed fee.
    EXPECT_NEAR(r.ValorMulta, c.multa, 1e-9);
    EXPECT_NEAR(r.ValorHonorarios, c.honorarios, 1e-9);
    // The sentence fee is 10 % of SubTotal1 plus the fee, compared unrounded.
    const double sentenca = (1300.55 + c.honorarios) * 0.10;
    EXPECT_NEAR(r.ValorHonorariosSentenca, sentenca, 1e-9);
    // TotalGeral adds the fee, SubTotal2, the fine, and the two other amounts, 7.5 and −2.5, to
    // the sentence fee.
    EXPECT_NEAR(r.TotalGeral, c.honorarios + 1321.55 + c.multa + 7.5 - 2.5 + sentenca, 1e-9);
}

// Standard fine: 10 % of 1300.55 = 130.055 -> 130.06. Fee 20 % of 1300.55 = 260.11; with the fine 20 % of 1430.61
// = 286.122 -> 286.12.
INSTANTIATE_TEST_SUITE_P(
    Casos, Multa,
    ::testing::Values(CasoMulta{"Padrao", BaseMulta::Padrao, false, 0, 0, 130.06, 260.11},
                      CasoMulta{"PadraoComMulta", BaseMulta::Padrao, true, 0, 0, 130.06, 286.12},
                      // 475-J: (SubTotal2 + fee) * 10 %, not rounded.
                      CasoMulta{"Art475J", BaseMulta::Cpc475J, false, 0, 0, 158.166, 260.11},
                      // With "Honorarios c/multa" the fee takes the standard fine first.
                      CasoMulta{"Art475JComMulta", BaseMulta::Cpc475J, true, 0, 0, 160.767, 286.12},
                      CasoMulta{"SobreJuros", BaseMulta::SobreJuros, false, 0, 0, 10.055, 260.11},
                      CasoMulta{"SobreJurosComMulta", BaseMulta::SobreJuros, true, 0, 0, 10.055, 286.12},
                      CasoMulta{"SobreOriginal", BaseMulta::SobreOriginal, false, 0, 0, 100.0, 260.11},
                      CasoMulta{"SobreOriginalComMulta", BaseMulta::SobreOriginal, true, 0, 0, 100.0, 286.12},
                      // "Sobre Valor Corrigido" takes the correction alone.
                      CasoMulta{"SobreCorrigido", BaseMulta::SobreCorrigido, false, 0, 0, 20.0, 260.11},
                      CasoMulta{"SobreCorrigidoComMulta", BaseMulta::SobreCorrigido, true, 0, 0, 20.0, 286.12},
                      CasoMulta{"SobreOriginalJuros", BaseMulta::SobreOriginalJuros, false, 0, 0, 110.055, 260.11},
                      CasoMulta{"SobreOriginalJurosComMulta", BaseMulta::SobreOriginalJuros, true, 0, 0, 110.055,
                                286.12},
                      CasoMulta{"SobreCorrigidoJuros", BaseMulta::SobreCorrigidoJuros, false, 0, 0, 30.055, 260.11},
                      CasoMulta{"SobreCorrigidoJurosComMulta", BaseMulta::SobreCorrigidoJuros, true, 0, 0, 30.055,
                                286.12},
                      // A fixed fine replaces any base's result; the fee with the fine still took the standard one.
                      CasoMulta{"FixedFine", BaseMulta::Cpc475J, true, 99.99, 0, 99.99, 286.12},
                      CasoMulta{"FixedFinePadrao", BaseMulta::Padrao, false, 99.99, 0, 99.99, 260.11},
                      // A fixed fee makes "Honorarios c/multa" irrelevant.
                      CasoMulta{"FixedFee", BaseMulta::Padrao, true, 0, 500, 130.06, 500.0},
                      CasoMulta{"FixedFee475J", BaseMulta::Cpc475J, false, 0, 500, 182.155, 500.0},
                      CasoMulta{"NegativeFixedFee", BaseMulta::Padrao, false, 0, -100, 130.06, -100.0}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Multa, FloorForPresentKindsOnly)
{
    Totalizadores t;
    t.TemPrincipal = true;
    t.TemDeducoes = true;
    t.TotalDeducoes = -5;
    ParametrosCivil p;
    // Every parameter is left at its default.
    const ResultadosCivis r = FechaTotaisCivis(t, p, BaseMulta::Padrao, false);
    // FechaTotaisCivis writes the floor back into the totals it is given: principal 0 becomes
    // 0.01.
    EXPECT_EQ(t.TotalPrincipal, 0.01);
    EXPECT_EQ(t.TotalCustas, 0.0);
    // A negative deductions total is raised to the floor as well, because the kind is present.
    EXPECT_EQ(t.TotalDeducoes, 0.01);
    // 0.01 − 0.01 gives a SubTotal2 of about zero.
    EXPECT_NEAR(r.SubTotal2, 0.0, 1e-15);
}

} // namespace

namespace {

// The walk's tables cover 01/01/1900 to 31/12/2100: a target or entry date outside them stops the run with a
// message (a target after 2100 used to walk past the last currency change).
TEST(Datas, OutsideTheSupportedDatesTheRunStops)
{
    DadosCalculoCivil dados;
    dados.tabela = tabela('P', {{"01/06/1994", 40.0}, {"01/07/1994", 10.0}});
    dados.moedas = moedasDoBrasil();
    dados.parcelas.push_back(parcela({.data = "01/07/1994", .valor = 27500.0}));
    // Three targets after 2100 and one before 1900; each stops the run with the range message for
    // "Data final".
    for (const QDate& alvo : {QDate(2101, 1, 1), QDate(2101, 6, 30), QDate(9999, 12, 31), QDate(1899, 12, 31)}) {
        SCOPED_TRACE(alvo.toString(Qt::ISODate).toStdString());
        EntradaCalculoCivil e = entrada("02/07/1994");
        e.dataFinal = alvo;
        const ResultadoCalculoCivil r = executa(e, dados);
        EXPECT_FALSE(r.concluido());
        ASSERT_FALSE(r.mensagens.empty());
        EXPECT_EQ(r.mensagens.front().texto, MensagemDataForaDaFaixa(alvo, QStringLiteral("Data final")));
    }
    EntradaCalculoCivil e = entrada("02/07/1994");
    e.dataFinal = QDate(2100, 12, 31);   // the last day taken: past the last currency change, walked safely
    EXPECT_TRUE(executa(e, dados).concluido());
    // An entry date outside the range also stops the run.
    dados.parcelas.front().dataInicial = QDate(1899, 6, 1);
    EXPECT_FALSE(executa(e, dados).concluido());
}

} // namespace

namespace {

// Rates that overflow the arithmetic give no result: the run stops with its message instead of printing INF.
TEST(Resultado, NotFiniteStopsTheRun)
{
    DadosCalculoCivil dados;
    // Rates of 1e300 % make the value grow past the largest finite double.
    dados.tabela = tabela('P', {{"01/01/2010", 1e300}, {"01/02/2010", 1e300}, {"01/03/2010", 1e300}});
    dados.moedas = moedasDoBrasil();
    dados.parcelas.push_back(parcela({.data = "01/01/2010", .valor = 1000.0}));
    EntradaCalculoCivil e = entrada("15/03/2010");
    const ResultadoCalculoCivil r = executa(e, dados);
    EXPECT_FALSE(r.concluido());
    ASSERT_FALSE(r.mensagens.empty());
    EXPECT_EQ(r.mensagens.front().texto, MensagemResultadoForaDoLimite());
    // A non-finite result leaves no entry results.
    EXPECT_TRUE(r.parcelas.empty());
}

} // namespace

// ---- Closing: the fine and the fee round the decimal value of the product ------------------------------------------

namespace {

struct CasoFechamento {
    // The principal, one percentage used for both the fine and the fee, and their expected amount
    // to the cent.
    double principal;
    double percentual;   // fine and fee
    double esperado;     // both, to the cent
};

class FechamentoEmpates : public ::testing::TestWithParam<CasoFechamento> {};

TEST_P(FechamentoEmpates, FineAndFeeToTheCent)
{
    const CasoFechamento& c = GetParam();
    DadosCalculoCivil dados = dadosMarcoJunho();
    // Without correction or interest, SubTotal1 is exactly the principal.
    dados.parcelas.push_back(parcela({.data = "15/03/2010", .valor = c.principal, .correcao = false}));
    EntradaCalculoCivil e = entrada("10/06/2010");
    e.parametros.PercMulta = c.percentual;
    e.parametros.PercHonorarios = c.percentual;
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    EXPECT_EQ(r.resultados.SubTotal1, c.principal);
    EXPECT_EQ(r.resultados.ValorMulta, c.esperado);
    EXPECT_EQ(r.resultados.ValorHonorarios, c.esperado);
}

// Each product lies on or near half a cent in decimal: 4509207.05 × 10 % = 450920.705 rounds up to
// .71, 4509207.04 gives 450920.704 → .70, 2328647.66 gives 232864.766 → .77, and 1000.10 × 2.5 % =
// 25.0025 → 25.00.
INSTANTIATE_TEST_SUITE_P(Casos, FechamentoEmpates,
                         ::testing::Values(CasoFechamento{4509207.05, 10, 450920.71},
                                           CasoFechamento{26394856.15, 10, 2639485.62},
                                           CasoFechamento{2328647.65, 10, 232864.77},
                                           CasoFechamento{4509207.04, 10, 450920.70},
                                           CasoFechamento{2328647.66, 10, 232864.77},
                                           CasoFechamento{1000.10, 2.5, 25.00}));

} // namespace
