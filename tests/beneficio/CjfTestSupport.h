#pragma once
// Rows of the benefit tables written straight into the test's data folder.

#include <QDate>

#include "TestSupport.h"
#include <QString>

namespace cjfteste {

inline constexpr auto d = &testsupport::dataBR;

void criaCaso(const QString& id, const QString& requerente = QStringLiteral("Maria da Silva"));
// An instalment of the case (the next row number: the order of entry).
void criaParcela(const QString& id, const QDate& data, double valor, bool decimoTerceiro = false,
                 const QString& historico = QStringLiteral("Parcela CJF"));
void criaTabela(int codigo, const QString& nome);
void criaIndice(int tabela, const QDate& data, double fator);
int contaParcelas(const QString& id);

} // namespace cjfteste
