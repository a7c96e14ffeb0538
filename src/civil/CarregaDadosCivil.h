#pragma once
// Reads everything a civil run needs from the data folder, one query per table, into the engine's data struct.
// The calculation window and the civil reports share it, so it depends on no window.

#include <QString>

#include "civil/CivilEngine.h"
#include "db/LeituraTabela.h"

namespace quintara {

// The case's entries (`PARCELA`) in `ChaveTipoData` order (kind, then date, then as recorded).
bool CarregaParcelasCivil(const QString& identificacao, std::vector<ParcelaCivil>* parcelas, QString* erro = nullptr);
// The case's purges (`EXPURGOS`) by date.
bool CarregaExpurgosCivil(const QString& identificacao, std::vector<ExpurgoCivil>* expurgos, QString* erro = nullptr);
// The `TABELA` row of the code and its `INDICE` rows by date. A code with no `TABELA` row gives an empty table
// (no rows, kind blank) and no error: the engine then reports the table as having no rows.
bool CarregaTabelaCivil(int codigo, TabelaIndiceCivil* tabela, QString* erro = nullptr);
// The currency changes (`MOEDA`) by date.
bool CarregaMoedasCivil(std::vector<MudancaMoeda>* moedas, QString* erro = nullptr);
// The monthly SELIC rows (table 14) by date.
bool CarregaSelicCivil(std::vector<LinhaIndice>* selic, QString* erro = nullptr);

// All of the above for one case and one index table. False, with the database's error in *erro, when a query
// fails; `dados` is then left partly filled and must not be run.
bool CarregaDadosCivil(const QString& identificacao, int codigoTabela, DadosCalculoCivil* dados,
                       QString* erro = nullptr);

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
