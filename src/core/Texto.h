#pragma once
#include <QChar>
#include <QString>
#include <optional>

namespace quintara {

// Cleans a typed number: keeps a leading "-", the digits and the first ","; drops thousand marks, blanks,
// letters, a later "-" and any further ",". Blanks around the text are ignored first, so a pasted " -5"
// keeps its sign. `decimais` does not limit the digits after the ",": every one of them is kept.
// "1.234,56" -> "1234,56"; "-12,3,4" -> "-12,34"; "12-3" -> "123"; "abc" -> ""; ",5" -> ",5"; "-" -> "-".
QString LimpaNumero(const QString& texto, int decimais = 2);

// n copies of c; empty when n <= 0 (pads fixed-width report columns).
QString Replica(int n, QChar c);

// The number of a cleaned text ("1234,56", "-12,34", ",5"). nullopt for an empty text, a lone "-", a lone
// "," or anything that is not a number: the caller shows its own message and keeps the box as it is.
std::optional<double> TextoParaNumero(const QString& texto);
std::optional<long double> TextoParaNumeroLongo(const QString& texto);

} // namespace quintara
