#include <gtest/gtest.h>

#include "core/Datas.h"
#include "financiamento/CronogramaFinanciamento.h"

#include <cmath>

using namespace quintara;

namespace {

ParametrosFin financiamento(SistemaFin s, double taxa, int n, double inflacao = 0)
{
    ParametrosFin p;
    p.sistema = s;
    p.ValorFinanciado = 100000;
    p.DataInicial = QDate(2020, 1, 31);
    p.NumeroPeriodos = n;
    p.TaxaJuros1 = taxa;
    p.Inflacao = inflacao;
    return p;
}

// A schedule whose values overflow, or whose dates run past the supported ones, stops with a message and shows
// no row.
TEST(Limites, FinanciamentoSemValoresInfinitosNemDatasForaDoPeriodo)
{
    const struct {
        const char* nome;
        ParametrosFin p;
    } casos[] = {
        {"Price 20 % em 5.000 periodos", financiamento(SistemaFin::Price, 20, 5000)},
        {"Price 240 periodos em 2090", [] {
             auto p = financiamento(SistemaFin::Price, 1, 240);
             p.DataInicial = QDate(2090, 1, 31);
             return p;
         }()},
        {"GAUSS com taxa negativa", financiamento(SistemaFin::Gauss, -101, 3, 1)},   // 1 + i (n - 1) / 2 = 0
        {"data inicial em 2101", [] {
             auto p = financiamento(SistemaFin::SAC, 1, 12);
             p.DataInicial = QDate(2101, 1, 1);
             return p;
         }()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoFin r = CalculaFinanciamento(c.p);
        EXPECT_FALSE(r.erro.isEmpty());
        EXPECT_TRUE(r.linhas.isEmpty());
        for (const LinhaFin& l : r.linhas)
            EXPECT_TRUE(std::isfinite(l.SaldoDevedor) && std::isfinite(l.Prestacao));
    }
    // 20 % over 5.000 months: the amortization stays below a cent for most of the term, which is said before
    // anything could overflow.
    EXPECT_TRUE(CalculaFinanciamento(financiamento(SistemaFin::Price, 20, 5000))
                    .erro.startsWith(QStringLiteral("Este contrato não pode ser representado em centavos")));
    EXPECT_TRUE(CalculaFinanciamento(financiamento(SistemaFin::Price, 1, 12)).erro.isEmpty());
}

TEST(Limites, LeasingComDataForaDoPeriodo)
{
    ContratoLeasing c;
    c.DataContrato = QDate(2101, 1, 1);
    c.ValordoBem = 10000;
    c.ValorVRGVista = 1000;
    c.QtdParcelas = 12;
    c.JurosApropriar = 2;
    c.JurosParcela = 2;
    c.Dias = 30;
    ResultadoLeasing r = GeraParcelasLeasing(c);
    EXPECT_EQ(r.erro, MensagemDataForaDaFaixa(c.DataContrato, QStringLiteral("Data do Contrato")));
    EXPECT_TRUE(r.linhas.isEmpty());
    // Instalments that would fall after 2100.
    c.DataContrato = QDate(2100, 6, 15);
    r = GeraParcelasLeasing(c);
    EXPECT_FALSE(r.erro.isEmpty());
    EXPECT_TRUE(r.linhas.isEmpty());
}

} // namespace
