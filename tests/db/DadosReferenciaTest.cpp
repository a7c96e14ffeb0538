// The reference series a fresh data folder ships with, read back through the calculations' own index reader, and the
// build's check of the series files.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "civil/CarregaDadosCivil.h"
#include "core/SerieMensal.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

using namespace quintara;

namespace {

TabelaIndice tabela(int codigo)
{
    TabelaIndice t;
    QString erro;
    EXPECT_TRUE(CarregaTabelaIndice(codigo, &t, &erro)) << erro.toStdString();
    return t;
}

QMap<QDate, double> porMes(const TabelaIndice& t)
{
    QMap<QDate, double> m;
    for (const LinhaIndice& l : t.linhas)
        m.insert(l.data, l.valor);
    return m;
}

// A shipped file read straight from the program's resources, as a fresh folder is filled.
QMap<QDate, double> arquivo(const char* caminho, const char* coluna = "valor")
{
    QFile f(QStringLiteral(":/data/") + QString::fromLatin1(caminho));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho;
    FonteSerie fonte{{}, QString::fromLatin1(caminho), QString::fromLatin1(coluna), {}};
    QList<LinhaSerie> linhas;
    QString erro;
    EXPECT_TRUE(LeSerie(f.readAll(), fonte, &linhas, &erro)) << erro.toStdString();
    QMap<QDate, double> m;
    for (const LinhaSerie& l : linhas)
        m.insert(l.data, l.valor);
    return m;
}

QDate mes(int ano, int m) { return QDate(ano, m, 1); }

class DadosReferencia : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::freshDatabase(); }
};

} // namespace

// Published values of each series, as the Central Bank and the court print them.
TEST_F(DadosReferencia, SeriesReachMid2026WithPublishedValues)
{
    struct Caso {
        int codigo;
        QChar tipo;
        QDate primeiro, ultimo;
        QList<std::pair<QDate, double>> ancoras;
    };
    const Caso casos[] = {
        {2, 'P', mes(1991, 2), mes(2026, 8),
         {{mes(1991, 2), 7.0}, {mes(1991, 3), 8.5}, {mes(2017, 9), 0.0}, {mes(2026, 6), 0.1709}, {mes(2026, 8), 0.1693}}},
        {68, 'P', mes(1991, 2), mes(2026, 8), {{mes(1991, 4), 8.93}, {mes(2026, 7), 0.1729}}},
        {14, 'P', mes(1986, 1), mes(2026, 7),
         {{mes(1986, 1), 16.67}, {mes(1986, 8), 2.57}, {mes(2023, 5), 1.12}, {mes(2023, 6), 1.07}, {mes(2026, 7), 1.22}}},
        {37, 'P', mes(1986, 8), mes(2026, 7), {{mes(1986, 8), 2.90}, {mes(2026, 5), 1.07}, {mes(2026, 7), 1.22}}},
        {36, 'P', mes(1980, 1), mes(2026, 7), {{mes(1980, 1), 6.62}, {mes(1980, 2), 4.62}, {mes(2026, 7), 0.07}}},
        {24, 'P', mes(1979, 4), mes(2026, 7), {{mes(1979, 4), 3.45}, {mes(2026, 7), -0.01}}},
        {91, 'P', mes(1979, 4), mes(2026, 7), {{mes(2026, 6), 0.14}}},
        {6, 'P', mes(1989, 6), mes(2026, 7), {{mes(1989, 6), 19.68}, {mes(2026, 7), -1.16}}},
        {9, 'P', mes(1944, 2), mes(2026, 7), {{mes(1944, 2), 1.45}, {mes(2026, 6), -0.79}}},
        {12, 'P', mes(2000, 5), mes(2026, 7), {{mes(2000, 5), 0.09}, {mes(2026, 6), 0.41}}},
        {7, 'V', mes(1964, 10), mes(2026, 8),
         {{mes(1964, 10), 10000.0}, {mes(2023, 3), 90.946481}, {mes(2023, 4), 91.528538}, {mes(2026, 8), 105.555857}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const TabelaIndice t = tabela(c.codigo);
        EXPECT_EQ(static_cast<char>(t.tipo), c.tipo.toLatin1());
        const QMap<QDate, double> m = porMes(t);
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m.firstKey(), c.primeiro);
        EXPECT_EQ(m.lastKey(), c.ultimo);
        for (const auto& [data, valor] : c.ancoras) {
            ASSERT_TRUE(m.contains(data)) << data.toString(Qt::ISODate).toStdString();
            EXPECT_DOUBLE_EQ(m.value(data), valor) << data.toString(Qt::ISODate).toStdString();
        }
    }
}

// TR has every month from 02/1991 on, so that a first FGTS revision runs on its default table; SELIC misses only the
// months its source never published.
TEST_F(DadosReferencia, NoMonthMissingBeyondTheSourcesGaps)
{
    for (int codigo : {2, 68, 37, 36, 24, 6, 9, 12, 7, 14}) {
        SCOPED_TRACE(codigo);
        const QMap<QDate, double> m = porMes(tabela(codigo));
        QList<QDate> faltam;
        for (QDate d = m.firstKey(); d <= m.lastKey(); d = d.addMonths(1))
            if (!m.contains(d))
                faltam << d;
        if (codigo == 14)
            EXPECT_EQ(faltam, (QList<QDate>{mes(1986, 3), mes(1986, 4), mes(1986, 5)}));
        else
            EXPECT_TRUE(faltam.isEmpty()) << faltam.first().toString(Qt::ISODate).toStdString();
    }
}

// The 2026 files continue the rows shipped before: every month both hold is equal, except SELIC of 06/2023, where the
// earlier file had a partial month (1,02) and the Central Bank's series has the whole month (1,07, as the CDI); the
// SELIC's earlier file alone has 1986-01 to 1986-07 (after the unpublished 03 to 05).
TEST_F(DadosReferencia, NewFilesEqualTheEarlierRowsOnEveryCommonMonth)
{
    const struct {
        const char* antes;
        const char* coluna;
        const char* depois;
    } pares[] = {{"indices/ipca.json", "valor", "bcb/ipca_mensal.csv"},
                 {"indices/inpc.json", "valor", "bcb/inpc_mensal.csv"},
                 {"indices/igp-m.json", "valor", "bcb/igpm_mensal.csv"},
                 {"indices/igp-di.json", "valor", "bcb/igpdi_mensal.csv"},
                 {"indices/ipca-15.json", "valor", "bcb/ipca15_mensal.csv"},
                 {"series/selic-mensal.csv", "percentual", "bcb/selic_mensal.csv"}};
    for (const auto& p : pares) {
        SCOPED_TRACE(p.depois);
        const QMap<QDate, double> antes = arquivo(p.antes, p.coluna), depois = arquivo(p.depois);
        int comuns = 0;
        QStringList diferentes, soAntes;
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            if (depois.contains(it.key())) {
                ++comuns;
                if (depois.value(it.key()) != it.value())
                    diferentes << it.key().toString(QStringLiteral("MM/yyyy"));
            } else {
                soAntes << it.key().toString(QStringLiteral("MM/yyyy"));
            }
        EXPECT_GT(comuns, 300);
        // A fresh folder loads the price indices from the new files alone: they must hold every earlier month.
        if (QByteArray(p.antes).startsWith("series/selic")) {
            EXPECT_EQ(diferentes, QStringList{QStringLiteral("06/2023")});
            EXPECT_EQ(soAntes, QStringList({"01/1986", "02/1986", "06/1986", "07/1986"}));
        } else {
            EXPECT_TRUE(diferentes.isEmpty()) << diferentes.join(' ').toStdString();
            EXPECT_TRUE(soAntes.isEmpty()) << soAntes.join(' ').toStdString();
        }
    }
}

// The court's tables move each month by the index of the month before, to two decimals: its former table (shipped
// beside the data) by the INPC that table 91 holds, the current one (table 7) by the IPCA-15 from 09/2024.
TEST_F(DadosReferencia, CourtTablesFollowTheirIndices)
{
    const QMap<QDate, double> inpc = porMes(tabela(91)), ipca15 = porMes(tabela(12)), atual = porMes(tabela(7));
    const QMap<QDate, double> antiga = arquivo("factors/tjsp_tabela_pratica_antiga_inpc.csv");
    EXPECT_EQ(antiga.lastKey(), mes(2026, 7));
    auto confere = [](const QMap<QDate, double>& fatores, QDate de, QDate ate,
                      const std::function<double(QDate)>& indice) {
        for (QDate d = de; d < ate; d = d.addMonths(1)) {
            const double variacao = std::round((fatores.value(d.addMonths(1)) / fatores.value(d) - 1) * 10000) / 100;
            EXPECT_NEAR(variacao, indice(d), 1e-9) << d.toString(Qt::ISODate).toStdString();
        }
    };
    confere(antiga, mes(2023, 4), mes(2026, 7), [&](QDate d) { return inpc.value(d); });
    confere(atual, mes(2023, 3), mes(2026, 8),
            [&](QDate d) { return d >= mes(2024, 8) ? ipca15.value(d) : inpc.value(d); });
}

// The build runs verifica_series on data/ and stops on a bad file: out of order, a month missing, a value that is not
// a finite number, a date that is not one, a table the catalogue does not have.
TEST(VerificaSeries, RefusesABadFileNamingIt)
{
    struct Caso {
        const char* nome;
        const char* manifesto;
        const char* conteudo;
        const char* motivo;   // part of the message; empty: accepted
    };
    const Caso casos[] = {
        {"sound", "2;x.csv;valor;", "data,valor\n2020-01-01,0.1\n2020-02-01,0\n2020-03-01,-0.5\n", ""},
        {"gap the source has", "2;x.csv;valor;2020-02/2020-03", "data,valor\n2020-01-01,0.1\n2020-04-01,0.2\n", ""},
        {"out of order", "2;x.csv;valor;", "data,valor\n2020-02-01,0.1\n2020-01-01,0.2\n", "fora de ordem"},
        {"repeated month", "2;x.csv;valor;", "data,valor\n2020-01-01,0.1\n2020-01-01,0.2\n", "fora de ordem"},
        {"gap", "2;x.csv;valor;", "data,valor\n2020-01-01,0.1\n2020-03-01,0.2\n", "falta 02/2020"},
        {"not finite", "2;x.csv;valor;", "data,valor\n2020-01-01,nan\n", "valor inválido"},
        {"infinite", "2;x.csv;valor;", "data,valor\n2020-01-01,inf\n", "valor inválido"},
        {"not a number", "2;x.csv;valor;", "data,valor\n2020-01-01,0.1x\n", "valor inválido"},
        {"exponent", "2;x.csv;valor;", "data,valor\n2020-01-01,1e3\n", "valor inválido"},
        {"ambiguous thousands", "2;x.csv;valor;", "data,valor\n2020-01-01,\"1,234\"\n", "valor inválido"},
        {"decimal comma", "2;x.csv;valor;", "data,valor\n2020-01-01,\"90,251545\"\n", ""},
        {"bad date", "2;x.csv;valor;", "data,valor\n2020-13-01,0.1\n", "data inválida"},
        {"not the 1st", "2;x.csv;valor;", "data,valor\n2020-01-15,0.1\n", "não é o dia 1º"},
        {"uncatalogued table", "999;x.csv;valor;", "data,valor\n2020-01-01,0.1\n", "não está no catálogo"},
        {"missing file", "2;y.csv;valor;", "", "não foi possível ler"},
        {"json not finite", "2;x.json;valor;", "[{\"data\": \"2020-01-01\", \"valor\": \"abc\"}]", "valor inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath("catalog"));
        auto grava = [&](const QString& nome, const QByteArray& texto) {
            QFile f(dir.path() + '/' + nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(texto);
        };
        grava("catalog/tabelas.csv", "codigo;nome;tipo\n2;TR;P\n");
        grava("catalog/series.csv", QByteArray("tabelas;arquivo;coluna;lacunas\n") + c.manifesto + '\n');
        grava(QByteArray(c.manifesto).contains("json") ? "x.json" : "x.csv", c.conteudo);
        const QString marca = dir.path() + "/conferidas.txt";
        QProcess p;
        p.start(QStringLiteral(QUINTARA_VERIFICA_SERIES), {dir.path(), marca});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString erros = QString::fromUtf8(p.readAllStandardError());
        if (*c.motivo == 0) {
            EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
            EXPECT_TRUE(QFile::exists(marca));
        } else {
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_TRUE(erros.contains(QString::fromUtf8(c.motivo))) << erros.toStdString();
            EXPECT_TRUE(erros.contains(QByteArray(c.manifesto).contains("y.csv") ? "y.csv" : "x.")) << erros.toStdString();
            EXPECT_FALSE(QFile::exists(marca));
        }
    }
}
