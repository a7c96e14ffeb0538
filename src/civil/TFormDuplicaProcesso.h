#pragma once
// Copies the register's current case, with its entries and purges, under a new identifier.

#include "calculo/JanelaProcessamento.h"

#include <memory>

class QLineEdit;

namespace quintara {

class Dataset;

class TFormDuplicaProcesso : public JanelaProcessamento {
    Q_OBJECT
public:
    // `atualiza` refreshes the register's cases and entries after a copy (the register stays on its case).
    TFormDuplicaProcesso(const QString& identificacao, std::function<void()> atualiza, QWidget* parent = nullptr);
    ~TFormDuplicaProcesso() override;

    QLineEdit* EditOrigem = nullptr;
    QLineEdit* EditNovo = nullptr;

protected:
    void mostrada() override;
    void processa() override;

private:
    std::unique_ptr<Dataset> m_processo;
    std::unique_ptr<Dataset> m_parcela;
};

} // namespace quintara
