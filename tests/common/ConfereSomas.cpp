/*
 * Reads pt-BR amounts exactly as printed into whole cents, through string captures and integer
 * arithmetic, never through floating point. `valoresBR` finds the amounts in a line and
 * `confereMarcas` finds the marked ones in a text; both hand each match to `centavosBR`.
 * `confereMarcas` keeps a running sum across all lines of the text. `resumoPorRotulo` keeps only
 * the text from the summary heading on, and maps each labelled line to one of its amounts.
 */
#include "ConfereSomas.h"

#include <QRegularExpression>

namespace testsupport {

qint64 centavosBR(const QString& valor, bool* ok)
{
    // Optional minus, one to three digits, then groups of a dot and three digits, a comma and
    // exactly two decimals; "1.234,5" or "1234,56" do not match.
    static const QRegularExpression forma(QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*),(\\d{2})$"));
    const QRegularExpressionMatch m = forma.match(valor.trimmed());
    if (ok)
        *ok = m.hasMatch();
    // A printed "-0,01" also gives -1, so only *ok tells a failure from that amount.
    if (!m.hasMatch())
        return -1;
    // "1.234,56": "1234" * 100 + 56 = 123456; with a leading "-" the result is -123456.
    const qint64 c = QString(m.captured(2)).remove(QLatin1Char('.')).toLongLong() * 100 + m.captured(3).toLongLong();
    return m.captured(1).isEmpty() ? c : -c;
}

QList<qint64> valoresBR(const QString& linha)
{
    // The lookbehind stops a match from starting inside a longer number, and the lookaheads reject
    // a figure followed by more digits, a comma, or optional spaces and "%".
    static const QRegularExpression numero(
        QStringLiteral("(?<![\\d.,])-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}(?![\\d,])(?!\\s*%)"));
    QList<qint64> r;
    for (auto it = numero.globalMatch(linha); it.hasNext();)
        r << centavosBR(it.next().captured(0));
    return r;
}

QStringList confereMarcas(const QString& texto, int* iguais)
{
    static const QRegularExpression marca(
        QStringLiteral("(?<![\\d.,])(-?\\d{1,3}(?:\\.\\d{3})*,\\d{2})\\s*\\(([+=-])\\)"));
    QStringList falhas;
    qint64 soma = 0;
    int n = 0;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        for (auto it = marca.globalMatch(linha); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qint64 v = centavosBR(m.captured(1));
            const QChar sinal = m.captured(2).at(0);
            if (sinal == QLatin1Char('+')) {
                soma += v;
            } else if (sinal == QLatin1Char('-')) {
                soma -= v;
            } else {
                ++n;
                // Example: "100,00 (+)", "50,00 (+)", "150,00 (=)" pass; the sum is then set to
                // the "(=)" amount, so one bad subtotal does not spoil the checks below it.
                if (v != soma)
                    falhas << QStringLiteral("%1: a soma das linhas acima é %2").arg(linha.trimmed()).arg(soma);
                soma = v;
            }
        }
    }
    if (iguais)
        *iguais = n;
    return falhas;
}

QString trechoDoResumo(const QString& texto) { return texto.mid(texto.indexOf(QStringLiteral("R E S U M O"))); }

QMap<QString, qint64> resumoPorRotulo(const QString& texto, ValorDaLinha qual)
{
    QMap<QString, qint64> geral;
    if (!texto.contains(QStringLiteral("R E S U M O")))
        return geral;
    // Reached only when the heading is present, so the cut always starts at it.
    for (const QString& l : trechoDoResumo(texto).split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        const QList<qint64> v = valoresBR(l);
        const qsizetype dois = t.indexOf(QStringLiteral(": "));
        // Only a line with ": " after its first character and at least one amount counts. Dots are
        // removed from the label, and a repeated label keeps the amount of its last line.
        if (dois > 0 && !v.isEmpty())
            geral[t.left(dois).remove(QLatin1Char('.')).trimmed()] = qual == ValorDaLinha::Primeiro ? v.first() : v.last();
    }
    return geral;
}

} // namespace testsupport
