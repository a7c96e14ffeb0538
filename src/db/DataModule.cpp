/*
 * Holds two look-ups on the program's connection: selicSum adds the Percentual values of INDICE
 * table 14 over an inclusive range of dates through a prepared query, and tiposCalculoFGTS returns
 * a fixed list built once on its first call.
 */
#include "DataModule.h"
#include "Database.h"

#include <QSqlQuery>

namespace quintara {

double DataModule::selicSum(const QDate& from, const QDate& to)
{
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT SUM(Percentual) FROM INDICE WHERE Tabela = 14 AND DataTabela BETWEEN ? AND ?"));
    // Bound as ISO text, for example 2024-01-01.
    q.addBindValue(from.toString(Qt::ISODate));
    q.addBindValue(to.toString(Qt::ISODate));
    // A failed query, no row, or a SUM over no rows (NULL) all give 0.0.
    if (!q.exec() || !q.next() || q.value(0).isNull())
        return 0.0;
    return q.value(0).toDouble();
}

const QList<DataModule::TipoCalculoFGTS>& DataModule::tiposCalculoFGTS()
{
    static const QList<TipoCalculoFGTS> list = {
        {0, QStringLiteral("Cálculo, Revisão de FGTS Simples")},
        {1, QStringLiteral("Cálculo, Revisão de  FGTS com comparativo com a CEF")},
    };
    return list;
}

} // namespace quintara
