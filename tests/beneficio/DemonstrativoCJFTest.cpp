// The benefit statement's text: columns, the symbol kept between statements, the fee by percentage or fixed.

#include "beneficio/TFormImprimeCJF.h"

#include <gtest/gtest.h>

using namespace quintara;

namespace {

QDate d(int a, int m, int dia) { return QDate(a, m, dia); }

// Builds a result line with unrounded values: 800 x 1.25 gives Corrigido 1000, and 2 % of it gives
// ValorJuros 20 and Total 1020. The juros field is left untouched unless a test sets it.
LinhaResultadoCJF linha(const QDate& data, double valor, double mult, double perc, bool decimo = false)
{
    LinhaResultadoCJF l;
    l.parcela.dataInicial = data;
    l.parcela.valor = valor;
    l.parcela.decimoTerceiro = decimo;
    l.Multiplicador = mult;
    l.Corrigido = valor * mult;
    l.PercJuros = perc;
    l.ValorJuros = l.Corrigido * perc / 100;
    l.Total = l.Corrigido + l.ValorJuros;
    return l;
}

// The totals are set by hand, not summed from the lines. The fee period covers March only, so only
// the first line falls inside it. Two currency rows are given.
DadosDemonstrativoCJF dados()
{
    DadosDemonstrativoCJF x;
    x.linhas = {linha(d(2010, 3, 1), 800.00, 1.25, 2.0), linha(d(2010, 4, 1), 400.00, 1.25, 1.0)};
    x.totais.TotalParcelas = 1200;
    x.totais.TotalCorrecao = 1500;
    x.totais.TotalJurosCorrecao = 25;
    x.totais.TotalTotal = 1525;
    x.dataFinal = d(2010, 4, 30);
    x.inicioHonorarios = d(2010, 3, 1);
    x.fimHonorarios = d(2010, 3, 31);
    x.PercHonorarios = 10;
    x.nomeTabela = QStringLiteral("Tabela CJF");
    x.cidade = QStringLiteral("Santos");
    x.moedas = {{d(1993, 8, 1), QStringLiteral("CR$"), 1000}, {d(1994, 7, 1), QStringLiteral("R$"), 2750}};
    return x;
}

// The date after the city keeps the blanks of its format around the literal " de " (as the main window's date).
TEST(DemonstrativoCJF, ColunasFixas)
{
    QString s;
    // s goes in empty and comes back holding the currency symbol the statement ended with.
    const auto t = MontaDemonstrativoCJF(dados(), s);
    ASSERT_GE(t.linhas.size(), 4);
    EXPECT_EQ(t.linhas[0], QStringLiteral("01/03/2010         800,00  1,2500000000       1.000,00    2,0%          "
                                          "20,00       1.020,00  "));
    EXPECT_EQ(t.linhas[1], QString());   // an instalment with interest is followed by an empty line
    EXPECT_EQ(t.linhas[2].left(12), QStringLiteral("01/04/2010  "));
    // The fee base is the March row only.
    EXPECT_DOUBLE_EQ(t.H, 1020.0);
    EXPECT_DOUBLE_EQ(t.ValorHonorarios, 102.0);
    EXPECT_DOUBLE_EQ(t.TotalGeral, 1627.0);
    EXPECT_TRUE(t.linhas.contains(QStringLiteral("Honorários (10,00%)......: ") + QStringLiteral("           102,00 (+)") +
                                  QStringLiteral("       Santos, 30  de  abril  de  2010")));
    EXPECT_TRUE(t.linhas.contains(QString(49, QLatin1Char('_')) + QStringLiteral("      Índices  : Tabela CJF")));
    EXPECT_TRUE(t.linhas.contains(QStringLiteral("Inicio Pagamento ........:            01/04/2010                   "
                                                 "Responsável")));
    EXPECT_TRUE(s.isEmpty());
}

TEST(DemonstrativoCJF, DecimoTerceiroEHonorarioFixo)
{
    auto x = dados();
    x.linhas[1].parcela.decimoTerceiro = true;
    // A negative fixed fee prints as 50,00 (-) with no percentage. It leaves H at 0 and gives
    // TotalGeral 1525 - 50 = 1475.
    x.ValorFixoHonorarios = -50;
    QString s;
    const auto t = MontaDemonstrativoCJF(x, s);
    // A 13th-salary line shows "13 Salario" where the date would be.
    EXPECT_TRUE(t.linhas[2].startsWith(QStringLiteral("13 Salario         400,00")));
    EXPECT_DOUBLE_EQ(t.H, 0.0);
    EXPECT_TRUE(t.linhas.contains(QStringLiteral("Honorários ..............:             50,00 (-)       Santos, "
                                                 "30  de  abril  de  2010")));
    EXPECT_DOUBLE_EQ(t.TotalGeral, 1475.0);
}

TEST(DemonstrativoCJF, SimboloGuardadoEntreDemonstrativos)
{
    auto x = dados();
    // A line with no correction (multiplier 1.0) and no interest (0 %), marked juros "S", prints
    // as "Valor Inicial" with the symbol R$, and s is left as R$.
    x.linhas.push_back(linha(d(2010, 5, 1), 500.00, 1.0, 0.0));
    x.linhas.back().parcela.juros = QStringLiteral("S");
    QString s;
    const auto t = MontaDemonstrativoCJF(x, s);
    EXPECT_EQ(s, QStringLiteral("R$"));
    EXPECT_TRUE(t.linhas.contains(QStringLiteral("01/05/2010  Valor Inicial                    500,00             "
                                                 "500,00 R$")));
    EXPECT_TRUE(t.linhas.contains(QStringLiteral("Resumo: Correção: R$ 0,00 / Juros: R$ 0,00")));
    EXPECT_TRUE(t.linhas.contains(QString(101, QLatin1Char('_'))));
    // The next statement starts with the symbol the last one left.
    const auto u = MontaDemonstrativoCJF(dados(), s);
    EXPECT_TRUE(u.linhas[0].startsWith(QStringLiteral("01/03/2010  R$       800,00")));
}

} // namespace
