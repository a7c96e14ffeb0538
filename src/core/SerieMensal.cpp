/*
 * Reads monthly index series and checks them. A manifest, a semicolon CSV whose header line is
 * skipped, lists for each source its table numbers, file, column and the month ranges allowed to
 * be missing. LeSerie reads one file into dated values, either as a JSON array of objects with a
 * "data" field or as a comma CSV with the date in the first column. ConfereSerie then checks those
 * values month by month against the allowed gaps. Errors are reported through erro with the file
 * and the line or item.
 */
#include "SerieMensal.h"
#include "Texto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace quintara {

namespace {

// Qt's ISO reader, much faster than a format string, with its length held to YYYY-MM-DD.
QDate dataIso(const QString& s)
{
    // Only a 10-character text reaches the ISO reader, so a date followed by a time or other text
    // gives an invalid date.
    const QString t = s.trimmed();
    return t.size() == 10 ? QDate::fromString(t, Qt::ISODate) : QDate();
}

// "2024-03" becomes 2024-03-01; a full date such as "2024-03-05" gets a second "-01" and comes
// back invalid.
QDate mesIso(const QString& s) { return QDate::fromString(s.trimmed() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd")); }

// A value as the sources print it: "0.1709" or, in the court's files, "90,251545"; read as a spreadsheet cell is
// (an exponent or an ambiguous group of thousands is refused, never guessed).
bool leValor(const QString& texto, double* v)
{
    const auto n = LeNumeroDaCelula(texto.trimmed());
    if (!n)
        return false;
    *v = double(*n);
    // A parsed value that is not finite is refused too.
    return std::isfinite(*v);
}

QString linha(int n) { return QStringLiteral("linha %1").arg(n); }

} // namespace

// Quotes switch quoting on and off and are not copied, a separator inside quotes is kept, and a
// doubled quote inside quotes gives one quote: a;"b;""c""" with ';' gives a and b;"c".
QStringList DivideLinhaCsv(const QString& line, QChar sep)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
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
    // The last field is always added, even when empty, so n separators give n + 1 fields and an
    // empty line gives one empty field.
    out << cur;
    return out;
}

bool LeManifestoSeries(const QByteArray& texto, QList<FonteSerie>* fontes, QString* erro)
{
    fontes->clear();
    const QStringList linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    // Messages use i + 1, the line's number in the file.
    for (int i = 1; i < linhas.size(); ++i) {   // the first line names the columns
        const QString l = linhas[i].trimmed();
        if (l.isEmpty())
            continue;
        const QStringList c = DivideLinhaCsv(l, QLatin1Char(';'));
        FonteSerie f;
        // A row needs exactly four fields with file and column filled; when it fails, the loops
        // below get an empty list and parse nothing.
        bool ok = c.size() == 4 && !c[1].trimmed().isEmpty() && !c[2].trimmed().isEmpty();
        // Table numbers are space-separated, and every one must read as an integer.
        for (const QString& t : (ok ? c[0].split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList())) {
            bool n = false;
            f.tabelas << t.toInt(&n);
            ok = ok && n;
        }
        for (const QString& g : (ok ? c[3].split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList())) {
            const QStringList ab = g.split(QLatin1Char('/'));
            // A gap is "yyyy-MM/yyyy-MM", both months included; a token without exactly one "/"
            // gives invalid dates and fails.
            LacunaSerie lac{ab.size() == 2 ? mesIso(ab[0]) : QDate(), ab.size() == 2 ? mesIso(ab[1]) : QDate()};
            ok = ok && lac.de.isValid() && lac.ate.isValid() && lac.de <= lac.ate;
            f.lacunas << lac;
        }
        // Rows read before the bad one stay in fontes.
        if (!ok) {
            *erro = QStringLiteral("manifesto das séries, %1: %2").arg(linha(i + 1), l);
            return false;
        }
        f.arquivo = c[1].trimmed();
        f.coluna = c[2].trimmed();
        fontes->append(f);
    }
    return true;
}

bool LeSerie(const QByteArray& texto, const FonteSerie& fonte, QList<LinhaSerie>* linhas, QString* erro)
{
    linhas->clear();
    auto falha = [&](const QString& onde, const QString& porque) {
        *erro = QStringLiteral("%1, %2: %3").arg(fonte.arquivo, onde, porque);
        linhas->clear();
        return false;
    };
    // The format is chosen by the file's extension alone, in any letter case.
    if (fonte.arquivo.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(texto, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isArray())
            return falha(QStringLiteral("posição %1").arg(pe.offset), QStringLiteral("não é uma lista JSON"));
        const QJsonArray a = doc.array();
        for (int i = 0; i < a.size(); ++i) {
            const QJsonObject o = a[i].toObject();
            const QDate d = dataIso(o.value(QStringLiteral("data")).toString());
            const QJsonValue v = o.value(fonte.coluna);
            if (!d.isValid())
                return falha(QStringLiteral("item %1").arg(i + 1), QStringLiteral("data inválida"));
            // The value must be a JSON number; a quoted "0.17" is refused.
            if (!v.isDouble() || !std::isfinite(v.toDouble()))
                return falha(QStringLiteral("item %1").arg(i + 1), QStringLiteral("valor inválido"));
            linhas->append({d, v.toDouble()});
        }
        return true;
    }
    const QStringList ls = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    // Index 0 holds the date, so coluna < 1 refuses both a missing column (-1) and a column named
    // like the first one.
    const int coluna = DivideLinhaCsv(ls.value(0).trimmed(), QLatin1Char(',')).indexOf(fonte.coluna);
    if (coluna < 1)
        return falha(linha(1), QStringLiteral("sem a coluna %1").arg(fonte.coluna));
    for (int i = 1; i < ls.size(); ++i) {
        const QString l = ls[i].trimmed();
        if (l.isEmpty())
            continue;
        const QStringList c = DivideLinhaCsv(l, QLatin1Char(','));
        // c[0] always exists, since DivideLinhaCsv returns at least one field.
        const QDate d = dataIso(c[0]);
        double v = 0;
        if (!d.isValid())
            return falha(linha(i + 1), QStringLiteral("data inválida \"%1\"").arg(c[0]));
        // A short row fails, and c.value then shows an empty text.
        if (coluna >= c.size() || !leValor(c[coluna], &v))
            return falha(linha(i + 1), QStringLiteral("valor inválido \"%1\"").arg(c.value(coluna)));
        linhas->append({d, v});
    }
    return true;
}

// Every problem is collected instead of stopping at the first; an empty list means the series
// passed.
QStringList ConfereSerie(const QList<LinhaSerie>& linhas, const QList<LacunaSerie>& lacunas)
{
    QStringList problemas;
    auto lacuna = [&](const QDate& mes) {
        for (const LacunaSerie& g : lacunas)
            if (mes >= g.de && mes <= g.ate)
                return true;
        return false;
    };
    if (linhas.isEmpty())
        problemas << QStringLiteral("nenhuma linha");
    for (int i = 0; i < linhas.size(); ++i) {
        const QDate d = linhas[i].data;
        const QString quando = d.toString(QStringLiteral("MM/yyyy"));
        if (d.day() != 1)
            problemas << QStringLiteral("%1 não é o dia 1º do mês").arg(d.toString(QStringLiteral("dd/MM/yyyy")));
        if (!std::isfinite(linhas[i].valor))
            problemas << QStringLiteral("%1: valor não finito").arg(quando);
        if (i == 0)
            continue;
        const QDate antes = linhas[i - 1].data;
        if (d <= antes) {
            problemas << QStringLiteral("%1 fora de ordem (depois de %2)")
                             .arg(quando, antes.toString(QStringLiteral("MM/yyyy")));
            // A row out of order is not also checked for missing months.
            continue;
        }
        // Only the months strictly between two rows are checked: rows of 01/2020 and 04/2020 check
        // 02/2020 and 03/2020, and each one outside every gap is reported missing.
        for (QDate m = QDate(antes.year(), antes.month(), 1).addMonths(1); m < QDate(d.year(), d.month(), 1);
             m = m.addMonths(1))
            if (!lacuna(m))
                problemas << QStringLiteral("falta %1").arg(m.toString(QStringLiteral("MM/yyyy")));
    }
    return problemas;
}

} // namespace quintara
