#pragma once
// The bank's FGTS statement kept in a worksheet becomes credit and debit entries of an account. Rows 1 to 3 are
// headings; from row 4 on, column 1 holds the date, column 2 the description and column 3 the amount (withdrawals
// with a minus sign). The description's keywords (case-sensitive) decide what a line is.

#include "office/LeitorPlanilha.h"

#include <QDate>
#include <QList>
#include <QString>

namespace quintara {

struct LinhaExtratoFgts {
    int linhaPlanilha = 0;
    QString tipo;        // "1" credit, "2" debit
    QDate data;
    double valor = 0;
    QString historico;   // at most 80 characters
};

struct ExtratoFgts {
    bool ok = false;
    QString erro;        // why nothing can be imported
    QList<LinhaExtratoFgts> linhas;
};

namespace ImportaExtratoFgts {
// True when the description makes a credit, a debit.
bool ehCredito(const QString& descricao);
bool ehDebito(const QString& descricao);

// The text a cell shows, as the statement rules read it: a date "dd/mm/yyyy", a number with "," for decimals and
// no grouping, a text as it is.
QString textoCelula(const CelulaPlanilha& c);

// Every recognised line of the sheet, checked as a whole: a line whose date or amount cannot be read stops the
// import before anything is written, naming the row (rows counted from 1, as the workbook shows them).
ExtratoFgts le(const FolhaPlanilha& folha);

// Writes the lines as entries of the account in one transaction, numbered after its last entry, with the interest
// flag, interest date and correction flag of that last entry ("S", 01/01/1901, "S" for an account without entries).
bool grava(const QString& identificacao, const QList<LinhaExtratoFgts>& linhas, QString* erro = nullptr);
} // namespace ImportaExtratoFgts

} // namespace quintara
