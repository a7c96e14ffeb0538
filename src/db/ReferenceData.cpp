/*
 * Fills a fresh database with reference rows read from CSV resources built into the program, one
 * block per table, each preparing a single INSERT and stopping at the first row that fails, with
 * the table named in the error. TABELA runs before INDICE because it collects the kind of each
 * catalogued table, which decides how INDICE values are rounded. A missing CSV does not stop the
 * load: readCsv leaves its message in err and gives no rows, and the check at the end reports it
 * after the other blocks have run.
 */
#include "ReferenceData.h"
#include "Database.h"
#include "Schema.h"
#include "core/Money.h"
#include "core/SerieMensal.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace quintara {

namespace {

// Needs a non-null error. Returns an empty list when the file does not open. The header and blank
// lines are skipped, and each line is trimmed before it is split.
QList<QStringList> readCsv(const QString& resource, QChar sep, QString* error)
{
    QFile f(resource);
    QList<QStringList> rows;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("arquivo de referência ausente: %1").arg(resource);
        return rows;
    }
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i) {   // first line names the columns
        QString l = lines[i].trimmed();
        if (!l.isEmpty())
            rows << DivideLinhaCsv(l, sep);
    }
    return rows;
}

class Inserter {
public:
    Inserter(QSqlDatabase& db, const QString& sql) : q(db) { q.prepare(sql); }
    // The one prepared statement is reused for every row; on a failed run the database's error
    // goes to *error.
    bool operator()(const QVariantList& values, QString* error)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec()) {
            *error = TextoErroBanco(q.lastError());
            return false;
        }
        return true;
    }

private:
    QSqlQuery q;
};

// An invalid date gives an empty string, since a null QDate formats as empty text; "2003-01-01 "
// gives "2003-01-01".
QString iso(const QString& s) { return QDate::fromString(s.trimmed(), Qt::ISODate).toString(Qt::ISODate); }

} // namespace

bool ReferenceData::load(QSqlDatabase& db, QString* error)
{
    QString err;
    // Always returns false, so each block can return it directly; the message takes the form
    // "what: err" and is written only when the caller passed error.
    auto failed = [&](const QString& what) {
        if (error)
            *error = what + QStringLiteral(": ") + err;
        return false;
    };

    {   // MOEDA
        Inserter ins(db, QStringLiteral("INSERT INTO MOEDA (DataMoeda, Simbolo, Divisor) VALUES (?,?,?)"));
        for (const QStringList& r : readCsv(QStringLiteral(":/data/series/moedas.csv"), QLatin1Char(','), &err))
            if (!ins({iso(r[0]), r[1], r[2].toInt()}, &err))
                return failed(QStringLiteral("MOEDA"));
    }
    {   // URV
        Inserter ins(db, QStringLiteral("INSERT INTO URV (Data, Valor) VALUES (?,?)"));
        for (const QStringList& r : readCsv(QStringLiteral(":/data/series/urv-parcial.csv"), QLatin1Char(','), &err))
            if (!ins({iso(r[0]), qint64(DezMilesimos(r[1].toDouble()))}, &err))
                return failed(QStringLiteral("URV"));
    }
    {   // BANCO
        Inserter ins(db, QStringLiteral("INSERT INTO BANCO (Identificacao, Nome) VALUES (?,?)"));
        for (const QStringList& r : readCsv(QStringLiteral(":/data/banks/bancos.csv"), QLatin1Char(','), &err))
            if (!ins({r[0].toInt(), r[1].left(70)}, &err))
                return failed(QStringLiteral("BANCO"));
    }
    QHash<int, QString> tipos;   // kind of each catalogued table
    {   // TABELA
        Inserter ins(db, QStringLiteral("INSERT INTO TABELA (Codigo, Nome, Tipo, Composicao) VALUES (?,?,?,?)"));
        for (const QStringList& r : readCsv(QStringLiteral(":/data/catalog/tabelas.csv"), QLatin1Char(';'), &err)) {
            if (!ins({r[0].toInt(), r[1], r[2], QString()}, &err))
                return failed(QStringLiteral("TABELA"));
            // Read by the INDICE block to choose the rounding for each table.
            tipos.insert(r[0].toInt(), r[2]);
        }
    }
    {   // INDICE: the files of the series manifest, in its order; a later file of a table continues the earlier ones
        // and, on a month both hold, its value stands.
        QList<FonteSerie> fontes;
        QFile manifesto(QStringLiteral(":/data/catalog/series.csv"));
        if (!manifesto.open(QIODevice::ReadOnly) || !LeManifestoSeries(manifesto.readAll(), &fontes, &err))
            return failed(QStringLiteral("INDICE"));
        // Keyed by table, then date, so each later file overwrites a month that an earlier file
        // already holds. For example, if two files for table 36 both hold 2020-01-01, the later
        // file's value is kept. The inserts also come out in table and date order.
        QMap<int, QMap<QDate, double>> series;
        for (const FonteSerie& fonte : fontes) {
            if (fonte.tabelas.isEmpty())   // shipped for reference only
                continue;
            QFile f(QStringLiteral(":/data/") + fonte.arquivo);
            QList<LinhaSerie> linhas;
            if (!f.open(QIODevice::ReadOnly)) {
                err = fonte.arquivo;
                return failed(QStringLiteral("INDICE"));
            }
            if (!LeSerie(f.readAll(), fonte, &linhas, &err))
                return failed(QStringLiteral("INDICE"));
            // One file can feed several tables, and each of them receives every line of the file.
            for (int tabela : fonte.tabelas)
                for (const LinhaSerie& l : linhas)
                    series[tabela].insert(l.data, l.valor);
        }
        Inserter ins(db, QStringLiteral("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (?,?,?)"));
        for (auto s = series.cbegin(); s != series.cend(); ++s) {
            // Monthly percentages keep four decimals, as the index download stores them; index values and factors
            // stay as published.
            const bool percentual = tipos.value(s.key()) == QLatin1String("P");
            for (auto v = s->cbegin(); v != s->cend(); ++v)
                if (!ins({s.key(), v.key().toString(Qt::ISODate), percentual ? QuatroCasas(v.value()) : v.value()}, &err))
                    return failed(QStringLiteral("INDICE %1").arg(s.key()));
        }
    }
    {   // PREFER: the single preferences row
        QSqlQuery q(db);
        // Only the title is bound; every other column is a literal in the statement, and the
        // preferences row takes key 1.
        q.prepare(QStringLiteral(
            "INSERT INTO PREFER (Software, Titulo2, Titulo3, Cidade, TabelaDefault, TabelaMinimo, Juros, Multa, "
            "Honorarios, HonorariosComMulta, MesFechadoInicial, MesFechadoFinal, Juros2, HonorariosSentenca, "
            "Carteira, SeuNumero, CodAgencia, DigAgencia, DigConta, NroConta, CodCedente, DigCodCedente, CodBanco, "
            "NomeBanco, TabelaDefaultPoupanca, TabelaDefaultPrevidencia, TabelaDefaultCondominio, JurosCondominio, "
            "Juros2Condominio, MultaCondominio, Juros3, DataJuros, DataJuros2, TableDefaultFGTS, JurosFGTS) VALUES "
            "(1, ?, '', '', 36, 1, 0.5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 15, 0, 36, 0.5, 1, 2, 1, "
            "'2003-01-01', '2024-08-30', 2, 3)"));
        q.addBindValue(QStringLiteral("Atualização Monetária"));
        if (!q.exec()) {
            err = TextoErroBanco(q.lastError());
            return failed(QStringLiteral("PREFER"));
        }
    }
    if (!err.isEmpty())   // a reference file was missing
        return failed(QStringLiteral("dados de referência"));
    return true;
}

} // namespace quintara
