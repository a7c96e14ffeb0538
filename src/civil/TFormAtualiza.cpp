/*
 * The civil calculation window: it collects the case, the index table, the interest options and
 * the parameter boxes, runs the calculation, shows the totals, and opens the reports of that run.
 * The constructor opens the datasets, builds the layout and binds the number boxes to
 * m_memoria.parametros. BitBtnProcessarClick snapshots the boxes with EntradaAtual, loads the case
 * data and runs CivilEngine. It keeps the run's report request in m_execucao, fills the totals,
 * builds the parcel grid and locks the inputs through estadoAposCalculo. The report buttons go
 * through abreRelatorio, which calls the opener stored by defineRelatorios; that opener is shared
 * by every window. "Novo Calculo" clears the run and unlocks the inputs, and the destructor stores
 * m_memoria for the next window.
 */
#include "TFormAtualiza.h"

#include "civil/CarregaDadosCivil.h"
#include "calculo/QuadroFixo.h"
#include "civil/GradeParcelasCivil.h"
#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "report/ModoImpressao.h"
#include "ui/AjusteJanela.h"
#include "frame/MenuRegistry.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/TOKRightDlg.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>
#include <cmath>

namespace quintara {

namespace {

// Function-local static holding the report opener. It is shared by every window and stays empty
// until defineRelatorios sets it. estadoAposCalculo enables the report buttons only when it is
// set, and abreRelatorio calls it only when set.
TFormAtualiza::AbreRelatorioCivil& relatorios()
{
    static TFormAtualiza::AbreRelatorioCivil f;
    return f;
}

// Default caption of both "Outros" rows. It is used when a description is empty and when
// limpaTotais resets the rows; it is the same text as rows 13 and 14 of LinhasTotais.
const QString CaptionOutros = QStringLiteral("Outros.............:");

// The lines of the totals display: caption, object name of the value label, marker ('+', '-', or 's' by sign).
struct LinhaTotal {
    // Printed in the fixed font; every caption is 20 characters wide so the values line up.
    const char* caption;
    // Object name given to the value label of this row.
    const char* nome;
    // Picks the suffix valorComMarca appends to the value.
    char marca;
};
// Row order must match the valores array in mostraTotais, and montaPainelTotais takes rows 13 and
// 14 as the two renamable "Outros" captions. Adding a row means changing the literal 16 in every
// loop and in m_valores as well.
const LinhaTotal LinhasTotais[16] = {
    {"Principal .........:", "LabelTotalPrincipal", '+'},
    {"C.M. do Principal..:", "LabelTotalCorrecaoPrincipal", '+'},
    {"Juros Principal....:", "LabelTotalJurosPrincipal", '+'},
    {"Sub-Total 1 .......:", "LabelSubTotal1", '+'},
    {"Custas/Despesas....:", "LabelTotalCustas", '+'},
    {"C.M. das Custas....:", "LabelTotalCorrecaoCustas", '+'},
    {"Deducoes...........:", "LabelTotalDeducoes", '-'},
    {"C.M. das Deducoes..:", "LabelTotalCorrecaoDeducoes", '-'},
    {"Juros das Deducoes.:", "LabelTotalJurosDeducoes", '-'},
    {"Sub-Total 2 .......:", "LabelSubTotal2", 's'},
    {"Honorarios.........:", "LabelValorHonorarios", 's'},
    {"Honorarios Sentença:", "LabelValorHonorariosSentenca", 's'},
    {"Multa..............:", "LabelValorMulta", '+'},
    {"Outros.............:", "LabelValorOutros1", 's'},
    {"Outros.............:", "LabelValorOutros2", 's'},
    {"    TOTAL GERAL ==>:", "LabelTotalGeral", 's'},
};

// With 's' the absolute value is shown and the sign only picks the suffix. For example, -150
// becomes the formatted 150 followed by "(-)". With '-' or '+' the value is formatted as given,
// and the marker alone decides the suffix.
QString valorComMarca(double v, char marca)
{
    if (marca == 's')
        return FormatFloat(kMascaraReais, std::fabs(v)) + (v < 0 ? QStringLiteral("(-)") : QStringLiteral("(+)"));
    return FormatFloat(kMascaraReais, v) + (marca == '-' ? QStringLiteral("(-)") : QStringLiteral("(+)"));
}

// "Outros" caption from a description: the text, dots up to 19 characters, and ":".
QString captionOutros(const QString& descricao)
{
    if (descricao.isEmpty())
        return CaptionOutros;
    // The dots pad the text to the 20-character width of the fixed captions. For example,
    // "Pericia" has 7 characters, so it gets 12 dots and ":", which makes 20 characters.
    return descricao + Replica(19 - int(descricao.size()), QLatin1Char('.')) + QLatin1Char(':');
}

} // namespace

// The parcel grid built by the last completed run in BitBtnProcessarClick.
JanelaResultados* TFormAtualiza::FormParccalc() const { return m_parccalc; }

// Replaces the opener for every window. A window decides whether its report buttons are enabled
// each time estadoAposCalculo runs.
void TFormAtualiza::defineRelatorios(AbreRelatorioCivil abre) { relatorios() = std::move(abre); }

// m_memoria is read from the module memory before anything else, so the boxes bound below start
// with the parameters the previous window stored in its destructor.
TFormAtualiza::TFormAtualiza(QWidget* parent) : JanelaCalculoBase(parent), m_memoria(MemoriaModulo<MemoriaCivil>::le())
{
    setObjectName(QStringLiteral("FormAtualiza"));
    setWindowTitle(QStringLiteral("Execucao dos calculos "));
    // The datasets must exist before montaJanela, which passes m_processo and m_tabela to the pick
    // grids, and before ligaSinais, which connects to m_tabela's signals.
    abreSobAmpulheta([this] { return abreTabelas(); });
    montaJanela();
    // The parameter boxes: the variable each edits, its mask and the decimals its cleaning keeps.
    ParametrosCivil& p = m_memoria.parametros;
    // EditJuros3 is bound like the others even while it is hidden; EntradaAtual decides whether
    // its value reaches a run.
    caixasNumero({{EditJuros, &p.TaxaJuros1, MascaraTaxa},
                  {EditJuros2, &p.TaxaJuros2, MascaraTaxa},
                  {EditJuros3, &p.TaxaJuros3, MascaraTaxa},
                  {EditMulta, &p.PercMulta, MascaraPercentual},
                  {EditMultav, &p.ValorFixoMulta, MascaraPercentual},
                  {EditHonorarios, &p.PercHonorarios, MascaraPercentual},
                  {EditHonorariosSentenca, &p.PercHonorariosSentenca, MascaraPercentual},
                  {EditHonorariosv, &p.ValorFixoHonorarios, MascaraQuantia},
                  {EditOutros1v, &p.ValorOutros1, MascaraQuantia},
                  {EditOutros2v, &p.ValorOutros2, MascaraQuantia}});
    // Starts in the input state: inputs enabled, "Parcelas" and the report buttons disabled, and
    // the PDF panel hidden.
    estadoAposCalculo(false);
    // The chosen case and table are inputs of the run too; the PDF choice is not.
    vigia([this] { return ProcessoAtual(); });
    // TabelaAtual gives 0 when no table row is available, so a missing table is watched as "0".
    vigia([this] { return QString::number(TabelaAtual()); });
    naoVigia(Panel7);
    KeyRules::instala(this);
}

// The grid is deleted here explicitly. The memory is stored last, so the next window's constructor
// reads the parameters as this window left them.
TFormAtualiza::~TFormAtualiza()
{
    delete m_parccalc;
    MemoriaModulo<MemoriaCivil>::guarda(m_memoria);
}

// Every dataset is a child of the window. abreTabelas returns false at the first table that fails
// to open, and the tables after it stay closed.
bool TFormAtualiza::abreTabelas()
{
    m_tabela = new Dataset(QStringLiteral("TABELA"), this);
    m_indice = new Dataset(QStringLiteral("INDICE"), this);
    // INDICE rows follow the TABELA row whose Codigo equals their Tabela field.
    m_indice->setMasterLink(m_tabela, {QStringLiteral("Codigo")}, {QStringLiteral("Tabela")});
    m_moeda = new Dataset(QStringLiteral("MOEDA"), this);
    m_processo = new Dataset(QStringLiteral("PROCESSO"), this);
    m_parcela = new Dataset(QStringLiteral("PARCELA"), this);
    // PARCELA rows follow the current PROCESSO row by Identificacao and are ordered by the
    // "ChaveTipoData" index; EXPURGOS below does the same with "ChavePorData".
    m_parcela->setIndexName(QStringLiteral("ChaveTipoData"));
    m_parcela->setMasterLink(m_processo, {QStringLiteral("Identificacao")});
    m_preferencia = new Dataset(QStringLiteral("PREFER"), this);
    m_expurgos = new Dataset(QStringLiteral("EXPURGOS"), this);
    m_expurgos->setIndexName(QStringLiteral("ChavePorData"));
    m_expurgos->setMasterLink(m_processo, {QStringLiteral("Identificacao")});
    // In this order, each only when every one before it opened.
    for (Dataset* t : {m_tabela, m_indice, m_moeda, m_processo, m_parcela, m_preferencia, m_expurgos})
        if (!AbreTabela(*t))
            return false;
    return true;
}

// The build order sets the on-screen order: the button row, then the middle row (left panel, right
// column), then the bottom panel.
void TFormAtualiza::montaJanela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(4);
    montaBotoes(raiz);

    auto* meio = new QHBoxLayout;
    raiz->addLayout(meio, 1);
    montaPainelEsquerdo(meio);

    // ---- Right column: table and date, totals, fine ----
    auto* direita = new QVBoxLayout;
    meio->addLayout(direita, 1);
    montaQuadroTabela(direita);
    montaPainelTotais(direita);
    montaQuadroMulta(direita);
    montaPainelPdf(direita);

    montaPainelInferior(raiz);

    // Connected only after every widget and dataset exists, because ligaSinais reaches into all of
    // them.
    ligaSinais();
    // Sets the pro-rata box for the table that is current at start, before any cursor move fires
    // the signal.
    atualizaTipoTabela();
    // Needs m_valores and both "Outros" caption labels, which montaPainelTotais has just created.
    limpaTotais();
}

void TFormAtualiza::montaBotoes(QBoxLayout* raiz)
{
    using J = TFormAtualiza;
    // Each entry gives the member that receives the button, its object name, its caption with the
    // & accelerator, its tooltip and its click handler.
    montaFilaBotoes<J>(
        this, raiz,
        {{&J::BitBtnProcessar, "BitBtnProcessar", QStringLiteral("&Calcular"),
          QStringLiteral("Processar o calculo das parcelas do processo"), &J::BitBtnProcessarClick},
         {&J::BitBtnNovoCalculo, "BitBtnNovoCalculo", QStringLiteral("&Novo Calculo"),
          QStringLiteral("Efetuar nova atualizacao"), &J::BitBtnNovoCalculoClick},
         {&J::BitBtnResumo, "BitBtnResumo", QStringLiteral("&Resumo"), QStringLiteral("Impressao Sintetica dos calculos"),
          &J::BitBtnResumoClick},
         {&J::BitBtnDetalhado, "BitBtnDetalhado", QStringLiteral("Detalhado"),
          QStringLiteral("Impressao dos calculos com Demonstracao"), &J::BitBtnDetalhadoClick},
         {&J::BitBtnExportarPdf, "BitBtnExportarPdf", QStringLiteral("&Exportar PDF"),
          QStringLiteral("Exportar para PDF"), &J::BitBtnExportarPdfClick},
         {&J::BitBtnSair, "BitBtnSair", QStringLiteral("&Sair"), QStringLiteral("Sair do Formulario"),
          &J::BitBtnSairClick}});
}

// The left panel: case, interest options, rates.
void TFormAtualiza::montaPainelEsquerdo(QBoxLayout* meio)
{
    // Kept as a member because estadoAposCalculo disables the whole left panel once a run has
    // completed.
    PanelEsquerdo = new QFrame(this);
    PanelEsquerdo->setObjectName(QStringLiteral("PanelEsquerdo"));
    auto* esquerda = new QVBoxLayout(PanelEsquerdo);
    esquerda->setContentsMargins(0, 0, 0, 0);
    meio->addWidget(PanelEsquerdo);

    auto* caixaProcesso = new QGroupBox(QStringLiteral("Processo"), PanelEsquerdo);
    caixaProcesso->setObjectName(QStringLiteral("GroupBoxProcesso"));
    auto* gp = new QGridLayout(caixaProcesso);
    montaQuadroCaso(caixaProcesso, gp, m_processo, BitBtnProcesso);
    gp->setColumnStretch(1, 1);
    esquerda->addWidget(caixaProcesso);

    montaQuadroTipoJuros(esquerda);
    montaQuadroTaxaJuros(esquerda);
    esquerda->addStretch();
}

// "Tipo de Juros" and the check boxes under it.
void TFormAtualiza::montaQuadroTipoJuros(QBoxLayout* esquerda)
{
    // EntradaAtual reads only RadioCompostos, so any state where it is not checked counts as
    // simple interest.
    radgrpjuros = montaTipoJuros(PanelEsquerdo, RadioSimples, RadioCompostos);
    esquerda->addWidget(radgrpjuros);

    CheckBoxIndiceNegativo =
        new QCheckBox(QStringLiteral("Desconsiderar variações negativas dos indices"), PanelEsquerdo);
    CheckBoxIndiceNegativo->setObjectName(QStringLiteral("CheckBoxIndiceNegativo"));
    CheckBoxJurosAntesCorrecao =
        new QCheckBox(QStringLiteral("Calcular os Juros antes de incluir a Correção"), PanelEsquerdo);
    CheckBoxJurosAntesCorrecao->setObjectName(QStringLiteral("CheckBoxJurosAntesCorrecao"));
    CheckBoxProrata = new QCheckBox(QStringLiteral("Considerar o Pro RataDie"), PanelEsquerdo);
    CheckBoxProrata->setObjectName(QStringLiteral("CheckBoxProrata"));
    // Never shown here, yet EntradaAtual still passes its tick to the run as proRata.
    CheckBoxProrata->setVisible(false);
    esquerda->addWidget(CheckBoxIndiceNegativo);
    esquerda->addWidget(CheckBoxJurosAntesCorrecao);
    esquerda->addWidget(CheckBoxProrata);
}

// "Valor da Taxa de Juros": the rates and the dates they change on.
void TFormAtualiza::montaQuadroTaxaJuros(QBoxLayout* esquerda)
{
    auto* taxa = new QGroupBox(QStringLiteral("Valor da Taxa de Juros"), PanelEsquerdo);
    taxa->setObjectName(QStringLiteral("GroupBoxTaxaJuros"));
    auto* gt = new QGridLayout(taxa);
    gt->addWidget(new QLabel(QStringLiteral("Incidência dos Juros:"), taxa), 0, 0, 1, 2);
    cbxtaxajuros = new QComboBox(taxa);
    cbxtaxajuros->setObjectName(QStringLiteral("cbxtaxajuros"));
    cbxtaxajuros->setEditable(true);
    cbxtaxajuros->setInsertPolicy(QComboBox::NoInsert);
    cbxtaxajuros->addItems({QStringLiteral("ao mês"), QStringLiteral("ao ano"), QStringLiteral("ao semestre"),
                            QStringLiteral("ao trimestre")});
    // No item is selected and the box just shows "ao mês". The run takes the item index, while the
    // reports print the displayed text (textosDaJanela).
    cbxtaxajuros->setCurrentIndex(-1);
    cbxtaxajuros->setEditText(QStringLiteral("ao mês"));
    gt->addWidget(cbxtaxajuros, 0, 2, 1, 2);
    CheckBoxIsJurosTributarios = new QCheckBox(QStringLiteral("Juros Tributários"), taxa);
    CheckBoxIsJurosTributarios->setObjectName(QStringLiteral("CheckBoxIsJurosTributarios"));
    gt->addWidget(CheckBoxIsJurosTributarios, 1, 0, 1, 4);

    EditJuros = novaCaixaNumero(taxa, "EditJuros", 6);
    gt->addWidget(EditJuros, 2, 0);
    gt->addWidget(new QLabel(QStringLiteral("%"), taxa), 2, 1);
    gt->addWidget(new QLabel(QStringLiteral("Antes de 01/01/2003"), taxa), 2, 2);
    RzDateTimeEditJuros1 = caixaData("RzDateTimeEditJuros1", taxa);
    gt->addWidget(RzDateTimeEditJuros1, 2, 3);
    EditJuros2 = novaCaixaNumero(taxa, "EditJuros2", 6);
    gt->addWidget(EditJuros2, 3, 0);
    gt->addWidget(new QLabel(QStringLiteral("%"), taxa), 3, 1);
    // Its text follows RzDateTimeEditJuros1 through ligaSinais and carregaPreferencias;
    // LabelDepoisdeMaskedit2 does the same for the second date.
    LabelDepoisdeMaskedit1 = new QLabel(QStringLiteral("Depois de "), taxa);
    LabelDepoisdeMaskedit1->setObjectName(QStringLiteral("LabelDepoisdeMaskedit1"));
    gt->addWidget(LabelDepoisdeMaskedit1, 3, 2, 1, 2);

    // Holds the second change date and the third rate. It is hidden until "Juros Tributários" is
    // ticked, and while hidden EntradaAtual uses the second rate in place of the third and number
    // validation passes over EditJuros3.
    PanelJurostributarios = new QFrame(taxa);
    PanelJurostributarios->setObjectName(QStringLiteral("PanelJurostributarios"));
    auto* pj = new QGridLayout(PanelJurostributarios);
    pj->setContentsMargins(0, 0, 0, 0);
    pj->addWidget(new QLabel(QStringLiteral("ate"), PanelJurostributarios), 0, 2);
    RzDateTimeEditJuros2 = caixaData("RzDateTimeEditJuros2", PanelJurostributarios);
    pj->addWidget(RzDateTimeEditJuros2, 0, 3);
    EditJuros3 = novaCaixaNumero(PanelJurostributarios, "EditJuros3", 6);
    pj->addWidget(EditJuros3, 1, 0);
    pj->addWidget(new QLabel(QStringLiteral("%"), PanelJurostributarios), 1, 1);
    LabelDepoisdeMaskedit2 = new QLabel(QStringLiteral("Depois de "), PanelJurostributarios);
    LabelDepoisdeMaskedit2->setObjectName(QStringLiteral("LabelDepoisdeMaskedit2"));
    pj->addWidget(LabelDepoisdeMaskedit2, 1, 2, 1, 2);
    PanelJurostributarios->setVisible(false);
    gt->addWidget(PanelJurostributarios, 4, 0, 1, 4);
    esquerda->addWidget(taxa);
}

// "Tabela": the index table, its pro-rata boxes and the target date.
void TFormAtualiza::montaQuadroTabela(QBoxLayout* direita)
{
    auto* caixaTabela = new QGroupBox(QStringLiteral("Tabela"), this);
    caixaTabela->setObjectName(QStringLiteral("GroupBoxTabela"));
    auto* gtab = new QGridLayout(caixaTabela);
    BitBtnTabela = montaLinhaTabela(caixaTabela, gtab, m_tabela);
    gtab->setColumnStretch(1, 1);

    // atualizaTipoTabela shows this box only for percentage tables, but EntradaAtual reads both
    // ticks whether or not it is shown.
    GroupBoxProRata = new QGroupBox(QStringLiteral("Pró-Rata"), caixaTabela);
    GroupBoxProRata->setObjectName(QStringLiteral("GroupBoxProRata"));
    auto* gpr = new QHBoxLayout(GroupBoxProRata);
    CheckBoxInicial = new QCheckBox(QStringLiteral("primeiro mês"), GroupBoxProRata);
    CheckBoxInicial->setObjectName(QStringLiteral("CheckBoxInicial"));
    CheckBoxFinal = new QCheckBox(QStringLiteral("último mês"), GroupBoxProRata);
    CheckBoxFinal->setObjectName(QStringLiteral("CheckBoxFinal"));
    gpr->addWidget(CheckBoxInicial);
    gpr->addWidget(CheckBoxFinal);
    gtab->addWidget(GroupBoxProRata, 1, 0, 1, 3);
    auto* ate = new QHBoxLayout;
    ate->addWidget(new QLabel(QStringLiteral("Calcular  ate a data"), caixaTabela));
    // The target date. DataDeTexto turns it into dataFinal, it is given to the parcel grid, and it
    // gets the focus when a run points at CampoCalculoCivil::DataFinal.
    MaskEditUltima = caixaData("MaskEditUltima", caixaTabela);
    ate->addWidget(MaskEditUltima);
    ate->addStretch();
    gtab->addLayout(ate, 2, 0, 1, 3);
    direita->addWidget(caixaTabela);
}

// The totals, with the drop-down grids of cases and tables laid over them.
void TFormAtualiza::montaPainelTotais(QBoxLayout* direita)
{
    auto* areaTotais = new QWidget(this);
    // The totals go in cell (0,0), and montaGradesEscolha places the pick grids in the same layout
    // so they overlay the totals.
    auto* sobreposta = new QGridLayout(areaTotais);
    sobreposta->setContentsMargins(0, 0, 0, 0);
    auto* totais = new QFrame(areaTotais);
    totais->setObjectName(QStringLiteral("PanelTotais"));
    totais->setFrameShape(QFrame::StyledPanel);
    auto* gtot = new QGridLayout(totais);
    gtot->setVerticalSpacing(1);
    // Each row's value label goes to m_valores[i] in LinhasTotais order. The captions of rows 13
    // and 14 are also kept so mostraTotais can replace them with the "Outros" descriptions.
    for (int i = 0; i < 16; ++i) {
        auto* c = new QLabel(QString::fromUtf8(LinhasTotais[i].caption), totais);
        c->setFont(fonteFixa());
        auto* v = new QLabel(totais);
        v->setObjectName(QString::fromLatin1(LinhasTotais[i].nome));
        v->setFont(fonteFixa());
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setMinimumWidth(170);
        gtot->addWidget(c, i, 0);
        gtot->addWidget(v, i, 1);
        m_valores[i] = v;
        if (i == 13) {
            LabelCaptionOutros1 = c;
            c->setObjectName(QStringLiteral("LabelCaptionOutros1"));
        } else if (i == 14) {
            LabelCaptionOutros2 = c;
            c->setObjectName(QStringLiteral("LabelCaptionOutros2"));
        }
    }
    BitBtnParcelas = new QPushButton(QStringLiteral("Parcelas"), totais);
    BitBtnParcelas->setObjectName(QStringLiteral("BitBtnParcelas"));
    BitBtnParcelas->setToolTip(QStringLiteral("Planilha de parcelas calculadas"));
    // Row 16 is the one just below the sixteen total rows; the button is enabled only after a
    // completed run.
    gtot->addWidget(BitBtnParcelas, 16, 0, 1, 2, Qt::AlignRight);
    sobreposta->addWidget(totais, 0, 0);

    montaGradesEscolha(sobreposta, areaTotais, m_processo, m_tabela, GridProcesso, GridTabela, BitBtnProcesso,
                       BitBtnTabela);
    direita->addWidget(areaTotais, 1);
}

// "Parametros de Multa".
void TFormAtualiza::montaQuadroMulta(QBoxLayout* direita)
{
    auto* multa = new QGroupBox(QStringLiteral("Parametros de Multa"), this);
    multa->setObjectName(QStringLiteral("GroupBoxMulta"));
    auto* gm = new QGridLayout(multa);
    gm->addWidget(new QLabel(QStringLiteral("Multa"), multa), 0, 0);
    EditMulta = novaCaixaNumero(multa, "EditMulta", 6);
    gm->addWidget(EditMulta, 0, 1);
    gm->addWidget(new QLabel(QStringLiteral("% ou"), multa), 0, 2);
    EditMultav = novaCaixaNumero(multa, "EditMultav", 6);
    gm->addWidget(EditMultav, 0, 3);
    DefineNomeCaixa(EditMultav, QStringLiteral("Multa (valor fixo)"));
    gm->addWidget(new QLabel(QStringLiteral("Incidência"), multa), 1, 0);
    // EntradaAtual casts the selected position straight into BaseMulta. Item i becomes the
    // enumerator with value i, so adding or reordering items changes what the run receives.
    CbxIncMulta = new QComboBox(multa);
    CbxIncMulta->setObjectName(QStringLiteral("CbxIncMulta"));
    CbxIncMulta->setToolTip(
        QStringLiteral("Incidência da Multa CPC: Multa sob Sentença + honorários. Padrão: Multa sob Sentença"));
    CbxIncMulta->addItems({QStringLiteral("Padrão"), QStringLiteral("475-J do CPC"), QStringLiteral("Multa Sobre Juros"),
                           QStringLiteral("Sobre Valor Original (Principal)"), QStringLiteral("Sobre Valor Corrigido"),
                           QStringLiteral("Sobre Valor Original + Juros"),
                           QStringLiteral("Sobre Valor Corrigido + Juros")});
    CbxIncMulta->setCurrentIndex(0);
    gm->addWidget(CbxIncMulta, 1, 1, 1, 3);
    direita->addWidget(multa);
}

// The PDF panel, hidden until "&Exportar PDF".
void TFormAtualiza::montaPainelPdf(QBoxLayout* direita)
{
    // Hidden until "&Exportar PDF" is pressed, and hidden again by OK, by Cancelar and whenever
    // estadoAposCalculo(false) runs. Resumo is checked by default.
    Panel7 = new QFrame(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFrameShape(QFrame::Box);
    auto* gpdf = new QHBoxLayout(Panel7);
    auto* grupoPdf = new QGroupBox(Panel7);
    auto* gg = new QVBoxLayout(grupoPdf);
    RadioResumoPdf = new QRadioButton(QStringLiteral("Resumo"), grupoPdf);
    RadioResumoPdf->setObjectName(QStringLiteral("RadioResumoPdf"));
    RadioDetalhadoPdf = new QRadioButton(QStringLiteral("Detalhado"), grupoPdf);
    RadioDetalhadoPdf->setObjectName(QStringLiteral("RadioDetalhadoPdf"));
    RadioResumoPdf->setChecked(true);
    gg->addWidget(RadioResumoPdf);
    gg->addWidget(RadioDetalhadoPdf);
    gpdf->addWidget(grupoPdf);
    BitBtnOkPdf = new QPushButton(QStringLiteral("OK"), Panel7);
    BitBtnOkPdf->setObjectName(QStringLiteral("BitBtnOkPdf"));
    BitBtnCancelarPdf = new QPushButton(QStringLiteral("Cancelar"), Panel7);
    BitBtnCancelarPdf->setObjectName(QStringLiteral("BitBtnCancelarPdf"));
    gpdf->addWidget(BitBtnOkPdf);
    gpdf->addWidget(BitBtnCancelarPdf);
    Panel7->setVisible(false);
    direita->addWidget(Panel7);
}

// The bottom panel: fees, "Outros valores" and "Honorarios Periciais".
void TFormAtualiza::montaPainelInferior(QBoxLayout* raiz)
{
    PanelInferior = new QFrame(this);
    PanelInferior->setObjectName(QStringLiteral("PanelInferior"));
    PanelInferior->setFrameShape(QFrame::StyledPanel);
    // Lets eventFilter see mouse presses on this panel so it can close both pick grids.
    PanelInferior->installEventFilter(this);
    auto* gi = new QGridLayout(PanelInferior);
    linhaHonorarios(gi, 0, PanelInferior, QStringLiteral("Honorarios"), EditHonorarios, "EditHonorarios",
                    EditHonorariosv, "EditHonorariosv");
    CheckBoxHonorarios = new QCheckBox(QStringLiteral("Honorarios c/multa"), PanelInferior);
    CheckBoxHonorarios->setObjectName(QStringLiteral("CheckBoxHonorarios"));
    gi->addWidget(CheckBoxHonorarios, 0, 4, 1, 2);
    gi->addWidget(new QLabel(QStringLiteral("Honorarios de Cump. de Sentença"), PanelInferior), 1, 0, 1, 3);
    EditHonorariosSentenca = novaCaixaNumero(PanelInferior, "EditHonorariosSentenca", 6);
    gi->addWidget(EditHonorariosSentenca, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral(" %"), PanelInferior), 1, 4);

    // EditOutros1 and EditOutros2 hold the descriptions, which feed the row captions and the
    // report texts. EditOutros1v and EditOutros2v hold the amounts bound in the constructor.
    gi->addWidget(montaOutrosValores(PanelInferior, EditOutros1, EditOutros2, EditOutros1v, EditOutros2v), 2, 0, 1, 6);
    gi->addWidget(montaQuadroPericiais(), 3, 0, 1, 6);
    raiz->addWidget(PanelInferior);
}

// "Honorarios Periciais": expert fees, shown and typed, read by no calculation.
QGroupBox* TFormAtualiza::montaQuadroPericiais()
{
    auto* periciais = new QGroupBox(QStringLiteral("Honorarios Periciais"), PanelInferior);
    auto* gper = new QHBoxLayout(periciais);
    EditHonorariosPericiais = new QLineEdit(periciais);
    EditHonorariosPericiais->setObjectName(QStringLiteral("EditHonorariosPericiais"));
    EditHonorariosPericiais->setFixedWidth(90);
    // Read by no run, but typed as the other percentages are: judged by the reader when it is left.
    ConfiguraCaixaNumero(EditHonorariosPericiais, SinalNegativo::Aceita, 2, 6);
    PermiteVazio(EditHonorariosPericiais);
    gper->addWidget(EditHonorariosPericiais);
    gper->addWidget(new QLabel(QStringLiteral("%"), periciais));
    // Both incidence boxes share this list, which ends with an empty item.
    const QStringList incidencias = {QStringLiteral("Padrão"),
                                     QStringLiteral("Sobre o Valor Corrigido + Juros + Multa"),
                                     QStringLiteral("Sobre o Valor Corrigido + Juros"),
                                     QStringLiteral("Sobre o Valor Corrigido + Multa"),
                                     QStringLiteral("Sobre o Valor Corrigido"),
                                     QStringLiteral("Sobre o Valor Original (Pricipal)"),
                                     QString()};
    // Named CbxIncPericiais1 and CbxIncPericiais2. Like cbxtaxajuros, each shows "Padrão" with no
    // item selected, and neither is stored in a member or read by EntradaAtual.
    for (int i = 1; i <= 2; ++i) {
        gper->addWidget(new QLabel(QStringLiteral("Incidência"), periciais));
        auto* c = new QComboBox(periciais);
        c->setObjectName(QStringLiteral("CbxIncPericiais%1").arg(i));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(incidencias);
        c->setCurrentIndex(-1);
        c->setEditText(QStringLiteral("Padrão"));
        gper->addWidget(c, 1);
    }
    return periciais;
}

void TFormAtualiza::ligaSinais()
{
    // Keeps the "Depois de" captions in step with the typed change dates.
    connect(RzDateTimeEditJuros1, &QLineEdit::textChanged, this,
            [this](const QString& t) { LabelDepoisdeMaskedit1->setText(QStringLiteral("Depois de ") + t); });
    connect(RzDateTimeEditJuros2, &QLineEdit::textChanged, this,
            [this](const QString& t) { LabelDepoisdeMaskedit2->setText(QStringLiteral("Depois de ") + t); });
    // Unticking copies the second rate into the third, both in memory and in the box. The hidden
    // box then holds the rate the run will use after the second date.
    connect(CheckBoxIsJurosTributarios, &QCheckBox::toggled, this, [this](bool marcado) {
        PanelJurostributarios->setVisible(marcado);
        if (!marcado) {
            m_memoria.parametros.TaxaJuros3 = m_memoria.parametros.TaxaJuros2;
            EditJuros3->setText(EditJuros2->text());
        }
    });

    connect(BitBtnParcelas, &QPushButton::clicked, this, &TFormAtualiza::BitBtnParcelasClick);
    connect(BitBtnOkPdf, &QPushButton::clicked, this, &TFormAtualiza::BitBtnOkPdfClick);
    connect(BitBtnCancelarPdf, &QPushButton::clicked, this, &TFormAtualiza::BitBtnCancelarPdfClick);

    // A cursor move or a reload of TABELA re-evaluates the table type and so the pro-rata box.
    connect(m_tabela, &Dataset::recordChanged, this, &TFormAtualiza::atualizaTipoTabela);
    connect(m_tabela, &Dataset::rowsReset, this, &TFormAtualiza::atualizaTipoTabela);
}

void TFormAtualiza::atualizaTipoTabela()
{
    // Read from the Tipo field of the current TABELA row, or an empty text when the dataset is
    // missing or closed.
    const QString tipo = m_tabela && m_tabela->isOpen() ? m_tabela->asString(QStringLiteral("Tipo")) : QString();
    m_tipoTabela = TipoTabelaDe(tipo);
    // The pro-rata boxes only mean something for monthly-percentage tables; their ticks stay as they are.
    GroupBoxProRata->setVisible(m_tipoTabela == quintara::TipoTabela::Percentual);
}

// An empty string when PROCESSO is missing, closed or empty. It is the case key for loading data,
// for the parcel grid and for the last-used setting.
QString TFormAtualiza::ProcessoAtual() const
{
    return m_processo && m_processo->isOpen() && !m_processo->isEmpty()
        ? m_processo->asString(QStringLiteral("Identificacao"))
        : QString();
}

// 0 when TABELA is missing, closed or empty; it is passed to CarregaDadosCivil and stored in the
// report request.
int TFormAtualiza::TabelaAtual() const
{
    return m_tabela && m_tabela->isOpen() && !m_tabela->isEmpty() ? m_tabela->asInt(QStringLiteral("Codigo")) : 0;
}

void TFormAtualiza::carregaPreferencias()
{
    // Restores the defaults kept in PREFER: the last case under Settings::Processo, the default
    // table and the target date. Each listed control is paired with the field it is loaded from.
    carregaPadroes({.preferencia = m_preferencia,
                    .processo = m_processo,
                    .ultimo = Settings::Processo,
                    .dataFinal = MaskEditUltima,
                    .tabela = m_tabela,
                    .tabelaPadrao = "TabelaDefault",
                    .controles = {{CheckBoxHonorarios, "HonorariosComMulta"},
                                  {CheckBoxInicial, "MesFechadoInicial"},
                                  {CheckBoxFinal, "MesFechadoFinal"},
                                  {EditMulta, "Multa"},
                                  {EditJuros, "Juros"},
                                  {EditJuros2, "Juros2"},
                                  {EditJuros3, "Juros3"},
                                  {EditHonorarios, "Honorarios"},
                                  {EditHonorariosSentenca, "HonorariosSentenca"}}});
    // The two change dates are written as dd/MM/yyyy, and their captions are refreshed right
    // after.
    RzDateTimeEditJuros1->setText(m_preferencia->asDate(QStringLiteral("DataJuros")).toString(QStringLiteral("dd/MM/yyyy")));
    RzDateTimeEditJuros2->setText(m_preferencia->asDate(QStringLiteral("DataJuros2")).toString(QStringLiteral("dd/MM/yyyy")));
    LabelDepoisdeMaskedit1->setText(QStringLiteral("Depois de ") + RzDateTimeEditJuros1->text());
    LabelDepoisdeMaskedit2->setText(QStringLiteral("Depois de ") + RzDateTimeEditJuros2->text());
}

void TFormAtualiza::guardaUltimo()
{
    // Stores the current case under the same key that carregaPreferencias gives carregaPadroes as
    // .ultimo.
    Settings::setUltimo(QString::fromLatin1(Settings::Processo), ProcessoAtual());
}

// ---- Number boxes ----

bool TFormAtualiza::eventFilter(QObject* alvo, QEvent* e)
{
    // Leaving a pick list closes it (the base's rule); a click below the parameters closes both.
    if (e->type() == QEvent::MouseButtonPress && alvo == PanelInferior) {
        mostraGrade(GridProcesso, false);
        mostraGrade(GridTabela, false);
    }
    // Always passes the event on, so the base's own rules still run and the press is not
    // swallowed.
    return JanelaCalculoBase::eventFilter(alvo, e);
}

// ---- Snapshot and run ----

EntradaCalculoCivil TFormAtualiza::EntradaAtual(ModoCalculo modo) const
{
    // Reads the boxes without changing them. Every date is parsed from its text by DataDeTexto.
    EntradaCalculoCivil e;
    e.modo = modo;
    e.dataFinal = DataDeTexto(MaskEditUltima->text());
    e.dataJuros1 = DataDeTexto(RzDateTimeEditJuros1->text());
    e.dataJuros2 = DataDeTexto(RzDateTimeEditJuros2->text());
    e.primeiroMes = CheckBoxInicial->isChecked();
    e.ultimoMes = CheckBoxFinal->isChecked();
    e.desconsiderarNegativos = CheckBoxIndiceNegativo->isChecked();
    e.jurosAntesCorrecao = CheckBoxJurosAntesCorrecao->isChecked();
    e.jurosTributarios = CheckBoxIsJurosTributarios->isChecked();
    e.honorariosComMulta = CheckBoxHonorarios->isChecked();
    e.proRata = CheckBoxProrata->isChecked();
    // The item index is cast straight to UnidadeTaxa; the displayed text goes only to the reports.
    e.unidadeTaxa = static_cast<UnidadeTaxa>(cbxtaxajuros->currentIndex());
    e.tipoJuros = RadioCompostos->isChecked() ? TipoJuros::Compostos : TipoJuros::Simples;
    e.baseMulta = static_cast<BaseMulta>(CbxIncMulta->currentIndex());
    // A copy of the bound parameters, so the forced third rate below never reaches m_memoria.
    e.parametros = m_memoria.parametros;
    // The third rate and its box are hidden while "Juros Tributários" is clear: the rate after the second change
    // date is then the second rate, never a value the user cannot see.
    if (!e.jurosTributarios)
        e.parametros.TaxaJuros3 = e.parametros.TaxaJuros2;
    // Only a window run records which boxes are empty; other modes keep the defaults of
    // parametrosVazios and gerarRastro. For example, if EditMulta and EditHonorariosv are empty,
    // the result is VazioPercMulta | VazioValorFixoHonorarios. EditJuros3 is not listed.
    if (modo == ModoCalculo::Calculo) {
        const std::pair<QLineEdit*, ParametroVazio> caixas[] = {
            {EditJuros, VazioTaxaJuros1},
            {EditJuros2, VazioTaxaJuros2},
            {EditMulta, VazioPercMulta},
            {EditMultav, VazioValorFixoMulta},
            {EditHonorarios, VazioPercHonorarios},
            {EditHonorariosSentenca, VazioPercHonorariosSentenca},
            {EditHonorariosv, VazioValorFixoHonorarios},
            {EditOutros1v, VazioValorOutros1},
            {EditOutros2v, VazioValorOutros2},
        };
        for (const auto& [caixa, marca] : caixas)
            if (caixa->text().isEmpty())
                e.parametrosVazios |= marca;
        e.gerarRastro = false;   // the window shows totals and rows only
    }
    return e;
}

bool TFormAtualiza::caixasNumericasValidas()
{
    // The third rate counts only for tax debts.
    return JanelaCalculoBase::caixasNumericasValidas(
        [this](QLineEdit* caixa) { return caixa == EditJuros3 && !CheckBoxIsJurosTributarios->isChecked(); });
}

// The input and the report texts are taken before the run, so the reports print what this run used
// even if the boxes change later.
void TFormAtualiza::BitBtnProcessarClick()
{
    if (!caixasNumericasValidas())
        return;
    const EntradaCalculoCivil entrada = EntradaAtual(ModoCalculo::Calculo);
    const TextosRelatorioCivil textos = textosDaJanela();
    ResultadoCalculoCivil r;
    QString erro;
    bool rodou = false;
    // Set only when the run succeeds; it is then shared with the report request rather than read
    // again.
    std::shared_ptr<const DadosCalculoCivil> dadosLidos;
    {
        // The window stays disabled under the hourglass for the run, and comes back however the run ends.
        BusyGuard ampulheta(this);
        // Exceptions are caught inside the guard's scope, so the window is enabled again before
        // any error dialog appears.
        try {
            auto lidos = std::make_shared<DadosCalculoCivil>();
            DadosCalculoCivil& dados = *lidos;
            if (!CarregaDadosCivil(ProcessoAtual(), TabelaAtual(), &dados, &erro)) {
                erro = QStringLiteral("Não foi possível ler os dados do cálculo: %1").arg(erro);
            } else {
                CivilEngine motor(entrada, dados);
                r = motor.Executa();
                rodou = true;
                dadosLidos = std::move(lidos);
            }
        } catch (const std::exception& ex) {
            erro = QStringLiteral("Erro no cálculo: %1").arg(QString::fromLocal8Bit(ex.what()));
        } catch (...) {
            erro = QStringLiteral("Erro no cálculo.");
        }
    }
    // Reached on a load failure or an exception, with erro holding the message; nothing else in
    // the window changes.
    if (!rodou) {
        Dialogs::instance().message(erro, MsgIcon::Error);
        return;
    }

    // Maps a field named by the run to its date box; Nenhum leaves the focus where it is.
    auto foca = [this](CampoCalculoCivil campo) {
        QWidget* caixa = nullptr;
        switch (campo) {
        case CampoCalculoCivil::Nenhum: break;
        case CampoCalculoCivil::DataFinal: caixa = MaskEditUltima; break;
        case CampoCalculoCivil::DataJuros1: caixa = RzDateTimeEditJuros1; break;
        case CampoCalculoCivil::DataJuros2: caixa = RzDateTimeEditJuros2; break;
        }
        if (caixa)
            caixa->setFocus();
    };
    // The index warning is skipped when the dates themselves were rejected.
    if (r.situacao != SituacaoCalculo::DatasInvalidas && !r.avisoIndice.isEmpty())
        MostraAviso(r.avisoIndice, true, this);
    // Each message is followed by a move to its field. The result's own focus field is applied
    // last, so it wins.
    for (const MensagemCalculo& m : r.mensagens) {
        Dialogs::instance().message(m.texto);
        foca(m.campo);
    }
    foca(r.foco);
    // Interrupted runs copy the parameters back as well, even though they stop at the next check.
    if (r.situacao == SituacaoCalculo::Concluido || r.situacao == SituacaoCalculo::Interrompido) {
        // The run zeroed the variables of the empty boxes; the hidden third rate keeps its own value.
        const double taxa3 = m_memoria.parametros.TaxaJuros3;
        m_memoria.parametros = r.parametros;
        m_memoria.parametros.TaxaJuros3 = taxa3;
    }
    // An unfinished run may have updated the parameters, but it leaves no execution, totals or
    // grid.
    if (!r.concluido())
        return;

    // Replaces any earlier execution; the report buttons use only this request.
    auto execucao = std::make_unique<ExecucaoCivil>();
    execucao->pedido = pedidoDaExecucao(entrada, r.parametros, textos, std::move(dadosLidos));
    execucao->resultados = r.resultados;
    m_execucao = std::move(execucao);

    // Must come before the grid is built, because the parcels are moved out of r on the next call.
    mostraTotais(r);
    delete m_parccalc;
    m_parccalc = NovaGradeParcelasCivil(ProcessoAtual(), std::move(r.parcelas), entrada.dataFinal, this);
    // Locks the inputs and enables "Parcelas" and, when an opener is registered, the report
    // buttons.
    estadoAposCalculo(true);
    guardaExecucao();
}

TextosRelatorioCivil TFormAtualiza::textosDaJanela() const
{
    // The texts the reports print as typed.
    TextosRelatorioCivil t;
    t.dataJuros1 = RzDateTimeEditJuros1->text();
    t.dataJuros2 = RzDateTimeEditJuros2->text();
    t.rotuloOutros1 = EditOutros1->text();
    t.rotuloOutros2 = EditOutros2->text();
    t.unidadeTaxa = cbxtaxajuros->currentText();
    return t;
}

// Builds the request the report opener receives.
PedidoRelatorioCivil TFormAtualiza::pedidoDaExecucao(const EntradaCalculoCivil& entrada,
                                                     const ParametrosCivil& parametros,
                                                     const TextosRelatorioCivil& textos,
                                                     std::shared_ptr<const DadosCalculoCivil> dados) const
{
    // The run's own input and texts, taken before it ran, with the parameter set as the run left it (the empty
    // boxes' variables zeroed): the reports print this run, whatever the boxes show when a button is pressed.
    PedidoRelatorioCivil p;
    p.entrada = entrada;
    // Report mode with no empty-box flags: the parameters below already have those variables
    // zeroed. gerarRastro goes back to the default of a fresh input, since the window run had
    // turned it off.
    p.entrada.modo = ModoCalculo::Relatorio;
    p.entrada.parametrosVazios = 0;
    p.entrada.gerarRastro = EntradaCalculoCivil{}.gerarRastro;
    p.entrada.parametros = parametros;
    p.identificacao = ProcessoAtual();
    p.codigoTabela = TabelaAtual();
    p.dados = std::move(dados);
    p.textos = textos;
    // The case block, titles and city as of this run, so that a later edit of the register or the preferences
    // never reaches its pages. When they cannot be read now, the report reads them (and says why) when asked.
    CabecalhoRelatorioCivil cabecalho;
    QString cidade;
    // If the header cannot be loaded, the request keeps a default header and no city.
    if (CarregaCabecalhoCivil(p.identificacao, &cabecalho, &cidade)) {
        p.cabecalho = cabecalho;
        p.textos.cidade = cidade;
    }
    return p;
}

// The value order must match LinhasTotais. Rows 13 and 14 show the "Outros" amounts as the run
// left them, while their captions come from the descriptions typed now.
void TFormAtualiza::mostraTotais(const ResultadoCalculoCivil& r)
{
    const Totalizadores& t = r.totais;
    const ResultadosCivis& s = r.resultados;
    const double valores[16] = {t.TotalPrincipal,         t.TotalCorrecaoPrincipal, t.TotalJurosPrincipal,
                                s.SubTotal1,              t.TotalCustas,            t.TotalCorrecaoCustas,
                                t.TotalDeducoes,          t.TotalCorrecaoDeducoes,  t.TotalJurosDeducoes,
                                s.SubTotal2,              s.ValorHonorarios,        s.ValorHonorariosSentenca,
                                s.ValorMulta,             r.parametros.ValorOutros1, r.parametros.ValorOutros2,
                                s.TotalGeral};
    for (int i = 0; i < 16; ++i)
        m_valores[i]->setText(valorComMarca(valores[i], LinhasTotais[i].marca));
    LabelCaptionOutros1->setText(captionOutros(EditOutros1->text()));
    LabelCaptionOutros2->setText(captionOutros(EditOutros2->text()));
}

// Empties every value and puts back the default "Outros" captions.
void TFormAtualiza::limpaTotais()
{
    for (QLabel* l : m_valores)
        l->clear();
    LabelCaptionOutros1->setText(CaptionOutros);
    LabelCaptionOutros2->setText(CaptionOutros);
}

// The report buttons need both a completed run and a registered opener.
void TFormAtualiza::estadoAposCalculo(bool calculado)
{
    const bool relatorios = bool(quintara::relatorios());
    BitBtnProcessar->setEnabled(!calculado);
    PanelEsquerdo->setEnabled(!calculado);
    PanelInferior->setEnabled(!calculado);
    BitBtnNovoCalculo->setEnabled(calculado);
    BitBtnParcelas->setEnabled(calculado);
    BitBtnResumo->setEnabled(calculado && relatorios);
    BitBtnDetalhado->setEnabled(calculado && relatorios);
    BitBtnExportarPdf->setEnabled(calculado && relatorios);
    if (!calculado)
        Panel7->setVisible(false);
}

// Clears only the "Outros" descriptions and amounts, in the boxes and in memory; every other
// parameter stays for the next run.
void TFormAtualiza::BitBtnNovoCalculoClick()
{
    limpaTotais();
    EditOutros1->clear();
    EditOutros2->clear();
    EditOutros1v->clear();
    EditOutros2v->clear();
    m_memoria.parametros.ValorOutros1 = 0;
    m_memoria.parametros.ValorOutros2 = 0;
    estadoAposCalculo(false);
    descartaExecucao();
    m_execucao.reset();
    delete m_parccalc;
}

void TFormAtualiza::BitBtnParcelasClick()
{
    // Nothing happens until a completed run has built the grid.
    if (m_parccalc)
        m_parccalc->exec();
}

// With no current run, or none kept, the export flag is cleared so a pending PDF choice cannot
// carry over to a later report.
void TFormAtualiza::abreRelatorio(RelatorioCivil qual, bool pdf)
{
    // A page never mixes the run with a later edit: an input changed since asks for a new run, and what is printed
    // is the run's own request, never the boxes as they stand now.
    if (!execucaoVigente() || !m_execucao) {
        ModoImpressao::defineExportaPdf(false);
        return;
    }
    // The print mode holds only until this function returns.
    const ModoImpressaoNoEscopo modo(pdf);   // for this report only
    if (const AbreRelatorioCivil& abre = relatorios())
        abre(m_execucao->pedido, qual, this);
}

void TFormAtualiza::BitBtnResumoClick() { abreRelatorio(RelatorioCivil::Resumo, false); }

void TFormAtualiza::BitBtnDetalhadoClick() { abreRelatorio(RelatorioCivil::Detalhado, false); }

// Only shows the choice panel and sets the export flag; the report opens on OK.
void TFormAtualiza::BitBtnExportarPdfClick()
{
    if (!execucaoVigente())
        return;
    Panel7->setVisible(true);
    mostraNaRolagem(Panel7);
    ModoImpressao::defineExportaPdf(true);
}

// The panel is hidden whether or not abreRelatorio found a current run.
void TFormAtualiza::BitBtnOkPdfClick()
{
    abreRelatorio(RadioDetalhadoPdf->isChecked() ? RelatorioCivil::Detalhado : RelatorioCivil::Resumo, true);
    Panel7->setVisible(false);
}

void TFormAtualiza::BitBtnCancelarPdfClick()
{
    // Clears the flag set by "&Exportar PDF" so the next report prints normally.
    ModoImpressao::defineExportaPdf(false);
    Panel7->setVisible(false);
}

// Registers the window under "Cálculos" with JanelaFlag::Calculo; each call of the factory creates
// a new window whose parent is pai.
void registraCalculoCivil()
{
    MenuRegistry::registerChild(
        QStringLiteral("Cálculos"), JanelaFlag::Calculo, [](QWidget* pai) -> QWidget* { return new TFormAtualiza(pai); },
        0, 195);
}

} // namespace quintara
