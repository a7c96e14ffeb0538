#pragma once
// The savings calculation window: one plan row of one savings case brought to a final date by the daily savings
// index, with interest, fine and fees. The arithmetic is CorrecaoPoupanca's; the window gathers the snapshot, keeps
// the last run (what it read, its totals, the results grid and what its statement prints) and hands that run to the
// statement at the end of every run and on "Exportar PDF".

#include <QPointer>
#include <array>
#include <memory>

#include "calculo/JanelaCalculoBase.h"
#include "poupanca/CorrecaoPoupanca.h"
#include "poupanca/DemonstrativoPoupanca.h"
#include "poupanca/MemoriaPoupanca.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace quintara {

class Dataset;
class DbGrid;
class JanelaResultados;

class TFormAtualizaPoup : public JanelaCalculoBase {
    Q_OBJECT
public:
    explicit TFormAtualizaPoup(QWidget* parent = nullptr);
    ~TFormAtualizaPoup() override;

    // The engine's snapshot of the window as it stands.
    EntradaPoupanca EntradaAtual() const;
    QString ProcessoAtual() const;
    // Letter of the plan chosen in "Plano"; empty when the box holds a text that is no item (every row).
    QString PlanoAtual() const;
    QString TextoPlano() const;
    QString DescricaoOutros1() const;
    QString DescricaoOutros2() const;

    Dataset* TableProcesso() const { return m_processo; }
    // The last run as its statement prints it (nullptr before a run and after "Novo Cálculo").
    const ExecucaoPoupanca* Execucao() const { return m_execucao.get(); }
    // The parameter set as the boxes and the last run left it.
    const ParametrosPoupanca& Parametros() const { return m_memoria.parametros; }
    JanelaResultados* FormParccalcPoup() const;

public Q_SLOTS:
    void BitBtnProcessarClick();
    void BitBtnNovoCalculoClick();
    void BitBtnExportarPdfClick();
    void BitBtnParcelasClick();

protected:
    void carregaPreferencias() override;
    void guardaUltimo() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void montaJanela();
    void montaBotoes(QVBoxLayout* raiz);
    void montaParametros(QVBoxLayout* raiz);
    QGroupBox* montaProcesso();
    QGroupBox* montaTaxaJuros();
    QGroupBox* montaMulta();
    QGroupBox* montaTabela();
    void montaLeiaMais(QVBoxLayout* raiz);
    void montaGradeProcesso(QVBoxLayout* raiz);
    void montaInferior(QVBoxLayout* raiz);
    void montaTotais(QVBoxLayout* raiz);
    void ligaSinais();
    bool abreTabelas();
    void guardaExecucaoPoupanca(const EntradaPoupanca& entrada, ResultadoPoupanca r);
    void mostraTotais(const ResultadoPoupanca& r);
    void limpaTotais();
    void estadoAposCalculo(bool calculado);
    void abreDemonstrativo(bool pdf);
    void mostraGrade(bool mostra);

    Dataset* m_indice = nullptr;
    Dataset* m_moeda = nullptr;
    Dataset* m_processo = nullptr;
    Dataset* m_parcela = nullptr;
    Dataset* m_preferencia = nullptr;

    QPushButton* BitBtnProcessar = nullptr;
    QPushButton* BitBtnNovoCalculo = nullptr;
    QPushButton* BitBtnExportarPdf = nullptr;
    QPushButton* BitBtnSair = nullptr;
    QPushButton* BitBtnParcelas = nullptr;
    QPushButton* BitBtnProcesso = nullptr;
    QPushButton* BitBtnLeiaMais = nullptr;
    QFrame* PanelParametros = nullptr;
    QFrame* PanelInferior = nullptr;
    QFrame* PanelLeiaMais = nullptr;
    QFrame* PanelTotais = nullptr;
    DbGrid* GridProcesso = nullptr;

    QComboBox* cbxPlano = nullptr;
    QLineEdit* EditJuros = nullptr;
    QLineEdit* EditJuros2 = nullptr;
    QComboBox* cbxtaxajuros = nullptr;
    QRadioButton* RadioSimples = nullptr;
    QRadioButton* RadioCompostos = nullptr;
    QCheckBox* CheckBoxProrata = nullptr;
    QLineEdit* EditMulta = nullptr;
    QComboBox* CbxIncMulta = nullptr;
    QLineEdit* EditHonorarios = nullptr;
    QLineEdit* EditHonorariosv = nullptr;
    QCheckBox* CheckBoxHonorarios = nullptr;
    QLineEdit* EditHonorariosSentenca = nullptr;
    QLineEdit* EditOutros1 = nullptr;
    QLineEdit* EditOutros2 = nullptr;
    QLineEdit* EditOutros1v = nullptr;
    QLineEdit* EditOutros2v = nullptr;
    QCheckBox* CheckBoxInicial = nullptr;
    QCheckBox* CheckBoxFinal = nullptr;
    QLineEdit* MaskEditUltima = nullptr;
    QComboBox* CbxExpurgos = nullptr;

    std::array<QLabel*, 11> m_valores{};
    QLabel* LabelCaptionOutros1 = nullptr;
    QLabel* LabelCaptionOutros2 = nullptr;

    MemoriaPoupanca m_memoria;
    QPointer<JanelaResultados> m_parccalc;
    std::unique_ptr<const ExecucaoPoupanca> m_execucao;
};

} // namespace quintara
