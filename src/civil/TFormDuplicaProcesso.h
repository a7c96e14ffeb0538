#pragma once
// Copies the register's current case, with its entries and purges, under a new identifier.

#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quintara {

class Dataset;

class TFormDuplicaProcesso : public QDialog {
    Q_OBJECT
public:
    // `atualiza` refreshes the register's cases and entries after a copy (the register stays on its case).
    TFormDuplicaProcesso(const QString& identificacao, std::function<void()> atualiza, QWidget* parent = nullptr);
    ~TFormDuplicaProcesso() override;

    bool tabelasAbertas() const { return m_tabelasAbertas; }
    int exec() override;

    QLineEdit* EditOrigem = nullptr;
    QLineEdit* EditNovo = nullptr;
    QProgressBar* Gauge = nullptr;
    QPushButton* BitBtnProcessar = nullptr;
    QPushButton* BitBtnSair = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void processa();

    QString m_identificacao;
    std::function<void()> m_atualiza;
    std::unique_ptr<Dataset> m_processo;
    std::unique_ptr<Dataset> m_parcela;
    bool m_tabelasAbertas = false;
};

} // namespace quintara
