#pragma once
// The fixed-instalment generator of the civil register: adds one entry a month of a fixed value to the case.

#include "calculo/JanelaGerador.h"

class QCheckBox;

namespace quintara {

// Its objectName stays "FormGeraParcelas2", by which the tests find the dialog.
class JanelaParcelasFixas : public JanelaGerador {
    Q_OBJECT
public:
    // `atualiza` refreshes the register's entries after a run.
    JanelaParcelasFixas(const QString& identificacao, std::function<void()> atualiza, QWidget* parent = nullptr);

    QLineEdit* EdtValorParcela = nullptr;
    QCheckBox* ChkGravadataHist = nullptr;

protected:
    void processa() override;
    QWidget* caixaDe(CampoGeracao campo) const override;
};

} // namespace quintara
