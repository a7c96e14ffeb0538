#pragma once
// Reads what an FGTS run needs, one query per table: the account with its entries, and the index series of the
// chosen table with the bank's own crediting table beside it.

#include <QList>
#include <QString>

#include "fgts/MotorFgts.h"

namespace quintara {

// The index series and the bank's table a run reads, once per run.
struct TabelasFgts {
    QList<ValorIndice> indices;     // the chosen table's `INDICE` rows by date
    QList<ValorIndice> fatoresCEF;  // the bank's table's rows by date
    QString nomeTabelaCEF;          // its name (empty when it is not registered)
};

// One `PROCESSOFGTS` row with its `PARCELAFGTS` entries in number order. False when the account is not there or a
// query fails (the reason in *erro).
bool CarregaContaFgts(const QString& identificacao, ContaFgts* conta, QString* erro = nullptr);
// The `INDICE` rows of one table by date.
bool CarregaIndicesFgts(int tabela, QList<ValorIndice>* valores, QString* erro = nullptr);
// The chosen table's series and the bank's table.
bool CarregaTabelasFgts(int tabela, TabelasFgts* tabelas, QString* erro = nullptr);

} // namespace quintara
