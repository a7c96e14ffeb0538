/*
 * Small helpers shared by the generators of monthly entries: the reference month of a due date,
 * the pro rata factor of a partial month, the next due date, and the message listing months that
 * have no minimum wage.
 */
#include "GeracaoParcelas.h"

#include <cmath>

namespace quintara {

QDate MesDeReferencia(const QDate& vencimento, bool mesAnterior)
{
    QDate primeiro(vencimento.year(), vencimento.month(), 1);
    return mesAnterior ? primeiro.addMonths(-1) : primeiro;
}

// For example n = 30 and day 15 give 1 - (1500 / 30) / 100 = 0.5, and day 31 with n = 30 gives
// -0.0333, returned as 0.0333.
double FatorProRataDia(int n, const QDate& d)
{
    if (d.day() == 1)
        return 1.0;
    double x = 1.0 - (double(d.day()) * 100.0 / double(n)) / 100.0;
    return std::fabs(x);
}

// December rolls over to January of the next year. A day that does not exist in the month is
// lowered one at a time, so day 31 becomes 30 in a 30-day month and 28 or 29 in February.
QDate ProximoVencimento(const QDate& atual, int diaDoPrimeiro)
{
    int ano = atual.year();
    int mes = atual.month() + 1;
    if (mes > 12) {
        mes = 1;
        ++ano;
    }
    int dia = diaDoPrimeiro;
    while (!QDate(ano, mes, dia).isValid())
        --dia;
    return QDate(ano, mes, dia);
}

QString MensagemSalarioMinimoAusente(const QStringList& meses)
{
    // With 15 months the first 12 are listed, followed by " e mais 3 meses".
    const int mostrados = 12;
    QString lista = QStringList(meses.mid(0, mostrados)).join(QStringLiteral(", "));
    if (meses.size() > mostrados)
        lista += QStringLiteral(" e mais %1 meses").arg(meses.size() - mostrados);
    return QStringLiteral("Faltam os valores de \"Salário Mínimo\" dos meses ") + lista
           + QStringLiteral(".\rCadastre-os antes de gerar as parcelas; nenhuma parcela foi gravada !!");
}

} // namespace quintara
