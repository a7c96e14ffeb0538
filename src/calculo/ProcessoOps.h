#pragma once
// Writing operations on a civil case that touch several rows: each runs in one transaction, so an error midway
// leaves the tables as they were.

#include "calculo/GeracaoParcelas.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QSqlQuery;

namespace quintara {

// Adds `quantas` rows to an entry table of the case `identificacao` in one transaction, numbered on from the
// table's largest `Numero`; with `substituir` the case's rows of that table are deleted first. `insert` is the
// INSERT with Identificacao and Numero as its first two marks; `liga(q, i)` binds the other marks of row i.
// The progress callback is called once per row written (gauge).
bool GravaLinhasDoProcesso(const QString& tabela, const QString& identificacao, const QString& insert, int quantas,
                           const std::function<void(QSqlQuery& q, int linha)>& liga, bool substituir,
                           QString* erro = nullptr, const std::function<void(int feitos)>& progresso = {});
// The same rows for a caller that already holds the transaction (and deletes what it replaces itself).
bool InsereLinhasDoProcesso(const QString& tabela, const QString& identificacao, const QString& insert, int quantas,
                            const std::function<void(QSqlQuery& q, int linha)>& liga, QString* erro = nullptr,
                            const std::function<void(int feitos)>& progresso = {});

// Adds the generated entries to the case; with `substituir` the case's entries of every kind are deleted first.
// The progress callback is called once per entry written (gauge).
bool GravaParcelasGeradas(const QString& identificacao, const std::vector<ParcelaGerada>& parcelas, bool substituir,
                          QString* erro = nullptr, const std::function<void(int feitos)>& progresso = {});


// Number of rows of the case in an entry table; nothing when the table cannot be read (erro says why).
std::optional<int> ContaLinhasDoProcesso(const QString& tabela, const QString& identificacao, QString* erro = nullptr);
// Number of entries of a case (0 when they cannot be read).
int ContaParcelas(const QString& identificacao);

enum class ResultadoDuplicacao { Ok, IdentificacaoVazia, JaExiste, ErroGravacao };

// Copies the case, every field of every entry and its purges under a new identifier. The progress callback is
// called once per entry copied (gauge).
ResultadoDuplicacao DuplicaProcesso(const QString& origem, const QString& novo,
                                    const std::function<void(int feitos, int total)>& progresso = {},
                                    QString* erro = nullptr);

} // namespace quintara
