/*
 * Loads the data a benefit run needs, one query per table. The query runs through LeLinhas, and a
 * callback turns each row into a value. Stored dates and amounts go through ValorGravado for their
 * table and column. The results are appended to a vector that the caller passes in and that is
 * cleared first.
 */
#include "CarregaDadosCJF.h"

#include "db/LeituraTabela.h"

namespace quintara {

// Returns LeLinhas's result; `erro` receives the failure text when the caller passes one.
bool CarregaParcelasCJF(const QString& identificacao, std::vector<ParcelaCJF>* parcelas, QString* erro)
{
    // Cleared first so rows are never appended after those of an earlier call.
    parcelas->clear();
    // By due date, the order of entry among rows of one date (a 13th-salary row after its December instalment).
    return LeLinhas(QStringLiteral("SELECT Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                                   "Historico, DecimoTerceiroSalario FROM PARCELACJF WHERE Identificacao = ? "
                                   "ORDER BY DataInicial, Numero, rowid"),
                    {identificacao}, erro, [&](const QSqlQuery& q) {
                        ParcelaCJF p;
                        p.identificacao = q.value(0).toString();
                        p.numero = q.value(1).toInt();
                        // The stored kind may carry blanks, so it is trimmed before it is read as
                        // a number.
                        p.tipo = TipoParcelaDe(q.value(2).toString().trimmed().toInt());
                        p.dataInicial = ValorGravado("PARCELACJF", "DataInicial", q.value(3)).toDate();
                        p.valor = ValorGravado("PARCELACJF", "Valor", q.value(4)).toDouble();
                        p.juros = q.value(5).toString();
                        p.dataJuros = ValorGravado("PARCELACJF", "DataJuros", q.value(6)).toDate();
                        p.historico = q.value(7).toString();
                        p.decimoTerceiro = CampoSim(q.value(8));
                        parcelas->push_back(std::move(p));
                    });
}

// Rows come back ordered by DataTabela, which is the order MultiplicadorCJF needs.
bool CarregaIndicesCJF(int tabela, std::vector<IndiceCJF>* indices, QString* erro)
{
    indices->clear();
    return LeLinhas(
        QStringLiteral("SELECT DataTabela, Percentual FROM INDICECJF WHERE Tabela = ? ORDER BY DataTabela"), {tabela},
        erro, [&](const QSqlQuery& q) {
            indices->push_back({ValorGravado("INDICECJF", "DataTabela", q.value(0)).toDate(),
                                ValorGravado("INDICECJF", "Percentual", q.value(1)).toDouble()});
        });
}

} // namespace quintara
