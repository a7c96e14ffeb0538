#pragma once
// "Execucao dos calculos previdenciários": brings the instalments of one benefit case to a final date by a
// Federal-Justice table. The arithmetic is CalculaCJF's; this window gathers the snapshot, keeps the result set
// of the last run (ParcelaMemData) and opens the statement, which prints it.

#include "calculo/JanelaCalculoBase.h"
#include "beneficio/CalculoCJF.h"
#include "beneficio/MemoriaCJF.h"

#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace quintara {

struct ExecucaoDemonstrativoCJF;
struct MudancaMoeda;
class Dataset;
class DbGrid;

class TFormAtualizaCJF : public JanelaCalculoBase {
    Q_OBJECT
public:
    explicit TFormAtualizaCJF(QWidget* parent = nullptr);
    ~TFormAtualizaCJF() override;

    QString ProcessoAtual() const;
    int TabelaAtual() const;
    Dataset* TableProcesso() const { return m_processo; }
    Dataset* TableTabela() const { return m_tabela; }
    Dataset* TablePreferencia() const { return m_preferencia; }

    // The result set and the fixed-point values of the last run.
    const std::vector<LinhaResultadoCJF>& ParcelaMemData() const { return m_resultado; }
    const TotaisCJF& Totais() const { return m_totais; }
    QDate PrimeiraParcelaAtivacao() const { return m_p0; }
    // What the statement of the last run prints, taken as the run ended.
    const ExecucaoDemonstrativoCJF& DemonstrativoDaExecucao() const;
    // What the unit keeps for the next opening, as this window holds it now.
    const MemoriaCJF& Memoria() const { return m_memoria; }

    // The date boxes as they read now (an invalid date when a box does not hold one) and their texts.
    QDate DataFinal() const;
    QString TextoDataJuros() const;
    QString TextoInicioHonorarios() const;
    QString TextoFimHonorarios() const;
    QDate InicioHonorarios() const;
    QDate FimHonorarios() const;

    QPushButton* BitBtnSair = nullptr;
    QPushButton* BitBtnNovoCalculo = nullptr;
    QPushButton* BitBtnProcessar = nullptr;
    QPushButton* BitBtnImprimir = nullptr;
    QPushButton* BitBtnExportarPdf = nullptr;
    QPushButton* BitBtnProcesso = nullptr;
    QPushButton* BitBtnTabela = nullptr;
    QGroupBox* GroupBoxProcesso = nullptr;
    QGroupBox* GroupBoxHonorarios = nullptr;
    QLineEdit* MaskEditCorrInicio = nullptr;
    QLineEdit* EditHonorarios = nullptr;
    QLineEdit* EditHonorariosv = nullptr;
    QLineEdit* MaskEditInicioHonorarios = nullptr;
    QLineEdit* MaskEditFimHonorarios = nullptr;
    QLineEdit* MaskEditUltima = nullptr;
    QLineEdit* EditJuros = nullptr;
    QLineEdit* MaskEditJurosData = nullptr;
    QLineEdit* EditJuros2 = nullptr;
    QLineEdit* MaskEditJurosInicio = nullptr;
    DbGrid* GridProcesso = nullptr;
    DbGrid* GridTabela = nullptr;

public Q_SLOTS:
    void BitBtnProcessarClick();
    void BitBtnNovoCalculoClick();
    void BitBtnImprimirClick();
    void BitBtnExportarPdfClick();

protected:
    void carregaPreferencias() override;
    void guardaUltimo() override;

private:
    // The window's builders, one per panel, in the order the panels are laid out (which is the tab order);
    // ligaSinais connects the controls once all of them exist.
    void montaJanela();
    void montaBotoes(QBoxLayout* raiz);
    void montaQuadroProcesso(QBoxLayout* esquerda);
    void montaQuadroHonorarios(QBoxLayout* esquerda);
    void montaPainelDireito(QBoxLayout* meio);
    void montaQuadroTabela(QBoxLayout* gd, QWidget* direita);
    void montaQuadroTaxaJuros(QBoxLayout* gd, QWidget* direita);
    void ligaSinais();
    bool abreTabelas();
    void estadoAposCalculo(bool calculado);
    void abreDemonstrativo(bool pdf);
    void datasDoCaso();
    void guardaDemonstrativo(std::vector<MudancaMoeda> moedas);

    Dataset* m_tabela = nullptr;
    Dataset* m_indice = nullptr;
    Dataset* m_moeda = nullptr;
    Dataset* m_processo = nullptr;
    Dataset* m_parcela = nullptr;
    Dataset* m_preferencia = nullptr;

    MemoriaCJF m_memoria;
    std::vector<LinhaResultadoCJF> m_resultado;
    TotaisCJF m_totais;
    QDate m_p0;
    std::optional<QString> m_datasDoCaso;   // the case whose dates the boxes show
    std::unique_ptr<ExecucaoDemonstrativoCJF> m_demonstrativo;
};

} // namespace quintara
