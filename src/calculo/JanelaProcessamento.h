#pragma once
// What the processing dialogs of the civil register share (the entry generators and the case duplication): a
// fixed modal frame over the register's current case, "&Processar" and "&Sair", the gauge of a run, and closing at
// once when their tables could not be opened.

#include <QDialog>
#include <functional>

class QGridLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace quintara {

class JanelaProcessamento : public QDialog {
    Q_OBJECT
public:
    ~JanelaProcessamento() override;

    // false when one of the window's tables could not be opened: the window then closes at once.
    bool tabelasAbertas() const { return m_tabelasAbertas; }
    int exec() override;

    QProgressBar* Gauge = nullptr;
    QPushButton* BitBtnProcessar = nullptr;
    QPushButton* BitBtnSair = nullptr;

protected:
    // `identificacao` is the register's current case; `atualiza` refreshes the register after a run.
    JanelaProcessamento(const QString& identificacao, std::function<void()> atualiza, QWidget* parent);

    // The window's layout and the grid its own boxes go into.
    QGridLayout* iniciaQuadro();
    // The gauge (hidden until a run) and the buttons below the boxes; then the keyboard rules of the window.
    void terminaQuadro();
    // The gauge during a run: shown from 0 up to `maximo`, then advanced; hidden and back to 0 afterwards.
    void iniciaProgresso(int maximo);
    void avancaProgresso(int feitos);
    void terminaProgresso();

    virtual void processa() = 0;
    // Each showing of a window whose tables are open.
    virtual void mostrada() {}
    void showEvent(QShowEvent* e) override;

    QString m_identificacao;
    std::function<void()> m_atualiza;
    bool m_tabelasAbertas = false;

private:
    QVBoxLayout* m_raiz = nullptr;
};

} // namespace quintara
