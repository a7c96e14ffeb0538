/*
 * Helpers that seed the savings tables for tests: caso writes one PROCESSOPOUP case, saldo one
 * PARCPOUP balance row tied to it by Identificacao, and dias raw INDPOUP index rows, usually the
 * list that mensais builds. Each helper uses gtest ASSERT macros, so a failure returns from the
 * helper only, and the calling test keeps running unless it checks HasFatalFailure().
 */
#include "PoupTestSupport.h"

#include "db/Database.h"
#include "db/Dataset.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace pouptest {

void caso(const QString& id, const QString& requerente, const QString& requerido)
{
    quintara::Dataset t(QStringLiteral("PROCESSOPOUP"));
    ASSERT_TRUE(t.open());
    t.append();
    t.setValue(QStringLiteral("Identificacao"), id);
    t.setValue(QStringLiteral("Secretaria"), QStringLiteral("2ª Vara"));
    t.setValue(QStringLiteral("Requerente"), requerente);
    t.setValue(QStringLiteral("Requerido"), requerido);
    t.setValue(QStringLiteral("AdvRequerente"), QStringLiteral("Dr. Autor"));
    t.setValue(QStringLiteral("AdvRequerido"), QStringLiteral("Dr. Réu"));
    t.setValue(QStringLiteral("TipoDeAcao"), QStringLiteral("Cobrança"));
    ASSERT_TRUE(t.post()) << t.lastError().toStdString();
}

void saldo(const QString& id, const QString& plano, const QDate& dataInicial, double valor, double pct, bool correcao,
           bool juros, const QDate& dataJuros, const QString& historico)
{
    quintara::Dataset t(QStringLiteral("PARCPOUP"));
    ASSERT_TRUE(t.open());
    t.append();
    t.setValue(QStringLiteral("Identificacao"), id);
    t.setValue(QStringLiteral("Tipo"), QStringLiteral("1"));
    t.setValue(QStringLiteral("DataInicial"), dataInicial);
    t.setValue(QStringLiteral("Valor"), valor);
    t.setValue(QStringLiteral("Juros"), juros ? QStringLiteral("S") : QStringLiteral("N"));
    // A default (invalid) dataJuros makes interest run from the balance's own start date.
    t.setValue(QStringLiteral("DataJuros"), dataJuros.isValid() ? dataJuros : dataInicial);
    t.setValue(QStringLiteral("Correcao"), correcao ? QStringLiteral("S") : QStringLiteral("N"));
    t.setValue(QStringLiteral("Historico"), historico);
    t.setValue(QStringLiteral("TipoPlano"), plano);
    // Stored already scaled: valor 1000 with pct 42.72 gives BaseCalc 427.2.
    t.setValue(QStringLiteral("BaseCalc"), valor * pct / 100);
    t.setValue(QStringLiteral("SaldoPorcentagem"), pct);
    ASSERT_TRUE(t.post()) << t.lastError().toStdString();
}

void dias(const std::vector<Dia>& ds)
{
    QSqlQuery q(quintara::Database::connection());
    // One prepared statement is reused, and each row rebinds the three placeholders; the date goes
    // in as ISO text such as 2024-03-05.
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO INDPOUP (Data, Valor, Expurgo) VALUES (?, ?, ?)")));
    for (const Dia& d : ds) {
        q.bindValue(0, d.data.toString(Qt::ISODate));
        q.bindValue(1, d.valor);
        q.bindValue(2, d.expurgo);
        ASSERT_TRUE(q.exec());
    }
}

std::vector<Dia> mensais(const QDate& inicio, const std::vector<double>& taxas)
{
    std::vector<Dia> r;
    QDate d = inicio;
    for (double t : taxas) {
        r.push_back({d, t, 0});
        // Each step adds a month to the previous date, so starting on 31 January 2024 the dates
        // run 29 February, 29 March and so on.
        d = d.addMonths(1);
    }
    return r;
}

} // namespace pouptest
