/*
 * Writes benefit rows (cases, instalments, tables and their indices) straight into the test
 * database through testsupport::executaSql, and reads one case's instalment count back over
 * quintara::Database::connection(). criaParcela numbers each new row one above the highest Numero
 * already in PARCELACJF, taken over every case, so the numbers follow the order of entry. It
 * stores the value as an integer of ten-thousandths and every date as an ISO string.
 */
#include "CjfTestSupport.h"
#include "TestSupport.h"

#include "db/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>
#include <cmath>

namespace cjfteste {

using testsupport::executaSql;

void criaCaso(const QString& id, const QString& requerente)
{
    executaSql(QStringLiteral("INSERT INTO PROCESSOCJF (Identificacao, Secretaria, Requerente, Requerido, AdvRequerente, "
                              "AdvRequerido, TipoDeAcao) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {id, QStringLiteral("2a Vara"), requerente, QStringLiteral("INSS"), QStringLiteral("Dr. Paulo"),
                QStringLiteral("Procuradoria"), QStringLiteral("Revisional")});
}

void criaParcela(const QString& id, const QDate& data, double valor, bool decimoTerceiro, const QString& historico)
{
    QSqlQuery q(quintara::Database::connection());
    // COALESCE gives 1 on an empty table; the maximum is not filtered by Identificacao, so two
    // cases share one sequence of numbers.
    q.exec(QStringLiteral("SELECT COALESCE(MAX(Numero), 0) + 1 FROM PARCELACJF"));
    q.next();
    const int numero = q.value(0).toInt();
    // The value is rounded to ten-thousandths, so 255.1234 is written as 2551234. Type is '1', and
    // Juros and Correcao are both 'S'. DataJuros repeats the due date, and the 13th flag is 'S' or
    // 'N'.
    executaSql(QStringLiteral("INSERT INTO PARCELACJF (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                              "Correcao, Historico, DecimoTerceiroSalario) VALUES (?, ?, '1', ?, ?, 'S', ?, 'S', ?, ?)"),
               {id, numero, data.toString(Qt::ISODate), qint64(std::llround(valor * 10000)), data.toString(Qt::ISODate),
                historico, decimoTerceiro ? QStringLiteral("S") : QStringLiteral("N")});
}

void criaTabela(int codigo, const QString& nome)
{
    executaSql(QStringLiteral("INSERT INTO TABELACJF (Codigo, Nome, Tipo) VALUES (?, ?, 'V')"), {codigo, nome});
}

void criaIndice(int tabela, const QDate& data, double fator)
{
    executaSql(QStringLiteral("INSERT INTO INDICECJF (Tabela, DataTabela, Percentual) VALUES (?, ?, ?)"),
               {tabela, data.toString(Qt::ISODate), fator});
}

// Counts the rows of one case only, bound by Identificacao.
int contaParcelas(const QString& id)
{
    QSqlQuery q(quintara::Database::connection());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM PARCELACJF WHERE Identificacao = ?"));
    q.addBindValue(id);
    q.exec();
    q.next();
    return q.value(0).toInt();
}

} // namespace cjfteste
