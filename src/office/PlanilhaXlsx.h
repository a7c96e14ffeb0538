#pragma once
// A small writer of .xlsx workbooks for the program's exports (results grids, schedules, index tables).
// Cells are written by row and column from 0; the file only appears, complete, when fecha() succeeds, replacing an
// older file in one step, so a failed or killed export never leaves half a workbook nor a file under another name.

#include <QDate>
#include <QHash>
#include <QString>
#include <memory>

class QTemporaryFile;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace quintara {

// Formats of a cell: bold text and an Excel number or date format ("#,##0.00", "dd/mm/yyyy"); empty = general.
struct EstiloCelula {
    bool negrito = false;
    QString formato;
};

class PlanilhaXlsx {
public:
    using Estilo = EstiloCelula;

    explicit PlanilhaXlsx(const QString& caminho);
    ~PlanilhaXlsx();
    PlanilhaXlsx(const PlanilhaXlsx&) = delete;
    PlanilhaXlsx& operator=(const PlanilhaXlsx&) = delete;

    // A new sheet becomes the one written to; the first is added by the first write when none was.
    bool adicionaFolha(const QString& nome);

    void texto(int linha, int coluna, const QString& texto, const Estilo& estilo = {});
    void numero(int linha, int coluna, double valor,
                const Estilo& estilo = EstiloCelula{false, QStringLiteral("#,##0.00")});
    void data(int linha, int coluna, const QDate& dia,
              const Estilo& estilo = EstiloCelula{false, QStringLiteral("dd/mm/yyyy")});
    // Width in characters of the default font.
    void larguraColuna(int coluna, double largura);

    // Writes the file. False, with the reason in Portuguese in *erro, when it cannot; the path is then untouched.
    bool fecha(QString* erro = nullptr);

private:
    lxw_worksheet* folha();
    lxw_format* formato(const Estilo& estilo);
    void anota(int codigo);

    QString m_caminho;
    QString m_temporario;              // the name the writer writes to (not in the user's folder)
    int m_memoria = -1;                // the file in memory behind that name
    std::unique_ptr<QTemporaryFile> m_reserva;   // or a temporary file where there are no files in memory
    lxw_workbook* m_livro = nullptr;
    lxw_worksheet* m_folha = nullptr;
    QHash<QString, lxw_format*> m_formatos;
    int m_erro = 0;
    bool m_fechado = false;
};

} // namespace quintara
