#include "ReferenceData.h"
#include "Database.h"
#include "Schema.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace quintara {

namespace {

// Splits one CSV line (comma or semicolon separated, double quotes around fields that hold the separator).
QStringList splitCsv(const QString& line, QChar sep)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        QChar c = line[i];
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cur += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == sep && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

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
            rows << splitCsv(l, sep);
    }
    return rows;
}

double ptNumber(QString s)
{
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.toDouble();
}

// Values of the monthly percentage tables are kept with four decimals, as the index download stores them.
double four(double v) { return std::round(v * 10000.0) / 10000.0; }

class Inserter {
public:
    Inserter(QSqlDatabase& db, const QString& sql) : q(db) { q.prepare(sql); }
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

QString iso(const QString& s) { return QDate::fromString(s.trimmed(), Qt::ISODate).toString(Qt::ISODate); }

} // namespace

bool ReferenceData::load(QSqlDatabase& db, QString* error)
{
    QString err;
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
            if (!ins({iso(r[0]), qint64(std::llround(r[1].toDouble() * 10000.0))}, &err))
                return failed(QStringLiteral("URV"));
    }
    {   // BANCO
        Inserter ins(db, QStringLiteral("INSERT INTO BANCO (Identificacao, Nome) VALUES (?,?)"));
        for (const QStringList& r : readCsv(QStringLiteral(":/data/banks/bancos.csv"), QLatin1Char(','), &err))
            if (!ins({r[0].toInt(), r[1].left(70)}, &err))
                return failed(QStringLiteral("BANCO"));
    }
    {   // TABELA
        Inserter ins(db, QStringLiteral("INSERT INTO TABELA (Codigo, Nome, Tipo, Composicao) VALUES (?,?,?,?)"));
        for (const QStringList& r : readCsv(QStringLiteral(":/data/catalog/tabelas.csv"), QLatin1Char(';'), &err))
            if (!ins({r[0].toInt(), r[1], r[2], QString()}, &err))
                return failed(QStringLiteral("TABELA"));
    }
    {   // INDICE
        Inserter ins(db, QStringLiteral("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (?,?,?)"));
        static const Serie json[] = {{36, ":/data/indices/ipca.json"},    {24, ":/data/indices/inpc.json"},
                                     {6, ":/data/indices/igp-m.json"},    {9, ":/data/indices/igp-di.json"},
                                     {11, ":/data/indices/ipc-sp.json"},  {12, ":/data/indices/ipca-15.json"}};
        for (const Serie& s : json) {
            QFile f(QString::fromLatin1(s.resource));
            if (!f.open(QIODevice::ReadOnly)) {
                err = QString::fromLatin1(s.resource);
                return failed(QStringLiteral("INDICE"));
            }
            const QJsonArray rows = QJsonDocument::fromJson(f.readAll()).array();
            for (const QJsonValue& v : rows) {
                const QJsonObject o = v.toObject();
                if (!ins({s.tabela, iso(o.value(QStringLiteral("data")).toString()),
                          four(o.value(QStringLiteral("valor")).toDouble())},
                         &err))
                    return failed(QStringLiteral("INDICE"));
            }
        }
        for (const QStringList& r : readCsv(QStringLiteral(":/data/series/selic-mensal.csv"), QLatin1Char(','), &err))
            if (!ins({14, iso(r[0]), four(r[1].toDouble())}, &err))
                return failed(QStringLiteral("INDICE SELIC"));
        for (const QStringList& r :
             readCsv(QStringLiteral(":/data/series/salario-minimo.csv"), QLatin1Char(','), &err))
            if (!ins({1, iso(r[0]), four(r[2].toDouble())}, &err))
                return failed(QStringLiteral("INDICE salário mínimo"));
        for (const QStringList& r :
             readCsv(QStringLiteral(":/data/factors/tjsp-tabela-pratica.csv"), QLatin1Char(','), &err))
            if (!ins({7, iso(r[0]), ptNumber(r[5])}, &err))
                return failed(QStringLiteral("INDICE Tabela Prática"));
    }
    {   // PREFER: the single preferences row
        QSqlQuery q(db);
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
