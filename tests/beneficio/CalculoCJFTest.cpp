// The benefit update engine: accumulated interest, multipliers by month, the two walks, rounding of the
// fixed-point values, the date checks; and the loading of a case and a table from the data folder.

#include "core/Money.h"
#include "CjfTestSupport.h"
#include "TestSupport.h"

#include "beneficio/CalculoCJF.h"
#include "core/Datas.h"
#include "beneficio/CarregaDadosCJF.h"
#include "core/Datas.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using namespace quintara;
using cjfteste::d;

namespace {

struct Parc {
    const char* data;
    double valor;
    bool decimo = false;
};
struct Ind {
    const char* data;
    double fator;
};
struct Esperado {
    double multiplicador;
    double percJuros;
};

struct Caso {
    const char* nome;
    std::vector<Parc> parcelas;
    std::vector<Ind> indices;
    const char* F;
    const char* Dj;
    const char* Di;
    const char* Dc;
    double t1;
    double t2;
    std::vector<Esperado> esperados;   // per instalment, in the order of entry
    double jurosFinal;                 // A after the run
};

std::vector<ParcelaCJF> parcelasDe(const std::vector<Parc>& v)
{
    std::vector<ParcelaCJF> r;
    int n = 0;
    for (const Parc& p : v) {
        ParcelaCJF x;
        x.identificacao = QStringLiteral("CASO");
        x.numero = ++n;
        x.dataInicial = d(p.data);
        x.dataJuros = x.dataInicial;
        x.valor = p.valor;
        x.decimoTerceiro = p.decimo;
        r.push_back(x);
    }
    return r;
}

std::vector<IndiceCJF> indicesDe(const std::vector<Ind>& v)
{
    std::vector<IndiceCJF> r;
    for (const Ind& i : v)
        r.push_back({d(i.data), i.fator});
    return r;
}

EntradaCalculoCJF entrada(const Caso& c, const std::vector<Parc>& parcelas)
{
    EntradaCalculoCJF e;
    e.dataFinal = d(c.F);
    e.inicioHonorarios = d(parcelas.front().data);
    e.fimHonorarios = d(parcelas.back().data);
    e.dataJuros = d(c.Dj);
    e.jurosInicio = d(c.Di);
    e.correcaoInicio = d(c.Dc);
    e.primeiraParcela = d(parcelas.front().data);
    e.TaxaJuros1 = c.t1;
    e.TaxaJuros2 = c.t2;
    return e;
}

double r4(double x) { return std::nearbyint(x * 10000.0) / 10000.0; }

const std::vector<Ind> kMeses2010 = {{"01/01/2010", 1.40}, {"01/02/2010", 1.35}, {"01/03/2010", 1.25},
                                     {"01/04/2010", 1.20}, {"01/05/2010", 1.10}, {"01/06/2010", 1.00}};

const Caso kCasos[] = {
    // March, April and May at the second rate (Dj is before all of them): A = 3 x 0.5.
    {"uma parcela, taxa depois da mudanca", {{"01/03/2010", 1000.00}}, {{"01/03/2010", 1.25}}, "15/05/2010",
     "30/06/2009", "01/03/2010", "01/03/2010", 1.0, 0.5, {{1.25, 1.5}}, 1.5 + 0.5},
    // The last instalment bears its own month; each earlier one a month more.
    {"duas parcelas, uma taxa", {{"01/03/2010", 1000.00}, {"01/04/2010", 1000.00}}, kMeses2010, "30/04/2010",
     "01/01/2030", "01/03/2010", "01/03/2010", 1.0, 1.0, {{1.25, 2.0}, {1.20, 1.0}}, 3.0},
    // December, its 13th salary and January: the 13th and December bear the same percentage.
    {"decimo terceiro", {{"01/12/2010", 500.00}, {"01/12/2010", 250.00, true}, {"01/01/2011", 500.00}},
     {{"01/12/2010", 1.20}, {"01/01/2011", 1.10}}, "31/01/2011", "01/01/2030", "01/12/2010", "01/12/2010", 1.0, 1.0,
     {{1.20, 2.0}, {1.20, 2.0}, {1.10, 1.0}}, 3.0},
    // Dj later than every month counted: every month at the first rate.
    {"Dj depois de tudo", {{"01/03/2010", 100.00}, {"01/04/2010", 100.00}}, kMeses2010, "31/05/2010", "01/01/2030",
     "01/03/2010", "01/03/2010", 2.0, 0.5, {{1.25, 6.0}, {1.20, 4.0}}, 8.0},
    // The rate changes between the months: April and May at 0.5 (Dj = 01/04), March and February at 1.
    {"mudanca de taxa no meio",
     {{"01/02/2010", 100.00}, {"01/03/2010", 100.00}, {"01/04/2010", 100.00}},
     kMeses2010, "31/05/2010", "01/04/2010", "01/02/2010", "01/02/2010", 1.0, 0.5,
     {{1.35, 3.0}, {1.25, 2.0}, {1.20, 1.0}}, 4.0},
    // Correction from 01/05/2010 (the 1st): March and April take April's multiplier.
    {"correcao a partir do dia 1", {{"01/03/2010", 100.00}, {"01/04/2010", 100.00}}, kMeses2010, "30/04/2010",
     "01/01/2030", "01/03/2010", "01/05/2010", 1.0, 1.0, {{1.20, 2.0}, {1.20, 1.0}}, 3.0},
    // Correction from 15/05/2010: both take May's.
    {"correcao a partir do meio do mes", {{"01/03/2010", 100.00}, {"01/04/2010", 100.00}}, kMeses2010, "30/04/2010",
     "01/01/2030", "01/03/2010", "15/05/2010", 1.0, 1.0, {{1.10, 2.0}, {1.10, 1.0}}, 3.0},
    // An instalment after the table's last month takes the last row.
    {"alem da tabela", {{"01/08/2010", 100.00}}, kMeses2010, "31/08/2010", "01/01/2030", "01/08/2010", "01/08/2010",
     1.0, 1.0, {{1.00, 1.0}}, 2.0},
    // Interest from 15/02/2010, after the first instalment: the months of L-1, April, March are added, then
    // February and January (on or before Di) keep the percentage reached.
    {"juros depois da primeira parcela",
     {{"01/01/2010", 100.00}, {"01/02/2010", 100.00}, {"01/03/2010", 100.00}, {"01/04/2010", 100.00}}, kMeses2010,
     "30/04/2010", "01/01/2030", "15/02/2010", "01/01/2010", 1.0, 1.0,
     {{1.40, 4.0}, {1.35, 4.0}, {1.25, 3.0}, {1.20, 2.0}}, 4.0},
    // Interest after the first instalment and a last instalment after the rate change: the months after the last
    // instalment are kept (not dropped) and the walk goes on from them.
    {"juros depois e ultima parcela apos Dj",
     {{"01/01/2010", 100.00}, {"01/02/2010", 100.00}, {"01/03/2010", 100.00}, {"01/04/2010", 100.00}}, kMeses2010,
     "31/05/2010", "01/03/2010", "15/02/2010", "01/01/2010", 1.0, 0.5,
     {{1.40, 3.0}, {1.35, 3.0}, {1.25, 2.0}, {1.20, 1.5}}, 3.0},
    // A lowered day stays lowered: 31/01, 28/02, 28/03, 28/04 are all on or before 29/04.
    {"dia rebaixado", {{"31/01/2010", 100.00}}, kMeses2010, "29/04/2010", "01/01/2030", "31/01/2010", "31/01/2010",
     1.0, 1.0, {{1.40, 4.0}}, 5.0},
    // A month of interest per calendar month: the 1995 bonus beside February's instalment bears February's
    // percentage and adds no month to the instalments before it.
    {"abono no mes de fevereiro",
     {{"01/01/1995", 70.00}, {"01/02/1995", 70.00}, {"10/02/1995", 15.00}, {"01/03/1995", 70.00}},
     {{"01/01/1995", 1.3}, {"01/02/1995", 1.2}, {"01/03/1995", 1.1}}, "31/03/1995", "01/01/2030", "01/01/1995",
     "01/01/1995", 1.0, 1.0, {{1.3, 3.0}, {1.2, 2.0}, {1.2, 2.0}, {1.1, 1.0}}, 4.0},
    // A gap of months: January bears April's percentage plus February, March and its own month.
    {"meses sem parcela", {{"01/01/2010", 100.00}, {"01/04/2010", 100.00}}, kMeses2010, "30/04/2010", "01/01/2030",
     "01/01/2010", "01/01/2010", 1.0, 1.0, {{1.40, 4.0}, {1.20, 1.0}}, 5.0},
    // The generator's last December: the 13th row dated 01/12 before the month's row dated 31/12; both bear
    // December's percentage and November one month more.
    {"decimo terceiro antes da ultima parcela",
     {{"01/11/2011", 545.00}, {"01/12/2011", 545.00, true}, {"31/12/2011", 545.00}},
     {{"01/11/2011", 1.05}, {"01/12/2011", 1.04}}, "31/12/2011", "01/01/2030", "01/11/2011", "01/11/2011", 1.0, 1.0,
     {{1.05, 2.0}, {1.04, 1.0}, {1.04, 1.0}}, 3.0},
    // Each step of A is rounded to four decimals: 0.1235, 0.2470, 0.3705.
    {"arredondamento de A", {{"01/03/2010", 333.33}}, {{"01/03/2010", 1.23456789}}, "31/05/2010", "01/01/2030",
     "01/03/2010", "01/03/2010", 0.123456, 0.123456, {{1.23456789, 0.3705}}, 0.4940},
};

class CalculoCJFCaso : public ::testing::TestWithParam<Caso> {};

TEST_P(CalculoCJFCaso, LinhasETotais)
{
    const Caso& c = GetParam();
    const auto parcelas = parcelasDe(c.parcelas);
    const ResultadoCalculoCJF r = CalculaCJF(entrada(c, c.parcelas), parcelas, indicesDe(c.indices));
    ASSERT_TRUE(r.concluido);
    ASSERT_EQ(r.linhas.size(), c.esperados.size());
    double tp = 0, tc = 0, tj = 0, tt = 0;
    // The totals are summed in the walk's order, from the last instalment back.
    for (int i = int(c.parcelas.size()) - 1; i >= 0; --i) {
        const LinhaResultadoCJF& l = r.linhas[size_t(i)];
        const Esperado& e = c.esperados[size_t(i)];
        SCOPED_TRACE(c.parcelas[size_t(i)].data);
        EXPECT_EQ(l.parcela.dataInicial, d(c.parcelas[size_t(i)].data));
        EXPECT_DOUBLE_EQ(l.Multiplicador, e.multiplicador);
        EXPECT_NEAR(l.PercJuros, e.percJuros, 1e-9);
        // The corrected value and its interest in cents, as the statement prints them (none of these cases lies
        // near half a cent).
        const double corrigido = std::round(c.parcelas[size_t(i)].valor * e.multiplicador * 100.0) / 100.0;
        const double juros = std::round(corrigido * e.percJuros) / 100.0;
        EXPECT_NEAR(l.Corrigido, corrigido, 1e-9);
        EXPECT_NEAR(l.ValorJuros, juros, 1e-9);
        EXPECT_NEAR(l.Total, corrigido + juros, 1e-9);
        tp = r4(tp + c.parcelas[size_t(i)].valor);
        tc = r4(tc + corrigido);
        tj = r4(tj + juros);
        tt = r4(tt + corrigido + juros);
    }
    EXPECT_NEAR(r.totais.TotalParcelas, tp, 1e-9);
    EXPECT_NEAR(r.totais.TotalCorrecao, tc, 1e-9);
    EXPECT_NEAR(r.totais.TotalJurosCorrecao, tj, 1e-9);
    EXPECT_NEAR(r.totais.TotalTotal, tt, 1e-9);
    EXPECT_NEAR(r.totais.JurosUltimaParcela, c.jurosFinal, 1e-9);
    EXPECT_EQ(r.totais.UltimaParcela, d(c.parcelas.back().data));
}

INSTANTIATE_TEST_SUITE_P(Casos, CalculoCJFCaso, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             std::string s = i.param.nome;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

TEST(CalculoCJF, ExemploDoCalculoComValoresRedondos)
{
    const Caso& c = kCasos[0];
    const auto r = CalculaCJF(entrada(c, c.parcelas), parcelasDe(c.parcelas), indicesDe(c.indices));
    ASSERT_EQ(r.linhas.size(), 1u);
    EXPECT_DOUBLE_EQ(r.linhas[0].Corrigido, 1250.00);
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorJuros, 18.75);
    EXPECT_DOUBLE_EQ(r.linhas[0].Total, 1268.75);
}

TEST(CalculoCJF, LinhasEmCentavosETotaisQueSomamAsLinhas)
{
    // 333.33 x 1.23456789 = 411.5185... is kept as the 411,52 the statement prints, and its interest at 0,3705 %
    // as 1,52 (1,5247...): the line adds up to its total and the totals to the lines.
    const Caso& c = kCasos[14];
    const auto r = CalculaCJF(entrada(c, c.parcelas), parcelasDe(c.parcelas), indicesDe(c.indices));
    ASSERT_EQ(r.linhas.size(), 1u);
    EXPECT_DOUBLE_EQ(r.linhas[0].Corrigido, 411.52);
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorJuros, 1.52);
    EXPECT_DOUBLE_EQ(r.linhas[0].Total, 413.04);
    EXPECT_DOUBLE_EQ(r.totais.TotalCorrecao, 411.52);
    EXPECT_DOUBLE_EQ(r.totais.TotalJurosCorrecao, 1.52);
    EXPECT_DOUBLE_EQ(r.totais.TotalTotal, 413.04);
}

TEST(CalculoCJF, DatasInvalidasTodasAvisadas)
{
    EntradaCalculoCJF e;
    e.dataFinal = QDate();
    e.dataJuros = d("01/01/2010");
    e.inicioHonorarios = d("01/01/2010");
    e.fimHonorarios = d("01/01/2010");
    const auto r = CalculaCJF(e, parcelasDe({{"01/01/2010", 1.0}}), indicesDe({{"01/01/2010", 1.0}}));
    EXPECT_FALSE(r.concluido);
    ASSERT_EQ(r.mensagens.size(), 3);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Data final inválida !!"));
    EXPECT_EQ(r.mensagens[1].texto, QStringLiteral("Data juros Inicio inválida !!"));
    EXPECT_EQ(r.mensagens[2].texto, QStringLiteral("Data correcao  inválida !!"));
    EXPECT_EQ(r.foco, CampoCalculoCJF::DataFinal);
    EXPECT_TRUE(r.linhas.empty());
}

TEST(CalculoCJF, OrdemDeDigitacaoNaoMudaOResultado)
{
    // Fifteen months from January 2009 to March 2010 and April 2010 typed first: April bears its own month (1 %),
    // not the seventeen months it got when the run took the rows as typed.
    std::vector<ParcelaCJF> ordenadas;
    for (QDate m = d("01/01/2009"); m <= d("01/04/2010"); m = SomaUmMes(m)) {
        ParcelaCJF x;
        x.numero = int(ordenadas.size()) + 1;
        x.dataInicial = m;
        x.dataJuros = m;
        x.valor = 100.00 + double(ordenadas.size());
        ordenadas.push_back(x);
    }
    std::vector<ParcelaCJF> digitadas = ordenadas;
    std::rotate(digitadas.begin(), digitadas.end() - 1, digitadas.end());   // April first
    std::vector<ParcelaCJF> invertidas(ordenadas.rbegin(), ordenadas.rend());
    EntradaCalculoCJF e;
    e.dataFinal = d("30/04/2010");
    e.inicioHonorarios = d("01/01/2009");
    e.fimHonorarios = d("01/04/2010");
    e.dataJuros = d("01/01/2030");
    e.jurosInicio = d("01/01/2009");
    e.correcaoInicio = d("01/01/2009");
    e.primeiraParcela = d("01/01/2009");
    e.TaxaJuros1 = e.TaxaJuros2 = 1.0;
    const auto indices = indicesDe({{"01/01/2009", 1.5}, {"01/06/2009", 1.3}, {"01/04/2010", 1.0}});
    const auto base = CalculaCJF(e, ordenadas, indices);
    ASSERT_TRUE(base.concluido);
    ASSERT_EQ(base.linhas.size(), 16u);
    EXPECT_EQ(base.linhas.back().parcela.dataInicial, d("01/04/2010"));
    EXPECT_DOUBLE_EQ(base.linhas.back().PercJuros, 1.0);
    EXPECT_DOUBLE_EQ(base.linhas.front().PercJuros, 16.0);
    for (const auto* ordem : {&digitadas, &invertidas}) {
        const auto r = CalculaCJF(e, *ordem, indices);
        ASSERT_EQ(r.linhas.size(), base.linhas.size());
        for (size_t i = 0; i < r.linhas.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r.linhas[i].parcela.dataInicial, base.linhas[i].parcela.dataInicial);
            EXPECT_EQ(r.linhas[i].Multiplicador, base.linhas[i].Multiplicador);
            EXPECT_EQ(r.linhas[i].PercJuros, base.linhas[i].PercJuros);
            EXPECT_EQ(r.linhas[i].Total, base.linhas[i].Total);
        }
        EXPECT_EQ(r.totais.TotalTotal, base.totais.TotalTotal);
        EXPECT_EQ(r.totais.UltimaParcela, d("01/04/2010"));
    }
}

TEST(CalculoCJF, DataFinalForaDoPeriodoAceito)
{
    const Caso& c = kCasos[0];
    for (const char* f : {"01/01/2101", "31/12/9999", "31/12/1899"}) {
        SCOPED_TRACE(f);
        auto e = entrada(c, c.parcelas);
        e.dataFinal = d(f);
        const auto r = CalculaCJF(e, parcelasDe(c.parcelas), indicesDe(c.indices));
        EXPECT_FALSE(r.concluido);
        ASSERT_EQ(r.mensagens.size(), 1);
        EXPECT_EQ(r.mensagens[0].texto,
                  QStringLiteral("Data final fora do período aceito pelo cálculo (01/01/1900 a 31/12/2100) !!"));
        EXPECT_EQ(r.foco, CampoCalculoCJF::DataFinal);
        EXPECT_TRUE(r.linhas.empty());
    }
    auto e = entrada(c, c.parcelas);
    e.dataFinal = d("31/12/2100");
    EXPECT_TRUE(CalculaCJF(e, parcelasDe(c.parcelas), indicesDe(c.indices)).concluido);
}

TEST(CalculoCJF, TabelaSemIndices)
{
    const Caso& c = kCasos[0];
    const auto r = CalculaCJF(entrada(c, c.parcelas), parcelasDe(c.parcelas), {});
    EXPECT_FALSE(r.concluido);
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Tabela sem índices cadastrados !"));
}

TEST(CalculoCJF, CasoSemParcelas)
{
    const Caso& c = kCasos[0];
    const auto r = CalculaCJF(entrada(c, c.parcelas), {}, indicesDe(c.indices));
    EXPECT_TRUE(r.concluido);
    EXPECT_TRUE(r.linhas.empty());
    EXPECT_EQ(r.totais.TotalTotal, 0.0);
    EXPECT_EQ(r.totais.TotalParcelas, 0.0);
}

// The accumulated rate and the totals are four-decimal fixed-point values: QuatroCasas at every addition.
TEST(CalculoCJF, FixedPointValuesKeepFourDecimals)
{
    EXPECT_DOUBLE_EQ(QuatroCasas(0.246956), 0.2470);
    EXPECT_DOUBLE_EQ(QuatroCasas(1.00004), 1.0);
    EXPECT_DOUBLE_EQ(QuatroCasas(-2.71828), -2.7183);
    EXPECT_DOUBLE_EQ(QuatroCasas(411.51849), 411.5185);
}

TEST(CarregaDadosCJF, OrdemDeDataETabelaEscolhida)
{
    testsupport::freshDatabase();
    cjfteste::criaCaso(QStringLiteral("B-1"));
    cjfteste::criaCaso(QStringLiteral("B-2"));
    // Entered out of date order: the run takes them by date.
    cjfteste::criaParcela(QStringLiteral("B-1"), d("01/04/2010"), 510.00);
    cjfteste::criaParcela(QStringLiteral("B-2"), d("01/01/2010"), 1.00);
    cjfteste::criaParcela(QStringLiteral("B-1"), d("01/03/2010"), 255.1234, true);
    cjfteste::criaTabela(1, QStringLiteral("Benefícios"));
    cjfteste::criaTabela(2, QStringLiteral("Outra"));
    cjfteste::criaIndice(1, d("01/04/2010"), 1.2);
    cjfteste::criaIndice(1, d("01/03/2010"), 1.3);
    cjfteste::criaIndice(2, d("01/03/2010"), 9.9);

    std::vector<ParcelaCJF> p;
    ASSERT_TRUE(CarregaParcelasCJF(QStringLiteral("B-1"), &p));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].dataInicial, d("01/04/2010"));
    EXPECT_DOUBLE_EQ(p[1].valor, 510.00);
    EXPECT_FALSE(p[1].decimoTerceiro);
    EXPECT_EQ(p[0].dataInicial, d("01/03/2010"));
    EXPECT_DOUBLE_EQ(p[0].valor, 255.1234);
    EXPECT_TRUE(p[0].decimoTerceiro);

    std::vector<IndiceCJF> i;
    ASSERT_TRUE(CarregaIndicesCJF(1, &i));
    ASSERT_EQ(i.size(), 2u);
    EXPECT_EQ(i[0].data, d("01/03/2010"));
    EXPECT_DOUBLE_EQ(i[0].percentual, 1.3);
    EXPECT_DOUBLE_EQ(i[1].percentual, 1.2);
}

} // namespace

namespace {

// The benefit run refuses dates outside the supported ones, each with its message, before any month is walked.
TEST(CalculoCJF, DatesOutsideTheSupportedOnesStopTheRun)
{
    const Caso& c = kCasos[0];
    EntradaCalculoCJF e = entrada(c, c.parcelas);
    e.dataFinal = QDate(2101, 1, 1);
    e.jurosInicio = QDate(9999, 12, 31);
    auto r = CalculaCJF(e, parcelasDe(c.parcelas), indicesDe(c.indices));
    EXPECT_FALSE(r.concluido);
    ASSERT_EQ(r.mensagens.size(), 2);
    EXPECT_TRUE(r.mensagens[0].texto.startsWith(QString::fromUtf8("Data final fora do período aceito")));
    EXPECT_EQ(r.mensagens[1].texto, MensagemDataForaDaFaixa(QDate(9999, 12, 31)));
    EXPECT_TRUE(r.linhas.empty());
    e = entrada(c, c.parcelas);
    auto parcelas = parcelasDe(c.parcelas);
    parcelas.front().dataInicial = QDate(1850, 1, 1);
    r = CalculaCJF(e, parcelas, indicesDe(c.indices));
    EXPECT_FALSE(r.concluido);
    EXPECT_TRUE(r.linhas.empty());
}

} // namespace
