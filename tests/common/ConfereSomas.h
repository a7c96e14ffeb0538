#pragma once
// Reading printed documents back as an accountant checks them: amounts in whole cents, exactly as printed.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

// A printed pt-BR amount ("1.234,56", "-0,07") in whole cents, read exactly; -1 with *ok false for anything else.
qint64 centavosBR(const QString& valor, bool* ok = nullptr);
// Every pt-BR amount with two decimals printed in a line, in cents, left to right (a figure followed by "%" is a
// percentage, not an amount, and is left out).
QList<qint64> valoresBR(const QString& linha);
// A summary checked from the top: each amount marked "(+)" is added to a running sum and each marked "(-)" taken
// from it; an amount marked "(=)" must equal the sum so far, and the sum goes on from it. Returns one text per
// "(=)" that does not add up (empty when all do); *iguais counts the "(=)" lines checked.
QStringList confereMarcas(const QString& texto, int* iguais = nullptr);

// The general summary of a printed statement: the text from its heading ("R E S U M O") on.
QString trechoDoResumo(const QString& texto);
// Its figures by label: each line "<label> ....: <amounts>" of the summary, the label without its leader dots, with
// the first or the last amount of the line.
enum class ValorDaLinha { Primeiro, Ultimo };
QMap<QString, qint64> resumoPorRotulo(const QString& texto, ValorDaLinha qual);

} // namespace testsupport
