// The benefit instalment generator over the shipped minimum-wage table (code 1): the months, the pro-rata first
// and last months, the 13th salary, the 1995 bonus and the checks.

#include "CjfTestSupport.h"
#include "TestSupport.h"

#include "calculo/CarregaTabelas.h"
#include "calculo/ProcessoOps.h"
#include "beneficio/GeradorParcelasCJF.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>

using namespace quintara;
using cjfteste::d;

namespace {

// One expected generated row: due date, value, and history text, defaulting to the generator's
// "Parcela CJF", plus the 13th flag.
struct Linha {
    const char* data;
    double valor;
    const char* historico = "Parcela CJF";
    bool decimo = false;
};

class GeradorCJF : public ::testing::Test {
protected:
    // Runs once for the whole suite: it builds a fresh database and loads the generator tables. It
    // requires the minimum-wage table to be code 1 and non-empty, and copies its rows into the
    // shared store.
    static void SetUpTestSuite()
    {
        testsupport::freshDatabase();
        TabelasGerador t;
        ASSERT_TRUE(CarregaTabelasGerador(&t));
        ASSERT_EQ(t.tabelaMinimo, 1);
        salario() = t.dados.salarioMinimo;
        ASSERT_FALSE(salario().empty());
    }
    // A function-local static, so every test reads the wage rows copied in SetUpTestSuite.
    static std::vector<LinhaIndice>& salario()
    {
        static std::vector<LinhaIndice> s;
        return s;
    }

    static EntradaGeracaoCJF entrada(const char* primeiro, const char* ultimo, double quantidade = 1)
    {
        EntradaGeracaoCJF e;
        e.primeiroVencimento = d(primeiro);
        e.ultimoVencimento = d(ultimo);
        e.quantidade = quantidade;
        e.historico = QStringLiteral("Parcela CJF");
        // A fixed "now" of 12/12/2026 10:00 keeps the date checks repeatable: 12/12/2026 is
        // accepted as today, while 13/12/2026 is above it.
        e.agora = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
        return e;
    }

    // Fails at once if the run reported an error or returned a different row count. Otherwise it
    // compares each row in order: date, value within 1e-9, history text and 13th flag.
    static void confere(const ResultadoGeracaoCJF& r, const std::vector<Linha>& esperadas)
    {
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        ASSERT_EQ(r.parcelas.size(), esperadas.size());
        for (size_t i = 0; i < esperadas.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r.parcelas[i].data, d(esperadas[i].data));
            EXPECT_NEAR(r.parcelas[i].valor, esperadas[i].valor, 1e-9);
            EXPECT_EQ(r.parcelas[i].historico, QString::fromUtf8(esperadas[i].historico));
            EXPECT_EQ(r.parcelas[i].decimoTerceiro, esperadas[i].decimo);
        }
    }
};

TEST_F(GeradorCJF, PrimeiroEUltimoMesProporcionais)
{
    const auto r = GeraParcelasCJF(entrada("15/03/2010", "20/06/2010"), salario());
    // The first month loses the 14 days before the 15th out of March's 31. The last month keeps 19
    // thirtieths of June: 510 / 30 x 19 = 323.00.
    confere(r, {{"15/03/2010", 510 - 510.0 / 31 * 14},
                {"01/04/2010", 510},
                {"01/05/2010", 510},
                {"20/06/2010", 510.0 / 30 * 19}});
    EXPECT_NEAR(r.parcelas.back().valor, 323.00, 1e-9);
    // Expected progress maximum: 15/03 to 20/06/2010 is 97 days, and 97 / 30 gives 3 in integer
    // division.
    EXPECT_EQ(r.maximoProgresso, int(d("15/03/2010").daysTo(d("20/06/2010")) / 30));
}

TEST_F(GeradorCJF, MesContabil)
{
    // With mesContabil the first month is divided by 30 instead of March's 31. The other rows are
    // unchanged.
    auto e = entrada("15/03/2010", "20/06/2010");
    e.mesContabil = true;
    const auto r = GeraParcelasCJF(e, salario());
    confere(r, {{"15/03/2010", 510 - 510.0 / 30 * 14},
                {"01/04/2010", 510},
                {"01/05/2010", 510},
                {"20/06/2010", 510.0 / 30 * 19}});
}

TEST_F(GeradorCJF, UltimoDiaEPrimeiroDiaDoMes)
{
    // A last due date on the month's final day yields the whole wage.
    confere(GeraParcelasCJF(entrada("15/04/2010", "30/06/2010"), salario()),
            {{"15/04/2010", 510 - 510.0 / 30 * 14}, {"01/05/2010", 510}, {"30/06/2010", 510}});
    // A last due date on the 1st yields one thirtieth of the wage.
    confere(GeraParcelasCJF(entrada("15/04/2010", "01/06/2010"), salario()),
            {{"15/04/2010", 510 - 510.0 / 30 * 14}, {"01/05/2010", 510}, {"01/06/2010", 510.0 / 30}});
}

TEST_F(GeradorCJF, MesmoMes)
{
    // First and last due dates in one month give a single row, reduced only by the 9 days before
    // the 10th.
    confere(GeraParcelasCJF(entrada("10/03/2010", "25/03/2010"), salario()), {{"10/03/2010", 510 - 510.0 / 31 * 9}});
}

TEST_F(GeradorCJF, PrimeiroVencimentoNoDiaPrimeiroEMesInteiro)
{
    // The quantity multiplies the wage, 2 x 510 = 1020. Starting on the 1st gives a whole first
    // month, and ending on 01/05 gives 1020 / 31.
    confere(GeraParcelasCJF(entrada("01/03/2010", "01/05/2010", 2), salario()),
            {{"01/03/2010", 1020}, {"01/04/2010", 1020}, {"01/05/2010", 1020.0 / 31}});
}

TEST_F(GeradorCJF, SalarioDoMesDeReferenciaEDoProprioMes)
{
    // January 2011 takes its own wage (540); the first month, 15/01/2011, the wage of December 2010 (510).
    confere(GeraParcelasCJF(entrada("15/01/2011", "31/03/2011"), salario()),
            {{"15/01/2011", 510 - 510.0 / 31 * 14}, {"01/02/2011", 540}, {"31/03/2011", 545}});
}

TEST_F(GeradorCJF, QuantidadeArredondadaAoCentavo)
{
    // 545 x 0.3333 = 181.6485 rounds to 181.65.
    confere(GeraParcelasCJF(entrada("01/12/2011", "31/12/2011", 0.3333), salario()), {{"01/12/2011", 181.65}});
}

TEST_F(GeradorCJF, AbonoDe1995)
{
    // In date order: the bonus among the months, so the case's first instalment is its first month.
    confere(GeraParcelasCJF(entrada("10/11/1994", "10/03/1995"), salario()),
            {{"10/11/1994", 70 - 70.0 / 30 * 9},
             {"01/12/1994", 70},
             {"01/01/1995", 70},
             {"01/02/1995", 70},
             {"10/02/1995", 15.00, "Abono salarial"},
             {"10/03/1995", 70.0 / 31 * 9}});
}

TEST_F(GeradorCJF, DecimoTerceiroPorMesesInteiros)
{
    // With feriasMesInteiro, the 2010 13th counts March to December as ten whole months: 510 / 12
    // x 10 = 425. The 2011 13th, a full year, is the whole 545.
    auto e = entrada("15/03/2010", "31/12/2011");
    e.gerar13 = true;
    e.feriasMesInteiro = true;
    const auto r = GeraParcelasCJF(e, salario());
    ASSERT_TRUE(r.ok);
    std::vector<const ParcelaGeradaCJF*> decimos;
    for (const auto& p : r.parcelas)
        if (p.decimoTerceiro)
            decimos.push_back(&p);
    ASSERT_EQ(decimos.size(), 2u);
    EXPECT_EQ(decimos[0]->data, d("01/12/2010"));
    EXPECT_NEAR(decimos[0]->valor, 510.0 / 12 * 10, 1e-9);
    EXPECT_EQ(decimos[0]->historico, QStringLiteral("13 Salario"));
    EXPECT_EQ(decimos[1]->data, d("01/12/2011"));
    EXPECT_NEAR(decimos[1]->valor, 545.0, 1e-9);
    // 22 months, two 13th rows; the last monthly row is the whole of December 2011, dated 31/12, and comes after
    // the 13th row of 01/12 in date order.
    EXPECT_EQ(r.parcelas.size(), 24u);
    EXPECT_EQ(r.parcelas.back().data, d("31/12/2011"));
    EXPECT_NEAR(r.parcelas.back().valor, 545.0, 1e-9);
    EXPECT_FALSE(r.parcelas.back().decimoTerceiro);
    EXPECT_TRUE(r.parcelas[r.parcelas.size() - 2].decimoTerceiro);
    // The 13th row of 2010 follows its December row (both dated 01/12/2010).
    for (size_t i = 1; i < r.parcelas.size(); ++i) {
        EXPECT_LE(r.parcelas[i - 1].data, r.parcelas[i].data);
        if (r.parcelas[i].decimoTerceiro && r.parcelas[i].data == d("01/12/2010"))
            EXPECT_EQ(r.parcelas[i - 1].data, d("01/12/2010"));
    }
}

TEST_F(GeradorCJF, DecimoTerceiroPorFracoesDeMes)
{
    auto e = entrada("15/03/2010", "31/12/2010");
    e.gerar13 = true;
    const auto r = GeraParcelasCJF(e, salario());
    ASSERT_TRUE(r.ok);
    const auto decimo = std::find_if(r.parcelas.begin(), r.parcelas.end(),
                                     [](const ParcelaGeradaCJF& p) { return p.decimoTerceiro; });
    ASSERT_NE(decimo, r.parcelas.end());
    EXPECT_EQ(decimo->data, d("01/12/2010"));
    // The first month adds |1 - (15 x 100 / 14) / 100| (the day before the first due date as the month's
    // length), April to November one each: s = 8 + 1/14, and December counts one more.
    const double s = 8.0 + (15.0 / 14.0 - 1.0);
    // With s = 8 + 1/14, the 13th is 510 / 12 x (9 + 1/14) ≈ 385.54.
    EXPECT_NEAR(decimo->valor, 510.0 / 12 * (s + 1), 1e-9);
}

TEST_F(GeradorCJF, DecimoTerceiroDeUmAnoInteiroDeMeses)
{
    // First due date 15/12/2009, last 31/12/2010: twelve months since the first (m = 12), so the 13th takes the
    // summed fractions as they are, s = 11 + 1/14, and stays below the month's 510,00: 510 / 12 x s = 470,54.
    struct {
        bool mesInteiro;
        double esperado;
    } casos[] = {{false, 510.0 / 12 * (11.0 + (15.0 / 14.0 - 1.0))}, {true, 510.0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mesInteiro);
        auto e = entrada("15/12/2009", "31/12/2010");
        e.gerar13 = true;
        e.feriasMesInteiro = c.mesInteiro;
        const auto r = GeraParcelasCJF(e, salario());
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        std::vector<ParcelaGeradaCJF> decimos;
        std::copy_if(r.parcelas.begin(), r.parcelas.end(), std::back_inserter(decimos),
                     [](const ParcelaGeradaCJF& p) { return p.decimoTerceiro; });
        ASSERT_EQ(decimos.size(), 1u);   // none in December 2009, the first month
        EXPECT_EQ(decimos[0].data, d("01/12/2010"));
        EXPECT_NEAR(decimos[0].valor, c.esperado, 1e-9);
        EXPECT_LE(decimos[0].valor, 510.0);
    }
    auto e = entrada("15/12/2009", "31/12/2010");
    e.gerar13 = true;
    const auto r = GeraParcelasCJF(e, salario());
    const auto decimo = std::find_if(r.parcelas.begin(), r.parcelas.end(),
                                     [](const ParcelaGeradaCJF& p) { return p.decimoTerceiro; });
    ASSERT_NE(decimo, r.parcelas.end());
    EXPECT_EQ(QString::number(decimo->valor, 'f', 2), QStringLiteral("470.54"));
}

TEST_F(GeradorCJF, MesesSemSalarioMinimoNomeadosAntesDeGravar)
{
    // May to July 2005 missing: the run used to write July at April's 260,00 instead of its own 300,00.
    std::vector<LinhaIndice> falhando;
    for (const LinhaIndice& l : salario())
        if (l.data < d("01/05/2005") || l.data > d("01/07/2005"))
            falhando.push_back(l);
    const struct {
        const char* primeiro;
        const char* ultimo;
        const char* meses;
    } casos[] = {
        {"15/01/2005", "20/12/2005", "05/2005, 06/2005, 07/2005"},
        {"01/06/2005", "20/12/2005", "06/2005, 07/2005"},
        {"15/07/2005", "20/12/2005", nullptr},   // the first month takes the reference month's wage
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.primeiro);
        const auto r = GeraParcelasCJF(entrada(c.primeiro, c.ultimo), falhando);
        if (!c.meses) {
            EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.parcelas.empty());
        // The missing months are listed as MM/yyyy joined by ", ". The run fails with focus on
        // Sair and returns no rows.
        EXPECT_EQ(r.mensagem, QStringLiteral("Faltam os valores de \"Salário Mínimo\" dos meses ")
                                  + QString::fromLatin1(c.meses)
                                  + QStringLiteral(".\rCadastre-os antes de gerar as parcelas; nenhuma parcela foi "
                                                   "gravada !!"));
        EXPECT_EQ(r.foco, CampoGeracao::Sair);
    }
}

// One rejected input. quantidade is optional, and nullopt stands for a quantity that was not
// given.
struct Falha {
    const char* primeiro;
    const char* ultimo;
    std::optional<double> quantidade;
    const char* mensagem;
    CampoGeracao foco;
};

TEST_F(GeradorCJF, Verificacoes)
{
    // Each entry breaks one check, covering: a missing first date; an impossible date (31/02); a
    // last date one day after the fixed now; equal first and last dates; no quantity; and a 1984
    // start with no wage on or before it. Each entry names the message and the focused field.
    const Falha falhas[] = {
        {"", "20/06/2010", 1.0, "Data do primeiro vencimento inválida !!", CampoGeracao::Primeiro},
        {"15/03/2010", "31/02/2010", 1.0, "Data do último vencimento inválida !!", CampoGeracao::Ultimo},
        {"15/03/2010", "13/12/2026", 1.0, "Data do último vencimento acima da data atual !!", CampoGeracao::Ultimo},
        {"15/03/2010", "15/03/2010", 1.0, "Data do último vencimento menor que do primeiro !!", CampoGeracao::Primeiro},
        {"15/03/2010", "20/06/2010", std::nullopt, "Quantidade de Salários Mínimos inválida !!", CampoGeracao::Quantidade},
        {"15/01/1984", "20/06/1984", 1.0, "Não existe índices de \"Salário Mínimo\"\rpara a data inicial ou anterior !!",
         CampoGeracao::Sair},
    };
    for (const Falha& f : falhas) {
        SCOPED_TRACE(f.mensagem);
        auto e = entrada(f.primeiro, f.ultimo);
        // An empty string means no first due date at all, so the optional field is cleared instead
        // of parsed.
        if (!*f.primeiro)
            e.primeiroVencimento.reset();
        e.quantidade = f.quantidade;
        const auto r = GeraParcelasCJF(e, salario());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(f.mensagem));
        EXPECT_EQ(r.foco, f.foco);
        EXPECT_TRUE(r.parcelas.empty());
    }
    // Today itself is accepted (with the wages of its months).
    std::vector<LinhaIndice> ate2026 = salario();
    // Extends the wage rows month by month up to December 2026 at 1518.00, so every month up to
    // the fixed today has a wage.
    for (QDate m = SomaUmMes(ate2026.back().data); m <= d("01/12/2026"); m = SomaUmMes(m))
        ate2026.push_back({m, 1518.00});
    EXPECT_TRUE(GeraParcelasCJF(entrada("15/11/2026", "12/12/2026"), ate2026).ok);
    // An empty wage table is rejected with its own message.
    const auto vazio = GeraParcelasCJF(entrada("15/03/2010", "20/06/2010"), {});
    EXPECT_EQ(vazio.mensagem, QStringLiteral("Índices de \"Salário Mínimo\" vazio !!"));
}

} // namespace
