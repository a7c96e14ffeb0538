/*
 * Turns a worksheet of a bank FGTS statement into account entries and writes them. le walks the
 * sheet's rows from the fourth on, keeps only those whose description reads as a credit or a
 * debit, and refuses the whole sheet at the first such row whose date or amount cannot be read.
 * grava then inserts the accepted lines in one transaction. There they take numbers after the
 * highest Numero in PARCELAFGTS and the interest and correction flags of the account's latest
 * entry.
 */
#include "ImportaExtratoFgts.h"

#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace quintara {

bool ImportaExtratoFgts::ehCredito(const QString& d)
{
    // A description matching a credit keyword and also holding "SAQUE" elsewhere is both a credit
    // and a debit here; le then records two lines for that one row.
    const bool palavra = d.contains(QLatin1String("DEP")) || d.contains(QLatin1String("JAM RECOLHIDO EMPRESA")) ||
                         d.contains(QLatin1String("AC AUT JAM RECOLHIMENTO"));
    // "SAQUE DEP" contains "DEP" but is excluded as a credit; it still contains "SAQUE", so it
    // reads as a debit only.
    return palavra && !d.contains(QLatin1String("SAQUE DEP"));
}

bool ImportaExtratoFgts::ehDebito(const QString& d) { return d.contains(QLatin1String("SAQUE")); }

QString ImportaExtratoFgts::textoCelula(const CelulaPlanilha& c)
{
    switch (c.tipo) {
    case CelulaPlanilha::Tipo::Vazia: return {};
    // A date cell whose date did not read falls back to its number, so the date check in le
    // reports that text instead of an empty one.
    case CelulaPlanilha::Tipo::Data: return c.data.isValid() ? DateToStr(c.data) : FloatToStr(c.numero);
    case CelulaPlanilha::Tipo::Numero: return FloatToStr(c.numero);
    default: return c.texto;
    }
}

ExtratoFgts ImportaExtratoFgts::le(const FolhaPlanilha& folha)
{
    ExtratoFgts r;
    // The sheet's rows from 0: the statement starts at the fourth row. Only rows holding a cell are visited (a
    // row without any has no description to recognise), so one far cell costs nothing.
    for (auto it = folha.celulas.lowerBound(3); it != folha.celulas.cend(); ++it) {
        const int indice = it.key();
        // Keys count from 0 while the messages count from 1: key 3 is reported as row 4.
        const int linha = indice + 1;
        // Columns are given from 1 as in the statement layout and shifted to the sheet's 0-based
        // columns.
        auto texto = [&](int coluna) { return textoCelula(folha.celula(indice, coluna - 1)); };
        const QString descricao = texto(2);
        const bool credito = ehCredito(descricao);
        const bool debito = ehDebito(descricao);
        // Heading, total and blank rows fail both keyword tests and are skipped before their date
        // or amount is read, so they never stop the import.
        if (!credito && !debito)
            continue;
        const QString textoData = texto(1);
        const auto data = LeDataBR(textoData.trimmed());
        // Lines already gathered stay in r.linhas, but r.ok remains false, which marks the whole
        // reading as refused.
        if (!data) {
            r.erro = QStringLiteral("Linha %1 da planilha: '%2' não é uma data válida. Nenhum lançamento foi importado.")
                         .arg(linha)
                         .arg(textoData);
            return r;
        }
        const QString textoValor = texto(3);
        const auto valor = TextoParaNumero(LimpaNumero(textoValor, 2));
        if (!valor) {
            r.erro = QStringLiteral("Linha %1 da planilha: '%2' não é um valor numérico válido. Nenhum lançamento foi importado.")
                         .arg(linha)
                         .arg(textoValor);
            return r;
        }
        // Only the first 80 characters of the description are kept.
        const QString historico = descricao.left(80);
        if (credito)
            r.linhas.append({linha, QStringLiteral("1"), *data, *valor, historico});
        if (debito)
            r.linhas.append({linha, QStringLiteral("2"), *data, -*valor, historico});
    }
    r.ok = true;
    return r;
}

bool ImportaExtratoFgts::grava(const QString& identificacao, const QList<LinhaExtratoFgts>& linhas, QString* erro)
{
    QString motivo;
    const bool ok = inTransaction(
        [&] {
            QSqlDatabase db = Database::connection();
            // These defaults stand when the account has no entry yet; the query below replaces all
            // three with its latest entry's values.
            QString juros = QStringLiteral("S"), correcao = QStringLiteral("S");
            QString dataJuros = QStringLiteral("1901-01-01");
            {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("SELECT \"Juros\", \"DataJuros\", \"Correcao\" FROM \"PARCELAFGTS\" "
                                         "WHERE \"Identificacao\" = ? ORDER BY \"Numero\" DESC LIMIT 1"));
                q.addBindValue(identificacao);
                if (!q.exec()) {
                    motivo = q.lastError().text();
                    // Returning false makes inTransaction report a failure, with motivo holding
                    // the driver's message for erro.
                    return false;
                }
                if (q.next()) {
                    juros = q.value(0).toString();
                    dataJuros = q.value(1).toString();
                    correcao = q.value(2).toString();
                }
            }
            qint64 numero = 0;
            {
                QSqlQuery q(db);
                // COALESCE turns an empty table's NULL into 0, so the first entry written gets
                // number 1; the maximum is taken over every account, not only this one.
                if (!q.exec(QStringLiteral("SELECT COALESCE(MAX(\"Numero\"), 0) FROM \"PARCELAFGTS\"")) || !q.next()) {
                    motivo = q.lastError().text();
                    return false;
                }
                numero = q.value(0).toLongLong();
            }
            QSqlQuery ins(db);
            ins.prepare(QStringLiteral("INSERT INTO \"PARCELAFGTS\" (\"Identificacao\", \"Numero\", \"Tipo\", \"DataInicial\", "
                                       "\"Valor\", \"Juros\", \"DataJuros\", \"Correcao\", \"Historico\") "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const LinhaExtratoFgts& l : linhas) {
                ins.addBindValue(identificacao);
                // Pre-increment gives each line the next number: with a maximum of 57, three lines
                // become 58, 59 and 60.
                ins.addBindValue(++numero);
                ins.addBindValue(l.tipo);
                // Dates are written as ISO text, for example 2019-03-05.
                ins.addBindValue(l.data.toString(Qt::ISODate));
                // The amount is stored as a whole number of ten-thousandths: 123.45 becomes
                // 1234500, and -0.5 becomes -5000. llround rounds a half away from zero.
                ins.addBindValue(static_cast<qint64>(std::llround(static_cast<long double>(l.valor) * 10000.0L)));
                ins.addBindValue(juros);
                // An empty interest date, including one read from a NULL column, is written as
                // NULL rather than as an empty text.
                ins.addBindValue(dataJuros.isEmpty() ? QVariant() : QVariant(dataJuros));
                ins.addBindValue(correcao);
                ins.addBindValue(l.historico);
                if (!ins.exec()) {
                    motivo = ins.lastError().text();
                    return false;
                }
            }
            return true;
        },
        &motivo);
    // erro is written only on failure and only when the caller passed a pointer; the driver's
    // reason follows the fixed text.
    if (!ok && erro)
        *erro = QStringLiteral("Não foi possível gravar os lançamentos importados: %1").arg(motivo);
    return ok;
}

} // namespace quintara
