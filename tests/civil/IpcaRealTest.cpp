// A real case on the shipped IPCA series: the engine's month-by-month correction agrees with the accumulated
// factor of the series, and that factor with the yearly IPCA that IBGE published.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <map>

#include "CivilTestSupport.h"
#include "TestSupport.h"

using namespace quintara;
using namespace civiltest;

namespace {

std::map<QDate, double> serieIpca()
{
    QFile f(testsupport::sourceDir() + QStringLiteral("/data/indices/ipca.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::map<QDate, double> r;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array())
        r[QDate::fromString(v[QStringLiteral("data")].toString(), Qt::ISODate)] = v[QStringLiteral("valor")].toDouble();
    return r;
}

struct AnoPublicado {
    int primeiroAno;
    int ultimoAno;
    double percentual;   // published accumulated IPCA of the period, % (NaN: none checked)
};

class IpcaReal : public ::testing::TestWithParam<AnoPublicado> {};

TEST_P(IpcaReal, AgreesWithThePublishedAccumulatedFactor)
{
    const AnoPublicado& a = GetParam();
    const std::map<QDate, double> serie = serieIpca();
    DadosCalculoCivil dados;
    dados.tabela.codigo = 10;
    dados.tabela.nome = QStringLiteral("IPCA");
    dados.tabela.tipo = TipoTabela::Percentual;
    for (const auto& [data, valor] : serie)
        dados.tabela.linhas.push_back({data, valor});
    dados.moedas = moedasDoBrasil();
    const double valor = 100000.0;
    dados.parcelas.push_back(parcela({.data = "01/01/2000", .valor = valor}));
    dados.parcelas[0].dataInicial = QDate(a.primeiroAno, 1, 1);

    EntradaCalculoCivil e = entrada("01/01/2000");
    e.dataFinal = QDate(a.ultimoAno + 1, 1, 1);
    const ResultadoCalculoCivil r = executa(e, dados);
    ASSERT_TRUE(r.concluido());

    // The accumulated factor of the months, computed here from the series, and the bound that rounding each
    // month's correction to cents can move the result: half a cent per month, carried by the later months.
    long double fator = 1.0L;
    long double limite = 0.0L;
    for (QDate m(a.primeiroAno, 1, 1); m < e.dataFinal; m = m.addMonths(1)) {
        const long double f = 1.0L + serie.at(m) / 100.0L;
        fator *= f;
        limite = limite * f + 0.005L;
    }
    // IBGE accumulates its index numbers; the monthly rates are published rounded to two decimals, so the
    // product of the rates may differ from the published year by one unit of the last place (2022: 5,78 / 5,79).
    if (!std::isnan(a.percentual)) {
        EXPECT_NEAR(static_cast<double>((fator - 1.0L) * 100.0L), a.percentual, 0.0101);
    }
    const double esperado = static_cast<double>(valor * (fator - 1.0L));
    EXPECT_NEAR(r.totais.TotalCorrecaoPrincipal, esperado, static_cast<double>(limite) + 1e-9);
    // The statement's accumulated percentage is the factor itself.
    EXPECT_NEAR(r.rastro[0].fatorAcumulado, static_cast<double>(fator), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Anos, IpcaReal,
                         ::testing::Values(AnoPublicado{1995, 1995, 22.41}, AnoPublicado{2000, 2000, 5.97},
                                           AnoPublicado{2004, 2004, 7.60}, AnoPublicado{2005, 2005, 5.69},
                                           AnoPublicado{2010, 2010, 5.91}, AnoPublicado{2015, 2015, 10.67},
                                           AnoPublicado{2020, 2020, 4.52}, AnoPublicado{2021, 2021, 10.06},
                                           AnoPublicado{2022, 2022, 5.79}, AnoPublicado{2023, 2023, 4.62},
                                           AnoPublicado{2024, 2024, 4.83},
                                           // thirty years of the real
                                           AnoPublicado{1995, 2024, std::nan("")}));

} // namespace
