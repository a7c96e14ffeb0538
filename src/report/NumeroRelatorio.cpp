#include "NumeroRelatorio.h"

#include <QLocale>
#include <cmath>

namespace quintara::numero {

namespace {
qint64 potencia10(int casas)
{
    qint64 p = 1;
    for (int i = 0; i < casas; ++i)
        p *= 10;
    return p;
}
} // namespace

std::optional<qint64> escalado(const QVariant& valor, int casas)
{
    if (casas < 0 || casas > 12 || !valor.isValid() || valor.isNull())
        return std::nullopt;
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return valor.toLongLong() * potencia10(casas);
    case QMetaType::Double:
    case QMetaType::Float: {
        // Rounded on the number's shortest decimal text, as the program's number formats round (1.005 with two
        // decimals is 1,01, as the user reads it), so a sum agrees with the amounts printed above it.
        const double v = valor.toDouble();
        if (!std::isfinite(v))
            return std::nullopt;
        const QString t = QString::number(std::fabs(v), 'f', QLocale::FloatingPointShortest);
        const qsizetype ponto = t.indexOf(QLatin1Char('.'));
        const QString inteiro = ponto < 0 ? t : t.left(ponto);
        const QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
        if (inteiro.size() + casas > 18)
            return std::nullopt;
        qint64 n = inteiro.toLongLong();
        for (int i = 0; i < casas; ++i)
            n = n * 10 + (i < fracao.size() ? fracao.at(i).digitValue() : 0);
        if (casas < fracao.size() && fracao.at(casas).digitValue() >= 5)
            ++n;
        return v < 0 ? -n : n;
    }
    default:
        return std::nullopt;
    }
}

QString formata(qint64 escalado, int casas, bool agrupa)
{
    const bool negativo = escalado < 0;
    // Magnitude as unsigned so that the smallest qint64 does not overflow.
    quint64 m = negativo ? quint64(0) - quint64(escalado) : quint64(escalado);
    const quint64 p = quint64(potencia10(casas));
    const QString inteiro = QString::number(m / p);
    QString out;
    if (agrupa) {
        const int n = int(inteiro.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                out += QLatin1Char('.');
            out += inteiro.at(i);
        }
    } else {
        out = inteiro;
    }
    if (casas > 0)
        out += QLatin1Char(',') + QStringLiteral("%1").arg(m % p, casas, 10, QLatin1Char('0'));
    if (negativo && m != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace quintara::numero
