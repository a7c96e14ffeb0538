/*
 * Builds the title line for the month lines, padding "Valor" and "Valor Acumulado" to the right of
 * their 18-place columns.
 */
#include "TextoDemonstrativo.h"

#include "core/Texto.h"
#include "report/TextoFixo.h"

namespace quintara {

QString CabecalhoColunasDemonstrativo()
{
    const auto brancos = [](int n) { return Replica(n, QLatin1Char(' ')); };
    return brancos(10) + QStringLiteral("Data") + brancos(8) + QStringLiteral("Historico") + brancos(13)
           + textofixo::direita(QStringLiteral("Valor"), 18) + QLatin1Char(' ')
           + textofixo::direita(QStringLiteral("Valor Acumulado"), 18);
}

} // namespace quintara
