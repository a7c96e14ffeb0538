/*
 * Writes cases, entries and purges straight into the SQL tables and reads them back, so tests can
 * set up data and check what the generators and duplication stored without going through any
 * window. Dates and amounts pass through guarda and le, which convert between the values a test
 * holds and their stored form by looking up each field in the schema and calling Dataset's
 * conversions. Every statement goes through executa, so a failed query becomes an exception in the
 * calling test. dadosCivis assembles entries, purges, one index table, currency changes and the
 * SELIC rows into the structure a civil calculation takes.
 */
#include "GeradorTestSupport.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

using namespace quintara;

namespace gerteste {

namespace {
// Converts a test value to the stored form of `tabela.campo` from that field's schema definition;
// the table and field must be defined in the schema, since both lookups are dereferenced.
QVariant guarda(const char* tabela, const char* campo, const QVariant& v)
{
    return Dataset::toStorage(*Schema::table(QString::fromLatin1(tabela))->field(QString::fromLatin1(campo)), v);
}
// The reverse of guarda: a stored value back to a QVariant the caller turns into a QDate or
// double.
QVariant le(const char* tabela, const char* campo, const QVariant& v)
{
    return Dataset::fromStorage(*Schema::table(QString::fromLatin1(tabela))->field(QString::fromLatin1(campo)), v);
}
void executa(QSqlQuery& q)
{
    // A failed statement throws with the driver's error text, which gtest reports in the test that
    // called the helper.
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}
} // namespace


void criaProcesso(const Caso& c)
{
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("INSERT INTO PROCESSO (Identificacao, Secretaria, Requerente, Requerido, AdvRequerente, "
                             "AdvRequerido, TipoDeAcao) VALUES (?,?,?,?,?,?,?)"));
    // Bound in the INSERT's column order; empty strings from Caso are bound as they are.
    for (const QString* s : {&c.identificacao, &c.secretaria, &c.requerente, &c.requerido, &c.advRequerente,
                             &c.advRequerido, &c.tipoDeAcao})
        q.addBindValue(*s);
    executa(q);
}

void insereParcela(const QString& id, const Linha& l)
{
    QSqlQuery q(Database::connection());
    // Numero counts across the whole PARCELA table, not per case: the largest existing number plus
    // one, or 1 when the table is empty. With two rows numbered 1 and 2 in another case, the next
    // insert here gets 3.
    q.prepare(QStringLiteral("INSERT INTO PARCELA (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                             "Correcao, Historico, TaxaSelic, NomeJuro) VALUES "
                             "(?, (SELECT COALESCE(MAX(Numero), 0) + 1 FROM PARCELA), ?,?,?,?,?,?,?,?,?)"));
    q.addBindValue(id);
    q.addBindValue(l.tipo);
    q.addBindValue(guarda("PARCELA", "DataInicial", l.data));
    q.addBindValue(guarda("PARCELA", "Valor", l.valor));
    // Juros, Correcao and TaxaSelic are stored as the given strings, "S" or "N" by default in
    // Linha.
    q.addBindValue(l.juros);
    // With no interest date the entry's own date is stored; the listing tests see this when an
    // entry made without one prints its start date under Data_Juros.
    q.addBindValue(guarda("PARCELA", "DataJuros", l.dataJuros.isValid() ? l.dataJuros : l.data));
    q.addBindValue(l.correcao);
    q.addBindValue(l.historico);
    q.addBindValue(l.taxaSelic);
    q.addBindValue(l.nomeJuro);
    executa(q);
}

void insereExpurgo(const QString& id, const QDate& data, double valor)
{
    QSqlQuery q(Database::connection());
    // Same numbering as PARCELA: a single counter shared by every case in EXPURGOS.
    q.prepare(QStringLiteral("INSERT INTO EXPURGOS (Identificacao, Numero, DataInicial, Valor) VALUES "
                             "(?, (SELECT COALESCE(MAX(Numero), 0) + 1 FROM EXPURGOS), ?, ?)"));
    q.addBindValue(id);
    q.addBindValue(guarda("EXPURGOS", "DataInicial", data));
    q.addBindValue(valor);
    executa(q);
}

std::vector<Linha> leParcelas(const QString& id)
{
    QSqlQuery q(Database::connection());
    // Numero only grows, so after date and kind the rows come back in insertion order.
    q.prepare(QStringLiteral("SELECT Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, TaxaSelic, NomeJuro "
                             "FROM PARCELA WHERE Identificacao = ? ORDER BY DataInicial, Tipo, Numero"));
    q.addBindValue(id);
    executa(q);
    std::vector<Linha> r;
    while (q.next()) {
        Linha l;
        // The kind stays the stored string here, whereas dadosCivis reads it as an int.
        l.tipo = q.value(0).toString();
        l.data = le("PARCELA", "DataInicial", q.value(1)).toDate();
        l.valor = le("PARCELA", "Valor", q.value(2)).toDouble();
        l.juros = q.value(3).toString();
        l.dataJuros = le("PARCELA", "DataJuros", q.value(4)).toDate();
        l.correcao = q.value(5).toString();
        l.historico = q.value(6).toString();
        l.taxaSelic = q.value(7).toString();
        l.nomeJuro = q.value(8).toString();
        r.push_back(l);
    }
    return r;
}

std::vector<ExpurgoCivil> leExpurgos(const QString& id)
{
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT DataInicial, Valor FROM EXPURGOS WHERE Identificacao = ? ORDER BY DataInicial, Numero"));
    q.addBindValue(id);
    executa(q);
    std::vector<ExpurgoCivil> r;
    while (q.next())
        r.push_back({le("EXPURGOS", "DataInicial", q.value(0)).toDate(), q.value(1).toDouble()});
    return r;
}

int contaProcessos(const QString& id)
{
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = ?"));
    q.addBindValue(id);
    executa(q);
    // A missing case gives 0; -1 appears only if COUNT returns no row.
    return q.next() ? q.value(0).toInt() : -1;
}

namespace {
// Rows of one index table by date; used both for the chosen table and for the SELIC table in
// dadosCivis.
std::vector<LinhaIndice> linhasIndice(int tabela)
{
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT DataTabela, Percentual FROM INDICE WHERE Tabela = ? ORDER BY DataTabela"));
    q.addBindValue(tabela);
    executa(q);
    std::vector<LinhaIndice> r;
    while (q.next())
        r.push_back({le("INDICE", "DataTabela", q.value(0)).toDate(), q.value(1).toDouble()});
    return r;
}
} // namespace

DadosCalculoCivil dadosCivis(const QString& id, int tabela)
{
    DadosCalculoCivil dados;
    QSqlQuery q(Database::connection());
    // Ordered by kind first, then date, unlike leParcelas, which orders by date first.
    q.prepare(QStringLiteral("SELECT Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, TaxaSelic, "
                             "NomeJuro FROM PARCELA WHERE Identificacao = ? ORDER BY Tipo, DataInicial, Numero"));
    q.addBindValue(id);
    executa(q);
    while (q.next()) {
        ParcelaCivil p;
        p.numero = q.value(0).toInt();
        p.tipo = TipoParcelaDe(q.value(1).toInt());
        p.dataInicial = le("PARCELA", "DataInicial", q.value(2)).toDate();
        p.valor = le("PARCELA", "Valor", q.value(3)).toDouble();
        // A flag is true only for exactly "S"; any other text, including empty, reads as false.
        p.juros = q.value(4).toString() == u"S";
        p.dataJuros = le("PARCELA", "DataJuros", q.value(5)).toDate();
        p.correcao = q.value(6).toString() == u"S";
        p.historico = q.value(7).toString();
        p.taxaSelic = q.value(8).toString() == u"S";
        p.nomeJuro = q.value(9).toString();
        dados.parcelas.push_back(p);
    }
    dados.expurgos = leExpurgos(id);
    QSqlQuery t(Database::connection());
    t.prepare(QStringLiteral("SELECT Nome, Tipo FROM TABELA WHERE Codigo = ?"));
    t.addBindValue(tabela);
    executa(t);
    // When code `tabela` has no TABELA row, codigo, name and type keep their defaults, yet the
    // index rows are still read below.
    if (t.next()) {
        dados.tabela.codigo = tabela;
        dados.tabela.nome = t.value(0).toString();
        dados.tabela.tipo = TipoTabelaDe(t.value(1).toString());
    }
    dados.tabela.linhas = linhasIndice(tabela);
    QSqlQuery m(Database::connection());
    m.prepare(QStringLiteral("SELECT DataMoeda, Simbolo, Divisor FROM MOEDA ORDER BY DataMoeda"));
    executa(m);
    // Currency changes are read for all dates, not per case, in date order.
    while (m.next())
        dados.moedas.push_back({le("MOEDA", "DataMoeda", m.value(0)).toDate(), m.value(1).toString(), m.value(2).toInt()});
    // SELIC rows always come from table 14, whatever `tabela` is.
    dados.selic = linhasIndice(14);
    return dados;
}

void removeSalarioMinimo(const QDate& data)
{
    QSqlQuery q(Database::connection());
    // Deletes only the row of that date from table 1; other dates and tables stay.
    q.prepare(QStringLiteral("DELETE FROM INDICE WHERE Tabela = 1 AND DataTabela = ?"));
    q.addBindValue(guarda("INDICE", "DataTabela", data));
    executa(q);
}

void esvaziaSalarioMinimo()
{
    QSqlQuery q(Database::connection());
    // Empties table 1 entirely; other index tables are left alone.
    q.prepare(QStringLiteral("DELETE FROM INDICE WHERE Tabela = 1"));
    executa(q);
}

} // namespace gerteste
