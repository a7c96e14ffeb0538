#include "TextoFixo.h"

namespace quintara::textofixo {

QString repete(int n, QChar c) { return n > 0 ? QString(n, c) : QString(); }

QString direita(const QString& s, int w) { return repete(w - int(s.size()), QLatin1Char(' ')) + s; }

QString esquerda(const QString& s, int w) { return s + repete(w - int(s.size()), QLatin1Char(' ')); }

QString centro(const QString& s, int w)
{
    const int sobra = w - int(s.size());
    return repete(sobra / 2, QLatin1Char(' ')) + s + repete(sobra - sobra / 2, QLatin1Char(' '));
}

QString rotulo(const QString& texto, int largura)
{
    return texto + repete(largura - int(texto.size()), QLatin1Char('.')) + QStringLiteral(": ");
}

QString linhaValor(const QString& rotulo27, const QString& simbolo, const QString& valor, const QString& marca,
                   int largura)
{
    return rotulo27 + simbolo + direita(valor, largura) + marca;
}

} // namespace quintara::textofixo
