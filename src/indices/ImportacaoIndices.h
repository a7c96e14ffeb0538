#pragma once
// Import of monthly percentages from an Excel sheet into a new index table, and export of a table's values to a
// new workbook. No widgets here: the boxes of the index windows call these.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace quintara {

struct FolhaPlanilha;

// How the sheet is laid out. The first row of the used range is a heading; the "records" are the rows below it.
enum class ModeloImportacao {
    // One record per year: the first column holds the year, the next twelve the months January to December.
    Modelo1,
    // One column per year: the first record holds the years, the next twelve records the months January to
    // December; the first column (month names) is not read; "-" marks a month without a value.
    Modelo2,
};

struct ValorImportado {
    QDate data;          // the 1st of the month
    double percentual = 0;
    QString celula;      // where it came from ("C5")
};

struct LeituraIndices {
    QVector<ValorImportado> valores;   // in sheet order
    // One line per bad cell, for the first MaximoErrosListados of them (a screenful: a sheet of a million bad cells
    // is told in as many lines as one of sixteen); quantidadeErros counts them all. Nothing may be written when there
    // are any.
    static constexpr int MaximoErrosListados = 15;
    QStringList erros;
    qsizetype quantidadeErros = 0;
};

// Reads the values of a sheet laid out by the model, checking every cell: a month cell that is not a number, a
// year that is not one, a month beyond December, the same month twice.
LeituraIndices leIndicesDaFolha(const FolhaPlanilha& folha, ModeloImportacao modelo);

// Which pair of tables an import writes to: the general catalogue (TABELA, INDICE) or the Federal-Justice one
// (TABELACJF, INDICECJF), and the name given to the new table.
struct DestinoImportacao {
    QString tabelaCatalogo;
    QString tabelaValores;
    QString prefixoNome;   // "TABELA IMPORTADA " or "JUSTIÇA FEDERAL - CJF "

    static DestinoImportacao indices();
    static DestinoImportacao indicesCJF();
};

// Imported tables take the first free code from 200 up; -1 when none is free.
int proximoCodigoImportado(const QString& tabelaCatalogo);

// Writes the new table (type "P") and all its values in one transaction. The new code, or nullopt with the reason in
// *erro (nothing written then).
std::optional<int> gravaTabelaImportada(const DestinoImportacao& destino, const QString& nome,
                                        const QVector<ValorImportado>& valores, QString* erro);

// Writes the values of a table from `de` to `ate` (both included), in date order, to a new workbook: column A the
// date, column B the value with two decimals; no heading. False, with the reason in *erro, when the file cannot be
// written (an older file of that name is then left as it was).
bool exportaIndicesExcel(int tabela, const QDate& de, const QDate& ate, const QString& arquivo, QString* erro);

} // namespace quintara
