/*
 * Checks the monthly index variation calculation and how index values are read. In percentage mode
 * each month compounds onto the running factor. In ratio mode each value is divided by the first
 * one. The table kind picks the mode, the period end is derived from the final date, and one
 * table's values are read from the database in date order within optional bounds. The `mensais`
 * helper builds consecutive monthly inputs, so each test only lists the values.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "indices/VariacaoIndice.h"

#include <QSqlQuery>
#include "db/Database.h"

using namespace quintara;

namespace {
// Gives the values consecutive first-of-month dates, starting at inicio and one month apart. For
// example, 2010-01-01 with {1, 1, 1} yields January, February and March 2010.
QVector<ValorIndice> mensais(const QDate& inicio, const QList<double>& valores)
{
    QVector<ValorIndice> out;
    QDate d = inicio;
    for (double v : valores) {
        out.append({d, v});
        d = d.addMonths(1);
    }
    return out;
}
} // namespace

// Percentual mode multiplies (1 + v/100) month by month: 1.01, then 1.01 × 1.01 = 1.0201, then
// 1.030301. fatorMultiplicador is the accumulated change in percent, rounded to two decimals:
// (1.030301 − 1) × 100 = 3.0301 gives 3.03. percentual keeps the month's own input value.
TEST(VariacaoIndice, ThreeMonthsOfOnePercentCompound)
{
    const ResultadoVariacao r = calculaVariacao(36, mensais(QDate(2010, 1, 1), {1, 1, 1}), ModoVariacao::Percentual);
    ASSERT_TRUE(r.erro.isEmpty());
    ASSERT_EQ(r.linhas.size(), 3);
    EXPECT_DOUBLE_EQ(r.linhas[0].variacao, 1.01);
    EXPECT_DOUBLE_EQ(r.linhas[1].variacao, 1.0201);
    EXPECT_NEAR(r.linhas[2].variacao, 1.030301, 1e-12);
    EXPECT_DOUBLE_EQ(r.linhas[0].fatorMultiplicador, 1.0);
    EXPECT_DOUBLE_EQ(r.linhas[1].fatorMultiplicador, 2.01);
    EXPECT_DOUBLE_EQ(r.linhas[2].fatorMultiplicador, 3.03);
    EXPECT_EQ(r.linhas[2].tabela, 36);
    EXPECT_EQ(r.linhas[2].dataTabela, QDate(2010, 3, 1));
    EXPECT_DOUBLE_EQ(r.linhas[2].percentual, 1.0);
}

// The last row's factor is the product of every (1 + v/100). Its percentage is rounded to two
// decimals, for example 1.025 × 0.988 × 1.0033 ≈ 1.016042, which gives 1.60. A −100 % month makes
// the product zero, and every later month keeps it at zero.
TEST(VariacaoIndice, PercentagesTable)
{
    struct Caso {
        QList<double> valores;
        double fator;
        double percentual;
    };
    const Caso casos[] = {
        {{0}, 1.0, 0.0},
        {{-0.5, 0.5}, 0.999975, 0.0},          // -0,0025 % rounds to 0,00 (and not to "-0")
        {{10, 10}, 1.21, 21.0},
        {{2.5, -1.2, 0.33}, 1.025 * 0.988 * 1.0033, 1.60},
        {{-100, 5}, 0.0, -100.0},              // a month of -100 % stays at zero; it does not start over
    };
    for (const Caso& c : casos) {
        const ResultadoVariacao r = calculaVariacao(1, mensais(QDate(2020, 1, 1), c.valores), ModoVariacao::Percentual);
        ASSERT_EQ(r.linhas.size(), c.valores.size());
        EXPECT_NEAR(r.linhas.last().variacao, c.fator, 1e-12);
        EXPECT_DOUBLE_EQ(r.linhas.last().fatorMultiplicador, c.percentual);
    }
}

// RazaoAoPrimeiro divides each level by the first one and reports the change in percent. For
// example, 90.5 / 100 = 0.905 gives −9.5, and the first row is always 1.0 and 0.0.
TEST(VariacaoIndice, IndexLevelsAreRatiosToTheFirstValue)
{
    const ResultadoVariacao r =
        calculaVariacao(7, mensais(QDate(2015, 1, 1), {100, 110, 121, 90.5}), ModoVariacao::RazaoAoPrimeiro);
    ASSERT_TRUE(r.erro.isEmpty());
    ASSERT_EQ(r.linhas.size(), 4);
    EXPECT_DOUBLE_EQ(r.linhas[0].variacao, 1.0);
    EXPECT_DOUBLE_EQ(r.linhas[1].variacao, 1.1);
    EXPECT_DOUBLE_EQ(r.linhas[2].variacao, 1.21);
    EXPECT_DOUBLE_EQ(r.linhas[3].variacao, 0.905);
    EXPECT_DOUBLE_EQ(r.linhas[0].fatorMultiplicador, 0.0);
    EXPECT_DOUBLE_EQ(r.linhas[1].fatorMultiplicador, 10.0);
    EXPECT_DOUBLE_EQ(r.linhas[2].fatorMultiplicador, 21.0);
    EXPECT_DOUBLE_EQ(r.linhas[3].fatorMultiplicador, -9.5);
}

// A zero first level would make every ratio a division by zero. Instead, the result has no rows
// and its error names that value's date as dd/MM/yyyy. Empty input is not an error: it gives no
// rows and an empty message.
TEST(VariacaoIndice, ZeroFirstLevelIsReportedNotDividedBy)
{
    const ResultadoVariacao r = calculaVariacao(7, mensais(QDate(2015, 1, 1), {0, 110}), ModoVariacao::RazaoAoPrimeiro);
    EXPECT_TRUE(r.linhas.isEmpty());
    EXPECT_TRUE(r.erro.contains("01/01/2015"));
    EXPECT_TRUE(calculaVariacao(7, {}, ModoVariacao::RazaoAoPrimeiro).linhas.isEmpty());
    EXPECT_TRUE(calculaVariacao(7, {}, ModoVariacao::RazaoAoPrimeiro).erro.isEmpty());
}

// Only the kind "P", in either case, is tested as Percentual; the other kinds shown fall back to
// the ratio mode.
TEST(VariacaoIndice, ModeFollowsTheTableKind)
{
    EXPECT_EQ(modoVariacaoDoTipo("P"), ModoVariacao::Percentual);
    EXPECT_EQ(modoVariacaoDoTipo("p"), ModoVariacao::Percentual);
    EXPECT_EQ(modoVariacaoDoTipo("V"), ModoVariacao::RazaoAoPrimeiro);
    EXPECT_EQ(modoVariacaoDoTipo("D"), ModoVariacao::RazaoAoPrimeiro);
}

// The period ends one month before the final date, with the day clamped to the shorter month. So
// 31 March gives 29 February in a leap year and 28 February otherwise.
TEST(VariacaoIndice, PeriodEndsTheMonthBeforeTheFinalDate)
{
    const struct {
        QDate fim;
        QDate esperado;
    } casos[] = {
        {QDate(2011, 1, 1), QDate(2010, 12, 1)},
        {QDate(2012, 3, 31), QDate(2012, 2, 29)},
        {QDate(2013, 3, 31), QDate(2013, 2, 28)},
        {QDate(2010, 4, 15), QDate(2010, 3, 15)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fimDoPeriodoVariacao(c.fim), c.esperado) << c.fim.toString().toStdString();
}

// Rows are inserted out of date order, plus one row for another table and one row without
// Percentual, to show that reading filters by table, sorts by date and reads a null value as 0.0.
TEST(VariacaoIndice, ReadsOneTableInDateOrderWithinThePeriod)
{
    testsupport::freshDatabase();
    QSqlQuery q(Database::connection());
    q.exec("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (300, 'LEITURA', 'P')");
    for (const char* d : {"2010-03-01", "2010-01-01", "2010-02-01", "2010-04-01"}) {
        q.prepare("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (300, ?, 1.5)");
        q.addBindValue(QString::fromLatin1(d));
        ASSERT_TRUE(q.exec());
    }
    q.exec("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (301, '2010-02-01', 9)");
    q.exec("INSERT INTO INDICE (Tabela, DataTabela) VALUES (300, '2010-05-01')");
    const QVector<ValorIndice> todos = leValoresIndice(300);
    ASSERT_EQ(todos.size(), 5);
    EXPECT_EQ(todos[0].data, QDate(2010, 1, 1));
    EXPECT_EQ(todos[4].data, QDate(2010, 5, 1));
    EXPECT_DOUBLE_EQ(todos[4].valor, 0.0);
    // Both bounds are inclusive: February and March are returned, while January and April are left
    // out.
    const QVector<ValorIndice> periodo = leValoresIndice(300, QDate(2010, 2, 1), QDate(2010, 3, 1));
    ASSERT_EQ(periodo.size(), 2);
    EXPECT_EQ(periodo[0].data, QDate(2010, 2, 1));
    EXPECT_EQ(periodo[1].data, QDate(2010, 3, 1));
}
