#pragma once
// The quick calculation window: up to five amounts with their correction and interest start dates, the rates,
// fine, fees and target date. "&Calcular" stores the amounts in `PARCELARAPID`; "&Resumo" and "Detalhado" open the
// quick reports on the rows and settings the window shows when the button is pressed (the window has no run of its
// own: the report button is its run).

#include "calculo/JanelaCalculoBase.h"
#include <QDate>
#include <array>

#include "civil/CivilEngine.h"
#include "civil/MemoriaCalculoRapido.h"
#include "civil/TextoRelatorioCivil.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quintara {

class Dataset;

struct PedidoRelatorioRapido;

// One entry row as typed.
struct ParcelaDigitada {
    double valor = 0;
    QDate inicial;
    QDate juros;
    QString correcao;
};

// Its objectName stays "FormAtualiza2": the menu and the tests find the window by it.
class JanelaCalculoRapido : public JanelaCalculoBase {
    Q_OBJECT
public:
    static constexpr int NumeroParcelas = 5;

    explicit JanelaCalculoRapido(QWidget* parent = nullptr);
    ~JanelaCalculoRapido() override;

    // The reports' snapshot of the window as it stands, rows included. False (after a message and with the focus
    // on the box) when a row on screen cannot be read.
    bool PedidoAtual(PedidoRelatorioRapido* pedido);

    // The unit's parameter set as the window holds it (handed to the next opening when the window goes).
    const MemoriaCalculoRapido& Memoria() const { return m_memoria; }

public Q_SLOTS:
    void BitBtnProcessarClick();
    void BitBtnResumoClick();
    void BitBtnDetalhadoClick();
    void BitBtnExportarPdfClick();
    void BitBtnOkPdfClick();
    void BitBtnCancelarPdfClick();

protected:
    void carregaPreferencias() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    // The window's builders, one per panel, in the order the panels are laid out (which is the tab order);
    // ligaSinais connects the controls once all of them exist.
    void montaJanela();
    void montaQuadroParcelas(QBoxLayout* raiz);
    void montaQuadroTabela(QBoxLayout* esquerda);
    void montaQuadroTaxaJuros(QBoxLayout* esquerda);
    void montaQuadroTipoJuros(QBoxLayout* esquerda);
    void montaPainelHonorarios(QBoxLayout* direita);
    void montaPainelPdf(QBoxLayout* direita);
    void montaBotoes(QBoxLayout* raiz);
    void ligaSinais();
    bool abreTabelas();
    void atualizaTipoTabela();
    void abreRelatorio(bool detalhado, bool pdf);
    // The amounts, dates and correction choice of the rows on screen, each checked; an amount of zero or less
    // leaves its row empty.
    bool leParcelas(std::array<ParcelaDigitada, NumeroParcelas>* digitadas);

    MemoriaCalculoRapido m_memoria;
    Dataset* m_tabela = nullptr;
    Dataset* m_indice = nullptr;
    Dataset* m_moeda = nullptr;
    Dataset* m_preferencia = nullptr;

    // The five entry rows.
    std::array<QLineEdit*, NumeroParcelas> valorparc{};
    std::array<QLineEdit*, NumeroParcelas> dataparc{};
    std::array<QLineEdit*, NumeroParcelas> datajurosparc{};
    std::array<QComboBox*, NumeroParcelas> correcao{};
    // The dates of a row when its start-date box was entered.
    QDate ComparaInicial;
    QDate ComparaJuros;

    QPushButton* SpeedButtonTabela = nullptr;
    QGroupBox* GroupBoxMesFechado = nullptr;
    QCheckBox* CheckBoxInicial = nullptr;
    QCheckBox* CheckBoxFinal = nullptr;
    QLineEdit* MaskEditUltima = nullptr;
    QLineEdit* EditMulta = nullptr;
    QLineEdit* EditJuros = nullptr;
    QLineEdit* EditJuros2 = nullptr;
    QComboBox* cbxtaxajuros = nullptr;
    QCheckBox* CheckBoxProrata = nullptr;
    QRadioButton* RadioSimples = nullptr;
    QRadioButton* RadioCompostos = nullptr;
    QLineEdit* EditHonorarios = nullptr;
    QLineEdit* EditHonorariosv = nullptr;
    QCheckBox* CheckBoxHonorarios = nullptr;
    QLineEdit* EditOutros1 = nullptr;
    QLineEdit* EditOutros2 = nullptr;
    QLineEdit* EditOutros1v = nullptr;
    QLineEdit* EditOutros2v = nullptr;

    QPushButton* BitBtnProcessar = nullptr;
    QPushButton* BitBtnNovoCalculo = nullptr;
    QPushButton* BitBtnResumo = nullptr;
    QPushButton* BitBtnDetalhado = nullptr;
    QPushButton* BitBtnExportarPdf = nullptr;
    QPushButton* BitBtnSair = nullptr;
    QPushButton* BitBtnParcelas = nullptr;
    QFrame* Panel7 = nullptr;
    QRadioButton* RadioResumoPdf = nullptr;
    QRadioButton* RadioDetalhadoPdf = nullptr;
    QPushButton* BitBtnOkPdf = nullptr;
    QPushButton* BitBtnCancelarPdf = nullptr;
};

// Registers "Correção de Débitos" of the main menu (an item the menu keeps hidden).
void registraCalculoRapido();

} // namespace quintara
