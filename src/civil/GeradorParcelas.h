#pragma once
// The series of monthly entries that the civil register generates for its current case: alimony (a number of
// minimum wages a month, with the 1994 conversions and the 1995 salary bonus) and fixed instalments.
// Pure code: the windows read the tables once, call these routines and write the result in one transaction.

#include "civil/CivilEngine.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace quintara {

// The first day of the due date's month, or of the month before when `mesAnterior`.
QDate MesDeReferencia(const QDate& vencimento, bool mesAnterior);
// 1 - (day(d) * 100 / n) / 100, in floating point; exactly 1 on the first of a month; the sign of a negative
// result is dropped.
double FatorProRataDia(int n, const QDate& d);
// The next due date: the following month with the day of the first due date, lowered until the date exists.
QDate ProximoVencimento(const QDate& atual, int diaDoPrimeiro);

// An entry to write: kind "1", interest and correction "S", interest from its own date.
struct ParcelaGerada {
    QDate data;
    double valor = 0;
    QString historico;
};

// What the checks and the generation tell the window.
struct ResultadoGeracao {
    bool ok = false;
    QString mensagem;          // the message that stopped the run
    QString foco;              // objectName of the box that takes the focus after it
    std::vector<ParcelaGerada> parcelas;
    int maximoProgresso = 0;   // the gauge's maximum
};

struct EntradaPensao {
    std::optional<QDate> primeiroVencimento;   // empty: the box does not hold a date
    std::optional<QDate> ultimoVencimento;
    bool mesAnterior = true;
    std::optional<long double> quantidade;     // minimum wages a month, as typed (extended precision)
    QString historico;
    QDate hoje;
};

struct DadosPensao {
    std::vector<LinhaIndice> salarioMinimo;    // the minimum-wage table, in date order
    QHash<QDate, double> urv;                  // `URV` values by day
    std::vector<MudancaMoeda> moedas;          // in date order
};

// Checks in the window's order, then the alimony entries (the bonus row first). A due date of March to June 1994
// whose URV day is not in the table fails the whole run (no entries), naming every such day. The caller replaces
// the case's entries by these only when `ok`.
ResultadoGeracao GeraPensao(const EntradaPensao& e, const DadosPensao& d);
// The message naming the due dates without a URV value, in date order.
QString MensagemUrvAusente(const QList<QDate>& dias);
// The months ("MM/yyyy") of a series that the minimum-wage table lacks: the alimony and the benefit generators stop
// with this message and write nothing.
QString MensagemSalarioMinimoAusente(const QStringList& meses);

struct EntradaParcelasFixas {
    std::optional<QDate> primeiroVencimento;
    std::optional<QDate> ultimoVencimento;
    QString valorTexto;                        // "Valor da Parcela" as typed ("1.234,56")
    QString historico;
    bool gravaDataNoHistorico = false;
    bool tabelaMinimoVazia = false;            // the check of the minimum-wage table applies here too
};

ResultadoGeracao GeraParcelasFixas(const EntradaParcelasFixas& e);

} // namespace quintara
