#pragma once
// The series of monthly entries that the civil register generates for its current case: alimony (a number of
// minimum wages a month, with the 1994 conversions and the 1995 salary bonus) and fixed instalments.
// Pure code: the windows read the tables once, call these routines and write the result in one transaction.

#include "calculo/GeracaoParcelas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace quintara {



struct EntradaPensao {
    std::optional<QDate> primeiroVencimento;   // empty: the box does not hold a date
    std::optional<QDate> ultimoVencimento;
    bool mesAnterior = true;
    std::optional<long double> quantidade;     // minimum wages a month, as typed (extended precision)
    QString historico;
    QDate hoje;
};


// Checks in the window's order, then the alimony entries (the bonus row first). A due date of March to June 1994
// whose URV day is not in the table fails the whole run (no entries), naming every such day. The caller replaces
// the case's entries by these only when `ok`.
ResultadoGeracao GeraPensao(const EntradaPensao& e, const DadosPensao& d);
// The message naming the due dates without a URV value, in date order.
QString MensagemUrvAusente(const QList<QDate>& dias);

struct EntradaParcelasFixas {
    std::optional<QDate> primeiroVencimento;
    std::optional<QDate> ultimoVencimento;
    std::optional<double> valor;               // "Valor da Parcela" read by its box's rule; empty: unreadable
    QString historico;
    bool gravaDataNoHistorico = false;
    bool tabelaMinimoVazia = false;            // the check of the minimum-wage table applies here too
};

ResultadoGeracao GeraParcelasFixas(const EntradaParcelasFixas& e);

} // namespace quintara
