/*
 * Each helper inserts one row through executaSql with bound parameters and returns whether it
 * succeeded. Columns a test does not pass are filled with fixed values, so that rows differ only
 * where a test chooses.
 */
#pragma once
// Helpers of the FGTS window tests: rows written straight into the tables, typing into real widgets.
#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include "Janelas.h"
#include "db/Database.h"

namespace fgtsteste {

using testsupport::contaSql;
using testsupport::digitaEm;
using testsupport::executaSql;
using testsupport::filho;
using testsupport::foca;
using testsupport::mostraAtiva;
using testsupport::teclas;
using testsupport::valorSql;

// Writes an account with opening date 2005-03-01, a fixed agency and JamAntesdoSaque 'N'. dia10 is
// a plain C string, converted as Latin-1 before binding.
inline bool gravaConta(const QString& id, int tipo, const char* dia10 = "N", const QString& nro = QStringLiteral("123"),
                       const QString& titular = QStringLiteral("José da Silva"), const QString& banco = QStringLiteral("CEF"))
{
    return executaSql("INSERT INTO PROCESSOFGTS (Identificacao, NomeTitular, DataAbertura, NomeBanco, NomeAgencia, NroConta, "
                      "TipoCalculo, Registrodia10, JamAntesdoSaque) VALUES (?,?,?,?,?,?,?,?,'N')",
                      {id, titular, QStringLiteral("2005-03-01"), banco, QStringLiteral("Agência Centro"), nro, tipo,
                       QString::fromLatin1(dia10)});
}

inline bool gravaLancamento(const QString& id, int numero, const char* tipo, const QDate& data, double valor,
                            const QString& historico = QStringLiteral("DEPOSITO"))
{
    // The amount is stored as an integer in ten-thousandths, rounded, so 12.34 is written as
    // 123400. Juros and Correcao are fixed at 'S', and DataJuros is fixed at 1901-01-01.
    return executaSql("INSERT INTO PARCELAFGTS (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, "
                      "Historico) VALUES (?,?,?,?,?,'S','1901-01-01','S',?)",
                      {id, numero, QString::fromLatin1(tipo), data.toString(Qt::ISODate),
                       static_cast<qint64>(std::llround(valor * 10000)), historico});
}

inline bool gravaIndice(int tabela, const QDate& data, double percentual)
{
    // Because of INSERT OR REPLACE, a row that clashes with an existing one replaces it instead of
    // making the call fail.
    return executaSql("INSERT OR REPLACE INTO INDICE (Tabela, DataTabela, Percentual) VALUES (?,?,?)",
                      {tabela, data.toString(Qt::ISODate), percentual});
}

} // namespace fgtsteste
