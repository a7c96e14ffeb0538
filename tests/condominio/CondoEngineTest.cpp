// The condominium update engine: the worked cases of the fee rules, and fees on the shipped IPCA and IGP-M series
// whose expected amounts this test computes on its own, in whole cents.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <map>

#include "TestSupport.h"
#include "condominio/CondominioEngine.h"
#include "core/Money.h"

using namespace quintara;

namespace {

constexpr auto d = &testsupport::dataBR;

TabelaIndice tabela(QChar tipo, std::initializer_list<std::pair<const char*, double>> linhas)
{
    TabelaIndice t;
    t.codigo = 50;
    t.nome = QStringLiteral("TESTE");
    t.tipo = TipoTabelaDe(QString(tipo));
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

DadosCalculoCondominio umaParcela(const TabelaIndice& t, const char* data, double valor, bool juros = false,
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

TEST(CondoEngine, PercentageTableCompoundsTheValueAndTheFine)
{
    // The value with fine grows by the same compounded months as the interest base: 101.85 for the value and
    // 2.00 x 101.85 / 100 = 2.04 for the fine (not 102.00 x 3 % = 105.06 by the plain sum of the months, which
    // counted March and May whole although the walk ran only part of them).
    const auto t = tabela('P', {{"01/03/2012", 1}, {"01/04/2012", 1}, {"01/05/2012", 1}});
    const auto r = executa(entrada("10/05/2012", 2), umaParcela(t, "15/03/2012", 100));
    ASSERT_TRUE(r.concluido());
    ASSERT_EQ(r.linhas.size(), 1u);
    const LinhaCondominio& l = r.linhas[0];
    EXPECT_DOUBLE_EQ(l.ValorMulta, 2.0);
    EXPECT_DOUBLE_EQ(l.ValorOriMulta, 102.0);
    EXPECT_DOUBLE_EQ(l.valorCorrecao, 1.85);   // 0.55, 1.56, then 9/31 of May
    EXPECT_DOUBLE_EQ(l.Correcao, 1.85);
    EXPECT_DOUBLE_EQ(l.ValorcMulta, 103.89);
    EXPECT_DOUBLE_EQ(l.Total, 103.89);
    EXPECT_DOUBLE_EQ(r.TotalDevido, 103.89);
    EXPECT_DOUBLE_EQ(r.TotalCorrigidoMulta, 103.89);
}

TEST(CondoEngine, IndexTableCorrectsTheValueAndTheFineByTheRatio)
{
    const auto t = tabela('V', {{"01/03/2012", 1000}, {"01/04/2012", 1013.3}, {"01/05/2012", 1021.7}});
    const auto r = executa(entrada("10/05/2012", 2), umaParcela(t, "15/03/2012", 100));
    ASSERT_TRUE(r.concluido());
    // 100 / 1000 * 1021.7 = 102.17, and the fine 2.00 x 1.0217 = 2.04
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 102.17 + 2.04);
    EXPECT_FALSE(r.linhas[0].temCorrecao);
}

TEST(CondoEngine, TheSameSeriesAsPercentagesOrAsIndicesGivesTheSameValueWithFine)
{
    // 1 % in March and 1 % in April 2012, kept as monthly percentages or as index numbers 100, 101, 102.01.
    const auto p = tabela('P', {{"01/03/2012", 1}, {"01/04/2012", 1}, {"01/05/2012", 0}});
    const auto v = tabela('V', {{"01/03/2012", 100}, {"01/04/2012", 101}, {"01/05/2012", 102.01}});
    for (const auto* t : {&p, &v}) {
        SCOPED_TRACE(static_cast<char>(t->tipo));
        const auto r = executa(entrada("01/05/2012", 2, 1, 1), umaParcela(*t, "01/03/2012", 100, true));
        ASSERT_TRUE(r.concluido());
        const LinhaCondominio& l = r.linhas[0];
        EXPECT_DOUBLE_EQ(l.valorConvertido + l.valorCorrecao, 102.01);   // the interest base
        EXPECT_DOUBLE_EQ(l.ValorcMulta, 102.01 + 2.04);
        EXPECT_DOUBLE_EQ(l.Juros, 2.04);   // two months at 1 % of 102.01
    }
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
        // equal rates: one segment of 24 calendar months
        CasoJuros{"iguais ao mes", 1, 1, false, false, "01/01/2002", "01/01/2004", 240.00},
        // each year is 12 whole months: 12 at 1 % and 12 at 0.5 %
        CasoJuros{"ao mes simples", 1, 0.5, false, false, "01/01/2002", "01/01/2004", 120.0 + 60.0},
        // compound per year: 1000 * (1.01 - 1) + 1000 * (1.005 - 1)
        CasoJuros{"ao ano compostos", 1, 0.5, true, true, "01/01/2002", "01/01/2004", 15.00},
        // start after the split: the second rate only, 24 months
        CasoJuros{"depois do corte", 1, 0.5, false, false, "01/01/2010", "01/01/2012", 120.00},
        // final date before the split: the first rate only; 12 whole months
        CasoJuros{"antes do corte", 1, 0.5, false, false, "01/01/2001", "01/01/2002", 120.00},
        // compound per month on equal rates: 1000 * (1.01^24 - 1)
        CasoJuros{"compostos ao mes", 1, 1, false, true, "01/01/2002", "01/01/2004", 269.73},
        // a fee a year overdue at 1 % a month bears 12 % (365 days / 30.4375 made it 11 %)
        CasoJuros{"um ano ao mes", 1, 1, false, false, "10/06/2005", "10/06/2006", 120.00},
        // a day short of the year: 11 months
        CasoJuros{"um dia antes do ano", 1, 1, false, false, "10/06/2005", "09/06/2006", 110.00},
        // one February month (28 days) is one month (it made none)
        CasoJuros{"um mes de fevereiro", 1, 1, false, false, "10/02/2011", "10/03/2011", 10.00},
        // a due date on the 31st completes its month on the 1st of the month after a short one
        CasoJuros{"dia 31", 1, 1, false, false, "31/01/2011", "28/02/2011", 0.00},
        CasoJuros{"dia 31 no dia 1", 1, 1, false, false, "31/01/2011", "01/03/2011", 10.00},
        // a year overdue at 12 % a year bears one year (it made none)
        CasoJuros{"um ano ao ano", 12, 12, true, false, "10/06/2005", "10/06/2006", 120.00}));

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
    // The value with fine, corrected by the two months of 10 % compounded (21 %), reaches the final date in reais
    // as well: 27,500 x 1.1 x 1.1 = 33,275.00 CR$ = 12.10.
    EXPECT_DOUBLE_EQ(r.linhas[0].Correcao, 21.0);
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 12.10);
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
    // R = 27,500 / 2750 * 1.1 = 11.00 in reais; V = 10.00; fine 550 CR$ = 0.20, corrected by 1.1 to 0.22.
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 11.00 + 0.22);
}

TEST(CondoEngine, FailuresStopTheRun)
{
    const auto t = tabela('P', {});
    EXPECT_EQ(executa(entrada("xx"), umaParcela(t, "01/01/2012", 1)).situacao, SituacaoCondominio::DataInvalida);
    const auto r = executa(entrada("01/01/2013"), umaParcela(t, "01/01/2012", 1));
    EXPECT_EQ(r.situacao, SituacaoCondominio::TabelaSemIndices);
    EXPECT_EQ(r.mensagem, QStringLiteral("Tabela sem índices cadastrados !"));
    // A zero index at the due date or at the final date: reported, nothing computed with it.
    const struct {
        std::initializer_list<std::pair<const char*, double>> linhas;
        const char* mensagem;
    } zeros[] = {
        {{{"01/01/2012", 0}, {"01/02/2012", 1}},
         "O índice da tabela TESTE em 01/01/2012 é zero: não é possível corrigir a parcela de 01/01/2012. Corrija o "
         "índice da tabela !!"},
        {{{"01/01/2012", 1}, {"01/02/2012", 0}},
         "O índice da tabela TESTE em 01/03/2012 é zero: não é possível corrigir a parcela de 01/01/2012 até a data "
         "final. Corrija o índice da tabela !!"},
    };
    for (const auto& z : zeros) {
        SCOPED_TRACE(z.mensagem);
        const auto v = tabela('V', z.linhas);
        const auto r = executa(entrada("01/03/2012", 2), umaParcela(v, "01/01/2012", 100));
        EXPECT_EQ(r.situacao, SituacaoCondominio::Interrompido);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(z.mensagem));
        EXPECT_TRUE(r.linhas.empty());
    }
}

TEST(CondoEngine, FinalDateOutsideTheAcceptedPeriodIsRefused)
{
    // Past the last currency change and the end of 2100: a message, never a read past the currency list.
    const auto p = tabela('P', {{"01/01/2012", 1}});
    const auto v = tabela('V', {{"01/01/2012", 1}, {"01/02/2012", 2}});
    for (const char* F : {"01/01/2101", "31/12/9999", "31/12/1899"})
        for (const auto* t : {&p, &v}) {
            SCOPED_TRACE(F);
            const auto r = executa(entrada(F, 2, 1, 1), umaParcela(*t, "01/01/2012", 100, true));
            EXPECT_EQ(r.situacao, SituacaoCondominio::DataInvalida);
            EXPECT_EQ(r.mensagem,
                      QStringLiteral("Data final fora do período aceito pelo cálculo (01/01/1900 a 31/12/2100) !!"));
            EXPECT_TRUE(r.linhas.empty());
        }
    const auto r = executa(entrada("31/12/2100", 2, 1, 1), umaParcela(p, "01/01/2012", 100, true));
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.linhas[0].ValorcMulta, 103.02);   // 101.00 after January's 1 %, and the fine 2.02
}

TEST(CondoEngine, FeeDatedOutsideTheAcceptedPeriodStopsTheRun)
{
    const auto t = tabela('P', {{"01/01/2012", 1}});
    auto dados = umaParcela(t, "01/01/2012", 100);
    dados.unidades.front().parcelas.front().dataInicial = QDate(1850, 1, 1);
    const auto r = executa(entrada("10/05/2012"), dados);
    EXPECT_FALSE(r.concluido());
    EXPECT_EQ(r.mensagem, MensagemDataForaDaFaixa(QDate(1850, 1, 1), QStringLiteral("data inicial de uma parcela")));
    EXPECT_TRUE(r.linhas.empty());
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
    e.parametrosVazios = VazioPercMulta | VazioTaxaJuros1 | VazioTaxaJuros2;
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
    TabelaIndice t;
    t.codigo = 36;
    t.nome = QString::fromLatin1(c.arquivo);
    t.tipo = TipoTabela::Percentual;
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
    // The value with fine: the interest base plus the fine grown by the same factor, in cents.
    const long double multa = static_cast<long double>(c.valor) * c.multa / 100;
    const long long multaCorrigida = centavos(multa * 100 * (v + c2) / v);
    EXPECT_NEAR(l.ValorcMulta, (v + c2 + multaCorrigida) / 100.0, 1e-9);
    EXPECT_NEAR(l.Correcao, std::llround(c2 * 1000000.0L / v) / 10000.0, 1e-9);   // four decimals, as stored
    (void)somaPct;
    // Simple interest per month: whole calendar months, day of the month against day of the month.
    const long long meses = (F.year() - venc.year()) * 12LL + F.month() - venc.month() - (F.day() < venc.day() ? 1 : 0);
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
                                           CasoSerie{"igp-m.json", "15/12/1999", "15/12/2002", 300.00, 2, 0.5},
                                           CasoSerie{"igp-m.json", "10/06/2001", "10/10/2025", 500.00, 2, 1}));

TEST(CondoEngine, ValueWithFineAgreesWithTheInterestBaseOverTwentyFourYears)
{
    // A fee of 500.00 due 10/06/2001 brought to 10/10/2025 by the IGP-M with a 2 % fine: the value with fine is
    // the interest base (value and its compounded correction) with the fine grown by the same factor.
    const std::map<QDate, double> s = serie("igp-m.json");
    TabelaIndice t;
    t.nome = QStringLiteral("IGP-M");
    t.tipo = TipoTabela::Percentual;
    for (const auto& [data, valor] : s)
        t.linhas.push_back({data, valor});
    const auto r = executa(entrada("10/10/2025", 2, 1, 1), umaParcela(t, "10/06/2001", 500.00, true));
    ASSERT_TRUE(r.concluido());
    const LinhaCondominio& l = r.linhas[0];
    const double base = l.valorConvertido + l.valorCorrecao;
    EXPECT_GT(base, 1000.0);
    EXPECT_DOUBLE_EQ(l.ValorcMulta, QuatroCasas(base + Arredonda(10.0 * base / 500.0)));
    EXPECT_NEAR(l.ValorcMulta / l.ValorOriMulta, base / 500.0, 0.00005);
    EXPECT_NEAR(l.Correcao, (base / 500.0 - 1) * 100, 0.005);
    // 292 whole months of interest at 1 % on the base.
    EXPECT_DOUBLE_EQ(l.Juros, Arredonda(base * 2.92));
}

// ---- Fees of the old currencies: the fine is the percentage of the corrected value in reais ----

namespace {

struct CasoMoedaAntiga {
    const char* moeda;
    char tipo;
    const char* vencimento;
    double valor;
    double V, C;            // the value converted to reais and its correction (the walk of the table)
    double vlrMulta;        // (V + C) x 1.02, worked out by hand and rounded to the cent
};

class CondoMoedaAntiga : public ::testing::TestWithParam<CasoMoedaAntiga> {};

TabelaIndice ipcaComo(QChar tipo)
{
    const std::map<QDate, double> s = serie("ipca.json");
    TabelaIndice t;
    t.codigo = 36;
    t.nome = QStringLiteral("IPCA");
    t.tipo = TipoTabelaDe(QString(tipo));
    long double indice = 100.0L;
    const std::vector<MudancaMoeda> mudancas = {{d("16/01/1989"), QStringLiteral("NCz$"), 1000},
                                                {d("01/08/1993"), QStringLiteral("CR$"), 1000},
                                                {d("01/07/1994"), QStringLiteral("R$"), 2750}};
    for (const auto& [data, pct] : s) {
        if (tipo == QLatin1Char('P')) {
            t.linhas.push_back({data, pct});
            continue;
        }
        // Index numbers that carry the currency changes.
        for (const MudancaMoeda& m : mudancas)
            if (m.data > data.addMonths(-1) && m.data <= data)
                indice /= m.divisor;
        t.linhas.push_back({data, static_cast<double>(indice)});
        indice *= 1.0L + pct / 100.0L;
    }
    return t;
}

} // namespace

TEST_P(CondoMoedaAntiga, TheFineIsTwoPercentOfTheCorrectedValueInReais)
{
    const CasoMoedaAntiga& c = GetParam();
    DadosCalculoCondominio dados;
    dados.tabela = ipcaComo(QLatin1Char(c.tipo));
    dados.moedas = {{d("28/02/1986"), QStringLiteral("Cz$"), 1000}, {d("16/01/1989"), QStringLiteral("NCz$"), 1000},
                    {d("16/03/1990"), QStringLiteral("Cr$"), 1},     {d("01/08/1993"), QStringLiteral("CR$"), 1000},
                    {d("01/07/1994"), QStringLiteral("R$"), 2750}};
    UnidadeCondominio u{QStringLiteral("101"), QStringLiteral("Edificio Sol"), {}};
    u.parcelas.push_back({d(c.vencimento), c.valor, true, d(c.vencimento), true});
    dados.unidades.push_back(u);
    const auto r = executa(entrada("10/10/2025", 2, 1, 1), dados);
    ASSERT_TRUE(r.concluido()) << r.mensagem.toStdString();
    const LinhaCondominio& l = r.linhas[0];
    EXPECT_EQ(l.Multa, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(l.valorConvertido, c.V) << c.moeda;
    EXPECT_DOUBLE_EQ(l.valorCorrecao, c.C) << c.moeda;
    EXPECT_DOUBLE_EQ(l.ValorcMulta, c.vlrMulta) << c.moeda;
    EXPECT_GT(l.ValorcMulta, l.valorConvertido + l.valorCorrecao) << c.moeda << ": the fine never vanishes";
    EXPECT_DOUBLE_EQ(l.Total, QuatroCasas(l.ValorcMulta + l.Juros)) << c.moeda;
}

INSTANTIATE_TEST_SUITE_P(Casos, CondoMoedaAntiga, ::testing::ValuesIn(std::vector<CasoMoedaAntiga>{
    // Cz$ 5.000.000,00 reach R$ 0,00 (cut at each change) and R$ 2.308.369,08 of correction: 2.308.369,08 x 1,02
    {"Cz$", 'P', "10/05/1987", 5000000, 0.00, 2308369.08, 2354536.46},
    // 585.431,48 x 1,02 = 597.140,1096
    {"NCz$", 'P', "10/06/1989", 80000, 0.02, 585431.46, 597140.11},
    // 1.389,72 x 1,02 = 1.417,5144 (the face-value fine, converted and cut, made it 1.411,61)
    {"Cr$", 'P', "10/03/1993", 3500000, 1.27, 1388.45, 1417.51},
    // 64,22 x 1,02 = 65,5044 (the fine of Cr$ 2.000,00 was cut to nothing: 64,22)
    {"Cr$ 100.000", 'P', "10/01/1993", 100000, 0.03, 64.19, 65.50},
    // 2.058,50 x 1,02 = 2.099,67 (it was 2.098,76)
    {"CR$", 'P', "10/11/1993", 45000, 16.36, 2042.14, 2099.67},
    // The same series as index numbers: 2.432.493,58 x 1,02 = 2.481.143,4516 and 1.481,63 x 1,02 = 1.511,2626
    {"Cz$ V", 'V', "10/05/1987", 5000000, 0.00, 2432493.58, 2481143.45},
    {"Cr$ V", 'V', "10/03/1993", 3500000, 1.27, 1480.36, 1511.26},
}));
