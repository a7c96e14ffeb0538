#pragma once
// What the entry generators share (the civil register's pension and fixed instalments, the benefit register's
// generator): the case identifier, the two due-date boxes, the history box, their own tables, the writing of the
// entries and the focus rules of their boxes.

#include "calculo/GeracaoParcelas.h"
#include "calculo/JanelaProcessamento.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace quintara {

class Dataset;

class JanelaGerador : public JanelaProcessamento {
    Q_OBJECT
public:
    ~JanelaGerador() override;

    QLineEdit* EditDocumento = nullptr;
    QLineEdit* MaskEditPrimeiro = nullptr;
    QLineEdit* MaskEditUltimo = nullptr;
    QLineEdit* EditHistorico = nullptr;

protected:
    // `atualiza` refreshes the register's entries after a run.
    JanelaGerador(const QString& identificacao, std::function<void()> atualiza, QWidget* parent);

    // Builds the common frame; the window's own boxes go into `campos` between the due dates and the history box.
    void montaJanela(const std::function<void(QGridLayout* campos, int& linha)>& proprios);
    // A row of `campos`: the label (which `caixa` is the buddy of) and the box.
    void linhaRotulada(QGridLayout* campos, int& linha, const QString& texto, QWidget* caixa);
    // The history box ("Histórico das Parcelas"), starting with `inicial`.
    void criaHistorico(QGridLayout* campos, int& linha, const QString& inicial = {});
    // Run when the history box is left: an empty history is written as one blank.
    void historicoNaoVazio();
    // Tab moves through `caixas` in this order.
    void ordemTab(std::initializer_list<QWidget*> caixas);
    // Opens the window's tables (by default PARCELA, INDICE, URV, PREFER and MOEDA), stopping at the first that
    // fails; the window then closes at once.
    void abreTabelas(std::initializer_list<const char*> nomes = {"PARCELA", "INDICE", "URV", "PREFER", "MOEDA"});
    // Leaving `caixa` by the keyboard (Tab, Enter, arrows) moves the focus to `destino`; `antes` runs on every exit.
    void saidaPara(QWidget* caixa, QWidget* destino, std::function<void()> antes = {},
                   std::vector<QWidget*> vizinhos = {});

    static std::optional<QDate> dataDaCaixa(const QLineEdit* caixa);
    // Shows the message of a failed check and focuses the box of the input it is about.
    void falha(const ResultadoGeracao& r);
    void falha(const QString& mensagem, CampoGeracao foco);
    // This window's box for `campo` (nullptr when it has none): the due dates and the exit button here, the
    // window's own boxes in the window.
    virtual QWidget* caixaDe(CampoGeracao campo) const;
    // Writes the generated entries in one transaction, advancing the gauge; refreshes the register, says
    // "Fim de processamento !!" and closes the window. false (window left open) when the writing failed.
    bool grava(const ResultadoGeracao& r, bool substituir);

    virtual void primeiraAtivacao();

    void mostrada() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

    std::vector<std::unique_ptr<Dataset>> m_tabelas;
    bool m_ativada = false;

private:
    struct Saida {
        QPointer<QWidget> caixa;
        QPointer<QWidget> destino;
        std::function<void()> antes;
        std::vector<QWidget*> vizinhos;   // moving among these is not leaving (the buttons of a radio group)
    };
    std::vector<Saida> m_saidas;
};

} // namespace quintara
