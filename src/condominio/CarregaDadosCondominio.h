#pragma once
// Reads what a condominium run needs, one query per table: the units taken with their fees in `ChaveTipoData`
// order, the chosen index table and the currency changes. The calculation window uses it; it depends on no window.

#include <QString>

#include "condominio/CondominioEngine.h"

namespace quintara {

// The units of `PROCESSOCONDO` that the choice takes, in key order, each with its `PARCELACONDO` rows (kind, then
// due date, then as recorded).
bool CarregaUnidadesCondominio(const EscolhaUnidades& escolha, std::vector<UnidadeCondominio>* unidades,
                               QString* erro = nullptr);

// The units, the `TABELA` row of the code with its `INDICE` rows, and `MOEDA`. False, with the database's error,
// when a query fails.
bool CarregaDadosCondominio(const EscolhaUnidades& escolha, int codigoTabela, DadosCalculoCondominio* dados,
                            QString* erro = nullptr);

} // namespace quintara
