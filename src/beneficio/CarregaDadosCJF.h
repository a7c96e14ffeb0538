#pragma once
// Reads what a benefit run needs from the data folder, one query per table.

#include "beneficio/CalculoCJF.h"

namespace quintara {

// The case's instalments (PARCELACJF) by due date, in the order of entry among rows of one date.
bool CarregaParcelasCJF(const QString& identificacao, std::vector<ParcelaCJF>* parcelas, QString* erro = nullptr);
// The rows of one Federal-Justice table (INDICECJF) by date.
bool CarregaIndicesCJF(int tabela, std::vector<IndiceCJF>* indices, QString* erro = nullptr);

} // namespace quintara
