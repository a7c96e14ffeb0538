#pragma once
// The bank's FGTS statement kept in a worksheet becomes credit and debit entries of an account. Rows 1 to 3 are
// headings; from row 4 on, column 1 holds the date, column 2 the description and column 3 the amount. The
// description's keywords (case-sensitive) decide what a line is: a debit (a withdrawal) stores its amount without
// sign and always subtracts it, whatever sign the statement wrote; a credit keeps the statement's sign, so a
// reversed deposit written with a minus takes back what it reverses.

#include "office/LeitorPlanilha.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace quintara {

struct LinhaExtratoFgts {
    int linhaPlanilha = 0;
    QString tipo;        // "1" credit, "2" debit
    QDate data;
    double valor = 0;    // debit: the amount without sign; credit: as the statement signs it
    QString historico;   // at most 80 characters
};

struct ExtratoFgts {
    bool ok = false;
    QString erro;        // why nothing can be imported
    QList<LinhaExtratoFgts> linhas;
};

// The statement's lines measured against the entries the account already has.
struct ConferenciaExtratoFgts {
    bool ok = false;
    QString erro;
    QList<LinhaExtratoFgts> novas;       // lines the account does not hold yet, in statement order
    QList<LinhaExtratoFgts> repetidas;   // lines matching an entry already there
};

namespace ImportaExtratoFgts {
// True when the description makes a credit, a debit.
bool ehCredito(const QString& descricao);
bool ehDebito(const QString& descricao);

// The text a cell shows, as the statement rules read it: a date "dd/mm/yyyy", a number with "," for decimals and
// no grouping, a text as it is.
QString textoCelula(const CelulaPlanilha& c);

// The amount of a statement cell with its sign: a number cell as the number it holds; a text cell read by
// valorTexto (LeNumeroDaCelula, plus the accounting forms "(50,00)" and "50,00-" of a negative amount). nullopt,
// with the reason in `motivo`, when it is no amount.
std::optional<long double> valorCelula(const CelulaPlanilha& c, QString* motivo = nullptr);
std::optional<long double> valorTexto(const QString& texto, QString* motivo = nullptr);

// Every recognised line of the sheet, checked as a whole: a line whose date or amount cannot be read stops the
// import before anything is written, naming the row (rows counted from 1, as the workbook shows them).
ExtratoFgts le(const FolhaPlanilha& folha);

// Sorts the lines into those the account already holds (same kind, date, description and amount; each entry of
// the account answers for one line only, so a statement that really holds two equal lines keeps its second one
// when the account has only one) and the new ones.
ConferenciaExtratoFgts confere(const QString& identificacao, const QList<LinhaExtratoFgts>& linhas);

// Writes the lines as entries of the account in one transaction, numbered after its last entry, with the interest
// flag, interest date and correction flag of that last entry ("S", 01/01/1901, "S" for an account without entries).
bool grava(const QString& identificacao, const QList<LinhaExtratoFgts>& linhas, QString* erro = nullptr);
} // namespace ImportaExtratoFgts

} // namespace quintara
