// The savings correction, table-driven: each case puts one plan row and a few INDPOUP days (purge days of the
// plans included) into a fresh data folder, runs the loader and the engine, and compares with amounts worked out
// apart from the program (decimal arithmetic: month by month compounding on base plus correction rounded to cents,
// partial periods by days over the days of the period's first month, currency changes cut to cents, interest by
// whole months split at 01/01/2003).

#include <gtest/gtest.h>

#include "PoupTestSupport.h"
#include "TestSupport.h"
#include "poupanca/CarregaDadosPoupanca.h"
#include "poupanca/CorrecaoPoupanca.h"

using namespace quintara;

namespace {

// One row of the correction table. It holds the balance row as the register stores it (start date,
// typed amount, percentage, correction and interest flags, interest start), the INDPOUP days, the
// run's choices and parameters, and the expected amounts as text. The test body formats each
// expected text to a fixed number of decimals: V, C, J, SubTotal1 and Honorarios at two places,
// and Multa, HonSentenca and TotalGeral at four.
struct CasoPoup {
    const char* nome;
    QDate dataInicial;
    double valor;
    double pct;
    QDate dataFinal;
    // Each day is given as date, ordinary rate and purge rate. An empty list makes the test body
    // first expect SemIndices and then add a zero day of 1980.
    std::vector<pouptest::Dia> dias;
    bool correcao, juros;
    QDate dataJuros;
    // sim feeds incluiExpurgos, and inicial and final feed the closed first and last month
    // choices. collor_abr_sim and collor_abr_nao differ only in sim, mes_unico and
    // mes_unico_fechado only in inicial, and final_parcial and final_parcial_fechado only in
    // final.
    bool sim, inicial, final;
    // r1, r2, multa, hon, honFixo, honSent, outros1 and outros2 fill the eight values of
    // EntradaPoupanca::parametros in that order. A change in that aggregate's member order must be
    // matched where the test body builds it.
    double r1, r2;
    bool compostos;
    double multa, hon, honFixo, honSent;
    bool honComMulta, multa475;
    double outros1, outros2;
    // These are kept as text so a mismatch shows as a decimal string. They use a dot and no
    // thousands separator, as QString::number writes.
    const char *V, *C, *J, *SubTotal1, *Multa, *Honorarios, *HonSentenca, *TotalGeral;
};

// Builds the table once, in a function-local static, and returns it by reference so ValuesIn can
// copy the cases when the suite is registered.
const std::vector<CasoPoup>& casos()
{
    // Worked amounts: V is valor times pct %, e.g. 50000 * 45,024 % = 22512,00. In collor_abr_nao,
    // C is 112,56 + 113,12 (22624,56 * 0,5 %) + 136,43 (22737,68 * 0,6 %) = 362,11. With sim, the
    // first month takes 8,4094 % and gives 1893,12 + 122,03 + 147,16 = 2162,31. In bresser_simples
    // the fine is 26824,90 * 2 % = 536,498 -> 536,50, and the total is 26824,90 + 536,50 + 2682,49
    // = 30043,89.
    static const std::vector<CasoPoup> c = {
    {"bresser_simples", QDate(1987, 6, 10), 100000, 8.0794, QDate(1988, 3, 20), {{QDate(1987, 7, 10), 9.8, 0.0}, {QDate(1987, 8, 10), 13.2, 0.0}, {QDate(1987, 9, 10), 12.1, 0.0}, {QDate(1987, 10, 10), 13.9, 0.0}, {QDate(1987, 11, 10), 15.4, 0.0}, {QDate(1987, 12, 10), 18.5, 0.0}, {QDate(1988, 1, 10), 17.9, 0.0}, {QDate(1988, 2, 10), 17.6, 0.0}, {QDate(1988, 3, 10), 18.9, 0.0}}, true, true, QDate(1987, 6, 10), true, false, false, 0.5, 0.5, false, 2, 10, 0, 0, false, false, 0, 0,
     "8079.40", "17713.77", "1031.73", "26824.90", "536.5000", "2682.49", "0.0000", "30043.8900"},
    {"bresser_moeda", QDate(1987, 6, 10), 100000000, 8.0794, QDate(1989, 2, 20), {{QDate(1987, 7, 10), 0.5, 0.0}, {QDate(1987, 8, 10), 11.7, 0.0}, {QDate(1987, 9, 10), 4.5, 0.0}, {QDate(1987, 10, 10), 15.7, 0.0}, {QDate(1987, 11, 10), 8.5, 0.0}, {QDate(1987, 12, 10), 1.3, 0.0}, {QDate(1988, 1, 10), 12.5, 0.0}, {QDate(1988, 2, 10), 5.3, 0.0}, {QDate(1988, 3, 10), 16.5, 0.0}, {QDate(1988, 4, 10), 9.3, 0.0}, {QDate(1988, 5, 10), 2.1, 0.0}, {QDate(1988, 6, 10), 13.3, 0.0}, {QDate(1988, 7, 10), 6.1, 0.0}, {QDate(1988, 8, 10), 17.3, 0.0}, {QDate(1988, 9, 10), 10.1, 0.0}, {QDate(1988, 10, 10), 2.9, 0.0}, {QDate(1988, 11, 10), 14.1, 0.0}, {QDate(1988, 12, 10), 6.9, 0.0}, {QDate(1989, 1, 10), 18.1, 0.0}, {QDate(1989, 2, 10), 10.9, 0.0}}, true, true, QDate(1987, 6, 10), true, false, false, 0.5, 0.5, true, 2, 10, 0, 10, true, true, 150.25, -20,
     "8079.40", "36300.35", "4411.28", "48791.03", "1075.3544", "4976.69", "5376.7720", "60350.0964"},
    {"collor_abr_sim", QDate(1990, 4, 5), 50000, 45.024, QDate(1990, 8, 5), {{QDate(1990, 5, 5), 0.5, 8.4094}, {QDate(1990, 6, 5), 0.5, 0.0}, {QDate(1990, 7, 5), 0.6, 0.0}}, true, true, QDate(1990, 4, 5), true, false, false, 0.5, 0.5, false, 10, 0, 0, 0, false, false, 0, 0,
     "22512.00", "2162.31", "370.11", "25044.42", "2504.4400", "0.00", "0.0000", "27548.8600"},
    {"collor_abr_nao", QDate(1990, 4, 5), 50000, 45.024, QDate(1990, 8, 5), {{QDate(1990, 5, 5), 0.5, 8.4094}, {QDate(1990, 6, 5), 0.5, 0.0}, {QDate(1990, 7, 5), 0.6, 0.0}}, true, true, QDate(1990, 4, 5), false, false, false, 0.5, 0.5, false, 10, 0, 0, 0, false, false, 0, 0,
     "22512.00", "362.11", "343.11", "23217.22", "2321.7200", "0.00", "0.0000", "25538.9400"},
    {"mes_unico", QDate(1991, 2, 10), 10000, 14.9444, QDate(1991, 3, 25), {{QDate(1991, 3, 10), 1.5, 0.0}}, true, false, QDate(1991, 2, 10), true, false, false, 0.5, 0.5, false, 0, 0, 0, 0, false, false, 0, 0,
     "1494.44", "10.85", "0.00", "1505.29", "0.0000", "0.00", "0.0000", "1505.2900"},
    {"mes_unico_fechado", QDate(1991, 2, 10), 10000, 14.9444, QDate(1991, 3, 25), {{QDate(1991, 3, 10), 1.5, 0.0}}, true, false, QDate(1991, 2, 10), true, true, false, 0.5, 0.5, false, 0, 0, 0, 0, false, false, 0, 0,
     "1494.44", "22.42", "0.00", "1516.86", "0.0000", "0.00", "0.0000", "1516.8600"},
    {"final_parcial", QDate(1991, 2, 10), 10000, 14.9444, QDate(1991, 5, 20), {{QDate(1991, 3, 10), 1.5, 0.0}, {QDate(1991, 4, 10), 1.2, 0.0}, {QDate(1991, 5, 10), 0.9, 0.0}, {QDate(1991, 6, 10), 1.1, 0.0}}, true, false, QDate(1991, 2, 10), true, false, false, 0.5, 0.5, false, 0, 0, 0, 0, false, false, 0, 0,
     "1494.44", "45.08", "0.00", "1539.52", "0.0000", "0.00", "0.0000", "1539.5200"},
    {"final_parcial_fechado", QDate(1991, 2, 10), 10000, 14.9444, QDate(1991, 5, 20), {{QDate(1991, 3, 10), 1.5, 0.0}, {QDate(1991, 4, 10), 1.2, 0.0}, {QDate(1991, 5, 10), 0.9, 0.0}, {QDate(1991, 6, 10), 1.1, 0.0}}, true, false, QDate(1991, 2, 10), true, false, true, 0.5, 0.5, false, 0, 0, 0, 0, false, false, 0, 0,
     "1494.44", "60.12", "0.00", "1554.56", "0.0000", "0.00", "0.0000", "1554.5600"},
    {"mes_sem_indice", QDate(1991, 2, 10), 10000, 14.9444, QDate(1991, 6, 10), {{QDate(1991, 3, 10), 1.5, 0.0}, {QDate(1991, 5, 10), 0.9, 0.0}}, true, false, QDate(1991, 2, 10), true, false, false, 0.5, 0.5, false, 0, 0, 0, 0, false, false, 0, 0,
     "1494.44", "36.07", "0.00", "1530.51", "0.0000", "0.00", "0.0000", "1530.5100"},
    {"conversao", QDate(1991, 2, 10), 5000000000, 8.0794, QDate(1994, 8, 1), {{QDate(1987, 7, 10), 9.8, 0.0}, {QDate(1987, 8, 10), 13.2, 0.0}, {QDate(1987, 9, 10), 12.1, 0.0}, {QDate(1987, 10, 10), 13.9, 0.0}, {QDate(1987, 11, 10), 15.4, 0.0}, {QDate(1987, 12, 10), 18.5, 0.0}, {QDate(1988, 1, 10), 17.9, 0.0}, {QDate(1988, 2, 10), 17.6, 0.0}, {QDate(1988, 3, 10), 18.9, 0.0}}, false, true, QDate(1991, 2, 10), true, false, false, 0.5, 0.5, false, 0, 0, 500, 0, false, false, 0, 0,
     "146.89", "0.00", "29.38", "176.27", "0.0000", "500.00", "0.0000", "676.2700"},
    {"final_antes", QDate(1987, 6, 10), 100000, 8.0794, QDate(1987, 7, 1), {{QDate(1987, 7, 10), 9.8, 0.0}, {QDate(1987, 8, 10), 13.2, 0.0}, {QDate(1987, 9, 10), 12.1, 0.0}, {QDate(1987, 10, 10), 13.9, 0.0}, {QDate(1987, 11, 10), 15.4, 0.0}, {QDate(1987, 12, 10), 18.5, 0.0}, {QDate(1988, 1, 10), 17.9, 0.0}, {QDate(1988, 2, 10), 17.6, 0.0}, {QDate(1988, 3, 10), 18.9, 0.0}}, true, true, QDate(1987, 6, 10), true, false, false, 0.5, 0.5, false, 0, 0, 0, 0, false, false, 0, 0,
     "8079.40", "0.00", "0.00", "8079.40", "0.0000", "0.00", "0.0000", "8079.4000"},
    // half-cent ties of the fine and the fee go up (10 % of 4.509.207,05 = 450.920,705)
    {"empate_multa", QDate(1987, 6, 10), 4509207.05, 100, QDate(1987, 7, 1), {{QDate(1987, 7, 10), 9.8, 0.0}}, true, true, QDate(1987, 6, 10), true, false, false, 0.5, 0.5, false, 10, 10, 0, 0, false, false, 0, 0,
     "4509207.05", "0.00", "0.00", "4509207.05", "450920.7100", "450920.71", "0.0000", "5411048.4700"},
    {"empate_multa_2", QDate(1987, 6, 10), 2328647.65, 100, QDate(1987, 7, 1), {{QDate(1987, 7, 10), 9.8, 0.0}}, true, true, QDate(1987, 6, 10), true, false, false, 0.5, 0.5, false, 10, 10, 0, 0, false, false, 0, 0,
     "2328647.65", "0.00", "0.00", "2328647.65", "232864.7700", "232864.77", "0.0000", "2794377.1900"},
    {"sem_empate", QDate(1987, 6, 10), 2328647.64, 100, QDate(1987, 7, 1), {{QDate(1987, 7, 10), 9.8, 0.0}}, true, true, QDate(1987, 6, 10), true, false, false, 0.5, 0.5, false, 10, 10, 0, 0, false, false, 0, 0,
     "2328647.64", "0.00", "0.00", "2328647.64", "232864.7600", "232864.76", "0.0000", "2794377.1600"},
    {"juros_2003", QDate(1991, 2, 10), 5000000000, 14.9444, QDate(2010, 6, 10), {}, false, true, QDate(1991, 2, 10), true, false, false, 0.5, 1.0, false, 0, 0, 0, 0, false, false, 0, 0,
     "271.71", "0.00", "434.74", "706.45", "0.0000", "0.00", "0.0000", "706.4500"},
    {"juros_2000", QDate(1991, 2, 10), 5000000000, 14.9444, QDate(2000, 6, 10), {}, false, true, QDate(1991, 2, 10), true, false, false, 0.5, 1.0, false, 0, 0, 0, 0, false, false, 0, 0,
     "271.71", "0.00", "150.80", "422.51", "0.0000", "0.00", "0.0000", "422.5100"},
    {"juros_compostos_2003", QDate(1991, 2, 10), 5000000000, 14.9444, QDate(2010, 6, 10), {}, false, true, QDate(1991, 2, 10), true, false, false, 0.5, 1.0, true, 0, 0, 0, 0, false, false, 0, 0,
     "271.71", "0.00", "666.99", "938.70", "0.0000", "0.00", "0.0000", "938.7000"},
    {"juros_depois_2003", QDate(1991, 2, 10), 5000000000, 14.9444, QDate(2010, 6, 10), {}, false, true, QDate(2004, 3, 1), true, false, false, 0.5, 1.0, false, 0, 0, 0, 0, false, false, 0, 0,
     "271.71", "0.00", "203.78", "475.49", "0.0000", "0.00", "0.0000", "475.4900"},
    };
    // mes_sem_indice has no April 1991 day: its C of 36,07 is 22,42 (1494,44 * 1,5 %) plus 13,65
    // (1516,86 * 0,9 %), so the missing month adds nothing. final_parcial's C of 45,08 adds 18,20
    // for April and 4,46 for May (1535,06 * 0,9 % * 10 / 31). conversao's V cuts 5000000000 *
    // 8,0794 % / 1000 / 2750 = 146,898... to 146,89. juros_depois_2003 is 75 whole months at 1 %
    // from 01/03/2004: 271,71 * 75 % = 203,78.
    return c;
}

// Formats at a fixed number of decimals, rounding as QString::number does, so amounts are compared
// as text and not by double equality.
QString f(double x, int casas) { return QString::number(x, 'f', casas); }

class PoupCorrecao : public ::testing::TestWithParam<CasoPoup> {};

} // namespace

// Each case writes one row of case CASO under plan A, loads it through CarregaDadosPoupanca and
// runs the engine. This checks the loader's reading of the stored row along with the arithmetic.
TEST_P(PoupCorrecao, MatchesTheAmountsWorkedOutApart)
{
    const CasoPoup& k = GetParam();
    // The database is rebuilt for each case, so rows and index days of an earlier case never reach
    // this one.
    testsupport::freshDatabase();
    pouptest::caso(QStringLiteral("CASO"));
    pouptest::saldo(QStringLiteral("CASO"), QStringLiteral("A"), k.dataInicial, k.valor, k.pct, k.correcao, k.juros,
                    k.dataJuros);
    pouptest::dias(k.dias);

    DadosPoupanca dados;
    QString erro;
    ASSERT_TRUE(CarregaDadosPoupanca(QStringLiteral("CASO"), QStringLiteral("A"), &dados, &erro)) << erro.toStdString();
    // Plan A with its one saved row must give exactly one balance, because every check below reads
    // r.linhas.front().
    ASSERT_EQ(dados.saldos.size(), 1u);

    EntradaPoupanca e;
    e.dataFinal = k.dataFinal;
    e.incluiExpurgos = k.sim;
    e.mesFechadoInicial = k.inicial;
    e.mesFechadoFinal = k.final;
    e.jurosCompostos = k.compostos;
    e.honorariosComMulta = k.honComMulta;
    e.multa475J = k.multa475;
    e.parametros = {k.r1, k.r2, k.multa, k.hon, k.honFixo, k.honSent, k.outros1, k.outros2};
    ResultadoPoupanca r = CorrecaoPoupanca(e, dados).Executa();
    // Only the juros cases have an empty day list, and all of them have correcao false.
    if (k.dias.empty()) {
        // No index at all: nothing is computed.
        EXPECT_EQ(r.situacao, SituacaoPoupanca::SemIndices);
        // A single zero day of 1980, before every row's start, gives the loader an index without
        // adding any rate, so conversion and interest still run. The second load refills dados
        // before the run is repeated.
        pouptest::dias({{QDate(1980, 1, 1), 0, 0}});
        ASSERT_TRUE(CarregaDadosPoupanca(QStringLiteral("CASO"), QStringLiteral("A"), &dados, &erro));
        r = CorrecaoPoupanca(e, dados).Executa();
    }
    ASSERT_TRUE(r.concluido());
    ASSERT_EQ(r.linhas.size(), 1u);
    const RastroPoupanca& l = r.linhas.front();
    EXPECT_EQ(f(l.V, 2), QString::fromLatin1(k.V));
    EXPECT_EQ(f(l.C, 2), QString::fromLatin1(k.C));
    EXPECT_EQ(f(l.J, 2), QString::fromLatin1(k.J));
    // The principal total is expected to equal the typed amount itself, before the percentage and
    // any currency cut.
    EXPECT_EQ(f(r.totais.NonoTotal, 2), f(k.valor, 2));
    EXPECT_EQ(f(r.resultados.SubTotal1, 2), QString::fromLatin1(k.SubTotal1));
    // Four places show that the engine already rounded these to cents, e.g. 450920.7100 and not
    // 450920.7050.
    EXPECT_EQ(f(r.resultados.ValorMulta, 4), QString::fromLatin1(k.Multa));
    EXPECT_EQ(f(r.resultados.ValorHonorarios, 2), QString::fromLatin1(k.Honorarios));
    EXPECT_EQ(f(r.resultados.ValorHonorariosSentenca, 4), QString::fromLatin1(k.HonSentenca));
    EXPECT_EQ(f(r.resultados.TotalGeral, 4), QString::fromLatin1(k.TotalGeral));
}

// Each case is named by nome, which gtest requires to be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, PoupCorrecao, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<CasoPoup>& i) { return std::string(i.param.nome); });

// A row of 10/06/1987 starts its correction on 10/07/1987 with valorInicial 100000 * 8,0794 % =
// 8079,40. Each step is dated at the end of its period and carries the period's start and that
// start day's rate.
TEST(PoupCorrecaoPassos, BresserStartsOneMonthLaterWithTheRateOfThatDay)
{
    testsupport::freshDatabase();
    pouptest::caso(QStringLiteral("B"));
    pouptest::saldo(QStringLiteral("B"), QStringLiteral("A"), QDate(1987, 6, 10), 100000, 8.0794);
    pouptest::dias(pouptest::mensais(QDate(1987, 7, 10), {9.8, 13.2, 12.1}));
    pouptest::dias({{QDate(1987, 7, 11), 50, 0}});   // another day of the month is never read
    DadosPoupanca dados;
    ASSERT_TRUE(CarregaDadosPoupanca(QStringLiteral("B"), QStringLiteral("A"), &dados));
    EntradaPoupanca e;
    e.dataFinal = QDate(1987, 10, 10);
    const ResultadoPoupanca r = CorrecaoPoupanca(e, dados).Executa();
    ASSERT_TRUE(r.concluido());
    const RastroPoupanca& l = r.linhas.front();
    EXPECT_EQ(l.dataInicioCorrecao, QDate(1987, 7, 10));
    EXPECT_DOUBLE_EQ(l.valorInicial, 8079.40);
    EXPECT_EQ(l.simboloCorrecao, QStringLiteral("Cz$"));
    // Rates from 10/07 to 10/09 and a final date of 10/10/1987 give three whole-month steps, the
    // last one dated on the final date.
    ASSERT_EQ(l.passos.size(), 3u);
    EXPECT_EQ(l.passos[0].data, QDate(1987, 8, 10));
    EXPECT_EQ(l.passos[0].inicioPeriodo, QDate(1987, 7, 10));
    EXPECT_DOUBLE_EQ(l.passos[0].percentual, 9.8);
    // 8079,40 * 9,8 % = 791,7812 -> 791,78; then (8079,40 + 791,78) * 13,2 % = 1170,99576 -> C 1962,78
    EXPECT_EQ(f(l.passos[0].acumulado, 2), QStringLiteral("8871.18"));
    EXPECT_EQ(f(l.passos[1].acumulado, 2), QStringLiteral("10042.18"));
    EXPECT_EQ(l.passos[2].data, QDate(1987, 10, 10));
}

// With incluiExpurgos, the first step's rate is the purge 8,4094 % and the step is marked; without
// it, the ordinary 0,5 % applies. The second day has no purge rate and is never marked.
TEST(PoupCorrecaoPassos, PurgeDayMarksOnlyWithSim)
{
    testsupport::freshDatabase();
    pouptest::caso(QStringLiteral("C"));
    pouptest::saldo(QStringLiteral("C"), QStringLiteral("D"), QDate(1990, 4, 5), 50000, 45.024);
    pouptest::dias({{QDate(1990, 5, 5), 0.5, 8.4094}, {QDate(1990, 6, 5), 0.5, 0}});
    DadosPoupanca dados;
    ASSERT_TRUE(CarregaDadosPoupanca(QStringLiteral("C"), QStringLiteral("D"), &dados));
    for (bool sim : {true, false}) {
        EntradaPoupanca e;
        e.dataFinal = QDate(1990, 7, 5);
        e.incluiExpurgos = sim;
        const ResultadoPoupanca r = CorrecaoPoupanca(e, dados).Executa();
        const RastroPoupanca& l = r.linhas.front();
        ASSERT_EQ(l.passos.size(), 2u);
        EXPECT_EQ(l.passos[0].marcaExpurgo, sim);
        EXPECT_DOUBLE_EQ(l.passos[0].percentual, sim ? 8.4094 : 0.5);
        EXPECT_FALSE(l.passos[1].marcaExpurgo);
    }
}

TEST(PoupCorrecaoPassos, CurrencyChangeInsideTheFirstPeriodWaitsForTheSecond)
{
    // Verão row of 10/12/1988: the correction starts 10/01/1989 and the change of 16/01/1989 falls in the first
    // period; it is applied after the second.
    testsupport::freshDatabase();
    pouptest::caso(QStringLiteral("V"));
    pouptest::saldo(QStringLiteral("V"), QStringLiteral("B"), QDate(1988, 12, 10), 1000000, 20.4628);
    pouptest::dias(pouptest::mensais(QDate(1989, 1, 10), {10, 10, 10}));
    DadosPoupanca dados;
    // The plan is passed empty; the only row of case V is the plan B row.
    ASSERT_TRUE(CarregaDadosPoupanca(QStringLiteral("V"), {}, &dados));
    EntradaPoupanca e;
    e.dataFinal = QDate(1989, 4, 10);
    const ResultadoPoupanca r = CorrecaoPoupanca(e, dados).Executa();
    const RastroPoupanca& l = r.linhas.front();
    // Three monthly steps plus one currency change step make four. The change is placed third,
    // after the second month, and not at its own date inside the first period.
    ASSERT_EQ(l.passos.size(), 4u);
    EXPECT_EQ(l.passos[0].tipo, PassoPoupanca::Tipo::Mes);
    EXPECT_EQ(l.passos[1].tipo, PassoPoupanca::Tipo::Mes);
    EXPECT_EQ(l.passos[2].tipo, PassoPoupanca::Tipo::MudancaMoeda);
    EXPECT_EQ(l.passos[2].simboloAnterior, QStringLiteral("Cz$"));
    EXPECT_EQ(l.passos[2].simboloNovo, QStringLiteral("NCz$"));
    // simboloAtual follows the last change, so the row's later amounts are in NCz$.
    EXPECT_EQ(l.simboloAtual, QStringLiteral("NCz$"));
    // 204628,00: +20462,80 = 225090,80; +22509,08 -> C 42971,88; / 1000 cut: V 204,62, C 42,97; + 24,759 -> 67,73
    EXPECT_EQ(f(l.V, 2), QStringLiteral("204.62"));
    EXPECT_EQ(f(l.C, 2), QStringLiteral("67.73"));
}

// Case X has no plan B row, so data loaded for plan B give SemParcela. Once plan A is loaded, a
// null QDate as final date gives DataInvalida.
TEST(PoupCorrecaoPassos, NoRowOfThePlanAndBadDate)
{
    testsupport::freshDatabase();
    pouptest::caso(QStringLiteral("X"));
    pouptest::saldo(QStringLiteral("X"), QStringLiteral("A"), QDate(1987, 6, 10), 1000, 8.0794);
    pouptest::dias({{QDate(1987, 7, 10), 1, 0}});
    DadosPoupanca dados;
    ASSERT_TRUE(CarregaDadosPoupanca(QStringLiteral("X"), QStringLiteral("B"), &dados));
    EntradaPoupanca e;
    e.dataFinal = QDate(1990, 1, 1);
    EXPECT_EQ(CorrecaoPoupanca(e, dados).Executa().situacao, SituacaoPoupanca::SemParcela);
    ASSERT_TRUE(CarregaDadosPoupanca(QStringLiteral("X"), QStringLiteral("A"), &dados));
    e.dataFinal = QDate();
    EXPECT_EQ(CorrecaoPoupanca(e, dados).Executa().situacao, SituacaoPoupanca::DataInvalida);
    // The index ends on 10/07/1987: a final date in July is covered, one in August is not.
    e.dataFinal = QDate(1987, 7, 31);
    const ResultadoPoupanca r = CorrecaoPoupanca(e, dados).Executa();
    EXPECT_TRUE(r.concluido());
    EXPECT_FALSE(r.indiceDesatualizado);
    EXPECT_EQ(r.ultimoIndice, QDate(1987, 7, 10));
    e.dataFinal = QDate(1987, 8, 1);
    EXPECT_TRUE(CorrecaoPoupanca(e, dados).Executa().indiceDesatualizado);
}

// A change takes effect only after its date: on 28/02/1986 and on 16/01/1989 the earlier symbol
// still holds. Before the first change, SimboloAntesDe answers "$$$".
TEST(PoupCorrecaoPassos, SymbolInForce)
{
    const std::vector<MudancaMoeda> m = {{QDate(1986, 2, 28), QStringLiteral("Cz$"), 1000},
                                         {QDate(1989, 1, 16), QStringLiteral("NCz$"), 1000}};
    EXPECT_EQ(SimboloAntesDe(m, QDate(1986, 2, 28)), QStringLiteral("$$$"));
    EXPECT_EQ(SimboloAntesDe(m, QDate(1986, 3, 1)), QStringLiteral("Cz$"));
    EXPECT_EQ(SimboloAntesDe(m, QDate(1989, 1, 16)), QStringLiteral("Cz$"));
    EXPECT_EQ(SimboloAntesDe(m, QDate(1989, 1, 17)), QStringLiteral("NCz$"));
}
