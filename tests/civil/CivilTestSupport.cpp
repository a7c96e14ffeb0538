/*
 * Supplies the table of Brazilian currency changes used by the civil engine tests and a bit-exact
 * comparison of two engine results. ConfereMesmaExecucao checks the situation and messages first.
 * It then checks fourteen named totals and results through mesmoDouble, then the counter, the
 * final currency symbol and each grid row. Size mismatches stop the comparison before any
 * indexing, and at most ten differing rows are reported, so a run that diverges early does not
 * flood the output.
 */
#include "CivilTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <tuple>

namespace civiltest {

// Entries are in ascending date order, each pairing the date a currency took effect with its
// symbol and a number. The 1970 and 1990 entries carry 1 where the others carry 1000 or 2750.
std::vector<quintara::MudancaMoeda> moedasDoBrasil()
{
    return {
        {d("01/11/1942"), QStringLiteral("Cr$"), 1000},  {d("13/02/1967"), QStringLiteral("NCr$"), 1000},
        {d("15/05/1970"), QStringLiteral("Cr$"), 1},     {d("28/02/1986"), QStringLiteral("Cz$"), 1000},
        {d("16/01/1989"), QStringLiteral("NCz$"), 1000}, {d("16/03/1990"), QStringLiteral("Cr$"), 1},
        {d("01/08/1993"), QStringLiteral("CR$"), 1000},  {d("01/07/1994"), QStringLiteral("R$"), 2750},
    };
}

namespace {

// Equal bits, so that 0 and -0 (which print differently) count as different too.
::testing::AssertionResult mesmoDouble(const char* nome, double a, double b)
{
    // Comparing the raw bits makes 0.0 and -0.0 differ, and also makes a NaN equal to the
    // identical NaN, where operator== would fail it.
    if (std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b))
        return ::testing::AssertionSuccess();
    // Doubles stream at the default precision, so two values differing only in late digits can
    // print alike in this message.
    return ::testing::AssertionFailure() << nome << ": " << a << " != " << b;
}

} // namespace

void ConfereMesmaExecucao(const quintara::ResultadoCalculoCivil& a, const quintara::ResultadoCalculoCivil& b)
{
    EXPECT_EQ(a.situacao, b.situacao);
    // ASSERT rather than EXPECT, because the loop indexes b.mensagens with a's size; a mismatch
    // returns from the function here.
    ASSERT_EQ(a.mensagens.size(), b.mensagens.size());
    for (size_t i = 0; i < a.mensagens.size(); ++i) {
        EXPECT_EQ(a.mensagens[i].texto, b.mensagens[i].texto);
        EXPECT_EQ(a.mensagens[i].campo, b.mensagens[i].campo);
    }
    const quintara::Totalizadores& ta = a.totais;
    const quintara::Totalizadores& tb = b.totais;
    const quintara::ResultadosCivis& ra = a.resultados;
    const quintara::ResultadosCivis& rb = b.resultados;
    // One row per sum, holding its name and both values, so a single loop checks them all. A new
    // total is compared only once a row is added here.
    const std::tuple<const char*, double, double> somas[] = {
        {"TotalPrincipal", ta.TotalPrincipal, tb.TotalPrincipal},
        {"TotalCorrecaoPrincipal", ta.TotalCorrecaoPrincipal, tb.TotalCorrecaoPrincipal},
        {"TotalJurosPrincipal", ta.TotalJurosPrincipal, tb.TotalJurosPrincipal},
        {"TotalCustas", ta.TotalCustas, tb.TotalCustas},
        {"TotalCorrecaoCustas", ta.TotalCorrecaoCustas, tb.TotalCorrecaoCustas},
        {"TotalDeducoes", ta.TotalDeducoes, tb.TotalDeducoes},
        {"TotalCorrecaoDeducoes", ta.TotalCorrecaoDeducoes, tb.TotalCorrecaoDeducoes},
        {"TotalJurosDeducoes", ta.TotalJurosDeducoes, tb.TotalJurosDeducoes},
        {"SubTotal1", ra.SubTotal1, rb.SubTotal1},
        {"SubTotal2", ra.SubTotal2, rb.SubTotal2},
        {"ValorMulta", ra.ValorMulta, rb.ValorMulta},
        {"ValorHonorarios", ra.ValorHonorarios, rb.ValorHonorarios},
        {"ValorHonorariosSentenca", ra.ValorHonorariosSentenca, rb.ValorHonorariosSentenca},
        {"TotalGeral", ra.TotalGeral, rb.TotalGeral},
    };
    // Each sum is a separate EXPECT, so every differing total is reported, not only the first.
    for (const auto& [nome, x, y] : somas)
        EXPECT_TRUE(mesmoDouble(nome, x, y));
    EXPECT_EQ(ta.ContadorParcelas, tb.ContadorParcelas);
    EXPECT_EQ(a.simboloAtual, b.simboloAtual);
    // Same reason as the message check: b.parcelas is indexed with a's size below.
    ASSERT_EQ(a.parcelas.size(), b.parcelas.size());
    int diferentes = 0;
    // The loop stops once ten rows have differed. If rows at indices 2 through 50 all differ, only
    // "row 3" to "row 12" are reported, since the message counts from 1.
    for (size_t i = 0; i < a.parcelas.size() && diferentes < 10; ++i) {
        const quintara::ResultadoParcela& pa = a.parcelas[i];
        const quintara::ResultadoParcela& pb = b.parcelas[i];
        // Here mesmoDouble's result is only used as a bool and its text is dropped; the
        // ADD_FAILURE below reports instead. Because of &&, the fields after the first mismatch
        // are not compared. The message prints only correction and interest, so a row differing in
        // kind, date, history or value shows matching numbers.
        const bool igual = pa.tipo == pb.tipo && pa.dataInicial == pb.dataInicial && pa.historico == pb.historico
                           && mesmoDouble("valor", pa.valor, pb.valor) && pa.temCorrecao == pb.temCorrecao
                           && mesmoDouble("correcao", pa.correcao, pb.correcao) && pa.temJuros == pb.temJuros
                           && mesmoDouble("juros", pa.juros, pb.juros);
        if (!igual) {
            ++diferentes;
            ADD_FAILURE() << "row " << i + 1 << " (" << pa.dataInicial.toString(Qt::ISODate).toStdString()
                          << "): correction " << pa.correcao << " / " << pb.correcao << ", interest " << pa.juros
                          << " / " << pb.juros;
        }
    }
}

} // namespace civiltest

