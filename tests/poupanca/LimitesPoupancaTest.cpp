/*
 * Runs the savings correction on in-memory data, with no database, for a final date in 2101. It
 * expects the run to stop unfinished, with the out-of-range message naming "Data final" and no
 * result rows.
 */
#include <gtest/gtest.h>

#include "core/Datas.h"
#include "poupanca/CorrecaoPoupanca.h"

using namespace quintara;

namespace {

TEST(Limites, PoupancaComDataForaDoPeriodo)
{
    DadosPoupanca dados;
    SaldoPoupanca s;
    s.dataInicial = QDate(1987, 6, 1);
    s.valor = 1000;
    s.baseCalc = 1000;
    s.tipoPlano = QStringLiteral("A");
    dados.saldos.push_back(s);
    dados.indices.push_back({QDate(1987, 6, 1), 0.5, 0});
    EntradaPoupanca e;
    e.dataFinal = QDate(2101, 1, 1);
    ResultadoPoupanca r = CorrecaoPoupanca(e, dados).Executa();
    EXPECT_FALSE(r.concluido());
    EXPECT_EQ(r.mensagem, MensagemDataForaDaFaixa(e.dataFinal, QStringLiteral("Data final")));
    EXPECT_TRUE(r.linhas.empty());
}

} // namespace
