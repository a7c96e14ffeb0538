/*
 * Loads the savings data of one account for a calculation: its balance entries from PARCPOUP, the
 * whole INDPOUP index table and the civil currencies, all into one DadosPoupanca. Each query goes
 * through executa, which prepares it and binds positional values in order. Stored dates and
 * amounts are turned into program values by campo through the schema's field definitions, and
 * "S"/"N" columns become booleans through sim. CarregaDadosPoupanca runs the three loads in order
 * and stops at the first that fails, with its driver message in erro.
 */
#include "CarregaDadosPoupanca.h"

#include "civil/CarregaDadosCivil.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quintara {

namespace {

// Values bind to the "?" marks by position, so valores must list them in the order they appear in
// sql; a failure at prepare or exec leaves the driver's text in erro when a pointer is given.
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

QVariant campo(const char* tabela, const char* nome, const QVariant& v)
{
    // A table or field the schema does not know gives the raw column value back unchanged.
    const TableDef* t = Schema::table(QString::fromLatin1(tabela));
    const FieldDef* f = t ? t->field(QString::fromLatin1(nome)) : nullptr;
    return f ? Dataset::fromStorage(*f, v) : v;
}

// Only "S" in either case, with any surrounding spaces, counts as yes; "N", an empty text and NULL
// all give false.
bool sim(const QVariant& v) { return v.toString().trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0; }

} // namespace

bool CarregaSaldosPoupanca(const QString& identificacao, const QString& plano, std::vector<SaldoPoupanca>* saldos,
                           QString* erro)
{
    // Cleared before the query, so a failed load leaves the list empty rather than holding an
    // earlier account's entries.
    saldos->clear();
    QSqlQuery q(Database::connection());
    QString sql = QStringLiteral("SELECT Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, "
                                 "TipoPlano, BaseCalc, SaldoPorcentagem FROM PARCPOUP WHERE Identificacao = ?");
    QVariantList valores{identificacao};
    // An empty plan adds no filter and loads the entries of every plan of the account.
    if (!plano.isEmpty()) {
        sql += QStringLiteral(" AND TipoPlano = ?");
        valores.append(plano);
    }
    // The order of the ChaveTipoData index: kind (folded), date, then as recorded.
    sql += QStringLiteral(" ORDER BY Tipo COLLATE PTBR_CI, DataInicial, rowid");
    if (!executa(q, sql, valores, erro))
        return false;
    while (q.next()) {
        SaldoPoupanca s;
        s.numero = q.value(0).toInt();
        // Tipo is read as text, so a padded " 2" still gives 2, and a text that is not a number
        // gives 0.
        s.tipo = q.value(1).toString().trimmed().toInt();
        s.dataInicial = campo("PARCPOUP", "DataInicial", q.value(2)).toDate();
        s.valor = campo("PARCPOUP", "Valor", q.value(3)).toDouble();
        s.juros = sim(q.value(4));
        s.dataJuros = campo("PARCPOUP", "DataJuros", q.value(5)).toDate();
        s.correcao = sim(q.value(6));
        s.historico = q.value(7).toString();
        s.tipoPlano = q.value(8).toString().trimmed();
        s.baseCalc = campo("PARCPOUP", "BaseCalc", q.value(9)).toDouble();
        s.saldoPorcentagem = q.value(10).toDouble();
        saldos->push_back(s);
    }
    return true;
}

bool CarregaIndicesPoupanca(std::vector<DiaPoupanca>* dias, QString* erro)
{
    dias->clear();
    QSqlQuery q(Database::connection());
    if (!executa(q, QStringLiteral("SELECT Data, Valor, Expurgo FROM INDPOUP ORDER BY Data"), {}, erro))
        return false;
    while (q.next())
        dias->push_back({campo("INDPOUP", "Data", q.value(0)).toDate(), q.value(1).toDouble(), q.value(2).toDouble()});
    return true;
}

bool CarregaDadosPoupanca(const QString& identificacao, const QString& plano, DadosPoupanca* dados, QString* erro)
{
    // The && chain stops at the first failing load: dados may then hold the lists loaded before
    // it, and erro holds only that load's message.
    return CarregaSaldosPoupanca(identificacao, plano, &dados->saldos, erro)
        && CarregaIndicesPoupanca(&dados->indices, erro) && CarregaMoedasCivil(&dados->moedas, erro);
}

} // namespace quintara
