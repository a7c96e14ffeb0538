// The condominium update engine: the worked cases of the fee rules, and fees on the shipped IPCA and IGP-M series
// whose expected amounts this test computes on its own, in whole cents.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <map>

#include "TestSupport.h"
#include "cjf_condo/CondominioEngine.h"
#include "core/Money.h"

using namespace quintara;

namespace {

QDate d(const char* t) { return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy")); }

TabelaIndiceCivil tabela(QChar tipo, std::initializer_list<std::pair<const char*, double>> linhas)
{
    TabelaIndiceCivil t;
    t.codigo = 50;
    t.nome = QStringLiteral("TESTE");
    t.tipo = tipo;
    for (const auto& l : linhas)
        t.linhas.push_back({d(l.first), l.second});
    return t;
}

std::vector<MudancaMoeda> moedas()
{
    return {{d("16/03/1990"), QStringLiteral("Cr$"), 1},
            {d("01/08/1993"), QStringLiteral("CR$"), 1000},
            {d("01/07/1994"), QStringLiteral("R$"), 2750}};
}

DadosCalculoCondominio umaParcela(const TabelaIndiceCivil& t, const char* data, double valor, bool juros = false,
                                  const char* dataJuros = nullptr)
{
    DadosCalculoCondominio dados;
    dados.tabela = t;
    dados.moedas = moedas();
    UnidadeCondominio u{QStringLiteral("101"), QStringLiteral("Edificio Sol"), {}};
    u.parcelas.push_back({d(data), valor, juros, d(dataJuros ? dataJuros : data), true});
    dados.unidades.push_back(u);
    return dados;
}

EntradaCalculoCondominio entrada(const char* F, double multa = 0, double t1 = 0, double t2 = 0)
{
    EntradaCalculoCondominio e;
    e.dataFinal = d(F);
    e.parametros.PercMulta = multa;
    e.parametros.TaxaJuros1 = t1;
    e.parametros.TaxaJuros2 = t2;
    e.textoMulta = multa != 0 ? QString::number(multa) : QString();
    return e;
}

ResultadoCalculoCondominio executa(const EntradaCalculoCondominio& e, const DadosCalculoCondominio& dados)
{
    CondominioEngine motor(e, dados);
    return motor.Executa();
}

} // namespace

TEST(CondoEngine, PercentageTableCompoundsTheValueAndSumsThePercentagesForTheFine)
{
    const auto t = tabela('P', {{"01/03/2012", 1}, {"01/04/2012", 1}, {"01/05/2012", 1}});
    const auto r = executa(entrada("10/05/2012", 2), umaParcela(t, "15/03/2012", 100));
    ASSERT_TRUE(r.concluido());
    ASSERT_EQ(r.linhas.size(), 1u);
    const LinhaCondominio& l = r.linhas[0];
    EXPECT_DOUBLE_EQ(l.ValorMulta, 2.0);
    EXPECT_DOUBLE_EQ(l.ValorOriMulta, 102.0);
    EXPECT_DOUBLE_EQ(l.valorCorrecao, 1.85);   // 0.55, 1.56, then 9/31 of May
    EXPECT_DOUBLE_EQ(l.Correcao, 3.0);
    EXPECT_DOUBLE_EQ(l.ValorcMulta, 105.06);
    EXPECT_DOUBLE_EQ(l.Total, 105.06);
    EXPECT_DOUBLE_EQ(r.TotalDevido, 105.06);
    EXPECT_DOUBLE_EQ(r.TotalCorrigidoMulta, 105.06);
}

TEST(CondoEngine, IndexTableAddsTheRoundedCorrectionToTheValueWithFine)
{
    const auto t = tabela('V', {{"01/03/2012", 1000}, {"01/04/2012", 1013.3}, {"01/05/2012", 1021.7}});
    const auto r = executa(entrada("10/05/2012", 2), umaParcela(t, "15/03/2012", 100));
    ASSERT_TRUE(r.concluido());
    // 100 / 1000 * 1021.7 = 102.17
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 102.0 + 102.17 - 100.0);
    EXPECT_FALSE(r.linhas[0].temCorrecao);
}

TEST(CondoEngine, DailyTableTakesTheRowInForceOnEachDate)
{
    const auto t = tabela('D', {{"10/03/2012", 2.0}, {"20/03/2012", 2.5}});
    const auto r = executa(entrada("25/03/2012"), umaParcela(t, "15/03/2012", 80));
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 100.0);   // 80 / 2.0 * 2.5
}

struct CasoJuros {
    const char* nome;
    double t1, t2;
    bool aoAno, compostos;
    const char* S;
    const char* F;
    double jurosEsperados;   // on a base of 1000.00 with a table of no rows in the period (no correction)
};

class CondoJuros : public ::testing::TestWithParam<CasoJuros> {};

TEST_P(CondoJuros, SegmentsSplitOnTheFirstOf2003)
{
    const CasoJuros& c = GetParam();
    // One row far in the past keeps the table non-empty and leaves every month of the period without a rate.
    const auto t = tabela('P', {{"01/01/1995", 0}});
    EntradaCalculoCondominio e = entrada(c.F, 0, c.t1, c.t2);
    e.aoAno = c.aoAno;
    e.compostos = c.compostos;
    const auto r = executa(e, umaParcela(t, c.S, 1000, true, c.S));
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.linhas[0].Juros, c.jurosEsperados) << c.nome;
    EXPECT_DOUBLE_EQ(r.linhas[0].Total, 1000 + c.jurosEsperados) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CondoJuros,
    ::testing::Values(
        // one year at 1 % and one at 0.5 %, per year
        CasoJuros{"ao ano simples", 1, 0.5, true, false, "01/01/2002", "01/01/2004", 15.00},
        // equal rates: one segment; 730 days / 30.4375 = 23 whole months
        CasoJuros{"iguais ao mes", 1, 1, false, false, "01/01/2002", "01/01/2004", 230.00},
        // each year of 365 days is 11 whole months: 11 at 1 % and 11 at 0.5 %
        CasoJuros{"ao mes simples", 1, 0.5, false, false, "01/01/2002", "01/01/2004", 110.0 + 55.0},
        // compound per year: 1000 * (1.01 - 1) + 1000 * (1.005 - 1)
        CasoJuros{"ao ano compostos", 1, 0.5, true, true, "01/01/2002", "01/01/2004", 15.00},
        // start after the split: the second rate only; 730 days are 23 whole months
        CasoJuros{"depois do corte", 1, 0.5, false, false, "01/01/2010", "01/01/2012", 115.00},
        // final date before the split: the first rate only; 11 whole months
        CasoJuros{"antes do corte", 1, 0.5, false, false, "01/01/2001", "01/01/2002", 110.00},
        // compound per month on equal rates: 1000 * (1.01^23 - 1)
        CasoJuros{"compostos ao mes", 1, 1, false, true, "01/01/2002", "01/01/2004", 257.16}));

TEST(CondoEngine, FeesOnOrAfterTheFinalDateCountAtTheirValueWithFineAndBearNoInterest)
{
    const auto t = tabela('P', {{"01/03/2012", 1}});
    const auto r = executa(entrada("10/03/2012", 2, 1, 1), umaParcela(t, "15/03/2012", 100, true));
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.linhas[0].Juros, 0.0);
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 102.0);
    EXPECT_DOUBLE_EQ(r.linhas[0].Total, 102.0);
}

TEST(CondoEngine, AFeeWithoutCorrectionStillCountsAndBearsInterestOnItsValue)
{
    const auto t = tabela('P', {{"01/01/2012", 1}});
    auto dados = umaParcela(t, "01/01/2012", 100, true);
    dados.unidades[0].parcelas[0].correcao = false;
    const auto r = executa(entrada("01/01/2013", 0, 1, 1), dados);
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 100.0);
    EXPECT_DOUBLE_EQ(r.linhas[0].Juros, 12.0);
    EXPECT_DOUBLE_EQ(r.linhas[0].Total, 112.0);
}

TEST(CondoEngine, AFeeDueInTheFinalMonthRunsTheShareOfTheMonth)
{
    const auto t = tabela('P', {{"01/05/2012", 3.1}});
    const auto r = executa(entrada("20/05/2012"), umaParcela(t, "10/05/2012", 100));
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.linhas[0].valorCorrecao, 1.0);    // 10 days of 31 at 3.1 %
    EXPECT_DOUBLE_EQ(r.linhas[0].Correcao, 1.0);
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 101.0);
}

TEST(CondoEngine, CurrencyChangesCutTheValueAndTheCorrection)
{
    // A fee of CR$ 27,500.00 due 01/05/1994: the walk divides by 2750 once July has passed.
    const auto t = tabela('P', {{"01/05/1994", 10}, {"01/06/1994", 10}, {"01/07/1994", 0}, {"01/08/1994", 0}});
    const auto r = executa(entrada("01/09/1994"), umaParcela(t, "01/05/1994", 27500));
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.linhas[0].valorConvertido, 10.0);
    EXPECT_DOUBLE_EQ(r.linhas[0].valorCorrecao, Corta(5775.0 / 2750));   // 2750 + 3025 cruzeiros reais
    // The value with fine, corrected by the 20 % of the months, reaches the final date in reais as well.
    EXPECT_DOUBLE_EQ(r.linhas[0].Correcao, 20.0);
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 12.0);   // 33,000.00 CR$ / 2750
    // The same fee not corrected counts at its converted value.
    auto dados = umaParcela(t, "01/05/1994", 27500);
    dados.unidades[0].parcelas[0].correcao = false;
    const auto s = executa(entrada("01/09/1994", 2), dados);
    ASSERT_TRUE(s.concluido());
    EXPECT_DOUBLE_EQ(s.linhas[0].ValorcMulta, Corta(28050.0 / 2750));   // 10.20
}

TEST(CondoEngine, AnIndexTableBringsTheValueWithFineToTheFinalCurrency)
{
    // A table whose values already carry the change of July 1994.
    const auto t = tabela('V', {{"01/05/1994", 2750.0}, {"01/09/1994", 1.1}});
    const auto r = executa(entrada("01/09/1994", 2), umaParcela(t, "01/05/1994", 27500));
    ASSERT_TRUE(r.concluido());
    // R = 27,500 / 2750 * 1.1 = 11.00 in reais; V = 10.00; fine 550 CR$ = 0.20.
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 10.20 + 1.00);
}

TEST(CondoEngine, FailuresStopTheRun)
{
    const auto t = tabela('P', {});
    EXPECT_EQ(executa(entrada("xx"), umaParcela(t, "01/01/2012", 1)).situacao, SituacaoCondominio::DataInvalida);
    const auto r = executa(entrada("01/01/2013"), umaParcela(t, "01/01/2012", 1));
    EXPECT_EQ(r.situacao, SituacaoCondominio::TabelaSemIndices);
    EXPECT_EQ(r.mensagem, QStringLiteral("Tabela sem índices cadastrados !"));
    const auto v = tabela('V', {{"01/01/2012", 0}, {"01/02/2012", 1}});
    EXPECT_EQ(executa(entrada("01/03/2012"), umaParcela(v, "01/01/2012", 1)).situacao,
              SituacaoCondominio::Interrompido);
}

TEST(CondoEngine, StaleIndexGivesTheNoticeAndTheRunGoesOn)
{
    const auto t = tabela('P', {{"01/03/2012", 1}});
    const auto r = executa(entrada("10/05/2012"), umaParcela(t, "15/03/2012", 100));
    ASSERT_TRUE(r.concluido());
    EXPECT_TRUE(r.avisoIndice.startsWith(QStringLiteral("Atenção !! você escolheu a data do calculo em 10/05/2012")));
    EXPECT_TRUE(r.avisoIndice.contains(QStringLiteral("março/2012")));
}

TEST(CondoEngine, EmptyBoxesCountAsZero)
{
    const auto t = tabela('P', {{"01/03/2012", 1}});
    EntradaCalculoCondominio e = entrada("10/05/2013", 2, 1, 1);
    e.caixasVazias = CaixaCondoMulta | CaixaCondoJuros | CaixaCondoJuros2;
    const auto r = executa(e, umaParcela(t, "15/03/2012", 100, true));
    ASSERT_TRUE(r.concluido());
    EXPECT_TRUE(r.linhas[0].Multa.isEmpty());
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorMulta, 0.0);
    EXPECT_DOUBLE_EQ(r.linhas[0].Juros, 0.0);
    EXPECT_DOUBLE_EQ(r.parametros.PercMulta, 0.0);
}

TEST(CondoEngine, UnitChoice)
{
    EscolhaUnidades e;
    e.identificacao = QStringLiteral("101");
    e.secretaria = QStringLiteral("Sol");
    EXPECT_TRUE(UnidadeEscolhida(e, QStringLiteral("101"), QStringLiteral("Sol")));
    EXPECT_FALSE(UnidadeEscolhida(e, QStringLiteral("102"), QStringLiteral("Sol")));
    e.todosAptos = true;
    EXPECT_TRUE(UnidadeEscolhida(e, QStringLiteral("102"), QStringLiteral("Sol")));
    EXPECT_FALSE(UnidadeEscolhida(e, QStringLiteral("103"), QStringLiteral("sol")));   // case makes another one
    e.todosCondominios = true;
    EXPECT_TRUE(UnidadeEscolhida(e, QStringLiteral("103"), QStringLiteral("sol")));
    e.todosAptos = false;
    EXPECT_FALSE(UnidadeEscolhida(e, QStringLiteral("103"), QStringLiteral("sol")));
}

// ---- Fees on the shipped series, computed here in whole cents ----

namespace {

std::map<QDate, double> serie(const char* arquivo)
{
    QFile f(testsupport::sourceDir() + QStringLiteral("/data/indices/") + QString::fromLatin1(arquivo));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::map<QDate, double> r;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array())
        r[QDate::fromString(v[QStringLiteral("data")].toString(), Qt::ISODate)] = v[QStringLiteral("valor")].toDouble();
    return r;
}

// Half-up to whole cents of a non-negative amount given in cents.
long long centavos(long double emCentavos) { return static_cast<long long>(std::floor(emCentavos + 0.5L + 1e-7L)); }

} // namespace

struct CasoSerie {
    const char* arquivo;
    const char* vencimento;
    const char* F;
    double valor;
    double multa;
    double taxa;   // % per month, simple, on value + correction, from the due date
};

class CondoSerie : public ::testing::TestWithParam<CasoSerie> {};

TEST_P(CondoSerie, MatchesTheMonthByMonthWalkInCents)
{
    const CasoSerie& c = GetParam();
    const std::map<QDate, double> s = serie(c.arquivo);
    TabelaIndiceCivil t;
    t.codigo = 36;
    t.nome = QString::fromLatin1(c.arquivo);
    t.tipo = QLatin1Char('P');
    for (const auto& [data, valor] : s)
        t.linhas.push_back({data, valor});
    const auto dados = umaParcela(t, c.vencimento, c.valor, true);
    EntradaCalculoCondominio e = entrada(c.F, c.multa, c.taxa, c.taxa);
    const auto r = executa(e, dados);
    ASSERT_TRUE(r.concluido());

    // The walk: the rest of the first month, whole months, and the days of the last month before F.
    const QDate venc = d(c.vencimento), F = d(c.F);
    const long long v = std::llround(c.valor * 100);
    long double somaPct = 0;
    for (QDate mes(venc.year(), venc.month(), 1); mes < F; mes = mes.addMonths(1))
        if (const auto it = s.find(mes); it != s.end())
            somaPct += it->second;
    // The correction in cents: each month's increase on value plus correction so far, rounded.
    long long c2 = 0;
    for (QDate mes(venc.year(), venc.month(), 1); mes < F; mes = mes.addMonths(1)) {
        const auto it = s.find(mes);
        if (it == s.end())
            continue;
        const long double pct = it->second;
        const int dias = mes.daysInMonth();
        if (mes < venc || mes == venc) {
            const long double parte = venc.day() == 1 ? 1.0L : static_cast<long double>(dias - venc.day() + 1) / dias;
            c2 = centavos(v * pct / 100 * parte);
        } else {
            const long double parte = mes.addMonths(1) > F ? static_cast<long double>(mes.daysTo(F)) / dias : 1.0L;
            c2 = centavos(c2 + (v + c2) * pct / 100 * parte);
        }
    }
    const LinhaCondominio& l = r.linhas[0];
    EXPECT_NEAR(l.valorCorrecao, c2 / 100.0, 1e-9) << c.arquivo << " " << c.vencimento;
    const long double comMulta = c.valor * (1 + c.multa / 100);
    EXPECT_NEAR(l.ValorcMulta, static_cast<double>(comMulta + comMulta * somaPct / 100), 0.0001);
    // Simple interest per month: whole months of 30.4375 days.
    const long long meses = static_cast<long long>(std::abs(venc.daysTo(F)) / 30.4375);
    const long long juros = centavos((v + c2) * static_cast<long double>(c.taxa) / 100 * meses);
    EXPECT_NEAR(l.Juros, juros / 100.0, 1e-9);
    EXPECT_NEAR(l.Total, l.ValorcMulta + l.Juros, 0.00005);
}

INSTANTIATE_TEST_SUITE_P(Series, CondoSerie,
                         ::testing::Values(CasoSerie{"ipca.json", "10/01/2015", "15/06/2020", 850.00, 2, 1},
                                           CasoSerie{"ipca.json", "01/03/2003", "01/03/2004", 1234.56, 2, 1},
                                           CasoSerie{"ipca.json", "28/02/2021", "31/12/2024", 499.99, 0, 0.5},
                                           CasoSerie{"igp-m.json", "05/07/2010", "20/11/2016", 620.00, 2, 1},
                                           CasoSerie{"igp-m.json", "31/01/2020", "29/02/2024", 1500.00, 10, 1},
                                           CasoSerie{"igp-m.json", "15/12/1999", "15/12/2002", 300.00, 2, 0.5}));

namespace {

// A final date after the supported dates used to read past the currency list: refused with a message.
TEST(CondoEngine, DatesOutsideTheSupportedOnesStopTheRun)
{
    const auto t = tabela('P', {{"01/03/2012", 1}, {"01/04/2012", 1}});
    for (const QDate& f : {QDate(2100, 1, 1), QDate(2101, 6, 30), QDate(9999, 12, 31)}) {
        EntradaCalculoCondominio e = entrada("10/05/2012");
        e.dataFinal = f;
        const auto r = executa(e, umaParcela(t, "15/03/2012", 100));
        EXPECT_FALSE(r.concluido());
        EXPECT_EQ(r.mensagem, MensagemDataForaDaFaixa(f, QStringLiteral("Data final")));
        EXPECT_TRUE(r.linhas.empty());
    }
    EXPECT_TRUE(executa(entrada("31/12/2099"), umaParcela(t, "15/03/2012", 100)).concluido());
}

} // namespace
