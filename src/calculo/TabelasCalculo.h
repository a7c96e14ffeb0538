#pragma once

// What the calculation modules share about a run: index tables and currency changes as the runs read them, the
// notices a run gives about them, and the part of the closing (subtotals, fine and fee) the civil and savings runs
// have in common. Pure code.

#include <QDate>
#include <QString>
#include <vector>

#include "core/Datas.h"

namespace quintara {

// The parameters whose box was empty when "&Calcular" was pressed: they count as 0 in the run (the civil and
// condominium runs; each window maps its boxes to these).
enum ParametroVazio : unsigned {
    VazioTaxaJuros1 = 1u << 0,
    VazioTaxaJuros2 = 1u << 1,
    VazioPercMulta = 1u << 2,
    VazioValorFixoMulta = 1u << 3,
    VazioPercHonorarios = 1u << 4,
    VazioPercHonorariosSentenca = 1u << 5,
    VazioValorFixoHonorarios = 1u << 6,
    VazioValorOutros1 = 1u << 7,
    VazioValorOutros2 = 1u << 8,
};

// Zeroes the parameters flagged in `vazios`; a parameter set without a fixed fine (the condominium's) has no flag
// for it to take.
template <class Parametros>
void ZeraParametrosVazios(unsigned vazios, Parametros& p)
{
    if (vazios & VazioTaxaJuros1) p.TaxaJuros1 = 0;
    if (vazios & VazioTaxaJuros2) p.TaxaJuros2 = 0;
    if (vazios & VazioPercMulta) p.PercMulta = 0;
    if constexpr (requires { p.ValorFixoMulta; })
        if (vazios & VazioValorFixoMulta) p.ValorFixoMulta = 0;
    if (vazios & VazioPercHonorarios) p.PercHonorarios = 0;
    if (vazios & VazioPercHonorariosSentenca) p.PercHonorariosSentenca = 0;
    if (vazios & VazioValorFixoHonorarios) p.ValorFixoHonorarios = 0;
    if (vazios & VazioValorOutros1) p.ValorOutros1 = 0;
    if (vazios & VazioValorOutros2) p.ValorOutros2 = 0;
}

// One row of an index table (`INDICE`): `DataTabela` and `Percentual` (a month's percentage for a "P" table, the
// index value for "V" and "D" tables).
struct LinhaIndice {
    QDate data;
    double valor = 0;
};

// One currency change (`MOEDA`).
struct MudancaMoeda {
    QDate data;                // `DataMoeda`: the day the new currency began
    QString simbolo;           // `Simbolo`
    int divisor = 1;           // `Divisor`
};

// The symbol (blanks trimmed, so fixed-width columns keep their place) of the latest change in `moedas` (date
// order) dated before `data`, or "$$$" when none is.
QString SimboloAntesDe(const std::vector<MudancaMoeda>& moedas, const QDate& data);

// An entry's kind, as `Tipo` stores it ("1", "2", "3"). A stored number outside these is kept as read, so that
// each run treats it as it always has (the civil run counts it in no kind's total, the savings run as principal).
enum class TipoParcela : int {
    Principal = 1,
    Custas = 2,
    Deducoes = 3,
};
inline TipoParcela TipoParcelaDe(int tipo) { return static_cast<TipoParcela>(tipo); }
// "Principal", "Custas" or "Deduções" (empty for another stored number).
QString NomeDoTipoParcela(TipoParcela tipo);

// An index table's kind, as `TABELA.Tipo` stores it (the letters are the stored values).
enum class TipoTabela : char {
    Nenhum = 0,            // empty, or a letter no run knows: entries are not corrected
    Percentual = 'P',      // a monthly percentage
    Valor = 'V',           // a monthly index value
    Diario = 'D',          // a daily index value
};
// The kind of a stored `Tipo` (its first letter, in either case).
TipoTabela TipoTabelaDe(const QString& tipo);
// A table of index values ("V" or "D"): entries are corrected by the ratio of two values.
inline bool TabelaDeValores(TipoTabela t) { return t == TipoTabela::Valor || t == TipoTabela::Diario; }

// The chosen index table (`TABELA` row and its `INDICE` rows).
struct TabelaIndice {
    int codigo = 0;
    QString nome;
    TipoTabela tipo = TipoTabela::Nenhum;
    std::vector<LinhaIndice> linhas;   // any order (the loader reads `INDICE` by `Tabela`, `DataTabela`)
};

// The part of the closing the civil and savings runs share: the 0,01 floor of a present kind (applied to `t`),
// SubTotal1, SubTotal2, the fine rounded on SubTotal1 and the attorney fee (fixed, or a percentage of SubTotal1,
// with that fine when honorariosComMulta).
struct SubtotaisCalculo {
    double SubTotal1 = 0;
    double SubTotal2 = 0;
    double ValorMulta = 0;
    double ValorHonorarios = 0;
};
SubtotaisCalculo FechaSubtotais(Totalizadores& t, double percMulta, double valorFixoHonorarios,
                             double percHonorarios, bool honorariosComMulta);

// The freshness notice for target date T when the table's last row is dated `ultimaLinha`; empty when T's month is
// not later than that row's month.
QString AvisoIndiceDesatualizado(const QDate& dataFinal, const QString& nomeTabela, const QDate& ultimaLinha);

// The message that stops a run at a currency change whose divisor is zero, for the entry dated `dataParcela`.
QString MensagemDivisorZero(const MudancaMoeda& mudanca, const QDate& dataParcela);

} // namespace quintara
