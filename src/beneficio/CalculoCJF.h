#pragma once
// The benefit update: each instalment of a case multiplied by the accumulated correction factor of its month in a
// Federal-Justice table, bearing an accumulated monthly interest percentage that grows by one month's rate per
// instalment, walking from the last instalment back to the first. Pure code: the window loads the case's
// instalments and the table's rows once and hands them over.

#include "calculo/TabelasCalculo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace quintara {

// One instalment of PARCELACJF.
struct ParcelaCJF {
    QString identificacao;
    int numero = 0;
    TipoParcela tipo = TipoParcela::Principal;
    QDate dataInicial;
    double valor = 0;
    QString juros = QStringLiteral("S");
    QDate dataJuros;
    QString historico;
    bool decimoTerceiro = false;   // DecimoTerceiroSalario = "S"
};

// One INDICECJF row of the chosen table: the accumulated factor of the month of `data`.
struct IndiceCJF {
    QDate data;
    double percentual = 0;
};

// A row of the result set (ParcelaMemData): the instalment and what the run made of it. Amounts are not rounded.
struct LinhaResultadoCJF {
    ParcelaCJF parcela;
    double Multiplicador = 0;
    double Corrigido = 0;
    double PercJuros = 0;
    double ValorJuros = 0;
    double Total = 0;
};

// The window's fixed-point values (four decimals): the accumulated interest percentage and the four totals.
struct TotaisCJF {
    double JurosUltimaParcela = 0;
    double TotalParcelas = 0;
    double TotalCorrecao = 0;
    double TotalJurosCorrecao = 0;
    double TotalTotal = 0;
    QDate UltimaParcela;
};

// The snapshot of the calculation window. A date that the box does not hold is empty (or invalid).
struct EntradaCalculoCJF {
    std::optional<QDate> dataFinal;          // F, "Calcular ate a data"
    std::optional<QDate> inicioHonorarios;   // fee window start
    std::optional<QDate> fimHonorarios;      // fee window end
    std::optional<QDate> dataJuros;          // Dj, rate-change date
    std::optional<QDate> jurosInicio;        // Di, interest start
    std::optional<QDate> correcaoInicio;     // Dc, correction start
    QDate primeiraParcela;                   // P0: the earliest instalment of the chosen case
    double TaxaJuros1 = 0;                   // monthly rate before Dj
    double TaxaJuros2 = 0;                   // monthly rate from Dj on
};

// The input a message is about; the window focuses its own box for it.
enum class CampoCalculoCJF {
    Nenhum,
    DataFinal,
    InicioHonorarios,
    FimHonorarios,
    DataJuros,
    JurosInicio,
    CorrecaoInicio,
};

struct MensagemCJF {
    QString texto;
    CampoCalculoCJF campo = CampoCalculoCJF::Nenhum;   // takes the focus after the message
};

struct ResultadoCalculoCJF {
    bool concluido = false;
    QList<MensagemCJF> mensagens;   // shown in this order
    CampoCalculoCJF foco = CampoCalculoCJF::Nenhum;   // where the focus ends after the messages
    std::vector<LinhaResultadoCJF> linhas;   // in date order (the order of entry among rows of one date)
    TotaisCJF totais;
};

// The month rate at x: TaxaJuros1 when Dj is later than x, else TaxaJuros2.
double TaxaDoMes(const EntradaCalculoCJF& e, const QDate& x);

// The multiplier row for an instalment due on `vencimento`: the first row dated on or after the first day of its
// month (the last row when none is later), searched from AddCalendarMonths(Dc, -1) instead when that is later.
// `indices` in date order and not empty.
const IndiceCJF& MultiplicadorCJF(const std::vector<IndiceCJF>& indices, const QDate& vencimento,
                                  const QDate& correcaoInicio);

// The run. `parcelas` in any order: the run takes them by due date (order of entry among rows of one date), and
// the interest grows by one month's rate per calendar month from the last instalment back. `indices` in date
// order; `inicial` holds the values the window had before the run (zero in a new window and after "&Novo Calculo").
// A final date outside the supported period (DataSuportada) is refused with a message.
ResultadoCalculoCJF CalculaCJF(const EntradaCalculoCJF& e, const std::vector<ParcelaCJF>& parcelas,
                               const std::vector<IndiceCJF>& indices, const TotaisCJF& inicial = {});

} // namespace quintara
