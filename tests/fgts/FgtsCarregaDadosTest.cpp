/*
 * Checks that an FGTS account and its correction series are read back from a fresh database. A
 * shared helper writes one series table, the banks' table 111, an account and two entries. Each
 * test loads them with the functions under test and compares them field by field. Rows are written
 * out of order, so the tests also pin the sorting the loaders apply: entries by number, index rows
 * by date.
 */
#include <gtest/gtest.h>

#include "FgtsTestSupport.h"
#include "TestSupport.h"
#include "fgts/CarregaDadosFgts.h"

using namespace quintara;
using namespace fgtsteste;

namespace {

// Each test calls this first. The DELETE clears any rows tables 111 and 300 already hold, so the
// counts checked below are exactly what is written here.
void dados()
{
    testsupport::freshDatabase();
    ASSERT_TRUE(executaSql("DELETE FROM INDICE WHERE Tabela IN (111, 300)"));
    ASSERT_TRUE(executaSql("INSERT OR REPLACE INTO TABELA (Codigo, Nome, Tipo) VALUES (300, 'TESTE FGTS', 'P')"));
    ASSERT_TRUE(executaSql("INSERT OR REPLACE INTO TABELA (Codigo, Nome, Tipo) VALUES (111, 'JAM CEF', 'P')"));
    // Written out of date order: the series comes back by date.
    ASSERT_TRUE(gravaIndice(300, QDate(2010, 3, 1), 0.7));
    ASSERT_TRUE(gravaIndice(300, QDate(2010, 1, 1), 0.5));
    ASSERT_TRUE(gravaIndice(111, QDate(2010, 2, 1), 0.002466));
    ASSERT_TRUE(gravaConta("Conta S", 0, "S", QStringLiteral("987")));
    // Entry 2 is written before entry 1, with type "2", which the loader reads as a debit.
    ASSERT_TRUE(gravaLancamento("Conta S", 2, "2", QDate(2010, 2, 20), 100.25, QStringLiteral("SAQUE PARCIAL")));
    ASSERT_TRUE(gravaLancamento("Conta S", 1, "1", QDate(2010, 1, 7), 1000));
}

} // namespace

TEST(FgtsCarregaDados, AccountWithItsEntriesInNumberOrder)
{
    dados();
    ContaFgts c;
    QString erro;
    ASSERT_TRUE(CarregaContaFgts(QStringLiteral("Conta S"), &c, &erro)) << erro.toStdString();
    EXPECT_EQ(c.Identificacao, "Conta S");
    EXPECT_EQ(c.NomeTitular, "José da Silva");
    EXPECT_EQ(c.DataAbertura, QDate(2005, 3, 1));
    EXPECT_EQ(c.NomeBanco, "CEF");
    EXPECT_EQ(c.NroConta, "987");
    EXPECT_EQ(c.TipoCalculo, 0);
    EXPECT_EQ(c.Registrodia10, "S");
    ASSERT_EQ(c.lancamentos.size(), 2);
    EXPECT_EQ(c.lancamentos[0].numero, 1);
    EXPECT_EQ(c.lancamentos[0].data, QDate(2010, 1, 7));
    EXPECT_DOUBLE_EQ(c.lancamentos[0].valor, 1000);
    EXPECT_EQ(c.lancamentos[1].tipo, TipoLancamentoFgts::Debito);
    EXPECT_DOUBLE_EQ(c.lancamentos[1].valor, 100.25);
    EXPECT_EQ(c.lancamentos[1].historico, "SAQUE PARCIAL");

    // An unknown identification returns false, and the error pointer may be left out.
    EXPECT_FALSE(CarregaContaFgts(QStringLiteral("Conta X"), &c));
}

TEST(FgtsCarregaDados, TheChosenSeriesAndTheBanksTable)
{
    dados();
    TabelasFgts t;
    QString erro;
    ASSERT_TRUE(CarregaTabelasFgts(300, &t, &erro)) << erro.toStdString();
    ASSERT_EQ(t.indices.size(), 2);
    EXPECT_EQ(t.indices[0].data, QDate(2010, 1, 1));
    EXPECT_DOUBLE_EQ(t.indices[0].percentual, 0.5);
    EXPECT_EQ(t.indices[1].data, QDate(2010, 3, 1));
    // Only table 300 was asked for, yet the banks' table 111 comes along with its name.
    ASSERT_EQ(t.fatoresCEF.size(), 1);
    EXPECT_DOUBLE_EQ(t.fatoresCEF[0].percentual, 0.002466);
    EXPECT_EQ(t.nomeTabelaCEF, "JAM CEF");

    // A table without rows reads as an empty series.
    ASSERT_TRUE(CarregaTabelasFgts(301, &t));
    EXPECT_TRUE(t.indices.isEmpty());
}
