// The case block of the savings and benefit statements: taken from the case's row and the preferences when a run
// ends, so that a later edit of either never reaches a page of that run.

#include "TestSupport.h"

#include "calculo/CabecalhoProcesso.h"
#include "calculo/TextoDemonstrativo.h"
#include "db/Dataset.h"

#include <gtest/gtest.h>

using namespace quintara;
using testsupport::executaSql;

namespace {

class CabecalhoProcessoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshDatabase();
        ASSERT_TRUE(executaSql(
            "INSERT INTO PROCESSOCJF (Identificacao, TipoDeAcao, Secretaria, Requerente, AdvRequerente, Requerido, "
            "AdvRequerido) VALUES ('B-1', 'Revisional', '2a Vara', 'Ana', 'Dr. Caio', 'INSS', 'Dra. Eva')"));
        ASSERT_TRUE(executaSql("UPDATE PREFER SET Titulo2 = 'Escritório Modelo', Titulo3 = 'Cálculo Judicial'"));
    }
};

TEST_F(CabecalhoProcessoTest, TakesTheCaseAndTheTitlesAsTheyStandWhenTheRunEnds)
{
    Dataset processo(QStringLiteral("PROCESSOCJF"));
    Dataset preferencia(QStringLiteral("PREFER"));
    ASSERT_TRUE(processo.open());
    ASSERT_TRUE(preferencia.open());
    const CabecalhoProcesso c = CabecalhoDoProcesso(&processo, &preferencia);
    EXPECT_EQ(c.identificacao, "B-1");
    EXPECT_EQ(c.tipoDeAcao, "Revisional");
    EXPECT_EQ(c.secretaria, "2a Vara");
    EXPECT_EQ(c.requerente, "Ana");
    EXPECT_EQ(c.advRequerente, "Dr. Caio");
    EXPECT_EQ(c.requerido, "INSS");
    EXPECT_EQ(c.advRequerido, "Dra. Eva");
    EXPECT_EQ(c.titulo2, "Escritório Modelo");
    EXPECT_EQ(c.titulo3, "Cálculo Judicial");
}

TEST_F(CabecalhoProcessoTest, AClosedOrEmptyTableLeavesItsTextsEmpty)
{
    Dataset fechado(QStringLiteral("PROCESSOCJF"));
    Dataset vazio(QStringLiteral("PREFER"));
    ASSERT_TRUE(executaSql("DELETE FROM PREFER"));
    ASSERT_TRUE(vazio.open());
    const CabecalhoProcesso c = CabecalhoDoProcesso(&fechado, &vazio);
    EXPECT_TRUE(c.identificacao.isEmpty());
    EXPECT_TRUE(c.requerente.isEmpty());
    EXPECT_TRUE(c.titulo2.isEmpty());
    const CabecalhoProcesso nenhum = CabecalhoDoProcesso(nullptr, nullptr);
    EXPECT_TRUE(nenhum.identificacao.isEmpty());
}

// The month lines' titles stand over their columns: the date at 10, the history at 22, each amount right-aligned
// in 18 places.
TEST(CabecalhoColunasDemonstrativo, TitlesStandOverTheirColumns)
{
    const QString t = CabecalhoColunasDemonstrativo();
    EXPECT_EQ(t.indexOf(QStringLiteral("Data")), 10);
    EXPECT_EQ(t.indexOf(QStringLiteral("Historico")), 22);
    EXPECT_EQ(t.size(), 10 + 10 + 2 + 22 + 18 + 1 + 18);
    EXPECT_TRUE(t.endsWith(QStringLiteral(" Valor Acumulado")));
    EXPECT_EQ(t.indexOf(QStringLiteral("Valor ")), 10 + 10 + 2 + 22 + 18 - 5);
}

} // namespace
