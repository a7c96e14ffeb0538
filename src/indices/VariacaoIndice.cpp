/*
 * Computes the accumulated variation of an index table over a period from the values read out of
 * INDICE. leValoresIndice returns a table's values in date order, optionally limited to a date
 * range. calculaVariacao turns them into a running factor and a two-decimal percentage, either by
 * compounding monthly percentages or by dividing each value by the first one. modoVariacaoDoTipo
 * picks which of the two applies.
 */
#include "VariacaoIndice.h"

#include "core/Datas.h"
#include "core/Formato.h"
#include "db/Database.h"

#include <QSqlQuery>

namespace quintara {

ModoVariacao modoVariacaoDoTipo(const QString& tipo)
{
    // "P", ignoring spaces and case, selects compounding; any other text, including an empty one,
    // selects the ratio to the first value.
    return tipo.trimmed().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0 ? ModoVariacao::Percentual
                                                                               : ModoVariacao::RazaoAoPrimeiro;
}

double percentualDoFator(double fator)
{
    // Rounds by formatting to two decimals and reading the text back, so the result holds exactly
    // what would be shown: a factor of 1.0302 gives 3.02. Text that cannot be read gives 0.
    const std::optional<double> v = LeNumeroBR(FormatFloat(QStringLiteral("#0.00"), (fator - 1.0) * 100.0));
    return v.value_or(0.0);
}

// Moves the final date back one calendar month through AddCalendarMonths.
QDate fimDoPeriodoVariacao(const QDate& dataFinal) { return AddCalendarMonths(dataFinal, -1); }

ResultadoVariacao calculaVariacao(int tabela, const QVector<ValorIndice>& valores, ModoVariacao modo)
{
    ResultadoVariacao r;
    // An empty input gives no rows and no error.
    if (valores.isEmpty())
        return r;
    const double base = valores.first().valor;
    // A zero base matters only when dividing; compounding ignores it.
    if (modo == ModoVariacao::RazaoAoPrimeiro && base == 0.0) {
        r.erro = QStringLiteral("O primeiro índice do período (%1) é zero: não há como calcular a variação !!")
                     .arg(DateToStr(valores.first().data));
        return r;
    }
    r.linhas.reserve(valores.size());
    double fator = 0;
    bool primeiro = true;
    for (const ValorIndice& v : valores) {
        if (modo == ModoVariacao::Percentual) {
            // For the percentages 1 and 2: 1.01, then 1.01 × 1.02 = 1.0302, which shows as 3.02.
            // In ratio mode the values 100 and 110 give 1.0 and 1.1, which show as 0.00 and 10.00.
            fator = primeiro ? 1.0 + v.valor / 100.0 : fator * (1.0 + v.valor / 100.0);
        } else {
            fator = v.valor / base;
        }
        primeiro = false;
        r.linhas.append({tabela, v.data, v.valor, fator, percentualDoFator(fator)});
    }
    return r;
}

QVector<ValorIndice> leValoresIndice(int tabela, std::optional<QDate> de, std::optional<QDate> ate)
{
    QVector<ValorIndice> out;
    QString sql = QStringLiteral("SELECT DataTabela, Percentual FROM INDICE WHERE Tabela = ?");
    if (de)
        sql += QStringLiteral(" AND DataTabela >= ?");
    if (ate)
        sql += QStringLiteral(" AND DataTabela <= ?");
    sql += QStringLiteral(" ORDER BY DataTabela");
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    q.prepare(sql);
    q.addBindValue(tabela);
    // Dates are bound as ISO text, matching how DataTabela is read back below.
    if (de)
        q.addBindValue(de->toString(Qt::ISODate));
    if (ate)
        q.addBindValue(ate->toString(Qt::ISODate));
    // A query that fails returns an empty vector, the same result as a table with no rows.
    if (!q.exec())
        return out;
    while (q.next())
        out.append({QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toDouble()});
    return out;
}

} // namespace quintara
