#pragma once
// The savings results grid: one row per balance row of the last savings run. Kept by the calculation window and
// shown only by its hidden "Parcelas" button.

#include <QDialog>

#include "poupanca/CorrecaoPoupanca.h"

class QLabel;
class QTableWidget;

namespace quintara {

class TFormParccalcPoup : public QDialog {
    Q_OBJECT
public:
    TFormParccalcPoup(const QString& processo, const ResultadoPoupanca& r, QWidget* parent = nullptr);
    QTableWidget* grade() const { return StringGrid1; }

private:
    QTableWidget* StringGrid1;
    QLabel* LabelProcesso;
};

} // namespace quintara
