#pragma once
#include "DownloadIndices.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quintara {

// The index download's progress window: no border, always on top, centred over the main window. The whole
// download runs at its first activation; the launcher then frees it.
class TAtualizaQuintara : public QWidget {
    Q_OBJECT
public:
    explicit TAtualizaQuintara(QWidget* janelaPrincipal = nullptr);

    // The activation handler: runs the download once, at the first activation only.
    void formActivate();
    // The whole run: the address check, the 48 steps, TJPR.
    void lertabelas();

    bool executado() const { return !m_primeiraAtivacao; }
    const DownloadIndices::Resumo& resumo() const { return m_resumo; }

    QLabel* label1() const { return m_label1; }
    QLabel* label2() const { return m_label2; }
    QProgressBar* gauge1() const { return m_gauge1; }
    // Stops the download after the transfer under way; enabled while the download runs.
    QPushButton* botaoCancelar() const { return m_cancelar; }

Q_SIGNALS:
    // After the window shows a step's text and progress (tests watch the window through it).
    void passoMostrado(int indice);

protected:
    bool event(QEvent* e) override;

private:
    bool m_primeiraAtivacao = true;
    DownloadIndices::Resumo m_resumo;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QProgressBar* m_gauge1 = nullptr;
    QPushButton* m_cancelar = nullptr;
    class ClienteIndices* m_cliente = nullptr;
};

// The "Atualiza Índices" launcher after the connection test: creates the window, shows it, lets the download run
// and frees it. Returns the run's summary.
DownloadIndices::Resumo AtualizaIndices(QWidget* janelaPrincipal = nullptr);

// Wires the launcher to the main menu.
void registraAtualizaIndices();

} // namespace quintara
