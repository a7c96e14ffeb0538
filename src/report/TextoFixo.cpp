/*
 * Pads already formatted texts with blanks or dots to fixed widths for statements set in a
 * monospaced font; Replica makes the fillers.
 */
#include "TextoFixo.h"
#include "core/Texto.h"

namespace quintara::textofixo {

QString direita(const QString& s, int w) { return Replica(w - int(s.size()), QLatin1Char(' ')) + s; }

QString esquerda(const QString& s, int w) { return s + Replica(w - int(s.size()), QLatin1Char(' ')); }

QString centro(const QString& s, int w)
{
    // "abc" in 8 leaves sobra 5: 2 blanks on the left and 3 on the right.
    const int sobra = w - int(s.size());
    return Replica(sobra / 2, QLatin1Char(' ')) + s + Replica(sobra - sobra / 2, QLatin1Char(' '));
}

QString rotulo(const QString& texto, int largura)
{
    // "Multa" at 25 gets 20 dots and ": ", 27 characters in all, the width linhaValor expects of
    // rotulo27.
    return texto + Replica(largura - int(texto.size()), QLatin1Char('.')) + QStringLiteral(": ");
}

QString linhaValor(const QString& rotulo27, const QString& simbolo, const QString& valor, const QString& marca,
                   int largura)
{
    return rotulo27 + simbolo + direita(valor, largura) + marca;
}

} // namespace quintara::textofixo
