#pragma once
// The financing schedules (Price, SAC and Gauss) and the leasing schedule, as pure arithmetic: the windows fill a
// parameter struct, call the engine and show, print, store or export the rows it returns.

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace quintara {

// ---- financing ---------------------------------------------------------------------------------------------

enum class SistemaFin { Nenhum, Price, SAC, Gauss };
enum class TipoCarencia { SemCarencia, ComPgtoJuros, ComCapitalizacao };

// The texts of the system list and of the grace list, and the TipoSistema they store.
QString TextoSistema(SistemaFin s);        // "Price", "SAC", "GAUSS"
QString TipoSistemaDe(SistemaFin s);       // "PRICE", "SAC", "GAUSS"
SistemaFin SistemaDeTipo(const QString& tipoSistema);
QString TextoCarencia(TipoCarencia c);     // "Sem Carência", ...

struct ParametrosFin {
    SistemaFin sistema = SistemaFin::Nenhum;
    double ValorFinanciado = 0;   // VF, a currency value
    QDate DataInicial;
    int NumeroPeriodos = 0;       // n
    double TaxaJuros1 = 0;        // monthly rate in percent, at most four decimals
    double Inflacao = 0;          // Gauss only: estimated inflation in percent
    int MesesCarencia = 0;        // g
    TipoCarencia carencia = TipoCarencia::SemCarencia;
};

// One row of the in-memory schedule (MemDataParcelas).
struct LinhaFin {
    int mes = 0;
    QDate data;
    double SaldoDevedor = 0;
    double Prestacao = 0;
    double Amortizacao = 0;
    double Juros = 0;
    QString PagoSN = QStringLiteral("Sim");
};

struct ResultadoFin {
    QVector<LinhaFin> linhas;
    // Gauss only: the instalment factor (kept by the window for the statement).
    std::optional<double> IndicePrestacao;
    // Non-empty when the run stopped (the rows built until then stay).
    QString erro;
};

// The message for a financing contract without its date ("Data Financiamento"), which dates the schedule.
QString MensagemSemDataFinanciamento();

// The Price instalment of an amount (taken to cents) over n periods at `taxaPercent` (the same rate, four decimals,
// as the interest of the rows), rounded to cents; nullopt when the sum of the factors is zero (n <= 0).
std::optional<double> PrestacaoPrice(double valor, int n, double taxaPercent);

// A Price or SAC schedule whose amortization stays below R$ 0,01 in most of its instalments cannot be printed in
// cents: refused with this message, naming how many of the n instalments.
QString MensagemNaoCabeEmCentavos(int linhasAbaixo, int n);
// A Price schedule whose interest (the balance times the rate) stays below R$ 0,01 in most of its instalments:
// refused with this message, naming how many of the n instalments.
QString MensagemJurosNaoCabemEmCentavos(int linhasAbaixo, int n);
// A Price or Gauss schedule at a positive rate whose n instalments, in cents, do not repay the amount financed (an
// instalment of a few cents over a long term) would print negative interest: refused with this message.
QString MensagemPrestacaoNaoCabeEmCentavos(int n, double prestacao, double valor);

// Every amount of a schedule is in whole cents, so that the rows cross-foot and the columns sum to their totals.
// Price and SAC take every balance of the payment months from the system's closed form, rounded to cents: the
// instalments of a Price schedule are all equal, no balance is negative and the last one is zero. Gauss spreads
// the interest of its equal instalments by the sum of the digits and also closes at zero.
ResultadoFin CalculaPrice(const ParametrosFin& p);
ResultadoFin CalculaSAC(const ParametrosFin& p);
ResultadoFin CalculaGAUSS(const ParametrosFin& p);
// The refusals of the run's result check: a balance below zero in row `mes`, and a financed value of zero or less.
QString MensagemSaldoNegativo(int mes, double saldo);
QString MensagemValorFinanciadoFin();
// By the chosen system; a contract without its date or without a positive financed value is refused, and so is
// a result with a value that is not finite, a date outside the supported ones or a negative balance.
ResultadoFin CalculaFinanciamento(const ParametrosFin& p);

// ---- leasing -----------------------------------------------------------------------------------------------

enum class MomentoPagamento { FimDoPeriodo, InicioDoPeriodo };

// The payment per period of an annuity (cash-flow signs: a positive PV gives a negative payment). Throws
// std::invalid_argument naming "Payment" when r <= -1.
long double AnnuityPayment(long double r, long double n, long double pv, long double fv, MomentoPagamento quando);

// Days of a payment period by the text of "Periodo de Pagamento": 30, 90, 180 or 360 (30 for anything else).
int DiasDoPeriodo(const QString& periodo);
QStringList PeriodosPagamento();   // "Mensal", "Trimestral", "Semestral", "Anual"

struct ContratoLeasing {
    QDate DataContrato;
    double ValordoBem = 0;
    double ValorVRGVista = 0;
    double TarifaFinanciada = 0;
    int QtdParcelas = 0;
    double JurosApropriar = 0;          // percent per period
    double JurosParcela = 0;            // percent per period
    double ContraPrestacaoMensal = 0;   // as stored before the generation
    int Dias = 30;
};

struct LinhaLeasing {
    QDate DataInicial;
    QString Historico;
    double Valor = 0;
    double JurosApropriar = 0;
    double Saldo = 0;
    QString Juros;      // "S" / "N"
    QString Correcao;   // "S" / "N"
};

struct ResultadoLeasing {
    // The computed contract fields, as currency values.
    double ValorFinanciado = 0;
    double VRGMensal = 0;
    double ContraPrestacaoMensal = 0;
    double ValorParcelaMensal = 0;
    QVector<LinhaLeasing> linhas;
    QString erro;   // non-empty: nothing may be written
};

// The message of a run whose values overflowed (NaN or infinity): nothing of it is shown or written.
QString MensagemResultadoInvalido();

// The one rule for "Quantidade de Parcelas", typed or stored: 1 to 100.
constexpr int MinParcelasLeasing = 1;
constexpr int MaxParcelasLeasing = 100;
bool QuantidadeParcelasValida(int qtd);
QString MensagemQuantidadeParcelas();   // "Informe a Quantidade de Parcelas (de 1 a 100) !!"

// The refusals of a contract that cannot be leased: no asset value (or one its box refused), a financed value of
// zero or less, and rates that make the instalment 0,00 or less or the counter-instalment negative.
QString MensagemValorDoBemLeasing();
QString MensagemFinanciadoLeasing(long double financiado);
QString MensagemParcelaLeasing(double jurosParcela, double parcela, long double contraPrestacao);

// CalculaValores followed by GeraParcelas. Refused with `erro` and no rows (so nothing may be written): no
// contract date, a quantity outside 1..100, a rate of -100 % or less, the refusals above, a result too large to
// store.
ResultadoLeasing GeraParcelasLeasing(const ContratoLeasing& c);

} // namespace quintara
