#pragma once
// The alimony generator of the civil register: replaces the case's entries by one entry a month worth a number
// of minimum wages (with the 1994 conversions and the 1995 salary bonus).

#include "calculo/JanelaGerador.h"

class QGroupBox;
class QRadioButton;

namespace quintara {

class TFormPensao : public JanelaGerador {
    Q_OBJECT
public:
    // `atualiza` refreshes the register's entries after a run.
    TFormPensao(const QString& identificacao, std::function<void()> atualiza, QWidget* parent = nullptr);

    QGroupBox* RadioGroupReferencia = nullptr;
    QRadioButton* RadioMesVencimento = nullptr;
    QRadioButton* RadioMesAnterior = nullptr;
    QLineEdit* EditQuantidade = nullptr;

protected:
    void processa() override;
    QWidget* caixaDe(CampoGeracao campo) const override;
    void primeiraAtivacao() override;
};

} // namespace quintara
