#pragma once
// Reading a table's rows straight into the engines' structs, without a Dataset: the loaders of every calculation share
// these so that a failed query, a stored date or a stored amount is read the same way everywhere.

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace quintara {

// Prepares a forward-only query, binds the values in order and runs it. False, with the database's error in *erro (when
// given), when it does not prepare or does not run; the caller then walks the rows with q.next().
bool ExecutaConsulta(QSqlQuery& q, const QString& sql, const QVariantList& valores, QString* erro = nullptr);

// Runs the query on the shared connection and hands each row to porLinha, in the query's order. False, with the
// database's error in *erro, when it fails; no row is handed on then.
bool LeLinhas(const QString& sql, const QVariantList& valores, QString* erro,
              const std::function<void(const QSqlQuery&)>& porLinha);

// A stored value read back the way the Dataset reads the field (dates from ISO text, currency from ten-thousandths). A
// table or field the layout does not know gives the value as stored.
QVariant ValorGravado(const QString& tabela, const QString& campo, const QVariant& v);
// The same for names written in the code: each pair of names is looked up in the layout once, not once per row.
QVariant ValorGravado(const char* tabela, const char* campo, const QVariant& v);

// A flag field holding "S" (any case, blanks around) counts as set.
bool CampoSim(const QVariant& v);

} // namespace quintara
