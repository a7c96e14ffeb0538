#pragma once
// The formula cells of an .xls workbook and the results Excel stored with them. The .xls library reads every other
// kind of cell but returns a formula cell as empty, which would drop a month computed in the sheet without a word;
// this reads the compound file and its BIFF records just far enough to find them.

#include <QHash>
#include <QIODevice>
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

// Writes to `saida` a compound file whose workbook holds the globals of the one in `arquivo` and, of its sheets, only
// sheet `folha` as it stands: every other sheet keeps its name and kind but holds no cells. The .xls library parses
// and keeps every sheet of a workbook when it opens one, whichever is needed; given this copy it spends only what the
// sheet asked for costs. false, with nothing written, for a workbook it is not worth it for (a stream under
// ReducaoXlsMinima, or one that would not shrink by that much) and for anything in the file it does not know
// for sure (a damaged or unusual container, records out of their order, encryption, a version before BIFF8): that
// file is to be opened as it is.
constexpr qint64 ReducaoXlsMinima = 1 << 20;
bool reduzPastaXls(const QString& arquivo, int folha, QIODevice* saida);

} // namespace quintara
