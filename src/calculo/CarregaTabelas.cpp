/*
 * Reads the reference tables from the database into plain vectors and maps, one query per table.
 * Each loader fills its output through a row callback to LeLinhas and reports a failed query
 * through `erro`. CarregaTabelasGerador chains several loads and stops at the first one that
 * fails.
 */
#include "CarregaTabelas.h"

#include "db/Database.h"

#include <QSqlQuery>

namespace quintara {

namespace {

// The rows of one index table by date: the civil table and the SELIC both come this way.
bool carregaIndice(int tabela, std::vector<LinhaIndice>* linhas, QString* erro)
{
    // Rows are appended, not replaced, so each caller clears or resets the vector before calling.
    return LeLinhas(QStringLiteral("SELECT DataTabela, Percentual FROM INDICE WHERE Tabela = ? ORDER BY DataTabela"),
                    {tabela}, erro, [&](const QSqlQuery& q) {
                        linhas->push_back({ValorGravado("INDICE", "DataTabela", q.value(0)).toDate(),
                                           q.value(1).toDouble()});
                    });
}

} // namespace

// The whole table is reset first, so a failed read never leaves rows from an earlier code behind.
bool CarregaTabelaIndice(int codigo, TabelaIndice* tabela, QString* erro)
{
    *tabela = TabelaIndice();
    tabela->codigo = codigo;
    {
        // The query lives in its own block so it is released before the index rows are read.
        QSqlQuery q(Database::connection());
        if (!ExecutaConsulta(q, QStringLiteral("SELECT Nome, Tipo FROM TABELA WHERE Codigo = ?"), {codigo}, erro))
            return false;
        // No `TABELA` row leaves the name and kind at their defaults, and the `INDICE` rows are
        // still read.
        if (q.next()) {
            tabela->nome = q.value(0).toString();
            tabela->tipo = TipoTabelaDe(q.value(1).toString());
        }
    }
    return carregaIndice(codigo, &tabela->linhas, erro);
}

bool CarregaMoedas(std::vector<MudancaMoeda>* moedas, QString* erro)
{
    moedas->clear();
    return LeLinhas(QStringLiteral("SELECT DataMoeda, Simbolo, Divisor FROM MOEDA ORDER BY DataMoeda"), {}, erro,
                    [&](const QSqlQuery& q) {
                        moedas->push_back({ValorGravado("MOEDA", "DataMoeda", q.value(0)).toDate(),
                                           q.value(1).toString().trimmed(), q.value(2).toInt()});
                    });
}

bool CarregaSelic(std::vector<LinhaIndice>* selic, QString* erro)
{
    selic->clear();
    return carregaIndice(TabelaSelic, selic, erro);
}

// The struct is reset first, so on a failed read the caller holds only what was read before the
// failure.
bool CarregaTabelasGerador(TabelasGerador* t, QString* erro)
{
    *t = TabelasGerador();
    {
        QSqlQuery q(Database::connection());
        if (!ExecutaConsulta(q, QStringLiteral("SELECT TabelaMinimo FROM PREFER ORDER BY Software LIMIT 1"), {}, erro))
            return false;
        // No `PREFER` row leaves `tabelaMinimo` at 0, and code 0 is then the table whose rows are
        // read.
        if (q.next())
            t->tabelaMinimo = q.value(0).toInt();
    }
    if (!carregaIndice(t->tabelaMinimo, &t->dados.salarioMinimo, erro))
        return false;
    if (!LeLinhas(QStringLiteral("SELECT Data, Valor FROM URV"), {}, erro, [&](const QSqlQuery& q) {
            // QHash::insert replaces the value of a date that is already present, so of two rows
            // with the same date only the one read later is kept.
            t->dados.urv.insert(ValorGravado("URV", "Data", q.value(0)).toDate(), ValorGravado("URV", "Valor", q.value(1)).toDouble());
        }))
        return false;
    return CarregaMoedas(&t->dados.moedas, erro);
}

} // namespace quintara
