#pragma once
// The results grid: one row per entry of the last civil run, with its print and its Excel export.

#include <QDate>
#include <QDialog>
#include <vector>

#include "civil/CivilEngine.h"
#include "report/Relatorio.h"

class QLabel;
class QPushButton;
class QTableView;

namespace quintara {

class TFormParccalc : public QDialog {
    Q_OBJECT
public:
    // `dataFinal`: the run's target date, which the printed list names with the case.
    TFormParccalc(const QString& processo, std::vector<ResultadoParcela> linhas, QWidget* parent = nullptr,
                  const QDate& dataFinal = {});

    // The grid reads the rows through its model, which formats a cell when it is shown: a case of a hundred
    // thousand entries would otherwise build six hundred thousand cells before the window could be opened.
    QTableView* grade() const { return StringGrid1; }
    const std::vector<ResultadoParcela>& linhas() const;

    // The A4 report of every row of the grid.
    Relatorio montaRelatorio() const;
    // Writes the grid's rows to a workbook at this path; false with the reason in *erro.
    bool gravaPlanilha(const QString& caminho, QString* erro = nullptr) const;

public Q_SLOTS:
    void ImprimirClick();
    void ExportarExcelClick();

private:
    QTableView* StringGrid1;
    QLabel* LabelProcesso;
    class Modelo;
    Modelo* m_modelo;   // holds the rows; made after the grid, so the grid goes first
    QString m_processo;
    QDate m_dataFinal;
};

} // namespace quintara
