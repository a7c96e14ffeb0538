#pragma once
// The condominium calculation window: the user chooses one unit, the units of one condominium or every unit, an
// index table, a final date, the fine and the interest, runs the update and gets one row per fee with the total due.
// The arithmetic is CondominioEngine's; the statement prints the snapshot the last run kept.

#include "calculo/JanelaCalculoBase.h"
#include <QPointer>
#include <vector>

#include "condominio/CondominioEngine.h"
#include "condominio/MemoriaCondominio.h"
#include <memory>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QStandardItemModel;
class QTableView;

namespace quintara {

struct EntradaDemonstrativoCondominio;

class Dataset;
class DbGrid;

class TFormAtualizaCONDO : public JanelaCalculoBase {
    Q_OBJECT
public:
    explicit TFormAtualizaCONDO(QWidget* parent = nullptr);
    ~TFormAtualizaCONDO() override;

    // The snapshot of the boxes for a run (empty boxes marked).
    EntradaCalculoCondominio EntradaAtual() const;
    // The unit choice as the check boxes and lists stand.
    EscolhaUnidades EscolhaAtual() const;

    // The rows of the last run, as the results grid shows them.
    const std::vector<LinhaCondominio>& parcelasMemData() const { return m_linhas; }
    // What the last run kept for its statement (the statement window receives it, never this window).
    const EntradaDemonstrativoCondominio& DemonstrativoDaExecucao() const;
    // What the unit keeps for the next opening, as this window holds it now.
    const MemoriaCondominio& Memoria() const { return m_memoria; }
    QDate DataFinal() const;
    bool ProRata() const;
    int IncidenciaHonorarios() const;
    QString TextoIncidenciaHonorarios() const;
    int IncidenciaPericiais() const;
    QString TextoIncidenciaPericiais() const;
    QString DescricaoOutros1() const;
    QString DescricaoOutros2() const;
    QString TextoIncidenciaOutros1() const;
    QString TextoIncidenciaOutros2() const;
    QString UnidadeAtual() const;   // the current `PROCESSOCONDO` row (after a run, the last unit calculated)
    int TabelaAtual() const;
    Dataset* TableProcesso() const { return m_processo; }
    Dataset* TablePreferencia() const { return m_preferencia; }
    Dataset* ProcessoAptoLojaTable() const { return m_aptoLoja; }
    QSqlQueryModel* ProcessoCondominioTable() const { return m_condominios; }

    // Chooses a condominium by its row in the condominium list (as moving in its grid does).
    void escolheCondominio(int linha);

public Q_SLOTS:
    void BitBtnProcessarClick();
    void BitBtnNovoCalculoClick();
    void BitBtnVisualizarClick();
    void BitBtnExportarPdfClick();

protected:
    void carregaPreferencias() override;
    void guardaUltimo() override;

private:
    bool abreTabelas();
    // The window's builders, one per panel, in the order the panels are laid out (which is the tab order);
    // ligaSinais connects the controls once all of them exist.
    void montaJanela();
    void montaBotoes(QBoxLayout* raiz);
    QGroupBox* montaQuadroTabela();
    void montaPainelJuros();
    void montaQuadroFiltros(QBoxLayout* raiz);
    void montaPainelInferior(QBoxLayout* raiz);
    QGroupBox* montaQuadroOutros(QWidget* inferior);
    void montaGradeParcelas(QBoxLayout* raiz);
    void ligaSinais();
    void estadoAposCalculo(bool calculado);
    void mostraResultado();
    void filtraUnidades();
    void abreDemonstrativo(bool pdf);

    Dataset* m_tabela = nullptr;
    Dataset* m_indice = nullptr;
    Dataset* m_moeda = nullptr;
    Dataset* m_processo = nullptr;
    Dataset* m_parcela = nullptr;
    Dataset* m_preferencia = nullptr;
    Dataset* m_aptoLoja = nullptr;
    QSqlQueryModel* m_condominios = nullptr;
    QString m_condominioEscolhido;

    QPushButton* BitBtnSair = nullptr;
    QPushButton* BitBtnNovoCalculo = nullptr;
    QPushButton* BitBtnProcessar = nullptr;
    QPushButton* BitBtnExportarPdf = nullptr;
    QPushButton* BitBtnVisualizar = nullptr;
    QPushButton* BitBtnTabela = nullptr;
    QPushButton* BitBtnCondominio = nullptr;
    QPushButton* BitBtnAptoLoja = nullptr;
    DbGrid* GridTabela = nullptr;
    QTableView* GridCondominio = nullptr;
    DbGrid* GridAptoLoja = nullptr;
    QLineEdit* MaskEditUltima = nullptr;
    QCheckBox* CheckBoxProrata = nullptr;
    QLineEdit* EditMulta = nullptr;
    QFrame* PanelJuros = nullptr;
    QLineEdit* EditJuros = nullptr;
    QLineEdit* EditJuros2 = nullptr;
    QComboBox* cbxtaxajuros = nullptr;
    QGroupBox* radgrpjuros = nullptr;
    QRadioButton* RadioSimples = nullptr;
    QRadioButton* RadioCompostos = nullptr;
    QLineEdit* EditCondominio = nullptr;
    QCheckBox* CheckBoxTodosCondominios = nullptr;
    QLineEdit* EditAptoLoja = nullptr;
    QCheckBox* CheckBoxTodosAptos = nullptr;
    QLineEdit* EditHonorarios = nullptr;
    QLineEdit* EditHonorariosv = nullptr;
    QComboBox* IncidenciaHonAdvocacitosComboBox = nullptr;
    QLineEdit* EditHonorariosSentenca = nullptr;
    QLineEdit* EditHonorariosPericiaisv = nullptr;
    QComboBox* IncidenciaHonPericiaisComboBox = nullptr;
    QLineEdit* EditOutros1 = nullptr;
    QLineEdit* EditOutros2 = nullptr;
    QLineEdit* EditOutros1v = nullptr;
    QLineEdit* EditOutros2v = nullptr;
    QComboBox* IncidenciaOutroV1ComboBox = nullptr;
    QComboBox* IncidenciaOutroV2ComboBox = nullptr;
    QTableView* GridParcelas = nullptr;
    QStandardItemModel* m_modelo = nullptr;
    QLabel* TotalLabel = nullptr;
    QLabel* LabelHonorarios = nullptr;
    QLabel* LabelPericiais = nullptr;
    QLabel* LabelOutros = nullptr;
    QLabel* LabelTotalGeral = nullptr;
    void mostraHonorarios();

    std::vector<LinhaCondominio> m_linhas;
    MemoriaCondominio m_memoria;
    std::unique_ptr<EntradaDemonstrativoCondominio> m_demonstrativo;
    void guardaDemonstrativo(const DadosCalculoCondominio& dados, const ResultadoCalculoCondominio& r);
};

// Opens the window from the register's "Atualizar" button (under the calculation-window flag).
QWidget* AbreAtualizaCONDO();

} // namespace quintara
