#pragma once
// Where a financing schedule goes besides the statement: a new civil case, a workbook; and the leasing schedule's
// storage and workbook.

#include "CronogramaFinanciamento.h"

#include <QString>
#include <QVector>

namespace quintara {

// The choices of the export panel of the financing schedule window.
struct OpcoesExportaCivil {
    QString nome;                  // "Nome do Processo": the new case's identifier
    bool pagas = true;             // "Exportar Parcelas pagas"
    bool naoPagas = true;          // "Exportar Parcelas não pagas"
    bool valorPrestacao = true;    // "Exportar o valor da prestação para correção" (else the balance)
    bool comoDeducao = true;       // "Exportar como dedução ?" (counts only while `pagas` is ticked)
};

// Creates the civil case `nome` with one entry per chosen schedule row, all in one transaction. Returns the message
// that stopped it ("Informe o nome do processo!!!", the existing-case message, a write failure), or "" when done.
QString ExportaParaCivil(const QVector<LinhaFin>& linhas, const OpcoesExportaCivil& op);

// The value an exported row carries: the instalment or the balance, in the cents the statement prints.
double ValorExportado(const LinhaFin& l, bool valorPrestacao);

// Workbook of a financing schedule: one row per schedule row from the first sheet row, columns A to G
// (mes, date, balance, instalment, amortisation, interest, paid), written as the texts the grid shows.
bool ExportaFinanciamentoExcel(const QString& caminho, const QVector<LinhaFin>& linhas, QString* erro = nullptr);

// Workbook of a leasing schedule: columns A to E (history, date, value, interest to appropriate, balance). No rows:
// refused with MensagemSemParcelasLeasing(), and no file is touched.
QString MensagemSemParcelasLeasing();   // "Não há parcelas a serem exportadas"
bool ExportaLeasingExcel(const QString& caminho, const QVector<LinhaLeasing>& linhas, QString* erro = nullptr);

// The computed contract fields and the rows of a generation, replacing the contract's schedule, in one transaction.
// "" when done, else the failure.
QString GravaParcelasLeasing(const QString& identificacao, const ResultadoLeasing& r);

// The stored schedule of a contract, in the order of ChaveTipoData.
QVector<LinhaLeasing> LeParcelasLeasing(const QString& identificacao);

// A file name with the extension added when it lacks it (any case).
QString ComExtensao(const QString& caminho, const QString& extensao);

} // namespace quintara
