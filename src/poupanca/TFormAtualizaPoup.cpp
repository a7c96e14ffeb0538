/*
 * Runs the savings correction for one case and plan from a single window. The window opens its
 * five tables, builds its panels on them and points the number boxes at m_memoria's parameter set,
 * which is read from MemoriaModulo on construction and written back on destruction. "Calcular"
 * takes a snapshot of the controls, loads the case's balance rows and indices, checks them, runs
 * CorrecaoPoupanca and fills the hidden totals. It then rebuilds the results grid, keeps the run
 * frozen in an ExecucaoPoupanca and opens the statement from it. "Novo Calculo" drops that run and
 * clears the other amounts.
 */
#include "TFormAtualizaPoup.h"
#include "report/ModoImpressao.h"
#include "ui/AjusteJanela.h"

#include "poupanca/CarregaDadosPoupanca.h"
#include "poupanca/TFormImprimeDemonstrativoPoupanca.h"
#include "poupanca/GradeParcelasPoupanca.h"
#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Dataset.h"
#include "db/Settings.h"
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
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>
#include <cmath>

namespace quintara {

namespace {

// Default caption of the two "other amount" rows, 20 characters wide like every caption in
// LinhasTotais, so the value column stays aligned.
const QString CaptionOutros = QStringLiteral("Outros.............:");

// One row of the totals panel: the caption shown and the object name given to its value label.
struct LinhaTotal {
    const char* caption;
    const char* nome;
};
// The index of each entry is also its index in m_valores, the one mostraTotais writes. Entries 8
// and 9 are the other amounts, whose captions are replaced by captionOutros.
const LinhaTotal LinhasTotais[11] = {
    {"Principal .........:", "LabelTotalSaldo"},
    {"ValorBase .........:", "LabelTotalPrincipal"},
    {"C.M. do Principal..:", "LabelTotalCorrecaoPrincipal"},
    {"Juros Principal....:", "LabelTotalJurosPrincipal"},
    {"Sub-Total 1 .......:", "LabelSubTotal1"},
    {"Honorarios.........:", "LabelValorHonorarios"},
    {"Multa..............:", "LabelValorMulta"},
    {"Honorarios Sentença:", "LabelValorHonorariosSentenca"},
    {"Outros.............:", "LabelValorOutros1"},
    {"Outros.............:", "LabelValorOutros2"},
    {"    TOTAL GERAL ==>:", "LabelTotalGeral"},
};

// Prints the magnitude with a trailing sign, so −12.5 formats 12.5 followed by "(-)". Zero, like
// any positive value, gets "(+)".
QString porSinal(double v)
{
    return FormatFloat(kMascaraReais, std::fabs(v)) + (v < 0 ? QStringLiteral("(-)") : QStringLiteral("(+)"));
}

// Pads a typed description with dots to the same 20-character width as CaptionOutros. For "Custas"
// (6 characters) it adds 13 dots and ':', which makes 20. An empty box keeps the default caption.
QString captionOutros(const QString& descricao)
{
    if (descricao.isEmpty())
        return CaptionOutros;
    return descricao + Replica(19 - int(descricao.size()), QLatin1Char('.')) + QLatin1Char(':');
}

// Held as UTF-8 bytes and converted with fromUtf8 in montaLeiaMais, because it has accented
// letters.
const char* const TextoLeiaMais =
    "OS EXPURGOS DE ABRIL DE 1990, MAIO DE 1990 E FEVEREIRO DE 1991 NÃO SÃO ACEITOS DE FORMA UNÂNIME, AO CONTRÁRIO DOS "
    "DE JUNHO DE 1987, JANEIRO DE 1989 E MARÇO DE 1990.\n"
    "ESTES TRÊS EXPURGOS AFETAM OS VALORES CORRIGIDOS A PARTIR DE JUNHO DE 1987, JANEIRO DE 1989 E MARÇO DE 1990.\n"
    "MUITOS PROFISSIONAIS NÃO OS INCLUEM NO CÁLCULO. AQUI VOCÊ DECIDE SE ELES ENTRAM OU NÃO NO CÁLCULO.\n\n"
    "ABRIL DE 1990: 45,5240%\n"
    "MAIO DE 1990: 8,4094%\n"
    "FEVEREIRO DE 1991: 22,4794%";

} // namespace

// Gives access to the results grid of the latest run; the window keeps ownership of it.
JanelaResultados* TFormAtualizaPoup::FormParccalcPoup() const { return m_parccalc; }

// m_memoria is read before any widget exists, so the boxes that caixasNumero binds below show the
// previous opening's parameters.
TFormAtualizaPoup::TFormAtualizaPoup(QWidget* parent)
    : JanelaCalculoBase(parent), m_memoria(MemoriaModulo<MemoriaPoupanca>::le())
{
    setObjectName(QStringLiteral("FormAtualizaPoup"));
    setWindowTitle(QStringLiteral("Execucao dos calculos Cardeneta de poupança"));
    move(2, 2);
    // The tables must be open before montaJanela, because the case frame and the cases grid are
    // built on m_processo.
    abreSobAmpulheta([this] { return abreTabelas(); });
    montaJanela();
    // The parameter boxes: the variable each edits and its mask.
    ParametrosPoupanca& p = m_memoria.parametros;
    // This runs after montaJanela because it needs the boxes to exist. Each box edits the field it
    // points at, so m_memoria follows what is typed.
    caixasNumero({{EditJuros, &p.TaxaJuros1, MascaraTaxa},
                  {EditJuros2, &p.TaxaJuros2, MascaraTaxa},
                  {EditMulta, &p.PercMulta, MascaraPercentual},
                  {EditHonorarios, &p.PercHonorarios, MascaraPercentual},
                  {EditHonorariosv, &p.ValorFixoHonorarios, MascaraQuantia},
                  {EditHonorariosSentenca, &p.PercHonorariosSentenca, MascaraPercentual},
                  {EditOutros1v, &p.ValorOutros1, MascaraQuantia},
                  {EditOutros2v, &p.ValorOutros2, MascaraQuantia}});
    // This is the state before any run: the inputs are open and the post-run buttons are off.
    estadoAposCalculo(false);
    // The chosen account is an input of the run too.
    vigia([this] { return ProcessoAtual(); });
    // Installed last, once every child widget has been built.
    KeyRules::instala(this);
}

// Storing m_memoria here hands the current parameter set to the next opening of the window.
TFormAtualizaPoup::~TFormAtualizaPoup()
{
    delete m_parccalc;
    MemoriaModulo<MemoriaPoupanca>::guarda(m_memoria);
}

// Creates the five datasets as children of the window and opens them in order. It returns false at
// the first one that fails, so the tables after it stay unopened.
bool TFormAtualizaPoup::abreTabelas()
{
    m_indice = new Dataset(QStringLiteral("INDPOUP"), this);
    m_indice->setObjectName(QStringLiteral("TableIndice"));
    m_moeda = new Dataset(QStringLiteral("MOEDA"), this);
    m_moeda->setObjectName(QStringLiteral("TableMoeda"));
    m_processo = new Dataset(QStringLiteral("PROCESSOPOUP"), this);
    m_processo->setObjectName(QStringLiteral("TableProcesso"));
    m_parcela = new Dataset(QStringLiteral("PARCPOUP"), this);
    m_parcela->setObjectName(QStringLiteral("TableParcela"));
    // The parcel rows are ordered by the ChaveTipoData index and follow the selected case through
    // its Identificacao.
    m_parcela->setIndexName(QStringLiteral("ChaveTipoData"));
    m_parcela->setMasterLink(m_processo, {QStringLiteral("Identificacao")});
    m_preferencia = new Dataset(QStringLiteral("PREFER"), this);
    m_preferencia->setObjectName(QStringLiteral("TablePReferencia"));
    for (Dataset* t : {m_indice, m_moeda, m_processo, m_parcela, m_preferencia})
        if (!AbreTabela(*t))
            return false;
    return true;
}

// The window, top to bottom: the button row, the parameters, the purges note, the cases grid, the fees and the
// totals. Each panel has its own builder; ligaSinais wires them all once they exist.
void TFormAtualizaPoup::montaJanela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(4);
    montaBotoes(raiz);
    montaParametros(raiz);
    montaLeiaMais(raiz);
    montaGradeProcesso(raiz);
    montaInferior(raiz);
    montaTotais(raiz);
    raiz->addStretch();
    // This must come after montaTotais, because it writes into the value and caption labels
    // created there.
    limpaTotais();
    // This comes last because it connects widgets from several panels: the Leia Mais button and
    // panel, and the Parcelas button in the totals.
    ligaSinais();
}

void TFormAtualizaPoup::montaBotoes(QVBoxLayout* raiz)
{
    using J = TFormAtualizaPoup;
    // Each entry gives the member to fill, the object name, the caption with its '&' mnemonic, the
    // tooltip and the click slot.
    montaFilaBotoes<J>(
        this, raiz,
        {{&J::BitBtnProcessar, "BitBtnProcessar", QStringLiteral("&Calcular"),
          QStringLiteral("Processar o calculo das parcelas do processo"), &J::BitBtnProcessarClick},
         {&J::BitBtnNovoCalculo, "BitBtnNovoCalculo", QStringLiteral("&Novo Calculo"),
          QStringLiteral("Efetuar nova atualizacao"), &J::BitBtnNovoCalculoClick},
         {&J::BitBtnExportarPdf, "BitBtnExportarPdf", QStringLiteral("&Exportar PDF"),
          QStringLiteral("Exportar para PDF"), &J::BitBtnExportarPdfClick},
         {&J::BitBtnSair, "BitBtnSair", QStringLiteral("&Sair"), QStringLiteral("Sair do Formulario"),
          &J::BitBtnSairClick}});
}

// ---- Parameters: case and plan, interest, fine, index and dates ----
void TFormAtualizaPoup::montaParametros(QVBoxLayout* raiz)
{
    PanelParametros = new QFrame(this);
    PanelParametros->setObjectName(QStringLiteral("PanelParametros"));
    // The case box spans two rows on the left. Interest and fine are stacked on the right, and the
    // table box runs across both columns below.
    auto* gpar = new QGridLayout(PanelParametros);
    gpar->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(PanelParametros);
    gpar->addWidget(montaProcesso(), 0, 0, 2, 1);
    gpar->addWidget(montaTaxaJuros(), 0, 1);
    gpar->addWidget(montaMulta(), 1, 1);
    gpar->addWidget(montaTabela(), 2, 0, 1, 2);
}

QGroupBox* TFormAtualizaPoup::montaProcesso()
{
    auto* caixaProcesso = new QGroupBox(QStringLiteral("Processo"), PanelParametros);
    caixaProcesso->setObjectName(QStringLiteral("GroupBoxProcesso"));
    auto* gp = new QGridLayout(caixaProcesso);
    // montaQuadroCaso returns the first free grid row, so the plan line goes right below the case
    // block.
    int linha = montaQuadroCaso(caixaProcesso, gp, m_processo, BitBtnProcesso);
    gp->addWidget(new QLabel(QStringLiteral("Plano"), caixaProcesso), linha, 0);
    cbxPlano = new QComboBox(caixaProcesso);
    cbxPlano->setObjectName(QStringLiteral("cbxPlano"));
    // The box is editable but NoInsert, so typed text never becomes an item. PlanoAtual then finds
    // no plan for it.
    cbxPlano->setEditable(true);
    cbxPlano->setInsertPolicy(QComboBox::NoInsert);
    // Items keep the order of PlanosPoupanca; PlanoAtual matches them by their nomeCalculo text.
    for (const PlanoPoupanca& plano : PlanosPoupanca())
        cbxPlano->addItem(plano.nomeCalculo);
    cbxPlano->setCurrentIndex(0);
    gp->addWidget(cbxPlano, linha, 1, 1, 2);
    gp->setColumnStretch(1, 1);
    return caixaProcesso;
}

QGroupBox* TFormAtualizaPoup::montaTaxaJuros()
{
    auto* taxa = new QGroupBox(QStringLiteral("Valor da Taxa de Juros"), PanelParametros);
    taxa->setObjectName(QStringLiteral("GroupBoxTaxaJuros"));
    auto* gt = new QGridLayout(taxa);
    gt->addWidget(new QLabel(QStringLiteral("Antes de 01/01/2003"), taxa), 0, 0);
    EditJuros = novaCaixaNumero(taxa, "EditJuros", 6);
    gt->addWidget(EditJuros, 0, 1);
    gt->addWidget(new QLabel(QStringLiteral("%"), taxa), 0, 2);
    gt->addWidget(new QLabel(QStringLiteral("Depois de 01/01/2003"), taxa), 1, 0);
    EditJuros2 = novaCaixaNumero(taxa, "EditJuros2", 6);
    gt->addWidget(EditJuros2, 1, 1);
    gt->addWidget(new QLabel(QStringLiteral("%"), taxa), 1, 2);
    cbxtaxajuros = new QComboBox(taxa);
    cbxtaxajuros->setObjectName(QStringLiteral("cbxtaxajuros"));
    // Item order matters: EntradaAtual reads index 1 as a yearly rate and anything else as a
    // monthly rate.
    cbxtaxajuros->addItems({QStringLiteral("ao mes"), QStringLiteral("ao ano")});
    cbxtaxajuros->setCurrentIndex(0);
    gt->addWidget(cbxtaxajuros, 2, 0, 1, 3);
    gt->addWidget(montaTipoJuros(taxa, RadioSimples, RadioCompostos), 3, 0, 1, 3);
    CheckBoxProrata = new QCheckBox(QStringLiteral("Considerar o Pro RataDie"), taxa);
    CheckBoxProrata->setObjectName(QStringLiteral("CheckBoxProrata"));
    CheckBoxProrata->setToolTip(QStringLiteral("Calculo dos juros nos periodos fracionados  - (Na duvida, deixe a opcao "
                                               "pro-rata die, que e mais largamente utilizada)"));
    gt->addWidget(CheckBoxProrata, 4, 0, 1, 3);
    return taxa;
}

QGroupBox* TFormAtualizaPoup::montaMulta()
{
    auto* multa = new QGroupBox(QStringLiteral("Multa"), PanelParametros);
    multa->setObjectName(QStringLiteral("GroupBoxMulta"));
    auto* gm = new QGridLayout(multa);
    gm->addWidget(new QLabel(QStringLiteral("Multa"), multa), 0, 0);
    EditMulta = novaCaixaNumero(multa, "EditMulta", 6);
    // The correction applies no negative fine (and the statement would print one): the box refuses the sign.
    InstalaFiltroNumero(EditMulta, SinalNegativo::Recusa);
    gm->addWidget(EditMulta, 0, 1);
    gm->addWidget(new QLabel(QStringLiteral("%"), multa), 0, 2);
    gm->addWidget(new QLabel(QStringLiteral("Incidência"), multa), 1, 0);
    CbxIncMulta = new QComboBox(multa);
    CbxIncMulta->setObjectName(QStringLiteral("CbxIncMulta"));
    CbxIncMulta->setToolTip(QStringLiteral("CPC: Multa sob Sentença + honorários. Padrão: Multa sob Sentença"));
    // EntradaAtual sets multa475J only for index 1, the second item.
    CbxIncMulta->addItems({QStringLiteral("Padrão"), QStringLiteral("475-J do CPC")});
    CbxIncMulta->setCurrentIndex(0);
    gm->addWidget(CbxIncMulta, 1, 1, 1, 2);
    return multa;
}

QGroupBox* TFormAtualizaPoup::montaTabela()
{
    auto* tabela = new QGroupBox(QStringLiteral("Tabela: Poupança Diária"), PanelParametros);
    tabela->setObjectName(QStringLiteral("GroupBoxTabela"));
    auto* gtab = new QGridLayout(tabela);
    auto* fechado = new QGroupBox(QStringLiteral("Mes fechado"), tabela);
    auto* gf = new QHBoxLayout(fechado);
    CheckBoxInicial = new QCheckBox(QStringLiteral("data inicial"), fechado);
    CheckBoxInicial->setObjectName(QStringLiteral("CheckBoxInicial"));
    CheckBoxFinal = new QCheckBox(QStringLiteral("data final"), fechado);
    CheckBoxFinal->setObjectName(QStringLiteral("CheckBoxFinal"));
    gf->addWidget(CheckBoxInicial);
    gf->addWidget(CheckBoxFinal);
    gtab->addWidget(fechado, 0, 0, 1, 3);
    gtab->addWidget(new QLabel(QStringLiteral("Calcular ate a data"), tabela), 1, 0);
    MaskEditUltima = new QLineEdit(tabela);
    MaskEditUltima->setObjectName(QStringLiteral("MaskEditUltima"));
    // EntradaAtual parses this text with DataDeTexto. If the date is invalid, BitBtnProcessarClick
    // stops with "Data final inválida" and focuses this box.
    MaskEditUltima->setInputMask(QStringLiteral("99/99/9999;_"));
    MaskEditUltima->setMaximumWidth(100);
    gtab->addWidget(MaskEditUltima, 1, 1);
    gtab->addWidget(new QLabel(QStringLiteral("Deseja incluir os 3 expurgos?"), tabela), 2, 0);
    CbxExpurgos = new QComboBox(tabela);
    CbxExpurgos->setObjectName(QStringLiteral("CbxExpurgos"));
    // "SIM" must stay at index 0: EntradaAtual includes the purges only when index 0 is chosen.
    CbxExpurgos->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
    CbxExpurgos->setCurrentIndex(0);
    gtab->addWidget(CbxExpurgos, 2, 1);
    BitBtnLeiaMais = new QPushButton(QStringLiteral("Leia Mais"), tabela);
    BitBtnLeiaMais->setObjectName(QStringLiteral("BitBtnLeiaMais"));
    BitBtnLeiaMais->setFlat(true);
    gtab->addWidget(BitBtnLeiaMais, 2, 2);
    return tabela;
}

// "Leia Mais": the purges that not everyone accepts.
void TFormAtualizaPoup::montaLeiaMais(QVBoxLayout* raiz)
{
    // The panel is hidden until BitBtnLeiaMais shows it, and its own Sair button hides it again.
    PanelLeiaMais = new QFrame(this);
    PanelLeiaMais->setObjectName(QStringLiteral("PanelLeiaMais"));
    PanelLeiaMais->setFrameShape(QFrame::Box);
    auto* gl = new QVBoxLayout(PanelLeiaMais);
    auto* texto = new QPlainTextEdit(QString::fromUtf8(TextoLeiaMais), PanelLeiaMais);
    texto->setObjectName(QStringLiteral("MemoLeiaMais"));
    texto->setReadOnly(true);
    gl->addWidget(texto);
    auto* sairLeia = new QPushButton(QStringLiteral("&Sair"), PanelLeiaMais);
    // ligaSinais finds this button by this object name, so the two must match.
    sairLeia->setObjectName(QStringLiteral("BitBtnSairLeiaMais"));
    gl->addWidget(sairLeia, 0, Qt::AlignRight);
    PanelLeiaMais->setVisible(false);
    raiz->addWidget(PanelLeiaMais);
}

// The cases grid, dropped over the window by the case button.
void TFormAtualizaPoup::montaGradeProcesso(QVBoxLayout* raiz)
{
    // The grid starts at its built state; mostraGrade shows or hides it, through the case button
    // or a click on PanelInferior.
    GridProcesso = montaGradeEscolha(this, m_processo, gradeCasos(), BitBtnProcesso);
    raiz->addWidget(GridProcesso);
}

// ---- Fees and other amounts ----
void TFormAtualizaPoup::montaInferior(QVBoxLayout* raiz)
{
    PanelInferior = new QFrame(this);
    PanelInferior->setObjectName(QStringLiteral("PanelInferior"));
    PanelInferior->setFrameShape(QFrame::StyledPanel);
    // The filter lets eventFilter close the cases list when the fees panel is clicked.
    PanelInferior->installEventFilter(this);
    auto* gi = new QGridLayout(PanelInferior);
    linhaHonorarios(gi, 0, PanelInferior, QStringLiteral("Honorarios"), EditHonorarios, "EditHonorarios",
                    EditHonorariosv, "EditHonorariosv");
    CheckBoxHonorarios = new QCheckBox(QStringLiteral("Honorarios c/multa"), PanelInferior);
    CheckBoxHonorarios->setObjectName(QStringLiteral("CheckBoxHonorarios"));
    gi->addWidget(CheckBoxHonorarios, 0, 4);
    gi->addWidget(new QLabel(QStringLiteral("Honorarios de Cumprimento de Sentença"), PanelInferior), 1, 0, 1, 3);
    EditHonorariosSentenca = novaCaixaNumero(PanelInferior, "EditHonorariosSentenca", 6);
    gi->addWidget(EditHonorariosSentenca, 1, 3);
    gi->addWidget(montaOutrosValores(PanelInferior, EditOutros1, EditOutros2, EditOutros1v, EditOutros2v), 2, 0, 1, 5);
    raiz->addWidget(PanelInferior);
}

// ---- Totals, kept but not shown ----
void TFormAtualizaPoup::montaTotais(QVBoxLayout* raiz)
{
    // Builds one caption label and one value label per LinhasTotais entry. The panel stays hidden,
    // so the totals and its Parcelas button are never visible.
    PanelTotais = new QFrame(this);
    PanelTotais->setObjectName(QStringLiteral("PanelTotais"));
    auto* gtot = new QGridLayout(PanelTotais);
    for (int i = 0; i < 11; ++i) {
        auto* c = new QLabel(QString::fromUtf8(LinhasTotais[i].caption), PanelTotais);
        c->setFont(fonteFixa());
        auto* v = new QLabel(PanelTotais);
        v->setObjectName(QString::fromLatin1(LinhasTotais[i].nome));
        v->setFont(fonteFixa());
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gtot->addWidget(c, i, 0);
        gtot->addWidget(v, i, 1);
        // mostraTotais and limpaTotais reach the value labels only through m_valores, by the same
        // index.
        m_valores[size_t(i)] = v;
        // The caption labels of rows 8 and 9 are kept because their text follows the descriptions
        // typed for the other amounts.
        if (i == 8) {
            LabelCaptionOutros1 = c;
            c->setObjectName(QStringLiteral("LabelCaptionOutros1"));
        } else if (i == 9) {
            LabelCaptionOutros2 = c;
            c->setObjectName(QStringLiteral("LabelCaptionOutros2"));
        }
    }
    BitBtnParcelas = new QPushButton(QStringLiteral("Parcelas"), PanelTotais);
    BitBtnParcelas->setObjectName(QStringLiteral("BitBtnParcelas"));
    gtot->addWidget(BitBtnParcelas, 11, 0, 1, 2);
    PanelTotais->setVisible(false);
    raiz->addWidget(PanelTotais);
}

void TFormAtualizaPoup::ligaSinais()
{
    connect(BitBtnLeiaMais, &QPushButton::clicked, this, [this] {
        PanelLeiaMais->setVisible(true);
        // The panel may open below the visible area, so it is scrolled into view.
        mostraNaRolagem(PanelLeiaMais);
    });
    connect(PanelLeiaMais->findChild<QPushButton*>(QStringLiteral("BitBtnSairLeiaMais")), &QPushButton::clicked, this,
            [this] { PanelLeiaMais->setVisible(false); });
    connect(BitBtnParcelas, &QPushButton::clicked, this, &TFormAtualizaPoup::BitBtnParcelasClick);
}

void TFormAtualizaPoup::mostraGrade(bool mostra) { JanelaCalculoBase::mostraGrade(GridProcesso, mostra); }

QString TFormAtualizaPoup::ProcessoAtual() const
{
    // Returns an empty string when the table is missing, closed or has no rows. Otherwise it
    // returns the current row's Identificacao, which is the key used for loading, for the grid and
    // for the last saved case.
    return m_processo && m_processo->isOpen() && !m_processo->isEmpty()
        ? m_processo->asString(QStringLiteral("Identificacao"))
        : QString();
}

QString TFormAtualizaPoup::PlanoAtual() const
{
    // The box takes typing: a text that is no plan's item is no plan.
    for (const PlanoPoupanca& plano : PlanosPoupanca())
        if (plano.nomeCalculo == cbxPlano->currentText())
            return plano.letra;
    return {};
}

QString TFormAtualizaPoup::TextoPlano() const { return cbxPlano->currentText(); }
QString TFormAtualizaPoup::DescricaoOutros1() const { return EditOutros1->text(); }
QString TFormAtualizaPoup::DescricaoOutros2() const { return EditOutros2->text(); }

void TFormAtualizaPoup::carregaPreferencias()
{
    // Each control is paired with the name of the preference it takes. The last case is read from
    // the Settings::Processopoup entry.
    carregaPadroes({.preferencia = m_preferencia,
                    .processo = m_processo,
                    .ultimo = Settings::Processopoup,
                    .dataFinal = MaskEditUltima,
                    .controles = {{CheckBoxHonorarios, "HonorariosComMulta"},
                                  {CheckBoxInicial, "MesFechadoInicial"},
                                  {CheckBoxFinal, "MesFechadoFinal"},
                                  {EditMulta, "Multa"},
                                  {EditJuros, "Juros"},
                                  {EditJuros2, "Juros2"},
                                  {EditHonorarios, "Honorarios"},
                                  {EditHonorariosSentenca, "HonorariosSentenca"}}});
}

void TFormAtualizaPoup::guardaUltimo()
{
    // Writes to the same Settings key that carregaPreferencias reads as .ultimo.
    Settings::setUltimo(QString::fromLatin1(Settings::Processopoup), ProcessoAtual());
}

// ---- Number boxes ----

bool TFormAtualizaPoup::eventFilter(QObject* alvo, QEvent* e)
{
    // A click below the parameters closes the cases list (leaving it closes it too: the base's rule).
    if (e->type() == QEvent::MouseButtonPress && alvo == PanelInferior)
        mostraGrade(false);
    // Every event still reaches the base class, so its own closing rule keeps working.
    return JanelaCalculoBase::eventFilter(alvo, e);
}

// ---- Snapshot and run ----

EntradaPoupanca TFormAtualizaPoup::EntradaAtual() const
{
    // Takes a snapshot of the controls at call time. The parameters are copied from m_memoria here
    // and copied again after zeraParametrosDasCaixasVazias in BitBtnProcessarClick.
    EntradaPoupanca e;
    e.dataFinal = DataDeTexto(MaskEditUltima->text());
    e.incluiExpurgos = CbxExpurgos->currentIndex() == 0;
    e.mesFechadoInicial = CheckBoxInicial->isChecked();
    e.mesFechadoFinal = CheckBoxFinal->isChecked();
    e.proRata = CheckBoxProrata->isChecked();
    e.unidadeTaxa = cbxtaxajuros->currentIndex() == 1 ? UnidadeTaxa::Ano : UnidadeTaxa::Mes;
    e.jurosCompostos = RadioCompostos->isChecked();
    e.multa475J = CbxIncMulta->currentIndex() == 1;
    e.honorariosComMulta = CheckBoxHonorarios->isChecked();
    e.parametros = m_memoria.parametros;
    return e;
}

void TFormAtualizaPoup::BitBtnProcessarClick()
{
    // "&Calcular" pressed from the keyboard leaves the focus in the box being typed: its exit rule runs first.
    if (!caixasNumericasValidas())
        return;

    // Each check below returns before anything runs. Only the stale-index warning lets the run
    // continue.
    DadosPoupanca dados;
    QString erro;
    if (!CarregaDadosPoupanca(ProcessoAtual(), PlanoAtual(), &dados, &erro)) {
        Dialogs::instance().message(QStringLiteral("Não foi possível ler os dados do cálculo: %1").arg(erro), MsgIcon::Error);
        return;
    }
    // When the case has no rows for the chosen plan, the message names the plan by the text of its
    // box.
    if (dados.saldos.empty()) {
        Dialogs::instance().message(QStringLiteral("Não Existe nenhuma parcela referente ao Plano ") + cbxPlano->currentText(),
                                    MsgIcon::Error);
        return;
    }
    EntradaPoupanca entrada = EntradaAtual();
    if (!entrada.dataFinal.isValid()) {
        Dialogs::instance().message(QStringLiteral("Data final inválida !!"));
        MaskEditUltima->setFocus();
        return;
    }
    // The last index date is the last element of dados.indices. A later MesIndice for the final
    // date only warns, because the run still goes on.
    if (!dados.indices.empty()) {
        const QDate ultima = dados.indices.back().data;
        if (MesIndice(entrada.dataFinal) > MesIndice(ultima))
            MostraAviso(QStringLiteral("Atenção !! você escolheu a data do calculo em ") + DateToStr(entrada.dataFinal)
                            + QStringLiteral(" entretanto, o Índice (Poupança Diária) está atualizado até a data ")
                            + DateToStr(ultima)
                            + QStringLiteral(". Esteja ciente de que a correção não será aplicada após o mês de ")
                            + FormatDateTime(QStringLiteral("mmmm/yyyy"), ultima)
                            + QStringLiteral(". Por favor atualize o Índice!!!"),
                        true, this);
    } else {
        // A case with no indices stops here, before the plan check on its rows.
        Dialogs::instance().message(QStringLiteral("Tabela sem índices cadastrados !"));
        return;
    }

    // A row that the register could not have written (no anniversary day of its plan) is named; nothing is run.
    if (const QString foraDoPlano = LinhaForaDoPlano(dados.saldos); !foraDoPlano.isEmpty()) {
        Dialogs::instance().message(foraDoPlano, MsgIcon::Error);
        return;
    }
    ResultadoPoupanca r;
    {
        // The busy cursor covers only the run itself, not the messages before or after it.
        BusyGuard ampulheta(this);
        // Boxes left empty are zeroed in m_memoria first, and only then are the parameters copied
        // again, so the run sees those zeros rather than the values the snapshot took earlier.
        zeraParametrosDasCaixasVazias();
        entrada.parametros = m_memoria.parametros;
        r = CorrecaoPoupanca(entrada, dados).Executa();
    }
    // A failed run with no message returns quietly and leaves the earlier totals and grid as they
    // were.
    if (!r.concluido()) {
        if (!r.mensagem.isEmpty())
            Dialogs::instance().message(r.mensagem, MsgIcon::Error);
        return;
    }
    // The totals and the grid read r before it is moved into the kept run below; after the move, r
    // must not be used.
    mostraTotais(r);
    // The previous grid is deleted before it is replaced, so only one grid is kept per window.
    delete m_parccalc;
    m_parccalc = NovaGradeParcelasPoupanca(ProcessoAtual(), r, this);
    guardaExecucaoPoupanca(entrada, std::move(r));
    // This locks the inputs so that nothing shown can drift from the kept run before the statement
    // opens.
    estadoAposCalculo(true);
    guardaExecucao();
    abreDemonstrativo(false);
}

void TFormAtualizaPoup::guardaExecucaoPoupanca(const EntradaPoupanca& entrada, ResultadoPoupanca r)
{
    // Everything the statement prints is taken now, from the run.
    auto x = std::make_unique<ExecucaoPoupanca>();
    x->entrada = entrada;
    x->resultado = std::move(r);
    // City is blank when PREFER is closed or empty. Descriptions and header are read now, so later
    // edits never reach this run's pages.
    const bool temPrefer = m_preferencia->isOpen() && !m_preferencia->isEmpty();
    x->textos.cidade = temPrefer ? m_preferencia->asString(QStringLiteral("Cidade")) : QString();
    x->textos.descricaoOutros1 = DescricaoOutros1();
    x->textos.descricaoOutros2 = DescricaoOutros2();
    x->cabecalho = CabecalhoDoProcesso(m_processo, m_preferencia);
    // This replaces any earlier run, and the earlier ExecucaoPoupanca is freed with it.
    m_execucao = std::move(x);
}

void TFormAtualizaPoup::mostraTotais(const ResultadoPoupanca& r)
{
    const Totalizadores& t = r.totais;
    const ResultadosPoupanca& s = r.resultados;
    const ParametrosPoupanca& p = m_memoria.parametros;
    // The first row shows NonoTotal with three spaces in place of a sign, keeping it aligned with
    // the "(+)" rows. Rows that can go negative use porSinal.
    m_valores[0]->setText(FormatFloat(kMascaraReais, t.NonoTotal) + QStringLiteral("   "));
    m_valores[1]->setText(FormatFloat(kMascaraReais, t.TotalPrincipal) + QStringLiteral("(+)"));
    m_valores[2]->setText(FormatFloat(kMascaraReais, t.TotalCorrecaoPrincipal) + QStringLiteral("(+)"));
    m_valores[3]->setText(FormatFloat(kMascaraReais, t.TotalJurosPrincipal) + QStringLiteral("(+)"));
    m_valores[4]->setText(FormatFloat(kMascaraReais, s.SubTotal1) + QStringLiteral("(+)"));
    m_valores[5]->setText(porSinal(s.ValorHonorarios));
    m_valores[6]->setText(FormatFloat(kMascaraReais, s.ValorMulta) + QStringLiteral("(+)"));
    m_valores[7]->setText(porSinal(s.ValorHonorariosSentenca));
    // The other amounts come from the parameter set, not from the run's results.
    m_valores[8]->setText(porSinal(p.ValorOutros1));
    m_valores[9]->setText(porSinal(p.ValorOutros2));
    m_valores[10]->setText(porSinal(s.TotalGeral));
    // Captions are built from the boxes' current text, the same text guardaExecucaoPoupanca keeps
    // for the statement.
    LabelCaptionOutros1->setText(captionOutros(EditOutros1->text()));
    LabelCaptionOutros2->setText(captionOutros(EditOutros2->text()));
}

void TFormAtualizaPoup::limpaTotais()
{
    for (QLabel* l : m_valores)
        l->clear();
    // Restores the default captions that mostraTotais may have replaced with typed descriptions.
    LabelCaptionOutros1->setText(CaptionOutros);
    LabelCaptionOutros2->setText(CaptionOutros);
}

void TFormAtualizaPoup::estadoAposCalculo(bool calculado)
{
    // The first list is the input side (Calcular and the two input panels). The second is the
    // controls that only act on a finished run.
    estadoDosControles(calculado, {BitBtnProcessar, PanelParametros, PanelInferior},
                       {BitBtnNovoCalculo, BitBtnExportarPdf, BitBtnParcelas});
}

void TFormAtualizaPoup::BitBtnNovoCalculoClick()
{
    limpaTotais();
    EditOutros1->clear();
    EditOutros2->clear();
    EditOutros1v->clear();
    EditOutros2v->clear();
    // The other-amount boxes write into m_memoria, so they are zeroed there too. Otherwise the
    // next run, and the next opening of the window, would bring them back. The rest of the
    // parameters are kept.
    m_memoria.parametros.ValorOutros1 = 0;
    m_memoria.parametros.ValorOutros2 = 0;
    estadoAposCalculo(false);
    descartaExecucao();
    // Dropping m_execucao makes abreDemonstrativo return without a page until a new run finishes.
    m_execucao.reset();
    delete m_parccalc;
}

void TFormAtualizaPoup::BitBtnParcelasClick()
{
    // Shows the grid modally, and only when a run has built one.
    if (m_parccalc)
        m_parccalc->exec();
}

void TFormAtualizaPoup::abreDemonstrativo(bool pdf)
{
    // A page never mixes the run with a later edit.
    if (!execucaoVigente() || !m_execucao)
        return;
    // For this statement only: the grid's "Imprimir" previews afterwards.
    const ModoImpressaoNoEscopo modo(pdf);
    // The statement form lives only inside this call. It is shown, hidden, pending events are
    // processed and it is deleted, all while modo is in scope.
    auto* d = new TFormImprimeDemonstrativoPoupanca(*m_execucao);
    d->show();
    d->hide();
    QApplication::processEvents();
    delete d;
}

// Exporting follows the same path as the statement opened after a run, with the PDF mode on.
void TFormAtualizaPoup::BitBtnExportarPdfClick() { abreDemonstrativo(true); }

} // namespace quintara
