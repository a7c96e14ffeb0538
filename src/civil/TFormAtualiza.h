#pragma once
// The civil calculation window: the user chooses a case, an index table, a target date, interest, fine and fees,
// runs the calculation and opens its results. The arithmetic is CivilEngine's; this window only gathers the
// snapshot, shows the totals and keeps the results grid of the last run.

#include "calculo/JanelaCalculoBase.h"
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "civil/CivilEngine.h"
#include "civil/MemoriaCivil.h"
#include "civil/PedidoRelatorioCivil.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quintara {

class Dataset;
class DbGrid;
class JanelaResultados;

enum class RelatorioCivil { Resumo, Detalhado };

// The last run of the calculation window: what its reports print and the results it showed.
struct ExecucaoCivil {
    PedidoRelatorioCivil pedido;
    ResultadosCivis resultados;
};

class TFormAtualiza : public JanelaCalculoBase {
    Q_OBJECT
public:
    explicit TFormAtualiza(QWidget* parent = nullptr);
    ~TFormAtualiza() override;

    // The engine's snapshot of the window as it stands: dates, check boxes, lists and the unit's parameter set
    // (MemoriaCivil). In ModoCalculo::Calculo it also marks the empty parameter boxes, which the run counts as 0;
    // the reports' request, taken as a run ends, passes ModoCalculo::Relatorio and gets the parameter set as the run
    // left it.
    EntradaCalculoCivil EntradaAtual(ModoCalculo modo = ModoCalculo::Relatorio) const;
    // The chosen case's `Identificacao` and the chosen table's `Codigo` (0 when none).
    QString ProcessoAtual() const;
    int TabelaAtual() const;
    quintara::TipoTabela TipoTabela() const { return m_tipoTabela; }

    Dataset* TableProcesso() const { return m_processo; }
    Dataset* TableTabela() const { return m_tabela; }
    Dataset* TableParcela() const { return m_parcela; }

    // The unit's parameter set as the window holds it (handed to the next opening when the window goes).
    const MemoriaCivil& Memoria() const { return m_memoria; }

    // The last run (nullptr before a run and after "&Novo Calculo"): its reports print its request, never the
    // boxes as they stand later.
    const ExecucaoCivil* Execucao() const { return m_execucao.get(); }

    // The results grid of the last run (nullptr before a run and after "&Novo Calculo").
    JanelaResultados* FormParccalc() const;

    // The report windows belong to the reports module, which registers how to open them. Until one is registered
    // the report buttons stay disabled. The function is given the run's request and the window as the report's
    // parent, and runs with the print mode (ModoImpressao) already set.
    using AbreRelatorioCivil = std::function<void(const PedidoRelatorioCivil&, RelatorioCivil, QWidget* pai)>;
    static void defineRelatorios(AbreRelatorioCivil abre);

public Q_SLOTS:
    void BitBtnProcessarClick();
    void BitBtnNovoCalculoClick();
    void BitBtnParcelasClick();
    void BitBtnResumoClick();
    void BitBtnDetalhadoClick();
    void BitBtnExportarPdfClick();
    void BitBtnOkPdfClick();
    void BitBtnCancelarPdfClick();

protected:
    void carregaPreferencias() override;
    void guardaUltimo() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    // The window's builders, one per panel, in the order the panels are laid out (which is the tab order);
    // ligaSinais connects the controls once all of them exist.
    void montaJanela();
    void montaBotoes(QBoxLayout* raiz);
    void montaPainelEsquerdo(QBoxLayout* meio);
    void montaQuadroTipoJuros(QBoxLayout* esquerda);
    void montaQuadroTaxaJuros(QBoxLayout* esquerda);
    void montaQuadroTabela(QBoxLayout* direita);
    void montaPainelTotais(QBoxLayout* direita);
    void montaQuadroMulta(QBoxLayout* direita);
    void montaPainelPdf(QBoxLayout* direita);
    void montaPainelInferior(QBoxLayout* raiz);
    QGroupBox* montaQuadroPericiais();
    void ligaSinais();
    bool abreTabelas();
    void atualizaTipoTabela();
    bool caixasNumericasValidas();
    void mostraTotais(const ResultadoCalculoCivil& r);
    void limpaTotais();
    void estadoAposCalculo(bool calculado);
    // What the reports of the run that just ended print, taken from the window now.
    TextosRelatorioCivil textosDaJanela() const;
    PedidoRelatorioCivil pedidoDaExecucao(const EntradaCalculoCivil& entrada, const ParametrosCivil& parametros,
                                          const TextosRelatorioCivil& textos,
                                          std::shared_ptr<const DadosCalculoCivil> dados) const;
    void abreRelatorio(RelatorioCivil qual, bool pdf);

    // Tables.
    Dataset* m_tabela = nullptr;
    Dataset* m_indice = nullptr;
    Dataset* m_moeda = nullptr;
    Dataset* m_processo = nullptr;
    Dataset* m_parcela = nullptr;
    Dataset* m_preferencia = nullptr;
    Dataset* m_expurgos = nullptr;
    quintara::TipoTabela m_tipoTabela = quintara::TipoTabela::Nenhum;

    // Buttons.
    QPushButton* BitBtnProcessar = nullptr;
    QPushButton* BitBtnNovoCalculo = nullptr;
    QPushButton* BitBtnResumo = nullptr;
    QPushButton* BitBtnDetalhado = nullptr;
    QPushButton* BitBtnExportarPdf = nullptr;
    QPushButton* BitBtnSair = nullptr;
    QPushButton* BitBtnParcelas = nullptr;
    QPushButton* BitBtnProcesso = nullptr;
    QPushButton* BitBtnTabela = nullptr;

    // Areas.
    QFrame* PanelEsquerdo = nullptr;
    QFrame* PanelInferior = nullptr;
    QFrame* PanelJurostributarios = nullptr;
    QFrame* Panel7 = nullptr;
    QGroupBox* GroupBoxProRata = nullptr;
    DbGrid* GridProcesso = nullptr;
    DbGrid* GridTabela = nullptr;

    // Interest.
    QGroupBox* radgrpjuros = nullptr;
    QRadioButton* RadioSimples = nullptr;
    QRadioButton* RadioCompostos = nullptr;
    QCheckBox* CheckBoxIndiceNegativo = nullptr;
    QCheckBox* CheckBoxJurosAntesCorrecao = nullptr;
    QCheckBox* CheckBoxProrata = nullptr;
    QComboBox* cbxtaxajuros = nullptr;
    QCheckBox* CheckBoxIsJurosTributarios = nullptr;
    QLineEdit* EditJuros = nullptr;
    QLineEdit* EditJuros2 = nullptr;
    QLineEdit* EditJuros3 = nullptr;
    QLineEdit* RzDateTimeEditJuros1 = nullptr;
    QLineEdit* RzDateTimeEditJuros2 = nullptr;
    QLabel* LabelDepoisdeMaskedit1 = nullptr;
    QLabel* LabelDepoisdeMaskedit2 = nullptr;

    // Table and date.
    QCheckBox* CheckBoxInicial = nullptr;
    QCheckBox* CheckBoxFinal = nullptr;
    QLineEdit* MaskEditUltima = nullptr;

    // Fine, fees and other values.
    QLineEdit* EditMulta = nullptr;
    QLineEdit* EditMultav = nullptr;
    QComboBox* CbxIncMulta = nullptr;
    QLineEdit* EditHonorarios = nullptr;
    QLineEdit* EditHonorariosv = nullptr;
    QCheckBox* CheckBoxHonorarios = nullptr;
    QLineEdit* EditHonorariosSentenca = nullptr;
    QLineEdit* EditOutros1 = nullptr;
    QLineEdit* EditOutros2 = nullptr;
    QLineEdit* EditOutros1v = nullptr;
    QLineEdit* EditOutros2v = nullptr;
    QLineEdit* EditHonorariosPericiais = nullptr;

    // PDF panel.
    QRadioButton* RadioResumoPdf = nullptr;
    QRadioButton* RadioDetalhadoPdf = nullptr;
    QPushButton* BitBtnOkPdf = nullptr;
    QPushButton* BitBtnCancelarPdf = nullptr;

    // Totals display: the value labels in the order of the display, and the two "Outros" captions.
    std::array<QLabel*, 16> m_valores{};
    QLabel* LabelCaptionOutros1 = nullptr;
    QLabel* LabelCaptionOutros2 = nullptr;

    MemoriaCivil m_memoria;
    QPointer<JanelaResultados> m_parccalc;
    std::unique_ptr<const ExecucaoCivil> m_execucao;
};

// Registers "Cálculos" in the main menu.
void registraCalculoCivil();

} // namespace quintara
