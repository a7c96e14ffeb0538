// The civil engine under the quick calculation's interest rules: two rates split at 01/01/2003, months and years by
// elapsed time unless pro rata, no SELIC, no rate-change notes.

#include <gtest/gtest.h>

#include "CivilTestSupport.h"

using namespace quintara;
using namespace civiltest;

namespace {

struct CasoJuros {
    const char* nome;
    const char* dataJuros;
    const char* T;
    double taxa1;
    double taxa2;
    int unidade;     // 0 ao mês, 1 ao ano
    bool compostos;
    bool proRata;
    double juros;
};

EntradaCalculoCivil entradaRapida(const char* T, double taxa1, double taxa2)
{
    EntradaCalculoCivil e;
    e.modo = ModoCalculo::Relatorio;
    e.jurosRapidos = true;
    e.dataFinal = d(T);
    e.unidadeTaxa = UnidadeTaxa::Mes;
    e.parametros.TaxaJuros1 = taxa1;
    e.parametros.TaxaJuros2 = taxa2;
    e.parametros.TaxaJuros3 = taxa2;
    return e;
}

// One uncorrected entry of 1.000,00 dated 01/01/2000: the interest base is the amount itself.
DadosCalculoCivil dadosDeUmaParcela(const char* dataJuros, bool selic = false)
{
    DadosCalculoCivil dados;
    dados.tabela = tabela('P', {{"01/01/2000", 0.5}});
    dados.moedas = moedasDoBrasil();
    P p;
    p.data = "01/01/2000";
    p.valor = 1000;
    p.juros = true;
    p.dataJuros = dataJuros;
    p.correcao = false;
    p.selic = selic;
    dados.parcelas.push_back(parcela(p));
    dados.selic.push_back({d("01/01/2003"), 50.0});
    return dados;
}

class JurosRapidos : public ::testing::TestWithParam<CasoJuros> {};

} // namespace

TEST_P(JurosRapidos, InterestToTheCent)
{
    const CasoJuros& c = GetParam();
    EntradaCalculoCivil e = entradaRapida(c.T, c.taxa1, c.taxa2);
    e.unidadeTaxa = static_cast<UnidadeTaxa>(c.unidade);
    e.tipoJuros = c.compostos ? TipoJuros::Compostos : TipoJuros::Simples;
    e.proRata = c.proRata;
    const ResultadoCalculoCivil r = executa(e, dadosDeUmaParcela(c.dataJuros));
    ASSERT_TRUE(r.concluido());
    EXPECT_DOUBLE_EQ(r.totais.TotalJurosPrincipal, c.juros);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, JurosRapidos,
    ::testing::Values(
        // 200 days before the split (6 whole months at 1 %) and 165 after it (5 at 2 %).
        CasoJuros{"DuasTaxas", "15/06/2002", "15/06/2003", 1, 2, 0, false, false, 160.00},
        // Equal rates: one segment of 365 days, 11 whole months.
        CasoJuros{"TaxasIguais", "15/06/2002", "15/06/2003", 1, 1, 0, false, false, 110.00},
        // A year of 365 days is no whole year by elapsed time; 366 days are.
        CasoJuros{"AnoIncompleto", "15/06/2002", "15/06/2003", 12, 12, 1, false, false, 0.00},
        CasoJuros{"AnoCompleto", "15/06/2002", "16/06/2003", 12, 12, 1, false, false, 120.00},
        // Target date before the split: the first rate alone, 334 days = 10 months.
        CasoJuros{"AntesDaMudanca", "01/01/2002", "01/12/2002", 1, 2, 0, false, false, 100.00},
        // Interest starting after the split: the second rate alone, 181 days = 5 months.
        CasoJuros{"DepoisDaMudanca", "01/02/2003", "01/08/2003", 1, 2, 0, false, false, 100.00},
        // An interest date after the target date bears nothing (elapsed time would count it backwards).
        CasoJuros{"JurosDepoisDaDataFinal", "01/09/2003", "01/08/2003", 1, 1, 0, false, false, 0.00},
        // Compound: (1,01^12 - 1) x 1000.
        CasoJuros{"Compostos", "01/01/2004", "01/01/2005", 1, 1, 0, true, false, 126.83},
        // Pro rata: 17/31 + 2 + 9/30 months at 1 %.
        CasoJuros{"ProRata", "15/03/2010", "10/06/2010", 1, 1, 0, false, true, 28.48}),
    [](const ::testing::TestParamInfo<CasoJuros>& i) { return std::string(i.param.nome); });

TEST(JurosRapidosRegras, NoSelicAndNoRateChangeNotes)
{
    // An entry marked for SELIC still takes the two rates, and the statement's trace carries no rate-change note.
    EntradaCalculoCivil e = entradaRapida("15/06/2003", 1, 2);
    e.dataJuros1 = DataMudancaJurosRapidos();
    e.dataJuros2 = DataMudancaJurosRapidos();
    DadosCalculoCivil dados = dadosDeUmaParcela("15/06/2002", true);
    dados.parcelas.front().correcao = true;   // the month walk crosses the split date
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());
    ASSERT_EQ(r.rastro.size(), 1u);
    EXPECT_EQ(r.rastro.front().juros, MetodoJuros::Simples);
    ASSERT_EQ(r.rastro.front().segmentos.size(), 2u);
    EXPECT_EQ(r.rastro.front().segmentos[0].fim, d("01/01/2003"));
    for (const PassoRastro& s : r.rastro.front().passos)
        EXPECT_NE(s.tipo, PassoRastro::Tipo::MudancaJuros);
}

TEST(JurosRapidosRegras, FineAndFeesAsTheQuickWindowStatesThem)
{
    EntradaCalculoCivil e = entradaRapida("15/06/2003", 1, 2);
    e.parametros.PercMulta = 10;
    e.parametros.PercHonorarios = 20;
    e.parametros.ValorOutros1 = 5;
    e.parametros.ValorOutros2 = -2.5;
    e.honorariosComMulta = true;
    const ResultadoCalculoCivil r = executa(e, dadosDeUmaParcela("15/06/2002"));
    ASSERT_TRUE(r.concluido());
    // 1.000,00 + 160,00 of interest; fine 10 % of S1; fee 20 % of S1 + fine.
    EXPECT_DOUBLE_EQ(r.resultados.SubTotal1, 1160.00);
    EXPECT_DOUBLE_EQ(r.resultados.ValorMulta, 116.00);
    EXPECT_DOUBLE_EQ(r.resultados.ValorHonorarios, 255.20);
    EXPECT_DOUBLE_EQ(r.resultados.ValorHonorariosSentenca, 0.0);
    EXPECT_DOUBLE_EQ(r.resultados.TotalGeral, 1160.00 + 116.00 + 255.20 + 5 - 2.5);
}
