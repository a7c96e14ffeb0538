/*
 * Writes a test case straight into the database tables through executaSql, and reads a generated
 * PDF back by running the pdftotext and pdfinfo command-line tools. Dates go in as ISO strings or
 * NULL. Parcel amounts go in as integers scaled by 10000, and flags go in as "S"/"N". The readers
 * return raw lines with trailing blanks removed. semVazias and linhasDoCorpo then line those
 * readings up with an expected report body, so a test compares only the body and not the page
 * furniture.
 */
#include "RelatorioCivilSupport.h"

#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <stdexcept>

#include "db/Database.h"

namespace relciviltest {

using testsupport::executaSql;

namespace {

// An invalid date, such as a default-constructed QDate, becomes a null QVariant, so the column
// receives SQL NULL instead of an empty string.
QVariant iso(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

QByteArray roda(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    // Waits at most 120000 ms. Neither the exit code nor a failed start is checked, so the caller
    // gets whatever reached standard output, possibly nothing.
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}

QString semFimBranco(QString l)
{
    // The emptiness test stops the loop on an all-blank line, which ends up as an empty string.
    while (!l.isEmpty() && l.back().isSpace())
        l.chop(1);
    return l;
}

} // namespace

void insereTabela(int codigo, const QString& nome, QChar tipo, const QList<QPair<QDate, double>>& linhas)
{
    executaSql(QStringLiteral("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (?,?,?)"), {codigo, nome, QString(tipo)});
    for (const auto& l : linhas)
        executaSql(QStringLiteral("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (?,?,?)"),
                   {codigo, iso(l.first), l.second});
}

void insereProcesso(const QString& id, const QString& requerente)
{
    executaSql(QStringLiteral("INSERT INTO PROCESSO (Identificacao, Secretaria, Requerente, Requerido, AdvRequerente, "
                              "AdvRequerido, TipoDeAcao) VALUES (?,?,?,?,?,?,?)"),
               {id, QStringLiteral("2ª Vara"), requerente, QStringLiteral("Comércio Ltda."), QStringLiteral("Dra. Ana"),
                QStringLiteral("Dr. Luís"), QStringLiteral("Cobrança")});
}

void insereParcela(const QString& id, const Parcela& p)
{
    // The amount is rounded to an integer in units of 1/10000, e.g. 12345.67 is stored as
    // 123456700. The type is stored as its digit string and the three flags as "S" or "N".
    executaSql(QStringLiteral("INSERT INTO PARCELA (Identificacao, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, "
                              "Historico, TaxaSelic, NomeJuro) VALUES (?,?,?,?,?,?,?,?,?,?)"),
               {id, QString::number(p.tipo), iso(p.data), qint64(std::llround(p.valor * 10000.0)),
                p.juros ? QStringLiteral("S") : QStringLiteral("N"), iso(p.dataJuros),
                p.correcao ? QStringLiteral("S") : QStringLiteral("N"), p.historico,
                p.selic ? QStringLiteral("S") : QStringLiteral("N"), p.nomeJuro});
}

void insereExpurgo(const QString& id, const QDate& data, double valor)
{
    // Unlike parcels, the purge percentage is stored as the plain double, unscaled.
    executaSql(QStringLiteral("INSERT INTO EXPURGOS (Identificacao, DataInicial, Valor) VALUES (?,?,?)"),
               {id, iso(data), valor});
}

void preferencias(const QString& cidade, const QString& titulo2, const QString& titulo3)
{
    // The UPDATE has no WHERE clause, so every PREFER row gets the same city and titles.
    executaSql(QStringLiteral("UPDATE PREFER SET Cidade = ?, Titulo2 = ?, Titulo3 = ?"), {cidade, titulo2, titulo3});
}

QStringList textoFixo(const QString& pdf)
{
    // "-fixed 4.8" forces a fixed character pitch, so columns in the PDF map to character
    // positions. The trailing "-" sends the text to standard output.
    const QString s = QString::fromUtf8(roda(QStringLiteral("pdftotext"),
                                             {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("4.8"),
                                              QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    QStringList linhas;
    for (const QString& l : s.split(QLatin1Char('\n')))
        linhas << semFimBranco(l);
    return linhas;
}

QMap<QString, QString> info(const QString& pdf)
{
    QMap<QString, QString> out;
    const QString s =
        QString::fromUtf8(roda(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf}));
    for (const QString& l : s.split(QLatin1Char('\n'))) {
        // Requiring i > 0 skips lines with no colon and lines that start with one. A repeated key
        // keeps the last value.
        const qsizetype i = l.indexOf(QLatin1Char(':'));
        if (i > 0)
            out.insert(l.left(i).trimmed(), l.mid(i + 1).trimmed());
    }
    return out;
}

QStringList semVazias(const QStringList& linhas)
{
    QStringList out;
    for (const QString& l : linhas) {
        const QString s = semFimBranco(l);
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

QStringList linhasDoCorpo(const QStringList& lidas, const QStringList& esperadas)
{
    // The expected summary title is preceded by 38 blanks, so its read column minus 38 is where
    // the body's column 0 lies. For example, a title found at column 48 gives a margin of 10.
    qsizetype margem = -1;
    for (const QString& l : lidas) {
        const qsizetype i = l.indexOf(QStringLiteral("R E S U M O   G E R A L"));
        if (i >= 0) {
            margem = i - 38;
            break;
        }
    }
    // With no summary title the result is empty, so comparing it with a non-empty expected list
    // fails.
    if (margem < 0)
        return {};
    const QStringList alvo = semVazias(esperadas);
    const QSet<QString> conjunto(alvo.begin(), alvo.end());
    QStringList out;
    for (const QString& l : lidas) {
        // Skips lines no longer than the margin and lines with text inside the margin, such as
        // page headers and footers.
        if (l.size() <= margem || !l.left(margem).trimmed().isEmpty())
            continue;
        const QString s = l.mid(margem);
        // Only exact matches survive, in reading order. A line expected once but printed twice is
        // kept twice.
        if (conjunto.contains(s))
            out << s;
    }
    return out;
}

} // namespace relciviltest
