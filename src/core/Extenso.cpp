/*
 * Spells an amount of money in Brazilian Portuguese words. extenso rounds the value to cents
 * through FormatFloat with mask "0.00" and strips the sign. porExtenso then splits the integer
 * digits into groups of three from the right and spells each with grupo and its scale word. It
 * adds the currency word and spells the cents from the same word tables.
 */
#include "Extenso.h"

#include "Formato.h"

#include <cmath>

namespace quintara {

namespace {

const char16_t* const kUnidades[20] = {u"",        u"um",        u"dois",      u"três",     u"quatro",
                                       u"cinco",   u"seis",      u"sete",      u"oito",     u"nove",
                                       u"dez",     u"onze",      u"doze",      u"treze",    u"quatorze",
                                       u"quinze",  u"dezesseis", u"dezessete", u"dezoito",  u"dezenove"};
const char16_t* const kDezenas[10] = {u"",         u"",        u"vinte",   u"trinta",  u"quarenta",
                                      u"cinquenta", u"sessenta", u"setenta", u"oitenta", u"noventa"};
const char16_t* const kCentenas[10] = {u"",           u"cento",      u"duzentos",   u"trezentos",
                                       u"quatrocentos", u"quinhentos", u"seiscentos", u"setecentos",
                                       u"oitocentos", u"novecentos"};
const char16_t* const kEscalaUm[5] = {u"", u"mil", u"milhão", u"bilhão", u"trilhão"};
const char16_t* const kEscalaMais[5] = {u"", u"mil", u"milhões", u"bilhões", u"trilhões"};

QString erro() { return QStringLiteral("Erro: valor superior a 999 trilhões."); }

void junta(QString& w, const QString& palavra)
{
    if (!w.isEmpty())
        w += QStringLiteral(" e ");
    w += palavra;
}

// Words of 1..999.
QString grupo(int v)
{
    // Only 100 alone is "cem"; from 101 on, "cento" starts the words, as in "cento e um".
    if (v == 100)
        return QStringLiteral("cem");
    QString w;
    const int h = v / 100;
    const int r = v % 100;
    if (h > 0)
        w = QString::fromUtf16(kCentenas[h]);
    if (r > 0) {
        // Up to 19, the units table holds the whole word. Above that, tens and units are joined
        // with "e": 45 gives "quarenta e cinco".
        if (r <= 19) {
            junta(w, QString::fromUtf16(kUnidades[r]));
        } else {
            junta(w, QString::fromUtf16(kDezenas[r / 10]));
            if (r % 10 > 0)
                junta(w, QString::fromUtf16(kUnidades[r % 10]));
        }
    }
    return w;
}

// "123456,78" (no sign, no grouping) -> the words.
QString porExtenso(const QString& texto)
{
    const int virgula = texto.indexOf(u',');
    const QString inteiro = texto.left(virgula);
    // The "0.00" mask leaves two decimals after the comma, so centavos runs from 0 to 99.
    const int centavos = texto.mid(virgula + 1).toInt();
    // Sixteen or more integer digits means 10^15 or more, past trilhão, the largest scale word.
    if (inteiro.size() > 15)
        return erro();
    const qint64 n = inteiro.toLongLong();
    if (n == 0 && centavos == 0)
        return QStringLiteral("zero");

    QString resultado;
    bool umReal = false;
    bool reais = false;
    qint64 resto = n;
    // Group i counts 10^(3i). A group of exactly 1 takes the singular scale word and the others
    // the plural. Each group is put in front with ", ", so 1001 reads "um mil, um real".
    for (int i = 0; resto > 0; ++i) {
        const int g = static_cast<int>(resto % 1000);
        resto /= 1000;
        if (g != 0) {
            QString w = grupo(g);
            if (g == 1) {
                if (i == 0)
                    umReal = true;
                else
                    w += u' ' + QString::fromUtf16(kEscalaUm[i]);
            } else if (i > 0) {
                w += u' ' + QString::fromUtf16(kEscalaMais[i]);
            }
            resultado = resultado.isEmpty() ? w : w + QStringLiteral(", ") + resultado;
        }
        // reais turns true only when the units or thousands group is non-zero. An amount such as
        // 2.000.000, whose last six digits are zero, therefore ends in "de reais".
        if (i <= 1 && !resultado.isEmpty())
            reais = true;
    }
    if (!resultado.isEmpty())
        resultado += umReal ? QStringLiteral(" real") : reais ? QStringLiteral(" reais") : QStringLiteral(" de reais");

    // With no whole reais, the result starts with the cents alone: 0,50 reads "cinquenta
    // centavos".
    if (centavos > 0) {
        if (!resultado.isEmpty())
            resultado += QStringLiteral(" e ");
        if (centavos == 1) {
            resultado += QStringLiteral("um centavo");
        } else {
            if (centavos <= 19) {
                resultado += QString::fromUtf16(kUnidades[centavos]);
            } else {
                resultado += QString::fromUtf16(kDezenas[centavos / 10]);
                if (centavos % 10 > 0)
                    resultado += QStringLiteral(" e ") + QString::fromUtf16(kUnidades[centavos % 10]);
            }
            resultado += QStringLiteral(" centavos");
        }
    }
    return resultado;
}

template <typename F>
QString extenso(F valor)
{
    if (std::isnan(valor) || std::isinf(valor))
        return erro();
    // Rounded to cents exactly as the amount is printed beside the words.
    QString texto = FormatFloat(QStringLiteral("0.00"), valor);
    const bool negativo = texto.startsWith(u'-');
    if (negativo)
        texto.remove(0, 1);
    const QString palavras = porExtenso(texto);
    // The error text is compared so that an out-of-range negative gets no "menos " in front.
    if (!negativo || palavras == erro())
        return palavras;
    return QStringLiteral("menos ") + palavras;
}

} // namespace

QString ValorPorExtenso(double valor) { return extenso(valor); }
QString ValorPorExtenso(long double valor) { return extenso(valor); }

} // namespace quintara
