// A run without a trace (the calculation window's) walks the whole months of all entries of a "P" table together;
// a run with the trace (the reports') walks each entry on its own. Both must give the same figures to the last bit,
// here on generated cases of a few thousand entries that meet every branch of the walk: partial and whole first and
// last months, months without a row, negative rates, purges (one month with two), hyperinflation, currency changes,
// entries on or after the target date, without correction, of every kind, with every kind of interest.

#include <gtest/gtest.h>

#include <random>

#include "CivilTestSupport.h"

using namespace quintara;
using namespace civiltest;

namespace {

// Integers only from the generator: its sequence is the same on every platform, its distributions are not.
class Sorteio {
public:
    explicit Sorteio(unsigned semente) : m_g(semente) {}
    int ate(int n) { return static_cast<int>(m_g() % static_cast<unsigned>(n)); }   // 0 .. n-1
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_g;
};

// A monthly-percentage table from 01/1964 to 12/2023: about one month in thirty without a row, rates of -0,8 % to
// 3,2 % with four decimals, and 5 % to 35 % from 1986 to 1994.
TabelaIndice tabelaGerada(Sorteio& s)
{
    TabelaIndice t;
    t.codigo = 60;
    t.nome = QStringLiteral("GERADA");
    t.tipo = TipoTabela::Percentual;
    for (QDate m(1964, 1, 1); m <= QDate(2023, 12, 1); m = m.addMonths(1)) {
        if (s.chance(3))
            continue;
        const bool inflacao = m.year() >= 1986 && m.year() <= 1994;
        const double taxa = inflacao ? (50000 + s.ate(300000)) / 10000.0 : (s.ate(40000) - 8000) / 10000.0;
        t.linhas.push_back({m, taxa});
    }
    return t;
}

DadosCalculoCivil dadosGerados(unsigned semente, int quantas, const QDate& T)
{
    Sorteio s(semente);
    DadosCalculoCivil dados;
    dados.tabela = tabelaGerada(s);
    dados.moedas = moedasDoBrasil();
    dados.expurgos = {{d("15/01/1989"), 70.28}, {d("01/03/1990"), 84.32}, {d("01/04/1990"), 44.80},
                      {d("20/04/1990"), 12.5},  {d("01/05/1990"), 7.87},  {d("01/02/1991"), 21.87}};
    dados.selic = {{d("01/01/2015"), 0.94}, {d("01/06/2018"), 0.52}, {d("01/03/2022"), 0.93}};
    const int dias = static_cast<int>(d("01/01/1965").daysTo(T)) + 90;
    for (int i = 0; i < quantas; ++i) {
        ParcelaCivil p;
        p.numero = i + 1;
        p.tipo = TipoParcelaDe(1 + s.ate(3));
        p.dataInicial = d("01/01/1965").addDays(s.ate(dias));
        // Cents mostly; some four-decimal amounts, a few negatives and zeros.
        const int forma = s.ate(20);
        p.valor = forma == 0 ? 0.0 : (s.ate(10000000) + 1) / (forma < 4 ? 10000.0 : 100.0);
        if (forma == 1)
            p.valor = -p.valor;
        p.correcao = !s.chance(8);
        p.juros = s.chance(70);
        p.dataJuros = s.chance(30) ? p.dataInicial.addDays(s.ate(2000)) : p.dataInicial;
        p.taxaSelic = s.chance(10);
        p.historico = QStringLiteral("parcela %1").arg(i + 1);
        dados.parcelas.push_back(p);
    }
    return dados;
}

struct CasoLote {
    const char* nome;
    const char* T;
    bool primeiroMes;
    bool ultimoMes;
    bool desconsiderarNegativos;
    int tipoJuros;
    int unidadeTaxa;
    unsigned semente;
};

void PrintTo(const CasoLote& c, std::ostream* os) { *os << c.nome; }

class EmLote : public ::testing::TestWithParam<CasoLote> {};

TEST_P(EmLote, SameFiguresAsEntryByEntry)
{
    const CasoLote& c = GetParam();
    const DadosCalculoCivil dados = dadosGerados(c.semente, 3000, d(c.T));
    EntradaCalculoCivil e = entrada(c.T);
    e.primeiroMes = c.primeiroMes;
    e.ultimoMes = c.ultimoMes;
    e.desconsiderarNegativos = c.desconsiderarNegativos;
    e.tipoJuros = static_cast<TipoJuros>(c.tipoJuros);
    e.unidadeTaxa = static_cast<UnidadeTaxa>(c.unidadeTaxa);
    e.parametros.TaxaJuros1 = 0.5;
    e.parametros.TaxaJuros2 = 1.0;
    e.parametros.TaxaJuros3 = 1.0;
    e.parametros.PercMulta = 2;
    e.parametros.PercHonorarios = 10;

    e.gerarRastro = true;
    const ResultadoCalculoCivil entradaPorEntrada = executa(e, dados);
    e.gerarRastro = false;
    const ResultadoCalculoCivil emLote = executa(e, dados);
    ASSERT_TRUE(entradaPorEntrada.concluido())
        << (entradaPorEntrada.mensagens.empty() ? "" : entradaPorEntrada.mensagens[0].texto.toStdString());
    EXPECT_EQ(entradaPorEntrada.parcelas.size(), 3000u);
    ConfereMesmaExecucao(entradaPorEntrada, emLote);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EmLote,
    ::testing::Values(CasoLote{"MidMonthTarget", "15/01/2024", false, false, false, 0, 0, 1},
                      CasoLote{"FirstDayTarget", "01/03/2020", false, false, false, 1, 1, 2},
                      CasoLote{"LastDayTarget", "31/12/2023", true, false, true, 0, 1, 3},
                      CasoLote{"WholeLastMonth", "10/07/2019", false, true, false, 1, 0, 4},
                      CasoLote{"BothMonthsWhole", "15/05/2010", true, true, true, 0, -1, 5},
                      CasoLote{"TargetInTheHyperinflation", "20/08/1993", false, false, false, 1, 0, 6},
                      CasoLote{"TargetBeyondTheTable", "10/06/2025", true, false, false, 0, 2, 7}),
    [](const auto& info) { return std::string(info.param.nome); });

// A walk that meets a currency change of divisor zero stops the run at its entry: with an earlier entry that stops
// for another reason, that reason is the message, as it is entry by entry.
TEST(EmLote, TheRunStopsAtTheSameEntryWithTheSameMessage)
{
    DadosCalculoCivil dados;
    dados.tabela = tabela('P', {{"01/01/1999", 1.0}, {"01/02/2000", 1.0}, {"01/03/2000", 1.0}, {"01/01/2005", 1.0}});
    dados.moedas.push_back({d("01/03/2000"), QStringLiteral("ZZ$"), 0});
    ParcelaCivil semDataDeJuros = parcela({.tipo = TipoParcela::Principal, .data = "10/01/2005", .juros = true});
    semDataDeJuros.dataJuros = QDate();
    const ParcelaCivil atravessaAMudanca = parcela({.tipo = TipoParcela::Custas, .data = "10/01/1999"});
    EntradaCalculoCivil e = entrada("15/06/2006");
    e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = e.parametros.TaxaJuros3 = 1.0;
    // Kind 1 is reached first; then only the currency change stops the run.
    for (const bool comAPrimeira : {true, false}) {
        dados.parcelas.clear();
        if (comAPrimeira)
            dados.parcelas.push_back(semDataDeJuros);
        dados.parcelas.push_back(atravessaAMudanca);
        e.gerarRastro = true;
        const ResultadoCalculoCivil entradaPorEntrada = executa(e, dados);
        e.gerarRastro = false;
        const ResultadoCalculoCivil emLote = executa(e, dados);
        ASSERT_EQ(entradaPorEntrada.situacao, SituacaoCalculo::Interrompido);
        ASSERT_EQ(entradaPorEntrada.mensagens.size(), 1u);
        EXPECT_EQ(entradaPorEntrada.mensagens[0].texto.contains(QStringLiteral("divisor zero")), !comAPrimeira);
        ConfereMesmaExecucao(entradaPorEntrada, emLote);
    }
}

} // namespace
