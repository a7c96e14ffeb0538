#pragma once

// Reads the reference tables the runs share (index tables, currency changes, the SELIC, what the generators read),
// one query per table, and the columns every entry table has in common.

#include <QString>
#include <vector>

#include "calculo/GeracaoParcelas.h"
#include "calculo/TabelasCalculo.h"
#include "db/LeituraTabela.h"

namespace quintara {

// The `TABELA` row of the code and its `INDICE` rows by date. A code with no `TABELA` row gives an empty table
// (no rows, kind blank) and no error: the engine then reports the table as having no rows.
bool CarregaTabelaIndice(int codigo, TabelaIndice* tabela, QString* erro = nullptr);
// The currency changes (`MOEDA`) by date.
bool CarregaMoedas(std::vector<MudancaMoeda>* moedas, QString* erro = nullptr);
// The monthly SELIC rows (table 14) by date.
bool CarregaSelic(std::vector<LinhaIndice>* selic, QString* erro = nullptr);

// What the generators read, once: the minimum-wage table named by `PREFER.TabelaMinimo` (first `PREFER` row), the
// `URV` values and the currency changes. A failed read is a failure, not an empty table.
struct TabelasGerador {
    int tabelaMinimo = 0;
    DadosPensao dados;
};
bool CarregaTabelasGerador(TabelasGerador* tabelas, QString* erro = nullptr);

// The columns every entry table shares, in the loaders' order: Numero (0), DataInicial (2), Valor (3), Juros (4),
// DataJuros (5), Correcao (6) and Historico (7). `Tipo` (1) is read by each loader in its own way.
template <class Parcela>
void LeColunasParcela(const QSqlQuery& q, const char* tabela, Parcela* p)
{
    p->numero = q.value(0).toInt();
    p->dataInicial = ValorGravado(tabela, "DataInicial", q.value(2)).toDate();
    p->valor = ValorGravado(tabela, "Valor", q.value(3)).toDouble();
    p->juros = CampoSim(q.value(4));
    p->dataJuros = ValorGravado(tabela, "DataJuros", q.value(5)).toDate();
    p->correcao = CampoSim(q.value(6));
    p->historico = q.value(7).toString();
}

// Code of the index table that holds the monthly SELIC rates.
inline constexpr int TabelaSelic = 14;

} // namespace quintara
