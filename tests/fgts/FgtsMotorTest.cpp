#include <gtest/gtest.h>

#include <cmath>

#include "core/Datas.h"
#include "core/Money.h"
#include "fgts/MotorFgts.h"

using namespace quintara;

namespace {

QDate D(const char* t) { return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy")); }

// The roundings the test applies itself, written plainly.
double cents(double x) { return std::floor(x * 100 + 0.500000001) / 100; }   // half up, for non-negative amounts
double quatro(double x) { return std::nearbyint(x * 10000) / 10000; }
double corta(double x) { return std::trunc(std::llround(x * 10000) / 100) / 100; }

LancamentoFgts L(int n, const char* tipo, const char* data, double valor, const char* hist = "DEPOSITO")
{
    return {n, TipoLancamentoFgtsDe(QString::fromLatin1(tipo)), D(data), valor, QString::fromLatin1(hist)};
}

ContaFgts conta(int tipo, const char* dia10, QList<LancamentoFgts> l, const char* nro = "12345")
{
    ContaFgts c;
    c.Identificacao = QStringLiteral("Conta A");
    c.NroConta = QString::fromLatin1(nro);
    c.TipoCalculo = tipo;
    c.Registrodia10 = QString::fromLatin1(dia10);
    c.lancamentos = std::move(l);
    return c;
}

// Revision table: 0,5 % in January, 0,6 % in February, 0,7 % in March 2010; bank factors for February to April.
ParametrosFgts parametros(const char* final = "15/04/2010", double taxa = 3)
{
    ParametrosFgts p;
    p.dataFinal = D(final);
    p.TaxaJuros1 = taxa;
    p.nomeTabela = QStringLiteral("INPC");
    p.textoJuros = QStringLiteral("3,00");
    p.indices = {{D("01/01/2010"), 0.5}, {D("01/02/2010"), 0.6}, {D("01/03/2010"), 0.7}};
    p.fatoresCEF = {{D("01/02/2010"), 0.0024660}, {D("01/03/2010"), 0.0025}, {D("01/04/2010"), 0.00247}};
    p.textoIncidencia = ParametrosFgts::itensIncidencia().value(0);
    return p;
}

TEST(FgtsArredondamentos, CurrencyCutAndSixDecimals)
{
    // The run's roundings, in the vocabulary of core/Money: the JAM as currency, the bank's JAM cut to cents, the
    // factors and rates to six decimals.
    EXPECT_DOUBLE_EQ(QuatroCasas(12.34564), 12.3456);
    EXPECT_DOUBLE_EQ(QuatroCasas(7.465753424657), 7.4658);
    EXPECT_DOUBLE_EQ(Corta(QuatroCasas(12.3456)), 12.34);
    EXPECT_DOUBLE_EQ(Corta(QuatroCasas(2.466)), 2.46);
    EXPECT_DOUBLE_EQ(Corta(QuatroCasas(-2.466)), -2.46);
    EXPECT_DOUBLE_EQ(ArredondaNasCasas(0.0024665, 6), 0.002467);
    EXPECT_DOUBLE_EQ(ArredondaNasCasas(0.0024664, 6), 0.002466);
    EXPECT_DOUBLE_EQ(ArredondaNasCasas(-0.0000005, 6), -0.000001);
    EXPECT_DOUBLE_EQ(ArredondaNasCasas(0.0099999995, 6), 0.01);
    EXPECT_DOUBLE_EQ(ArredondaNasCasas(0.25, 6), 0.25);
    EXPECT_TRUE(fgts::contaZerada(QStringLiteral("0")));
    EXPECT_TRUE(fgts::contaZerada(QStringLiteral("")));
    EXPECT_TRUE(fgts::contaZerada(QStringLiteral("000")));
    EXPECT_FALSE(fgts::contaZerada(QStringLiteral("99999999999999999999")));   // too long for 32 bits: still not 0
}

// The stored kind is taken exactly as stored: only "1" and "2" carry an amount.
TEST(FgtsMotor, EntryKindFromItsStoredText)
{
    EXPECT_EQ(TipoLancamentoFgtsDe(QStringLiteral("1")), TipoLancamentoFgts::Credito);
    EXPECT_EQ(TipoLancamentoFgtsDe(QStringLiteral("2")), TipoLancamentoFgts::Debito);
    EXPECT_EQ(TipoLancamentoFgtsDe(QStringLiteral(" 1")), TipoLancamentoFgts::Outro);
    EXPECT_EQ(TipoLancamentoFgtsDe(QStringLiteral("3")), TipoLancamentoFgts::Outro);
    EXPECT_EQ(TipoLancamentoFgtsDe(QString()), TipoLancamentoFgts::Outro);
}

TEST(FgtsMotor, OneDepositRowsByMonth)
{
    const ResultadoFgts r = CalculaContaFgts(conta(0, "N", {L(1, "1", "07/01/2010", 1000)}), parametros());
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    ASSERT_EQ(r.linhas.size(), 5);
    using T = LinhaFgts::Tipo;
    const T tipos[] = {T::Lancamento, T::SaldoAnterior, T::Jam, T::SaldoAnterior, T::Jam};
    const char* datas[] = {"07/01/2010", "01/02/2010", "10/02/2010", "01/03/2010", "10/03/2010"};
    const char* hist[] = {"DEPOSITO", "Saldo do Mes Anterior", "Crédito de JAM. 01/2010", "Saldo do Mes Anterior",
                          "Crédito de JAM. 02/2010"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.linhas[i].tipo, tipos[i]) << i;
        EXPECT_EQ(r.linhas[i].DataDeposito, D(datas[i])) << i;
        EXPECT_EQ(r.linhas[i].Historico, QString::fromUtf8(hist[i])) << i;
        EXPECT_EQ(r.linhas[i].numero, i + 1);
    }
    EXPECT_EQ(r.descricao.value(0), QStringLiteral("Correção Monetária de 07/01/2010 a 15/04/2010"));
    EXPECT_EQ(r.descricao.value(1), QStringLiteral("Índice utilizado: INPC (com juros de 3,00 % ao ano ) "));
    EXPECT_EQ(r.descricao.size(), 2);
}

TEST(FgtsMotor, JamValuesBothSides)
{
    const ResultadoFgts r = CalculaContaFgts(conta(1, "N", {L(1, "1", "07/01/2010", 1000)}), parametros());
    ASSERT_TRUE(r.ok);
    const double w = 3.0 / 365 * 30;
    // February: the January rate plus w on 1.000,00, taken as currency and credited in cents (the row shows what
    // the balance took); the bank's February factor, cut to cents.
    const double jamFev = cents(quatro((0.5 + w) / 100 * 1000));
    const double R1 = cents(1000 + jamFev);
    const double cefFev = corta(quatro(0.002466 * 1000));
    const double C1 = cents(1000 + cefFev);
    EXPECT_DOUBLE_EQ(*r.linhas[2].VlrCredito, jamFev);
    EXPECT_DOUBLE_EQ(*r.linhas[2].VlrCreditoCEF, cefFev);
    EXPECT_DOUBLE_EQ(cefFev, 2.46);
    EXPECT_DOUBLE_EQ(r.linhas[2].Saldo, R1);
    EXPECT_DOUBLE_EQ(r.linhas[2].SaldoCEF, C1);
    EXPECT_DOUBLE_EQ(*r.linhas[2].PercCorrecaoCEF, 0.002466);
    EXPECT_DOUBLE_EQ(*r.linhas[2].PercCorrecao, std::round((0.5 + w) / 100 * 1e6) / 1e6);
    // March: the balance row carries the balances as credits.
    EXPECT_DOUBLE_EQ(*r.linhas[3].VlrCredito, R1);
    EXPECT_DOUBLE_EQ(*r.linhas[3].VlrCreditoCEF, C1);
    EXPECT_FALSE(r.linhas[3].VlrDebito.has_value());
    const double jamMar = cents(quatro((0.6 + w) / 100 * R1));
    const double R2 = cents(R1 + jamMar);
    const double cefMar = corta(quatro(0.0025 * C1));
    const double C2 = cents(C1 + cefMar);
    EXPECT_DOUBLE_EQ(r.R, R2);
    EXPECT_DOUBLE_EQ(r.C, C2);
    EXPECT_DOUBLE_EQ(r.CR, 1000 + jamFev + jamMar);
    EXPECT_DOUBLE_EQ(r.CC, 1000 + cefFev + cefMar);
    EXPECT_DOUBLE_EQ(r.DR, 0);
    EXPECT_DOUBLE_EQ(r.Diferenca, (R2 / C2 - 1) * 100);
    EXPECT_DOUBLE_EQ(r.Total, R2 - C2);
    ASSERT_EQ(r.fechamento.size(), 4);
    EXPECT_EQ(r.fechamento[0].rotulo, QStringLiteral("Saldo Final do Cálculo de Revisão de FGTS: "));
    EXPECT_TRUE(r.fechamento[2].rotulo.startsWith(QStringLiteral("Diferença entro o Cálculo da CEF e a Revisão do FGTS: (")));
    EXPECT_DOUBLE_EQ(r.fechamento[2].valor, R2 - C2);
    EXPECT_EQ(r.descricao.size(), 4);
}

TEST(FgtsMotor, RateZeroIsTheIndexAlone)
{
    const ResultadoFgts r = CalculaContaFgts(conta(0, "N", {L(1, "1", "07/01/2010", 1000)}), parametros("15/03/2010", 0));
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(*r.linhas[2].VlrCredito, 5.0);
    EXPECT_DOUBLE_EQ(r.R, 1005.0);
    EXPECT_DOUBLE_EQ(*r.linhas[2].PercCorrecao, 0.005);
}

// Where the JAM falls against a deposit on the 5th, and the base it is computed on.
struct CasoDia10 {
    const char* nome;
    int tipo;
    const char* dia10;
    int posicaoJam;    // index of the February JAM row
    bool baseComDeposito;
};

class FgtsDia10 : public ::testing::TestWithParam<CasoDia10> {};

TEST_P(FgtsDia10, PlaceAndBase)
{
    const CasoDia10& c = GetParam();
    const ResultadoFgts r = CalculaContaFgts(
        conta(c.tipo, c.dia10, {L(1, "1", "07/01/2010", 1000), L(2, "1", "05/02/2010", 500)}),
        parametros("15/03/2010", 0));
    ASSERT_TRUE(r.ok);
    // January deposit, February balance, then the JAM and the deposit of the 5th in the order of the case.
    ASSERT_EQ(r.linhas.size(), 4);
    const LinhaFgts& jam = r.linhas[c.posicaoJam];
    EXPECT_EQ(jam.tipo, LinhaFgts::Tipo::Jam);
    EXPECT_EQ(jam.DataDeposito, D("10/02/2010"));
    const double base = c.baseComDeposito ? 1500 : 1000;
    EXPECT_DOUBLE_EQ(*jam.VlrCredito, quatro(0.5 / 100 * base));
    EXPECT_DOUBLE_EQ(r.R, cents(1500 + quatro(0.5 / 100 * base)));
}

INSTANTIATE_TEST_SUITE_P(Casos, FgtsDia10,
                         ::testing::Values(CasoDia10{"simplesN", 0, "N", 3, true}, CasoDia10{"simplesS", 0, "S", 2, false},
                                           CasoDia10{"cefN", 1, "N", 3, false}, CasoDia10{"cefS", 1, "S", 2, false}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(FgtsMotor, NeitherSNorNGivesNoJam)
{
    const ResultadoFgts r = CalculaContaFgts(conta(0, "X", {L(1, "1", "07/01/2010", 1000)}), parametros());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.linhas.size(), 3);
    EXPECT_DOUBLE_EQ(r.R, 1000);
}

TEST(FgtsMotor, WithdrawalBeyondBalanceStopsAtZero)
{
    const ResultadoFgts r = CalculaContaFgts(
        conta(1, "N", {L(1, "1", "07/01/2010", 1000), L(2, "2", "20/02/2010", 5000, "SAQUE")}), parametros("15/03/2010"));
    ASSERT_TRUE(r.ok);
    const LinhaFgts& saque = r.linhas.last();
    EXPECT_DOUBLE_EQ(*saque.VlrDebito, 5000);
    EXPECT_DOUBLE_EQ(*saque.VlrDebitoCEF, 5000);
    EXPECT_DOUBLE_EQ(saque.Saldo, 0);
    EXPECT_DOUBLE_EQ(saque.SaldoCEF, 0);
    EXPECT_DOUBLE_EQ(r.DR, 5000);
    // C = 0: the difference percentage is 100.
    EXPECT_DOUBLE_EQ(r.Diferenca, 100);
    EXPECT_EQ(r.fechamento[2].rotulo, QStringLiteral("Diferença entro o Cálculo da CEF e a Revisão do FGTS: (100,00 %)"));
}

TEST(FgtsMotor, AccountNumberZeroShowsTheRate)
{
    const ResultadoFgts r =
        CalculaContaFgts(conta(0, "N", {L(1, "1", "07/01/2010", 1000)}, "0"), parametros("15/03/2010", 0));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.linhas[2].Historico, QStringLiteral("Crédito de JAM. 01/2010 de (0,500000%)"));
}

TEST(FgtsMotor, EveryEntryOfTheFirstMonthAndEarlierDatesArePosted)
{
    // Entry 1 is not the earliest: the statement starts at the earliest month and loses no entry.
    const ResultadoFgts r = CalculaContaFgts(
        conta(0, "N", {L(1, "1", "20/01/2010", 100), L(2, "1", "03/01/2010", 200), L(3, "1", "25/01/2010", 300)}),
        parametros("15/02/2010"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.linhas.size(), 3);
    EXPECT_EQ(r.linhas[0].DataDeposito, D("03/01/2010"));
    EXPECT_DOUBLE_EQ(r.R, 600);
    EXPECT_EQ(r.descricao.value(0), QStringLiteral("Correção Monetária de 03/01/2010 a 15/02/2010"));
}

TEST(FgtsMotor, MissingMonthsEarnNothing)
{
    ParametrosFgts p = parametros("15/03/2010", 0);
    p.indices.clear();
    p.fatoresCEF.clear();
    const ResultadoFgts r = CalculaContaFgts(conta(1, "N", {L(1, "1", "07/01/2010", 1000)}), p);
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(*r.linhas[2].VlrCredito, 0);
    EXPECT_DOUBLE_EQ(*r.linhas[2].VlrCreditoCEF, 0);
    EXPECT_EQ(r.linhas[2].Historico, QStringLiteral("Crédito de JAM. 01/2010"));
}

struct CasoParada {
    const char* nome;
    QList<LancamentoFgts> lancamentos;
    const char* final;
    IncidenciaHonorarios incidencia;
    const char* mensagem;
};

class FgtsParadas : public ::testing::TestWithParam<CasoParada> {};

TEST_P(FgtsParadas, StopsWithMessage)
{
    const CasoParada& c = GetParam();
    ParametrosFgts p = parametros(c.final);
    p.incidencia = c.incidencia;
    const ResultadoFgts r = CalculaContaFgts(conta(0, "N", c.lancamentos), p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
    EXPECT_TRUE(r.linhas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FgtsParadas,
    ::testing::Values(
        CasoParada{"semSaldoCEF", {L(1, "1", "07/01/2010", 1000)}, "15/04/2010", IncidenciaHonorarios::DiferencaCEF,
                   "informe o saldo do extrato de FGTS da CEF"},
        CasoParada{"semLancamentos", {}, "15/04/2010", IncidenciaHonorarios::Sem, "O cálculo \"Conta A\" não possui lançamentos !!"},
        CasoParada{"mesmoMes", {L(1, "1", "07/01/2010", 1000)}, "31/01/2010", IncidenciaHonorarios::Sem,
                   "A data do cálculo deve estar num mês posterior ao do primeiro lançamento (01/2010) !!"},
        CasoParada{"antes", {L(1, "1", "07/01/2010", 1000)}, "31/12/2009", IncidenciaHonorarios::Sem,
                   "A data do cálculo deve estar num mês posterior ao do primeiro lançamento (01/2010) !!"}),
    [](const auto& i) { return std::string(i.param.nome); });

// Fees on a simple account whose balance ends at 1.000,00 + 5,00 (rate 0) = 1.005,00, with a debit of 100 later.
struct CasoHonorarios {
    const char* nome;
    int tipo;
    double perc;
    double fixo;
    IncidenciaHonorarios inc;
    double saldoCEF;
    double honorarios;   // expected ValorHonorarios, computed from the balances below
    int linhasFechamento;
};

class FgtsHonorarios : public ::testing::TestWithParam<CasoHonorarios> {};

constexpr double kR = 905.0;                              // 1.000,00 + 5,00 - 100,00
constexpr double kC = 1000 + 2.46 - 100;                  // bank side: factor 0,002466 cut to 2,46

TEST_P(FgtsHonorarios, FeeAndTotal)
{
    const CasoHonorarios& c = GetParam();
    ParametrosFgts p = parametros("15/03/2010", 0);
    p.PercHonorarios = c.perc;
    p.ValorFixoHonorarios = c.fixo;
    p.incidencia = c.inc;
    p.SaldoFinalCEF = c.saldoCEF;
    p.textoIncidencia = ParametrosFgts::itensIncidencia().value(int(c.inc));
    const ContaFgts ct = conta(c.tipo, "N", {L(1, "1", "07/01/2010", 1000), L(2, "2", "20/02/2010", 100, "SAQUE")});
    const ResultadoFgts r = CalculaContaFgts(ct, p);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    ASSERT_DOUBLE_EQ(r.R, kR);
    ASSERT_DOUBLE_EQ(r.C, kC);
    EXPECT_NEAR(r.ValorHonorarios, c.honorarios, 1e-9);
    const double total = (c.tipo == 0 ? kR : kR - kC) + c.honorarios + c.fixo;
    EXPECT_NEAR(r.Total, total, 1e-9);
    EXPECT_NEAR(r.TotalResumo, kR - kC + c.honorarios + c.fixo, 1e-9);
    EXPECT_EQ(r.fechamento.size(), c.linhasFechamento);
    EXPECT_EQ(r.fechamento.last().rotulo, QStringLiteral("Total: "));
    const LinhaResumoFgts s = LinhaResumo(ct, r);
    EXPECT_DOUBLE_EQ(s.Honorariossv, c.fixo);
    EXPECT_DOUBLE_EQ(s.Diferenca, c.tipo == 0 ? 0 : r.Diferenca);
    EXPECT_NEAR(s.total, kR - kC + c.honorarios + c.fixo, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FgtsHonorarios,
    ::testing::Values(
        CasoHonorarios{"semHonorarios", 0, 0, 0, IncidenciaHonorarios::Sem, 0, 0, 2},
        CasoHonorarios{"saldoFinal", 0, 10, 0, IncidenciaHonorarios::SaldoFinal, 0, 0.1 * kR, 3},
        CasoHonorarios{"totalDebito", 0, 10, 0, IncidenciaHonorarios::TotalDebito, 0, 10.0, 3},
        CasoHonorarios{"diferencaSimples", 0, 10, 0, IncidenciaHonorarios::DiferencaCEF, 1200, 0.1 * (1200 - kR), 4},
        // 10 % of 2,54 is 0,254: the fee is an amount of the statement, in cents.
        CasoHonorarios{"diferencaCef", 1, 10, 0, IncidenciaHonorarios::DiferencaCEF, 1200, 0.25, 6},
        CasoHonorarios{"fixoVenceOPercentual", 0, 10, 500, IncidenciaHonorarios::SaldoFinal, 0, 0, 3},
        CasoHonorarios{"fixoCef", 1, 0, 500, IncidenciaHonorarios::Sem, 0, 0, 5}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(FgtsMotor, SimpleClosingLinesWithoutFees)
{
    const ResultadoFgts r = CalculaContaFgts(conta(0, "N", {L(1, "1", "07/01/2010", 1000)}), parametros("15/03/2010", 0));
    ASSERT_EQ(r.fechamento.size(), 2);
    EXPECT_EQ(r.fechamento[0].rotulo, QStringLiteral("Saldo Final do Cálculo: "));
    EXPECT_DOUBLE_EQ(r.fechamento[0].valor, 1005);
    EXPECT_DOUBLE_EQ(r.fechamento[1].valor, 1005);
}

TEST(FgtsMotor, AWithdrawalAlwaysReducesAndACreditKeepsItsSign)
{
    // A withdrawal always reduces both balances, also when the amount was stored with a minus (as older imports
    // left some debits).
    for (const double debito : {234.56, -234.56}) {
        const ResultadoFgts r = CalculaContaFgts(
            conta(1, "N", {L(1, "1", "07/01/2010", 1000), L(2, "2", "20/02/2010", debito, "SAQUE")}),
            parametros("15/03/2010", 0));
        ASSERT_TRUE(r.ok);
        EXPECT_DOUBLE_EQ(r.R, 1005 - 234.56) << debito;
        EXPECT_DOUBLE_EQ(r.DR, 234.56);
        EXPECT_DOUBLE_EQ(r.DC, 234.56);
        EXPECT_DOUBLE_EQ(*r.linhas.last().VlrDebito, 234.56);
        EXPECT_DOUBLE_EQ(*r.linhas.first().VlrCredito, 1000);
    }
    // A credit stored with a minus (a reversed deposit) takes back what it reverses: a deposit of 1.000,00 and its
    // partial reversal of 200,00 run as a deposit of 800,00.
    const ResultadoFgts estorno = CalculaContaFgts(
        conta(1, "N", {L(1, "1", "07/01/2010", 1000), L(2, "1", "08/01/2010", -200, "ESTORNO DEPOSITO"),
                       L(3, "2", "20/02/2010", 234.56, "SAQUE")}),
        parametros("15/03/2010", 0));
    const ResultadoFgts liquido = CalculaContaFgts(
        conta(1, "N", {L(1, "1", "07/01/2010", 800), L(3, "2", "20/02/2010", 234.56, "SAQUE")}),
        parametros("15/03/2010", 0));
    ASSERT_TRUE(estorno.ok);
    ASSERT_TRUE(liquido.ok);
    EXPECT_DOUBLE_EQ(estorno.R, liquido.R);
    EXPECT_DOUBLE_EQ(estorno.C, liquido.C);
    EXPECT_DOUBLE_EQ(estorno.CR, liquido.CR);
    EXPECT_DOUBLE_EQ(*estorno.linhas[1].VlrCredito, -200);
}

TEST(FgtsMotor, MissingMonthsOfEitherTableAreNamed)
{
    // JAM months February to May 2010: the chosen table is read at January to April, table 111 at February to May.
    const ContaFgts c = conta(1, "N", {L(1, "1", "07/01/2010", 1000)});
    ParametrosFgts p = parametros("15/06/2010");
    p.codigoTabela = 300;
    p.nomeTabelaCEF = QStringLiteral("FGTS JAM 3%");
    MesesSemIndiceFgts m = MesesSemIndice(c, p, true);
    EXPECT_EQ(m.tabela, QList<int>({MesIndice(2010, 4)}));
    EXPECT_EQ(m.fatoresCEF, QList<int>({MesIndice(2010, 5)}));
    // Both tables end before the date (the chosen one in March, table 111 in April: both reach April's JAM): the
    // message says how far they reach, not that months are missing.
    EXPECT_EQ(MensagemMesesSemIndice(c, p, m),
              QStringLiteral("O cálculo \"Conta A\" não foi feito: a tabela 300 (INPC) tem índices até 03/2010, e com ela o "
                             "cálculo vai no máximo até a data 31/05/2010 (o saldo fica corrigido até 30/04/2010; o mês da "
                             "data do cálculo não é calculado).\nPara calcular até 15/06/2010, baixe os índices novos pelo "
                             "\"Atualiza Índices\" (grupo Manutenção) ou cadastre-os na janela de índices; ou informe em "
                             "\"Calcular até a data\" uma data até 31/05/2010."));
    // A gap inside the table, and table 111 with no row at all.
    p.indices.removeAt(1);
    p.fatoresCEF.clear();
    m = MesesSemIndice(c, p, true);
    EXPECT_EQ(m.tabela, QList<int>({MesIndice(2010, 2), MesIndice(2010, 4)}));
    EXPECT_EQ(m.fatoresCEF.size(), 4);
    EXPECT_TRUE(MensagemMesesSemIndice(c, p, m).contains(QStringLiteral("Tabela 300 (INPC): faltam os meses 02/2010, 04/2010.")));
    EXPECT_TRUE(MensagemMesesSemIndice(c, p, m).contains(
        QStringLiteral("Tabela 111 (FGTS JAM 3%): não há nenhum índice cadastrado; faltam os meses 02/2010 a 05/2010.")));
    // Without the bank's side table 111 is not needed; with every month present nothing is missing.
    EXPECT_TRUE(MesesSemIndice(c, p, false).fatoresCEF.isEmpty());
    EXPECT_TRUE(MesesSemIndice(c, parametros("15/04/2010"), true).vazio());
    // The first month has no JAM, and neither has an account whose JAM day is neither "S" nor "N".
    EXPECT_TRUE(MesesSemIndice(c, parametros("15/02/2010"), true).vazio());
    ContaFgts semJam = c;
    semJam.Registrodia10 = QStringLiteral("X");
    EXPECT_TRUE(MesesSemIndice(semJam, p, true).vazio());
}

} // namespace
