#pragma once
// The formula cells of an .xls workbook and the results Excel stored with them. The .xls library reads every other
// kind of cell but returns a formula cell as empty, which would drop a month computed in the sheet without a word;
// this reads the compound file and its BIFF records just far enough to find them.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace quintara {

struct ResultadoFormulaXls {
    enum class Tipo { Numero, Texto, Logico, Erro, SemResultado };
    Tipo tipo = Tipo::SemResultado;
    double numero = 0;   // Numero; Logico (0 or 1)
    QString texto;       // Texto; Erro (Excel's code, "#N/A")
    bool formatoData = false;   // Numero: the cell's format shows a date
};

struct FormulasXls {
    // Per sheet, in the workbook's order of sheets: the formula cells by (row << 16 | column).
    QVector<QHash<quint32, ResultadoFormulaXls>> folhas;
    QStringList nomes;   // the sheets' names, in the same order

    static quint32 chave(int linha, int coluna) { return (quint32(linha) << 16) | quint32(coluna & 0xFFFF); }
};

// Does an Excel number format (built-in number `id`, or its code) show a date? Shared by the .xlsx and .xls readers.
bool formatoDeData(int id, const QString& codigo);

// nullopt, with the reason in Portuguese in *erro, when the file is not a compound file with a workbook stream the
// records of which can be followed.
std::optional<FormulasXls> leFormulasXls(const QString& arquivo, QString* erro);

} // namespace quintara
