#include "Texto.h"

#include "Formato.h"

namespace quintara {

QString LimpaNumero(const QString& texto, int /*decimais*/)
{
    const QString t = texto.trimmed();
    QString out;
    if (t.isEmpty())
        return out;
    int i = 0;
    if (t[0] == u'-') {
        out.append(u'-');
        i = 1;
    }
    bool decimal = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            out.append(c);
        } else if (c == u',' && !decimal) {
            out.append(c);
            decimal = true;
        }
    }
    return out;
}

QString Replica(int n, QChar c) { return n > 0 ? QString(n, c) : QString(); }

std::optional<double> TextoParaNumero(const QString& texto) { return LeNumeroBR(texto); }
std::optional<long double> TextoParaNumeroLongo(const QString& texto) { return LeNumeroBRLongo(texto); }

} // namespace quintara
