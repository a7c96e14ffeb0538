#pragma once
#include <QString>

// Helpers for statements composed as fixed-width lines (Courier New 8): dot-filled labels closed by ": ", amounts
// right-aligned in fixed widths, currency symbols and sign marks. They only arrange texts; amounts come in already
// formatted (core/Formato.h), and Replica (core/Texto.h) makes the fillers.
namespace quintara::textofixo {

// Sign marks written after an amount.
inline const QString kMais = QStringLiteral(" (+)");
inline const QString kMenos = QStringLiteral(" (-)");
inline const QString kIgual = QStringLiteral(" (=)");
// Symbol printed before the first currency change is known.
inline const QString kSimboloIndefinido = QStringLiteral("$$$");

// s right-aligned in w characters (blanks on the left); s is never cut.
QString direita(const QString& s, int w);
// s left-aligned in w characters (blanks on the right); s is never cut.
QString esquerda(const QString& s, int w);
// s centred in w characters, the odd blank going to the right.
QString centro(const QString& s, int w);
// A label filled with dots to `largura` characters and closed by ": " ("Multa" → "Multa....................: ").
QString rotulo(const QString& texto, int largura = 25);
// One amount line of a general summary: label (already 27 characters), symbol, amount right-aligned in `largura`,
// mark.
QString linhaValor(const QString& rotulo27, const QString& simbolo, const QString& valor, const QString& marca,
                   int largura = 17);

} // namespace quintara::textofixo
