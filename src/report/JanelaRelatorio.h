#pragma once
#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace quintara {

// The small window of a report while it works: a status panel `Panel1` reading "Em Impressao",
// "Impressao dos calculos", "Aguarde !!" (turned into the printer's name while working) and "Aguarde !!" (turned into
// "Fim de Impressão !!" at the end), with the button "Cancelar Impressao" (then "Finaliza Tarefa", which closes the
// window). A report window derives from it or holds one, runs its whole work through executa() and is then shown,
// hidden and freed by its caller.
class JanelaRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit JanelaRelatorio(const QString& titulo = QStringLiteral("Calculo"), QWidget* pai = nullptr);

    // Runs the report's work with the hourglass cursor and the panel in its working state, then puts the panel in its
    // final state. The cursor is restored even when the work throws; the exception goes on to the caller.
    void executa(const std::function<void()>& trabalho);
    bool terminou() const { return m_terminou; }

    // Once the work has ended, a mouse movement over the window or its panel closes it (the savings statement).
    void setFechaAoMoverMouse(bool fecha);

    QFrame* painel() const { return m_painel; }
    QLabel* linha(int n) const; // 1 to 4
    QPushButton* botao() const { return m_botao; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    QFrame* m_painel;
    QLabel* m_linhas[4];
    QPushButton* m_botao;
    bool m_terminou = false;
    bool m_fechaAoMoverMouse = false;
};

} // namespace quintara
