/*
 * Checks that CalculaContaFgts refuses, with a message and no rows, a calculation date or a
 * posting date outside the accepted range.
 */
#include <gtest/gtest.h>

#include "core/Datas.h"
#include "fgts/MotorFgts.h"

using namespace quintara;

namespace {

TEST(Limites, FgtsComDataForaDoPeriodo)
{
    ContaFgts conta;
    conta.Identificacao = QStringLiteral("Conta A");
    conta.lancamentos.append({1, TipoLancamentoFgts::Credito, QDate(2010, 1, 7), 1000, QStringLiteral("DEPOSITO")});
    ParametrosFgts p;
    p.dataFinal = QDate(9999, 12, 31);
    ResultadoFgts r = CalculaContaFgts(conta, p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, MensagemDataForaDaFaixa(p.dataFinal, QStringLiteral("data do cálculo")));
    EXPECT_TRUE(r.linhas.empty());
    // The calculation date is brought back into range, so only the posting in 1899 can cause the
    // second refusal. Its message quotes that date as dd/MM/yyyy.
    p.dataFinal = QDate(2010, 4, 15);
    conta.lancamentos.append({2, TipoLancamentoFgts::Credito, QDate(1899, 1, 7), 1000, QStringLiteral("DEPOSITO")});
    r = CalculaContaFgts(conta, p);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("07/01/1899")));
}

} // namespace
