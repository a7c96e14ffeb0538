// The quick reports' own lines in the civil report text.

#include <gtest/gtest.h>

#include "CivilTestSupport.h"
#include "civil/RelatorioRapido.h"
#include "civil/TextoRelatorioCivil.h"
#include "core/Texto.h"

using namespace quintara;
using namespace civiltest;

namespace {

// Holds everything one calculation needs and gives back, so each test builds its report source
// from a single value.
struct Cenario {
    EntradaCalculoCivil entrada;
    DadosCalculoCivil dados;
    ResultadoCalculoCivil r;
    TextosRelatorioCivil textos;
};

// Builds two entries of 1000 on a three-month index table. The first earns interest from
// 01/01/2020 and the second, from 01/02/2020, earns none. The calculation runs to 01/04/2020 in
// report mode with quick interest. Only the fine percentage and the fixed fee change between
// tests; the fee percentage is always 10.
Cenario cenario(double percMulta, double fixoHonorarios)
{
    Cenario c;
    c.dados.tabela = tabela('P', {{"01/01/2020", 1.0}, {"01/02/2020", 1.0}, {"01/03/2020", 1.0}});
    c.dados.moedas = moedasDoBrasil();
    P p;
    p.data = "01/01/2020";
    p.valor = 1000;
    p.juros = true;
    p.historico = "";
    c.dados.parcelas.push_back(parcela(p));
    // Copies the first entry so only its date and interest flag differ.
    P n = p;
    n.juros = false;
    n.data = "01/02/2020";
    c.dados.parcelas.push_back(parcela(n));
    c.entrada.modo = ModoCalculo::Relatorio;
    c.entrada.jurosRapidos = true;
    c.entrada.dataFinal = d("01/04/2020");
    c.entrada.unidadeTaxa = UnidadeTaxa::Mes;
    c.entrada.parametros.TaxaJuros1 = 1;
    c.entrada.parametros.TaxaJuros2 = 0.5;
    c.entrada.parametros.PercMulta = percMulta;
    c.entrada.parametros.PercHonorarios = 10;
    c.entrada.parametros.ValorFixoHonorarios = fixoHonorarios;
    c.r = CivilEngine(c.entrada, c.dados).Executa();
    // Only the text's unit label is set here, apart from entrada.unidadeTaxa; the tests expect the
    // printed rate words to stay "ao ano".
    c.textos.unidadeTaxa = QStringLiteral("ao mês");
    return c;
}

} // namespace

TEST(RapidoTexto, ResumoSemTipoDeJurosEComJurosDeMoraAoAno)
{
    Cenario c = cenario(2, 0);
    // Stops the test so the line checks never run on a calculation that did not finish.
    ASSERT_TRUE(c.r.concluido());
    FonteRelatorioCivil f{c.entrada, c.dados, c.r, c.textos};
    // Selects the quick reports' own lines.
    f.rapido = true;
    const QStringList l = LinhasParcelasResumo(f);
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("Tipo de Juros")));
    // 91 days, 2 whole months by elapsed time at 0,5 % of 1.030,30 (corrected) = 10,30; the words stay "ao ano".
    const QString esperada = QStringLiteral("          Juros de Mora ..... (1,00 % e 0,50 % ao ano / 91 dias .......")
                             + QStringLiteral("             10,30  R$");
    EXPECT_TRUE(l.contains(esperada)) << l.join(QLatin1Char('\n')).toStdString();
    // The entry without interest prints rates 0 and 0,00.
    EXPECT_TRUE(l.contains(QStringLiteral("          Juros de Mora ..... (0,00 % e 0,00 % ao ano / 60 dias .......")
                           + QStringLiteral("              0,00  R$")));
}

TEST(RapidoTexto, DemonstrativoComAsLinhasDeJuros)
{
    Cenario c = cenario(2, 0);
    FonteRelatorioCivil f{c.entrada, c.dados, c.r, c.textos};
    f.rapido = true;
    const QStringList l = LinhasParcelasDemonstrativoRapido(f);
    // Twenty-two spaces: the indent of an entry's history and description lines.
    const QString k22 = Replica(22, QLatin1Char(' '));
    const int i = int(l.indexOf(k22 + QStringLiteral("Juros calculados a partir de 01/01/2020")));
    // indexOf gives -1 when the line is missing, so this also guards l[i - 1] below.
    ASSERT_GE(i, 1);
    EXPECT_EQ(l[i - 1], k22);   // the entry's history line (empty history)
    EXPECT_EQ(l[i + 1], QString());
    // The running total after the interest line is 1.030,30 + 10,30 = 1.040,60.
    EXPECT_TRUE(l.contains(QStringLiteral("          01/04/2020  Juros de 91 dias                 10,30           1.040,60 R$")))
        << l.join(QLatin1Char('\n')).toStdString();
    // The entry without interest: no interest description and no interest line.
    EXPECT_EQ(l.filter(QStringLiteral("Juros calculados")).size(), 1);
    // Only the first entry prints an interest line, so the count is one.
    EXPECT_EQ(l.filter(QStringLiteral("  Juros de ")).size(), 1);
}

TEST(RapidoTexto, ResumoGeralSemHonorariosDeSentencaEMultaSobreS1)
{
    struct Caso {
        double multa;
        double fixo;
        const char* rotuloMulta;
        const char* rotuloHonorarios;
    };
    // With no fine and no fixed fee, the fee label shows the 10,00% rate. With a fine of 2 and a
    // fixed fee of 500, it drops the rate. In both cases the fine label names S1.
    const Caso casos[] = {
        {0, 0, "Multa (0,00 % S1) .......: ", "Honorários (10,00%)......: "},
        {2, 500, "Multa (2,00 % S1) .......: ", "Honorários ..............: "},
    };
    for (const Caso& k : casos) {
        Cenario c = cenario(k.multa, k.fixo);
        FonteRelatorioCivil f{c.entrada, c.dados, c.r, c.textos};
        f.rapido = true;
        const QStringList l = LinhasResumoGeral(f);
        const QString tudo = l.join(QLatin1Char('\n'));
        // The quick summary never prints the sentence's fees.
        EXPECT_FALSE(tudo.contains(QStringLiteral("Sent."))) << tudo.toStdString();
        EXPECT_EQ(l.filter(QString::fromUtf8(k.rotuloMulta)).size(), 1) << tudo.toStdString();
        EXPECT_EQ(l.filter(QString::fromUtf8(k.rotuloHonorarios)).size(), 1) << tudo.toStdString();
    }
}

TEST(RapidoTexto, MolduraSemEmpresaNemRodape)
{
    Cenario c = cenario(2, 0);
    FonteRelatorioCivil f{c.entrada, c.dados, c.r, c.textos};
    f.rapido = true;
    // Sets a company name and a footer to show the quick frame keeps the name as text but hides
    // both.
    CabecalhoRelatorioCivil cab;
    cab.nomeEmpresa = QStringLiteral("Empresa");
    cab.rodape = QStringLiteral("Rodapé");
    for (TipoRelatorioCivil tipo : {TipoRelatorioCivil::Resumo, TipoRelatorioCivil::Detalhado}) {
        Relatorio r = MontaRelatorioRapido(tipo, f, cab);
        EXPECT_EQ(r.texto(QStringLiteral("QRempresa")), QStringLiteral("Empresa"));
        EXPECT_FALSE(r.elemento(QStringLiteral("QRempresa"))->visivel);
        EXPECT_FALSE(r.elemento(QStringLiteral("Rodape"))->visivel);
        const bool detalhado = tipo == TipoRelatorioCivil::Detalhado;
        // The detailed frame joins the rate sentence and the date sentence with two spaces, the
        // summary with one.
        EXPECT_EQ(r.texto(QStringLiteral("LinhaTaxas")),
                  QStringLiteral("Juros de mora de 1,00 % antes de 01/01/2003 e 0,50 % depois de 01/01/2003 ao ano.")
                      + (detalhado ? QStringLiteral("  ") : QStringLiteral(" "))
                      + QStringLiteral("Cálculo atualizado até 01/04/2020"));
        EXPECT_EQ(r.texto(QStringLiteral("LinhaFixa")),
                  QStringLiteral("Quintara - Correcao e Atualizacao Monetaria"));
    }
}
