/*
 * Reads rows for the calculation loaders without a Dataset: ExecutaConsulta prepares, binds and
 * runs a query, LeLinhas runs it on the shared connection and hands each row to a callback, and
 * ValorGravado converts a stored value through Dataset::fromStorage after finding its field in the
 * layout.
 */
#include "db/LeituraTabela.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QSqlError>

#include <vector>

namespace quintara {

bool ExecutaConsulta(QSqlQuery& q, const QString& sql, const QVariantList& valores, QString* erro)
{
    // The rows are walked once, in order, so the query need not keep them for moving back.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (erro)
            *erro = TextoErroBanco(q.lastError());
        return false;
    }
    // Values bind by position: the i-th value goes to the i-th placeholder.
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    if (!q.exec()) {
        if (erro)
            *erro = TextoErroBanco(q.lastError());
        return false;
    }
    return true;
}

bool LeLinhas(const QString& sql, const QVariantList& valores, QString* erro,
              const std::function<void(const QSqlQuery&)>& porLinha)
{
    QSqlQuery q(Database::connection());
    if (!ExecutaConsulta(q, sql, valores, erro))
        return false;
    while (q.next())
        porLinha(q);
    return true;
}

QVariant ValorGravado(const QString& tabela, const QString& campo, const QVariant& v)
{
    const TableDef* t = Schema::table(tabela);
    const FieldDef* f = t ? t->field(campo) : nullptr;
    return f ? Dataset::fromStorage(*f, v) : v;
}

QVariant ValorGravado(const char* tabela, const char* campo, const QVariant& v)
{
    struct Campo {
        const char* tabela;
        const char* campo;
        const FieldDef* def;
    };
    // By the names' addresses: the loaders pass literals, so a row costs a few pointer comparisons.
    thread_local std::vector<Campo> vistos;
    // Equal texts at different addresses get separate entries, each looked up once; a pair the
    // layout lacks is kept with a null def, so it is not looked up again either.
    for (const Campo& c : vistos)
        if (c.tabela == tabela && c.campo == campo)
            return c.def ? Dataset::fromStorage(*c.def, v) : v;
    const TableDef* t = Schema::table(QString::fromLatin1(tabela));
    const FieldDef* f = t ? t->field(QString::fromLatin1(campo)) : nullptr;
    vistos.push_back({tabela, campo, f});
    return f ? Dataset::fromStorage(*f, v) : v;
}

bool CampoSim(const QVariant& v)
{
    // " s " and "S" count as set; "SIM", "N" or an empty value do not.
    return v.toString().trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
}

} // namespace quintara
