#pragma once
// Reads everything a civil run needs from the data folder, one query per table, into the engine's data struct.
// The calculation window and the civil reports share it, so it depends on no window.

#include <QString>

#include "calculo/CarregaTabelas.h"
#include "civil/CivilEngine.h"
#include "civil/RelatorioCivil.h"

namespace quintara {

// The case's entries (`PARCELA`) in `ChaveTipoData` order (kind, then date, then as recorded).
bool CarregaParcelasCivil(const QString& identificacao, std::vector<ParcelaCivil>* parcelas, QString* erro = nullptr);
// The case's purges (`EXPURGOS`) by date.
bool CarregaExpurgosCivil(const QString& identificacao, std::vector<ExpurgoCivil>* expurgos, QString* erro = nullptr);

// The entries and purges above, the index table, the currency changes and the SELIC rows, for one case and one
// index table. False, with the database's error in *erro, when a query
// fails; `dados` is then left partly filled and must not be run.
bool CarregaDadosCivil(const QString& identificacao, int codigoTabela, DadosCalculoCivil* dados,
                       QString* erro = nullptr);

// What the civil reports print about the case and the office: the case block (`PROCESSO`; a case not found leaves
// only its identification) and the titles and city of the preferences' first row. False, with "Não Foi Possível
// abrir a tabela ..." in *erro, when a table cannot be read.
bool CarregaCabecalhoCivil(const QString& identificacao, CabecalhoRelatorioCivil* cabecalho, QString* cidade,
                           QString* erro = nullptr);

} // namespace quintara
