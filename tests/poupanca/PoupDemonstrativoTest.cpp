// The savings statement's text: the lines a run's trace prints (initial value, month lines with the purge marks,
// currency changes, the single-month line, the row's summary) and the general summary with its fee, fine, other
// amounts and closed-month line.

#include <gtest/gtest.h>

#include "PoupTestSupport.h"
#include "TestSupport.h"
#include "poupanca/CarregaDadosPoupanca.h"
#include "poupanca/DemonstrativoPoupanca.h"

using namespace quintara;

namespace {

// Loads case D for the given plan, runs the engine with the statement policy forced onto a copy of
// the entry, and returns the printed lines; the caller's entry is left unchanged. It uses
// EXPECT_TRUE because gtest's ASSERT macros only work in functions that return void.
QStringList texto(const QString& plano, const EntradaPoupanca& e, const TextosDemonstrativoPoupanca& t = {})
{
    DadosPoupanca dados;
    EXPECT_TRUE(CarregaDadosPoupanca(QStringLiteral("D"), plano, &dados));
    EntradaPoupanca x = e;
    x.politica = PoliticaKit::DemonstrativoPoupanca();
    return TextoDemonstrativoPoupanca(CorrecaoPoupanca(x, dados).Executa(), x, t);
}

// Right-justifies to 18 characters, the width of each amount column on the month lines.
QString a18(const char* s) { return QString::fromUtf8(s).rightJustified(18); }

} // namespace

// One Verão row of 10/12/1988, with 1000000 at 20,4628 %, runs to 10/04/1989 with a closed first
// month, a fixed fee of 50 and a 2 % fine. The whole text is compared line by line.
TEST(PoupDemonstrativo, CurrencyChangeLineAndTheNewSymbolAfterIt)
{
    testsupport::freshDatabase();
    pouptest::caso(QStringLiteral("D"));
    pouptest::saldo(QStringLiteral("D"), QStringLiteral("B"), QDate(1988, 12, 10), 1000000, 20.4628, true, false, {},
                    QStringLiteral("Conta Verão"));
    pouptest::dias(pouptest::mensais(QDate(1989, 1, 10), {10, 10, 10}));
    EntradaPoupanca e;
    e.dataFinal = QDate(1989, 4, 10);
    e.mesFechadoInicial = true;
    e.mesFechadoFinal = false;
    e.parametros.ValorFixoHonorarios = 50;
    e.parametros.PercMulta = 2;
    // The first text is the city, printed ahead of the final date written out on the dated line.
    const QStringList l = texto(QStringLiteral("B"), e, {QStringLiteral("São Paulo"), {}, {}});
    // The change line cuts 247599,88 / 1000 = 247,59988 to 247,59, and 247,59 * 1,10 = 272,349 ->
    // 272,35, which is V 204,62 plus C 67,73. The fine is 272,35 * 2 % = 5,447 -> 5,45, and the
    // total is 272,35 + 50,00 + 0,00 + 5,45 = 327,80. "(S/N)" shows the closed first month on and
    // the closed last month off.
    const QStringList esperado = {
        "          Tipo de Juros: Simples",
        QString::fromUtf8("          Cálculo dos juros nos períodos fracionados:  Não Considerado"),
        "",
        "          Dia Base: 10",
        "          Saldo Base: 1.000.000,00",
        "          Saldo Porcentagem: 20,4628 %",
        QString::fromUtf8("          Correção Monetária Devida (= Seguro Inflação): 204.628,00"),
        QString::fromUtf8("                      Conta Verão"),
        "          10/01/1989  Valor Inicial         " + a18("204.628,00") + " " + a18("204.628,00") + " Cz$",
        "          10/02/1989  Cor.01/89 de 10,00 %  " + a18("225.090,80") + " " + a18("225.090,80") + " Cz$",
        "          10/03/1989  Cor.02/89 de 10,00 %  " + a18("247.599,88") + " " + a18("247.599,88") + " Cz$",
        QString(20, ' ') + QString::fromUtf8("  Mudança de Cz$ -> NCz$ ( div. 1000 )") + a18("247,59") + " NCz$",
        "          10/04/1989  Cor.03/89 de 10,00 %  " + a18("272,35") + " " + a18("272,35") + " NCz$",
        QString::fromUtf8("Resumo: Correção: NCz$ 67,73 / Juros: NCz$ 0,00"),
        QString(101, '_'),
        QString(38, ' ') + "R E S U M O   G E R A L",
        "",
        "Principal ...............: Cz$" + QString("1.000.000,00").rightJustified(17) + "    ",
        "ValorBase ...............: NCz$" + QString("204,62").rightJustified(17) + " (+)",
        QString::fromUtf8("Correção do ValorBase ...: NCz$") + QString("67,73").rightJustified(17) + " (+)",
        "Juros do ValorBase ......: NCz$" + QString("0,00").rightJustified(17) + " (+)",
        QString(49, '_') + QString(6, ' ') + QString::fromUtf8("Índices (S/N) : Poupança"),
        "Sub-Total 1 .............: NCz$" + QString("272,35").rightJustified(17) + " (=)",
        "",
        QString(49, '_') + QString(6, ' ') + QString::fromUtf8("São Paulo, 10 de abril de 1989"),
        QString::fromUtf8("Honorários ..............: NCz$") + QString("50,00").rightJustified(17) + " (+)",
        QString::fromUtf8("Honorários Sent.(0,00%)..: NCz$") + QString("0,00").rightJustified(17) + " (+)",
        "Multa (2,00 % ) .........: NCz$" + QString("5,45").rightJustified(17) + " (+)",
        "_________________________________________________        ____________________________________",
        "TOTAL GERAL .............: NCz$" + QString("327,80").rightJustified(17) + " (=)" + QString::fromUtf8("                   Responsável"),
    };
    // The line count is checked first and prints the whole text, so a missing or extra line shows
    // at once. The loop then names each differing line by its index.
    ASSERT_EQ(l.size(), esperado.size()) << l.join('\n').toStdString();
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(l[i], esperado[i]) << i;
}

// The purge month's line is dated at the end of its period, 05/06/1990, but labelled with the
// start month, 05/90. It prints the purge rate with four decimals, where ordinary rates have two.
TEST(PoupDemonstrativo, PurgeMarkFollowsTheChoice)
{
    testsupport::freshDatabase();
    pouptest::caso(QStringLiteral("D"));
    pouptest::saldo(QStringLiteral("D"), QStringLiteral("D"), QDate(1990, 4, 5), 50000, 45.024);
    pouptest::dias({{QDate(1990, 5, 5), 0.5, 8.4094}, {QDate(1990, 6, 5), 0.5, 0}});
    EntradaPoupanca e;
    e.dataFinal = QDate(1990, 7, 5);
    e.incluiExpurgos = true;
    QStringList l = texto(QStringLiteral("D"), e);
    EXPECT_TRUE(l.filter("05/06/1990  Exp.05/90 de 8,4094 % ").size() == 1) << l.join('\n').toStdString();
    EXPECT_TRUE(l.filter("05/07/1990  Cor.06/90 de 0,50 %").size() == 1);
    EXPECT_TRUE(l.contains("                      Juros calculados a partir de 05/04/1990"));
    e.incluiExpurgos = false;
    l = texto(QStringLiteral("D"), e);
    EXPECT_TRUE(l.filter("05/06/1990  Cor.05/90 de 0,50 %").size() == 1) << l.join('\n').toStdString();
    EXPECT_TRUE(l.filter("Exp.").isEmpty());
}

TEST(PoupDemonstrativo, SingleMonthLineIsDatedWithTheFinalDateAndScaledByDays)
{
    testsupport::freshDatabase();
    pouptest::caso(QStringLiteral("D"));
    pouptest::saldo(QStringLiteral("D"), QStringLiteral("F"), QDate(1991, 2, 10), 10000, 14.9444);
    pouptest::dias({{QDate(1991, 3, 10), 1.5, 22.4794}});
    EntradaPoupanca e;
    e.dataFinal = QDate(1991, 3, 25);
    e.incluiExpurgos = false;
    QStringList l = texto(QStringLiteral("F"), e);
    // 1,5 % * 15 / 31 = 0,7258 %; C = 15 * 1494,44 * 1,5 / 3100 = 10,85
    EXPECT_TRUE(l.contains("          25/03/1991  Cor.03/91 de 0,7258 % " + a18("10,85") + " " + a18("1.505,29") + " Cr$"))
        << l.join('\n').toStdString();
    e.incluiExpurgos = true;
    e.mesFechadoFinal = true;
    l = texto(QStringLiteral("F"), e);
    // With purges and a closed last month, the single-month line shows the full purge rate
    // labelled EXP. in capitals, instead of a day-scaled ordinary rate. The index mark then reads
    // N/S.
    EXPECT_EQ(l.filter("25/03/1991  EXP.03/91 de 22,4794 %").size(), 1) << l.join('\n').toStdString();
    EXPECT_EQ(l.filter(QString::fromUtf8("Índices (N/S) : Poupança")).size(), 1);
}

// A row with correction and interest off only has its value converted: 5000000000 * 14,9444 % =
// 747.220.000,00 Cr$, then / 1000 = 747.220,00 CR$ and / 2750 = 271,716... cut to 271,71 R$.
TEST(PoupDemonstrativo, RowsWithoutCorrectionOrStartingAfterTheFinalDateAreOnlyConverted)
{
    testsupport::freshDatabase();
    pouptest::caso(QStringLiteral("D"));
    pouptest::saldo(QStringLiteral("D"), QStringLiteral("F"), QDate(1991, 2, 10), 5000000000.0, 14.9444, false, false);
    pouptest::dias({{QDate(1991, 3, 10), 1.5, 0}});
    EntradaPoupanca e;
    e.dataFinal = QDate(1994, 8, 1);
    // A negative other amount is printed as its absolute value with the (-) mark, under the label
    // given as the second text.
    e.parametros.ValorOutros1 = -30;
    QStringList l = texto(QStringLiteral("F"), e, {QStringLiteral("Campinas"), QStringLiteral("Abatimento"), {}});
    EXPECT_TRUE(l.contains("10/03/1991  Valor Inicial        " + a18("747.220.000,00") + " " + a18("747.220.000,00") + " Cr$"))
        << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains(QString(20, ' ') + QString::fromUtf8("  Mudança de Cr$ -> CR$ ( div. 1000 )") + a18("747.220,00") + " CR$"));
    EXPECT_TRUE(l.contains(QString(20, ' ') + QString::fromUtf8("  Mudança de CR$ -> R$ ( div. 2750 )") + a18("271,71") + " R$"));
    // The converted row's own symbol becomes the summary's first symbol.
    EXPECT_TRUE(l.contains("Principal ...............: Cr$" + QString("5.000.000.000,00").rightJustified(17) + "    "));
    EXPECT_TRUE(l.contains("Abatimento...............: R$" + QString("30,00").rightJustified(17) + " (-)"));

    // Start on or after the final date: no interest line, no change.
    e.dataFinal = QDate(1991, 3, 10);
    l = texto(QStringLiteral("F"), e);
    EXPECT_TRUE(l.filter("Juros calculados").isEmpty());
    EXPECT_TRUE(l.filter(QString::fromUtf8("Mudança")).isEmpty());
    EXPECT_TRUE(l.contains(QString::fromUtf8("Resumo: Correção: Cr$ 0,00 / Juros: Cr$ 0,00")));
}

TEST(PoupDemonstrativo, VeraoBalanceIsInTheCurrencyTheRegisterAskedFor)
{
    // The Verão balance is dated days before the cruzado novo came in (16/01/1989) and typed in NCz$, as the
    // register asks; its correction starts in NCz$ with nothing to convert.
    testsupport::freshDatabase();
    pouptest::caso(QStringLiteral("D"));
    pouptest::saldo(QStringLiteral("D"), QStringLiteral("B"), QDate(1989, 1, 10), 1000, 20.4628, true, false);
    pouptest::dias(pouptest::mensais(QDate(1989, 2, 10), {10}));
    EntradaPoupanca e;
    e.dataFinal = QDate(1989, 3, 10);
    const QStringList l = texto(QStringLiteral("B"), e);
    EXPECT_TRUE(l.contains("Principal ...............: NCz$" + QString("1.000,00").rightJustified(17) + "    "))
        << l.join('\n').toStdString();
    EXPECT_TRUE(l.filter(QString::fromUtf8("Mudança")).isEmpty());
    // Exactly one ValorBase line, in NCz$, shows the row's value was never divided.
    EXPECT_EQ(l.filter("ValorBase ...............: NCz$").size(), 1) << l.join('\n').toStdString();
}
