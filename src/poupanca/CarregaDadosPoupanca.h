#pragma once
// Reads what a savings run needs, one query per table: the case's balance rows of one plan, the daily savings index
// and the currency changes. Shared by the calculation window and the statement.

#include <QString>

#include "poupanca/CorrecaoPoupanca.h"

namespace quintara {

// The balance rows (`PARCPOUP`) of a case in `ChaveTipoData` order, only those of the plan letter ("A" to "F";
// empty: every row of the case).
bool CarregaSaldosPoupanca(const QString& identificacao, const QString& plano, std::vector<SaldoPoupanca>* saldos,
                           QString* erro = nullptr);
// Every `INDPOUP` row by date.
bool CarregaIndicesPoupanca(std::vector<DiaPoupanca>* dias, QString* erro = nullptr);
// All of the above with the currency changes.
bool CarregaDadosPoupanca(const QString& identificacao, const QString& plano, DadosPoupanca* dados,
                          QString* erro = nullptr);

} // namespace quintara
