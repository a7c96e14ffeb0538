#pragma once
// The results grid of a run: one row per entry, with what the run did with it. The civil and savings calculation
// windows each keep one ("FormParccalc", "FormParccalcPoup"), made from their own rows and the columns below.

#include <QDate>
#include <QDialog>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

#include "report/Relatorio.h"

class QLabel;
class QTableView;

namespace quintara {

struct ColunaResultados {
    enum class Tipo { Texto, Data, Valor };
    QString titulo;
    Tipo tipo = Tipo::Texto;
    int largura = 100;            // on screen, pixels
    double larguraImpressa = 30;  // on the page, millimetres
    double larguraPlanilha = 12;  // in the workbook, characters
    QString tituloImpresso;       // the page's title when it differs from the grid's
};

struct GradeResultados {
    QString nomeObjeto;           // the window's objectName
    QString titulo;               // its caption
    QSize tamanho;
    QString processo;             // the case the run computed
    QDate dataFinal;              // the run's target date, named by the printed list (none: not named)
    QVector<ColunaResultados> colunas;
    int linhas = 0;
    // A cell's value: a QString, a QDate or a double as the column's kind says; a null QVariant leaves it empty.
    // Asked only for the cells shown, printed or exported: a case of a hundred thousand entries would otherwise
    // build six hundred thousand cells before the window could be opened.
    std::function<QVariant(int linha, int coluna)> celula;
    QString fonte;                // "" keeps the default font
    int alturaLinha = 0;          // 0 keeps the default height
    bool imprimeEExporta = false; // the "Imprimir" and "Exportar Excel" buttons

    // The six columns both grids show: kind, start date, value, correction, interest, history.
    static QVector<ColunaResultados> colunasDasParcelas();
};

class JanelaResultados : public QDialog {
    Q_OBJECT
public:
    explicit JanelaResultados(GradeResultados grade, QWidget* parent = nullptr);

    QTableView* grade() const { return StringGrid1; }

    // The A4 report of every row of the grid.
    Relatorio montaRelatorio() const;
    // Writes the grid's rows to a workbook at this path; false with the reason in *erro.
    bool gravaPlanilha(const QString& caminho, QString* erro = nullptr) const;

public Q_SLOTS:
    void ImprimirClick();
    void ExportarExcelClick();

private:
    // Widens the columns to the texts they show.
    void alargaParaOsTextos();

    QTableView* StringGrid1;
    QLabel* LabelProcesso;
    class Modelo;
    Modelo* m_modelo;   // holds the rows; made after the grid, so the grid goes first
};

} // namespace quintara
