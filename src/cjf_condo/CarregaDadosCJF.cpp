/*
 * Loads a case's CJF entries and an index table's dated percentages from the database into plain
 * vectors. Both loaders clear their vector, run a prepared forward-only query through executa, and
 * turn date and amount columns into their typed values through the schema's field definitions in
 * campo. On a failed prepare or exec they return false, leave the vector empty, and put the
 * driver's message in erro when one is given.
 */
#include "CarregaDadosCJF.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quintara {

namespace {

// Binds the values to the ? placeholders by position, in list order. erro may be null, in which
// case only the return value reports a failure.
bool executa(QSqlQuery& q, const QString& sql, const QVariantList& valores, QString* erro)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    if (!q.exec()) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    return true;
}

// A table or field missing from Schema leaves the value as read from storage.
QVariant campo(const char* tabela, const char* nome, const QVariant& v)
{
    const TableDef* t = Schema::table(QString::fromLatin1(tabela));
    const FieldDef* f = t ? t->field(QString::fromLatin1(nome)) : nullptr;
    return f ? Dataset::fromStorage(*f, v) : v;
}

} // namespace

bool CarregaParcelasCJF(const QString& identificacao, std::vector<ParcelaCJF>* parcelas, QString* erro)
{
    parcelas->clear();
    // Entries sharing a Numero fall back to rowid, so duplicates keep the order in which they were
    // stored.
    QSqlQuery q(Database::connection());
    // The primary index: the order of entry.
    if (!executa(q,
                 QStringLiteral("SELECT Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Historico, "
                                "DecimoTerceiroSalario FROM PARCELACJF WHERE Identificacao = ? ORDER BY Numero, rowid"),
                 {identificacao}, erro))
        return false;
    // A case with no rows leaves the vector empty and still returns true.
    while (q.next()) {
        ParcelaCJF p;
        p.identificacao = q.value(0).toString();
        p.numero = q.value(1).toInt();
        p.tipo = q.value(2).toString();
        p.dataInicial = campo("PARCELACJF", "DataInicial", q.value(3)).toDate();
        p.valor = campo("PARCELACJF", "Valor", q.value(4)).toDouble();
        p.juros = q.value(5).toString();
        p.dataJuros = campo("PARCELACJF", "DataJuros", q.value(6)).toDate();
        p.historico = q.value(7).toString();
        // Only "S" in either case, after trimming, sets the flag. Any other text, including empty,
        // leaves it false.
        p.decimoTerceiro = q.value(8).toString().trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
        parcelas->push_back(std::move(p));
    }
    return true;
}

bool CarregaIndicesCJF(int tabela, std::vector<IndiceCJF>* indices, QString* erro)
{
    indices->clear();
    QSqlQuery q(Database::connection());
    // Rows come ordered by DataTabela, so the vector is in ascending date order.
    if (!executa(q, QStringLiteral("SELECT DataTabela, Percentual FROM INDICECJF WHERE Tabela = ? ORDER BY DataTabela"),
                 {tabela}, erro))
        return false;
    while (q.next())
        indices->push_back({campo("INDICECJF", "DataTabela", q.value(0)).toDate(),
                            campo("INDICECJF", "Percentual", q.value(1)).toDouble()});
    return true;
}

} // namespace quintara
