#pragma once
// The results grid: one row per entry of the last civil run, with its print and its Excel export.

#include <QDate>
#include <QDialog>
#include <vector>

#include "civil/CivilEngine.h"
#include "report/Relatorio.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace quintara {

class TFormParccalc : public QDialog {
    Q_OBJECT
public:
    // `dataFinal`: the run's target date, which the printed list names with the case.
    TFormParccalc(const QString& processo, const std::vector<ResultadoParcela>& linhas, QWidget* parent = nullptr,
                  const QDate& dataFinal = {});

    QTableWidget* grade() const { return StringGrid1; }
    const std::vector<ResultadoParcela>& linhas() const { return m_linhas; }

    // The A4 report of every row of the grid.
    Relatorio montaRelatorio() const;
    // Writes the grid's rows to a workbook at this path; false with the reason in *erro.
    bool gravaPlanilha(const QString& caminho, QString* erro = nullptr) const;

public Q_SLOTS:
    void ImprimirClick();
    void ExportarExcelClick();

private:
    QTableWidget* StringGrid1;
    QLabel* LabelProcesso;
    std::vector<ResultadoParcela> m_linhas;
    QString m_processo;
    QDate m_dataFinal;
};

} // namespace quintara
