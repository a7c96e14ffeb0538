#include "TextoDemonstrativo.h"

#include "core/Texto.h"

namespace quintara {

QString CabecalhoColunasDemonstrativo()
{
    const auto brancos = [](int n) { return Replica(n, QLatin1Char(' ')); };
    const auto aDireita = [&](const QString& s, int w) { return brancos(w - int(s.size())) + s; };
    return brancos(10) + QStringLiteral("Data") + brancos(8) + QStringLiteral("Historico") + brancos(13)
           + aDireita(QStringLiteral("Valor"), 18) + QLatin1Char(' ') + aDireita(QStringLiteral("Valor Acumulado"), 18);
}

} // namespace quintara
