// The condominium statement's text: the fixed-width fee lines, the lines of a fee not yet due, the fee text with its
// incidence modes and the totals.

#include <gtest/gtest.h>

#include <cstring>

#include "TestSupport.h"

#include "condominio/DemonstrativoCondominio.h"
#include "core/Formato.h"

using namespace quintara;

namespace {

// Same date helper as in the case table.
constexpr auto d = &testsupport::dataBR;

LinhaCondominio linha(const char* apto, const char* data, double valor, const char* multa, double valorMulta,
                      double corrigido, double correcao, double juros)
{
    LinhaCondominio l;
    l.Apartamento = QString::fromLatin1(apto);
    l.Dataini = d(data);
    l.ValorOriginal = valor;
    l.Multa = QString::fromLatin1(multa);
    l.ValorMulta = valorMulta;
    l.ValorOriMulta = valor + valorMulta;
    l.ValorcMulta = corrigido;
    l.temCorrecao = true;
    l.Correcao = correcao;
    l.Juros = juros;
    l.Total = corrigido + juros;
    return l;
}

class CondoDemonstrativo : public ::testing::Test {
protected:
    // The unit's currency symbol, empty as at program start.
    QString simbolo;
    // The final date falls after the 01/07/1994 change, so totals carry R$. The four incidence
    // texts are the ones the fee text repeats.
    EntradaDemonstrativoCondominio base()
    {
        EntradaDemonstrativoCondominio e;
        e.dataFinal = d("10/10/2023");
        e.moedas = {{d("01/08/1993"), QStringLiteral("CR$"), 1000}, {d("01/07/1994"), QStringLiteral("R$"), 2750}};
        e.textoIncidenciaHonorarios = QStringLiteral("Sobre o Valor Corrigido + Juros");
        e.textoIncidenciaPericiais = QStringLiteral("Sobre o Valor Corrigido + Juros");
        e.textoIncidenciaOutros1 = QStringLiteral("Sobre o Valor Corrigido");
        e.textoIncidenciaOutros2 = QStringLiteral("Sobre o Valor Corrigido");
        return e;
    }
};

} // namespace

TEST_F(CondoDemonstrativo, FeeLinesKeepTheirColumns)
{
    EntradaDemonstrativoCondominio e = base();
    e.linhas = {linha("101", "10/01/2023", 500, "2,00", 10, 528.82, 3.69, 41.37),
                linha("Loja 3", "10/02/2023", 1234567.5, "", 0, 1234567.5, 0, 0)};
    const TextosDemonstrativoCondominio t = MontaDemonstrativoCondominio(e, simbolo);
    // Two heading lines, one line per fee, and three closing lines.
    ASSERT_EQ(t.linhasParcelas.size(), 2 + 2 + 3);
    EXPECT_EQ(t.linhasParcelas[0],
              QString::fromUtf8("          Cálculo dos juros nos períodos fracionados:  Não Considerado"));
    EXPECT_EQ(t.linhasParcelas[1], "");
    // Each figure ends where its column's title ends: amounts in 18 places, the fine in 6, the correction in 16.
    const auto c = [](const char* v, int largura = 18) {
        return QString(largura - int(strlen(v)), ' ') + QString::fromUtf8(v) + "  ";
    };
    const QString esperado = QStringLiteral("101") + QString(20, ' ') + "   " + "10/01/2023" + c("500,00")
                             + c("2,00 %", 6) + c("10,00") + c("510,00") + c("528,82") + c("3,69 %", 16) + c("41,37")
                             + c("570,19");
    EXPECT_EQ(t.linhasParcelas[2], esperado);
    // The column heading must be exactly as wide as a fee line, or the figures would drift under
    // their titles.
    const QString cab = CabecalhoColunasCondominio();
    EXPECT_EQ(cab.size(), esperado.size());
    for (const char* titulo :
         {"Vlr. Ori.", "Multa", "Vlr. Multa", "Vlr Ori. Multa", "Vlr Multa", "Correção", "Juros", "Total"}) {
        const QString t = QString::fromUtf8(titulo);
        // fim is the title's last character. The figure under it must end there with a digit or
        // '%', and the next character must be a space.
        const qsizetype fim = cab.indexOf(t) + t.size() - 1;
        EXPECT_TRUE(esperado[fim].isDigit() || esperado[fim] == '%') << titulo;
        EXPECT_EQ(esperado[fim + 1], ' ') << titulo;
    }
    // An empty fine reads 0,00 %; amounts group their thousands.
    EXPECT_TRUE(t.linhasParcelas[3].contains(QStringLiteral("10/02/2023      1.234.567,50  0,00 %  ")))
        << t.linhasParcelas[3].toStdString();
    EXPECT_EQ(t.linhasParcelas[4], " ");
    EXPECT_EQ(t.linhasParcelas[5], " ");
    // The total carries the currency of the final date and stays under the "Total" column.
    const QString soma = QStringLiteral("1.235.137,69");
    // The closing line starts with the final date's symbol, 7 spaces and "Totais  R$ ", and its
    // sum ends under "Total".
    EXPECT_TRUE(t.linhasParcelas[6].startsWith("R$" + QString(7, ' ') + "Totais  R$ ")) << t.linhasParcelas[6].toStdString();
    EXPECT_TRUE(t.linhasParcelas[6].endsWith(" " + soma + "  "));
    EXPECT_EQ(t.linhasParcelas[6].size(), esperado.size());

    // Only the pro rata flag changes the first heading line's wording.
    e.proRata = true;
    EXPECT_EQ(MontaDemonstrativoCondominio(e, simbolo).linhasParcelas[0],
              QString::fromUtf8("          Cálculo dos juros nos períodos fracionados:  Pro-Rata Die "));
}

TEST_F(CondoDemonstrativo, AFeeNotYetDueAddsItsInitialValueAndZeroSummaryAndSetsTheSymbol)
{
    EntradaDemonstrativoCondominio e = base();
    e.linhas = {linha("101", "15/10/2023", 500, "2,00", 10, 510, 0, 0)};
    const TextosDemonstrativoCondominio t = MontaDemonstrativoCondominio(e, simbolo);
    // A fee due after the final date, 15/10/2023 against 10/10/2023, adds three lines: its initial
    // value, a zero summary and a rule of 101 underscores.
    ASSERT_EQ(t.linhasParcelas.size(), 2 + 1 + 3 + 3);
    // simbolo is still empty from the fixture when this fee line is built.
    EXPECT_FALSE(t.linhasParcelas[2].contains("R$"));   // the line itself uses the symbol as it was
    EXPECT_EQ(t.linhasParcelas[3], QStringLiteral("15/10/2023  Valor Inicial        ") + QString(12, ' ') + "500,00 "
                                       + QString(12, ' ') + "500,00 R$");
    EXPECT_EQ(t.linhasParcelas[4], QString::fromUtf8("Resumo: Correção: R$ 0,00 / Juros: R$ 0,00"));
    EXPECT_EQ(t.linhasParcelas[5], QString(101, '_'));
    EXPECT_TRUE(t.linhasParcelas.last().startsWith(QStringLiteral("R$       Totais  R$")));
    // The symbol outlives the statement.
    EXPECT_EQ(simbolo, "R$");
    // Each amount carries the currency the run gave it, inside its column: the columns stay where they were
    // without it.
    const QString semSimbolo = t.linhasParcelas[2];
    e.linhas = {linha("101", "10/01/2023", 500, "2,00", 10, 528.82, 3.69, 41.37)};
    // Both symbols set makes each of the six amount columns carry R$.
    e.linhas[0].simboloParcela = e.linhas[0].simboloFinal = QStringLiteral("R$");
    const QString comSimbolo = MontaDemonstrativoCondominio(e, simbolo).linhasParcelas[2];
    EXPECT_EQ(comSimbolo.count(QStringLiteral("R$")), 6) << comSimbolo.toStdString();
    // The symbol sits right after the date and takes two of the column's 18 places: "R$", 10
    // spaces and "500,00" make 18.
    EXPECT_TRUE(comSimbolo.contains(QStringLiteral("10/01/2023R$") + QString(10, ' ') + "500,00")) << comSimbolo.toStdString();
    EXPECT_EQ(comSimbolo.size(), semSimbolo.size());
    EXPECT_EQ(comSimbolo.indexOf(QStringLiteral("500,00")), semSimbolo.indexOf(QStringLiteral("500,00")));
    const QString cab = CabecalhoColunasCondominio();
    // indexOf + 6 is just past "500,00", and indexOf + 9 is just past "Vlr. Ori.", so the amount
    // ends where its title ends.
    EXPECT_EQ(comSimbolo.indexOf(QStringLiteral("500,00")) + 6, cab.indexOf(QStringLiteral("Vlr. Ori.")) + 9);
}

TEST_F(CondoDemonstrativo, AnEmptyResultSetPrintsTheHeadingLinesAndZeroTotals)
{
    const TextosDemonstrativoCondominio t = MontaDemonstrativoCondominio(base(), simbolo);
    // With no fees, only the two heading lines and the three closing lines remain.
    ASSERT_EQ(t.linhasParcelas.size(), 5);
    EXPECT_TRUE(t.linhasParcelas[4].endsWith(QStringLiteral("0,00  ")));
    EXPECT_EQ(t.textoHonorarios, "");
    // Totals come out as zero in R$, and no fee line appears when no fee is set.
    EXPECT_EQ(t.textoTotais, QString::fromUtf8(" Total Correção: R$ 0,00\n Total Juros: R$ 0,00(+)\n Total: R$ 0,00(=)"));
}

TEST_F(CondoDemonstrativo, TablesThatDidNotOpenLeaveEveryTextEmpty)
{
    EntradaDemonstrativoCondominio e = base();
    // Even with a 10% attorney fee set, closed tables leave every text empty.
    e.tabelasAbertas = false;
    e.parametros.PercHonorarios = 10;
    const TextosDemonstrativoCondominio t = MontaDemonstrativoCondominio(e, simbolo);
    EXPECT_TRUE(t.linhasParcelas.isEmpty());
    EXPECT_TRUE(t.textoHonorarios.isEmpty());
    EXPECT_TRUE(t.textoTotais.isEmpty());
}

struct CasoHonorarios {
    const char* nome;
    double pct, fixo;
    int incidencia;
    const char* textoIncidencia;
    double A;                 // expected attorney fee with TC 1000 and TJ 200
    const char* inicioTexto;  // expected fee text
};

// Reuses base() and simbolo from the statement fixture, with one CasoHonorarios per instance.
class CondoHonorarios : public CondoDemonstrativo, public ::testing::WithParamInterface<CasoHonorarios> {};

TEST_P(CondoHonorarios, AttorneyFeeByIncidence)
{
    const CasoHonorarios& c = GetParam();
    EntradaDemonstrativoCondominio e = base();
    e.dataFinal = d("10/05/2012");
    e.TotalCorrigidoMulta = 1000;
    e.TotalJuros = 200;
    e.parametros.PercHonorarios = c.pct;
    e.parametros.ValorFixoHonorarios = c.fixo;
    e.incidenciaHonorarios = c.incidencia;
    e.textoIncidenciaHonorarios = QString::fromUtf8(c.textoIncidencia);
    // A percentage table of 1% for March and April, and a first fee in March, give the walk used
    // by the "with correction" incidence.
    e.primeiraParcela = d("15/03/2012");
    e.tabela.tipo = TipoTabela::Percentual;
    e.tabela.linhas = {{d("01/03/2012"), 1}, {d("01/04/2012"), 1}};
    const TextosDemonstrativoCondominio t = MontaDemonstrativoCondominio(e, simbolo);
    EXPECT_NEAR(t.A, c.A, 1e-9) << c.nome;
    EXPECT_EQ(t.textoHonorarios, QString::fromUtf8(c.inicioTexto)) << c.nome;
    // The totals list the attorney fee line only when the fee is positive.
    if (c.A > 0)
        EXPECT_TRUE(t.textoTotais.contains(QString::fromUtf8(" Honorários Advocácitos: R$ ")
                                           + FormatFloat(QStringLiteral("##,###,##0.00"), c.A) + "(+)\n"));
    else
        EXPECT_FALSE(t.textoTotais.contains(QString::fromUtf8("Advocácitos")));
    // The grand total is 1000 corrected plus 200 interest plus the fee.
    EXPECT_NEAR(t.totalGeral, 1200 + c.A, 1e-9);
}

// Each A can be traced from TC 1000 and TJ 200. "corrigido" is 10% of 1000 = 100; "corrigido +
// juros" is 10% of 1200 = 120; "com correcao" is 10% of 1000 × 1.01 × 1.01 = 102.01; "fixo" is 50;
// "ambos" is 100 + 50 = 150. Negative inputs give 0 and no text.
INSTANTIATE_TEST_SUITE_P(
    Casos, CondoHonorarios,
    ::testing::Values(
        CasoHonorarios{"corrigido", 10, 0, SobreCorrigido, "Sobre o Valor Corrigido", 100,
                       "Honorários advocácitos de 10,00 % Sobre o Valor Corrigido \n"},
        CasoHonorarios{"corrigido + juros", 10, 0, SobreCorrigidoJuros, "Sobre o Valor Corrigido + Juros", 120,
                       "Honorários advocácitos de 10,00 % Sobre o Valor Corrigido + Juros \n"},
        CasoHonorarios{"com correcao", 10, 0, SobreCorrigidoComCorrecao, "Sobre o Valor Corrigido com correção",
                       102.01, "Honorários advocácitos de 10,00 % Sobre o Valor Corrigido com correção \n"},
        CasoHonorarios{"fixo", 0, 50, SobreCorrigido, "Sobre o Valor Corrigido", 50,
                       "Honorários advocácitos  e 50,00\n"},
        CasoHonorarios{"ambos", 10, 50, SobreCorrigido, "Sobre o Valor Corrigido", 150,
                       "Honorários advocácitos de 10,00 % Sobre o Valor Corrigido  e 50,00\n"},
        CasoHonorarios{"negativo", -10, -5, SobreCorrigido, "Sobre o Valor Corrigido", 0, ""}));

TEST_F(CondoDemonstrativo, ExpertFeeAndOtherValues)
{
    EntradaDemonstrativoCondominio e = base();
    e.TotalCorrigidoMulta = 1000;
    e.TotalJuros = 200;
    e.parametros.PercHonorariosSentenca = 5;
    e.parametros.ValorHonorariosPericiais = 20;
    e.incidenciaPericiais = SobreCorrigido;
    e.textoIncidenciaPericiais = QStringLiteral("Sobre o Valor Corrigido");
    e.parametros.ValorOutros1 = 30;
    e.descricaoOutros1 = QStringLiteral("Taxa");
    e.parametros.ValorOutros2 = -8;   // counts nowhere
    e.descricaoOutros2 = QStringLiteral("Desconto");
    const TextosDemonstrativoCondominio t = MontaDemonstrativoCondominio(e, simbolo);
    // P is 5% of 1000 plus the fixed 20, which is 70.
    EXPECT_DOUBLE_EQ(t.P, 70);
    EXPECT_EQ(t.textoHonorarios,
              QString::fromUtf8("Honorários periciais de 5,00 % Sobre o Valor Corrigido  e 20,00\n"
                                "Taxa de 30,00  Sobre o Valor Corrigido \n"));
    // The lines add up to the total under them: the interest has a line of its own.
    EXPECT_EQ(t.textoTotais, QString::fromUtf8(" Total Correção: R$ 1.000,00\n Total Juros: R$ 200,00(+)\n"
                                               " Honorários Periciais: R$ 70,00(+)\n Taxa R$ 30,00(+)\n"
                                               " Total: R$ 1.300,00(=)"));
}

TEST_F(CondoDemonstrativo, TheCorrectedAttorneyFeeWalksOnlyAPercentageTable)
{
    EntradaDemonstrativoCondominio e = base();
    e.dataFinal = d("10/05/2012");
    e.TotalCorrigidoMulta = 1000;
    e.parametros.PercHonorarios = 10;
    e.incidenciaHonorarios = SobreCorrigidoComCorrecao;
    e.primeiraParcela = d("15/03/2012");
    // An index table's rows are index values, not monthly rates.
    e.tabela.tipo = TipoTabela::Valor;
    // Read as monthly rates, these rows would multiply the fee hugely, so A staying at 10% of 1000
    // shows no walk took place.
    e.tabela.linhas = {{d("01/03/2012"), 3500.0}, {d("01/04/2012"), 3510.0}};
    EXPECT_DOUBLE_EQ(MontaDemonstrativoCondominio(e, simbolo).A, 100.0);
    // A unit without fees: no walk either.
    e.tabela.tipo = TipoTabela::Percentual;
    e.primeiraParcela = QDate();
    // An invalid first fee date skips the walk on a percentage table too, leaving the plain 100.
    EXPECT_DOUBLE_EQ(MontaDemonstrativoCondominio(e, simbolo).A, 100.0);
}
