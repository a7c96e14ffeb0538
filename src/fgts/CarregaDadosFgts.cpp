/*
 * Loads an FGTS account with its entries, and the index series a run needs, through LeLinhas,
 * which runs a query with bound values and hands each row to a callback. Dates and amounts pass
 * through ValorGravado with their table and column. Each loader first clears what it fills, so the
 * output object can be reused.
 */
#include "CarregaDadosFgts.h"

#include "db/LeituraTabela.h"

namespace quintara {

bool CarregaContaFgts(const QString& identificacao, ContaFgts* c, QString* erro)
{
    // If several rows share the identification, only the first one is used.
    bool achou = false;
    const bool ok = LeLinhas(
        QStringLiteral("SELECT \"Identificacao\", \"NomeTitular\", \"DataAbertura\", \"NomeBanco\", \"NomeAgencia\", "
                       "\"NroConta\", \"TipoCalculo\", \"Registrodia10\" FROM \"PROCESSOFGTS\" WHERE \"Identificacao\" = ?"),
        {identificacao}, erro, [&](const QSqlQuery& q) {
            if (achou)
                return;
            achou = true;
            c->Identificacao = q.value(0).toString();
            c->NomeTitular = q.value(1).toString();
            c->DataAbertura = ValorGravado("PROCESSOFGTS", "DataAbertura", q.value(2)).toDate();
            c->NomeBanco = q.value(3).toString();
            c->NomeAgencia = q.value(4).toString();
            c->NroConta = q.value(5).toString();
            c->TipoCalculo = q.value(6).toInt();
            c->Registrodia10 = q.value(7).toString();
        });
    // When no row is found, this function sets no message of its own.
    if (!ok || !achou)
        return false;
    // If the entry query fails part way, the account keeps its header fields together with the
    // entries read so far.
    c->lancamentos.clear();
    return LeLinhas(QStringLiteral("SELECT \"Numero\", \"Tipo\", \"DataInicial\", \"Valor\", \"Historico\" FROM "
                                   "\"PARCELAFGTS\" WHERE \"Identificacao\" = ? ORDER BY \"Numero\""),
                    {identificacao}, erro, [&](const QSqlQuery& e) {
                        c->lancamentos.append({e.value(0).toInt(), TipoLancamentoFgtsDe(e.value(1).toString()),
                                               ValorGravado("PARCELAFGTS", "DataInicial", e.value(2)).toDate(),
                                               ValorGravado("PARCELAFGTS", "Valor", e.value(3)).toDouble(),
                                               e.value(4).toString()});
                    });
}

bool CarregaIndicesFgts(int tabela, QList<ValorIndice>* valores, QString* erro)
{
    valores->clear();
    return LeLinhas(QStringLiteral("SELECT \"DataTabela\", \"Percentual\" FROM \"INDICE\" WHERE \"Tabela\" = ? "
                                   "ORDER BY \"DataTabela\""),
                    {tabela}, erro, [&](const QSqlQuery& q) {
                        valores->append({ValorGravado("INDICE", "DataTabela", q.value(0)).toDate(), q.value(1).toDouble()});
                    });
}

bool CarregaTabelasFgts(int tabela, TabelasFgts* t, QString* erro)
{
    t->nomeTabelaCEF.clear();
    // If the chosen table fails to load, the bank's table is not read. When tabela equals
    // CodigoTabelaCEF, both lists receive the same rows.
    if (!CarregaIndicesFgts(tabela, &t->indices, erro) || !CarregaIndicesFgts(CodigoTabelaCEF, &t->fatoresCEF, erro))
        return false;
    bool achou = false;
    // When the bank's table has no TABELA row, the name stays empty and the call still succeeds.
    return LeLinhas(QStringLiteral("SELECT \"Nome\" FROM \"TABELA\" WHERE \"Codigo\" = ?"), {CodigoTabelaCEF}, erro,
                    [&](const QSqlQuery& q) {
                        if (!achou)
                            t->nomeTabelaCEF = q.value(0).toString();
                        achou = true;
                    });
}

} // namespace quintara
