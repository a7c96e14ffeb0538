#pragma once
// "Ardentia - Geração de Parcelas" of the benefit register: the monthly instalments of the case, written into
// PARCELACJF. The arithmetic is GeraParcelasCJF's.

#include "calculo/JanelaGerador.h"
#include "beneficio/GeradorParcelasCJF.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace quintara {

class TFormGeraParcelas : public JanelaGerador {
    Q_OBJECT
public:
    // `atualiza` refreshes the register's instalments once rows are written.
    TFormGeraParcelas(const QString& identificacao, std::function<void()> atualiza, QWidget* parent = nullptr);

    QLineEdit* EditIdentificacao = nullptr;   // the frame's document box
    QLineEdit* EditQuantidade = nullptr;
    QCheckBox* CheckBoxGerar13 = nullptr;
    QCheckBox* CheckBoxMesContabil = nullptr;
    QCheckBox* CheckBoxFeriasMesInteiro = nullptr;
    QGroupBox* RadioGroupReferencia = nullptr;   // not shown
    QRadioButton* RadioMesVencimento = nullptr;
    QRadioButton* RadioMesAnterior = nullptr;

    // Writes the rows in one transaction, advancing the gauge. False when nothing could be written.
    static bool GravaParcelasCJF(const QString& identificacao, const std::vector<ParcelaGeradaCJF>& parcelas,
                                 QString* erro = nullptr, const std::function<void(int)>& progresso = {});

protected:
    void processa() override;
    QWidget* caixaDe(CampoGeracao campo) const override;
    void primeiraAtivacao() override;
};

} // namespace quintara
