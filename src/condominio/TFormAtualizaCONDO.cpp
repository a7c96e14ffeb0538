/*
 * Runs the condominium calculation from its window. The constructor opens the tables, builds the
 * controls and binds the parameter boxes to m_memoria, which is read from MemoriaModulo on
 * construction and stored back in the destructor. A run takes a snapshot of the boxes
 * (EntradaAtual) and of the chosen units (EscolhaAtual), loads the data, runs CondominioEngine and
 * fills the result grid and totals. It then keeps in m_demonstrativo every input the statement
 * prints, so the preview and PDF buttons print that run and nothing edited after it. Novo Calculo
 * drops the kept run and clears the screen.
 */
#include "TFormAtualizaCONDO.h"

#include "condominio/CarregaDadosCondominio.h"
#include "condominio/DemonstrativoCondominio.h"
#include "condominio/TFormImprimeCONDO.h"
#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Database.h"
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
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace quintara {

namespace {


// Column 0 is the condominium that the grid shows and escolheCondominio reads; the second column
// is hidden in the grid.
const QString SqlCondominios = QStringLiteral(
    "select  distinct(secretaria) as secretaria, identificacao from  PROCESSOCONDO group by secretaria");

// Item texts shared by the incidence lists; their positions are the IncidenciaHonorarios indexes
// the statement reads.
const QString IncideCorrigidoJuros = QStringLiteral("Sobre o Valor Corrigido + Juros");
const QString IncideCorrigido = QStringLiteral("Sobre o Valor Corrigido");

// An incidence list of the fees panel.
QComboBox* listaIncidencia(QWidget* pai, const char* nome, const QStringList& itens, int inicial)
{
    auto* b = new QComboBox(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(QStringLiteral("Incidência dos Honorarios"));
    b->addItems(itens);
    b->setCurrentIndex(inicial);
    return b;
}

} // namespace

// The module memory is read in the initializer, before the boxes are bound to its parameters
// below.
TFormAtualizaCONDO::TFormAtualizaCONDO(QWidget* parent)
    : JanelaCalculoBase(parent), m_memoria(MemoriaModulo<MemoriaCondominio>::le())
{
    setObjectName(QStringLiteral("FormAtualizaCONDO"));
    setWindowTitle(QStringLiteral("Execucao dos calculos "));
    // The tables open before the controls are built, because the table box, the condominium grid
    // and the unit grid take m_tabela, m_condominios and m_aptoLoja as their data.
    abreSobAmpulheta([this] { return abreTabelas(); });
    montaJanela();
    // The parameter boxes: the variable each edits, its mask and the decimals its cleaning keeps.
    ParametrosCondominio& p = m_memoria.parametros;
    // Each box edits its own field of m_memoria.parametros, and EntradaAtual copies those fields
    // into a run.
    caixasNumero({{EditJuros, &p.TaxaJuros1, MascaraTaxa},
                  {EditJuros2, &p.TaxaJuros2, MascaraTaxa},
                  {EditMulta, &p.PercMulta, MascaraPercentual},
                  {EditHonorarios, &p.PercHonorarios, MascaraPercentual},
                  {EditHonorariosv, &p.ValorFixoHonorarios, MascaraQuantia},
                  {EditHonorariosSentenca, &p.PercHonorariosSentenca, MascaraPercentual},
                  {EditHonorariosPericiaisv, &p.ValorHonorariosPericiais, MascaraQuantia},
                  {EditOutros1v, &p.ValorOutros1, MascaraQuantia},
                  {EditOutros2v, &p.ValorOutros2, MascaraQuantia}});
    // A fresh window has no run, so nothing can be printed or discarded yet.
    estadoAposCalculo(false);
    BitBtnExportarPdf->setEnabled(false);
    BitBtnVisualizar->setEnabled(false);
    BitBtnNovoCalculo->setEnabled(false);
    // The chosen units and table are inputs of the run too.
    vigia([this] { return UnidadeAtual(); });
    vigia([this] { return EscolhaAtual().identificacao; });
    vigia([this] { return QString::number(TabelaAtual()); });
    KeyRules::instala(this);
}

TFormAtualizaCONDO::~TFormAtualizaCONDO()
{
    // Stores the parameters and the statement symbol for the next opening of the window.
    MemoriaModulo<MemoriaCondominio>::guarda(m_memoria);
}

bool TFormAtualizaCONDO::abreTabelas()
{
    m_tabela = new Dataset(QStringLiteral("TABELA"), this);
    m_tabela->setObjectName(QStringLiteral("TableTabela"));
    m_indice = new Dataset(QStringLiteral("INDICE"), this);
    // INDICE follows the current row of TABELA, linking Codigo to Tabela.
    m_indice->setMasterLink(m_tabela, {QStringLiteral("Codigo")}, {QStringLiteral("Tabela")});
    m_moeda = new Dataset(QStringLiteral("MOEDA"), this);
    m_processo = new Dataset(QStringLiteral("PROCESSOCONDO"), this);
    m_processo->setObjectName(QStringLiteral("TableProcesso"));
    m_parcela = new Dataset(QStringLiteral("PARCELACONDO"), this);
    // The fees follow the current unit through Identificacao, in ChaveTipoData order.
    m_parcela->setIndexName(QStringLiteral("ChaveTipoData"));
    m_parcela->setMasterLink(m_processo, {QStringLiteral("Identificacao")});
    m_preferencia = new Dataset(QStringLiteral("PREFER"), this);
    // A second dataset over PROCESSOCONDO, indexed by ChaveSecretaria. The unit list can then be
    // ranged by condominium without moving m_processo, which holds the statement's case.
    m_aptoLoja = new Dataset(QStringLiteral("PROCESSOCONDO"), this);
    m_aptoLoja->setObjectName(QStringLiteral("ProcessoAptoLojaTable"));
    m_aptoLoja->setIndexName(QStringLiteral("ChaveSecretaria"));
    m_condominios = new QSqlQueryModel(this);
    m_condominios->setObjectName(QStringLiteral("ProcessoCondominioTable"));
    // The first table that fails to open makes this return false; the condominium query runs only
    // when all six have opened.
    for (Dataset* t : {m_tabela, m_indice, m_moeda, m_processo, m_parcela, m_preferencia})
        if (!AbreTabela(*t))
            return false;
    QSqlQuery q(Database::connection());
    q.exec(SqlCondominios);
    m_condominios->setQuery(std::move(q));
    m_condominios->setHeaderData(0, Qt::Horizontal, QStringLiteral("Condominio"));
    return AbreTabela(*m_aptoLoja);
}

// ligaSinais comes last because it connects to the grids and datasets created above.
// montaGradeParcelas must follow montaBotoes, because it inserts its rows right after the button
// row.
void TFormAtualizaCONDO::montaJanela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(4);
    montaBotoes(raiz);

    QGroupBox* caixaTabela = montaQuadroTabela();
    montaPainelJuros();
    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(caixaTabela, 1);
    linha1->addWidget(PanelJuros);
    raiz->addLayout(linha1);

    montaQuadroFiltros(raiz);
    montaPainelInferior(raiz);
    montaGradeParcelas(raiz);

    ligaSinais();
}

void TFormAtualizaCONDO::montaBotoes(QBoxLayout* raiz)
{
    using J = TFormAtualizaCONDO;
    montaFilaBotoes<J>(
        this, raiz,
        {{&J::BitBtnSair, "BitBtnSair", QStringLiteral("&Sair"), QStringLiteral("Sair do Formulario"),
          &J::BitBtnSairClick},
         {&J::BitBtnNovoCalculo, "BitBtnNovoCalculo", QStringLiteral("&Novo Calculo"),
          QStringLiteral("Efetuar nova atualizacao"), &J::BitBtnNovoCalculoClick},
         {&J::BitBtnProcessar, "BitBtnProcessar", QStringLiteral("&Calcular"),
          QStringLiteral("Processar o calculo das parcelas do processo"), &J::BitBtnProcessarClick},
         {&J::BitBtnExportarPdf, "BitBtnExportarPdf", QStringLiteral("&Exportar PDF"),
          QStringLiteral("Exportar para PDF"), &J::BitBtnExportarPdfClick},
         {&J::BitBtnVisualizar, "BitBtnVisualizar", QStringLiteral("Visualizar"),
          QStringLiteral("Impressao dos calculos com Demonstracao"), &J::BitBtnVisualizarClick}});
}

// "Tabela": the index table with its drop-down grid, the target date, pro rata and fine.
QGroupBox* TFormAtualizaCONDO::montaQuadroTabela()
{
    auto* caixaTabela = new QGroupBox(QStringLiteral("Tabela"), this);
    auto* gt = new QGridLayout(caixaTabela);
    BitBtnTabela = montaLinhaTabela(caixaTabela, gt, m_tabela);
    gt->addWidget(new QLabel(QStringLiteral("Calcular ate a data"), caixaTabela), 1, 0);
    MaskEditUltima = new QLineEdit(caixaTabela);
    MaskEditUltima->setObjectName(QStringLiteral("MaskEditUltima"));
    // DataFinal parses this text; a date not typed in full gives an invalid date, which
    // BitBtnProcessarClick rejects before loading anything.
    MaskEditUltima->setInputMask(QStringLiteral("99/99/9999;_"));
    MaskEditUltima->setMaximumWidth(100);
    gt->addWidget(MaskEditUltima, 1, 1);
    CheckBoxProrata = new QCheckBox(QStringLiteral("Considerar o Pro RataDie"), caixaTabela);
    CheckBoxProrata->setObjectName(QStringLiteral("CheckBoxProrata"));
    CheckBoxProrata->setToolTip(QStringLiteral("Calculo dos juros nos periodos fracionados  - (Na duvida, deixe a "
                                               "opcao pro-rata die, que e mais largamente utilizada)"));
    gt->addWidget(CheckBoxProrata, 2, 0, 1, 2);
    auto* multa = new QHBoxLayout;
    multa->addWidget(new QLabel(QStringLiteral("Multa"), caixaTabela));
    EditMulta = novaCaixaNumero(caixaTabela, "EditMulta", 6);
    multa->addWidget(EditMulta);
    multa->addWidget(new QLabel(QStringLiteral("%"), caixaTabela));
    multa->addStretch();
    gt->addLayout(multa, 3, 0, 1, 3);
    // The drop-down grids of this window take their room in the layout: their "..." buttons show and hide them,
    // leaving them open when the focus goes elsewhere.
    GradeEscolha tabelas = gradeTabelas();
    tabelas.fechaAoSair = false;
    tabelas.alterna = true;
    GridTabela = montaGradeEscolha(caixaTabela, m_tabela, tabelas, BitBtnTabela);
    gt->addWidget(GridTabela, 4, 0, 1, 3);
    return caixaTabela;
}

// The interest panel: "Valor da Taxa de Juros" and "Tipo de Juros".
void TFormAtualizaCONDO::montaPainelJuros()
{
    PanelJuros = new QFrame(this);
    PanelJuros->setObjectName(QStringLiteral("PanelJuros"));
    auto* pj = new QVBoxLayout(PanelJuros);
    pj->setContentsMargins(0, 0, 0, 0);
    auto* taxa = new QGroupBox(QStringLiteral("Valor da Taxa de Juros"), PanelJuros);
    auto* gtx = new QGridLayout(taxa);
    EditJuros = novaCaixaNumero(taxa, "EditJuros", 6);
    EditJuros2 = novaCaixaNumero(taxa, "EditJuros2", 6);
    gtx->addWidget(EditJuros, 0, 0);
    gtx->addWidget(new QLabel(QStringLiteral("%"), taxa), 0, 1);
    gtx->addWidget(new QLabel(QStringLiteral("Antes de 01/01/2003"), taxa), 0, 2);
    gtx->addWidget(EditJuros2, 1, 0);
    gtx->addWidget(new QLabel(QStringLiteral("%"), taxa), 1, 1);
    gtx->addWidget(new QLabel(QStringLiteral("Depois de 01/01/2003"), taxa), 1, 2);
    cbxtaxajuros = new QComboBox(taxa);
    cbxtaxajuros->setObjectName(QStringLiteral("cbxtaxajuros"));
    // The item order matters: EntradaAtual takes index 1 as a yearly rate and any other index as
    // monthly.
    cbxtaxajuros->addItems({QStringLiteral("ao mes"), QStringLiteral("ao ano")});
    cbxtaxajuros->setCurrentIndex(0);
    gtx->addWidget(cbxtaxajuros, 2, 0, 1, 3);
    pj->addWidget(taxa);
    radgrpjuros = montaTipoJuros(PanelJuros, RadioSimples, RadioCompostos);
    pj->addWidget(radgrpjuros);
}

// "FILTROS:": the condominium and the unit, each with its drop-down grid.
void TFormAtualizaCONDO::montaQuadroFiltros(QBoxLayout* raiz)
{
    auto* filtros = new QGroupBox(QStringLiteral("FILTROS:"), this);
    filtros->setObjectName(QStringLiteral("GroupBoxFiltros"));
    auto* gf = new QGridLayout(filtros);
    gf->addWidget(new QLabel(QStringLiteral("1) Condomínio"), filtros), 0, 0);
    BitBtnCondominio = new QPushButton(QStringLiteral("..."), filtros);
    BitBtnCondominio->setObjectName(QStringLiteral("BitBtnCondominio"));
    BitBtnCondominio->setMaximumWidth(28);
    gf->addWidget(BitBtnCondominio, 0, 1);
    EditCondominio = new QLineEdit(filtros);
    EditCondominio->setObjectName(QStringLiteral("EditCondominio"));
    EditCondominio->setReadOnly(true);
    gf->addWidget(EditCondominio, 0, 2);
    CheckBoxTodosCondominios = new QCheckBox(QStringLiteral("Todos os Condomínios"), filtros);
    CheckBoxTodosCondominios->setObjectName(QStringLiteral("CheckBoxTodosCondominios"));
    gf->addWidget(CheckBoxTodosCondominios, 0, 3);
    gf->addWidget(new QLabel(QStringLiteral("2) Apto/Loja"), filtros), 1, 0);
    BitBtnAptoLoja = new QPushButton(QStringLiteral("..."), filtros);
    BitBtnAptoLoja->setObjectName(QStringLiteral("BitBtnAptoLoja"));
    BitBtnAptoLoja->setMaximumWidth(28);
    gf->addWidget(BitBtnAptoLoja, 1, 1);
    EditAptoLoja = new QLineEdit(filtros);
    EditAptoLoja->setObjectName(QStringLiteral("EditAptoLoja"));
    EditAptoLoja->setReadOnly(true);
    gf->addWidget(EditAptoLoja, 1, 2);
    CheckBoxTodosAptos = new QCheckBox(QStringLiteral("Todos os Aptos/Lojas"), filtros);
    CheckBoxTodosAptos->setObjectName(QStringLiteral("CheckBoxTodosAptos"));
    gf->addWidget(CheckBoxTodosAptos, 1, 3);
    GridCondominio = new QTableView(filtros);
    GridCondominio->setModel(m_condominios);
    GridCondominio->setColumnHidden(1, true);
    GridCondominio->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCondominio->setSelectionMode(QAbstractItemView::SingleSelection);
    GridCondominio->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCondominio->horizontalHeader()->setStretchLastSection(true);
    gf->addWidget(GridCondominio, 2, 0, 1, 4);
    // The two lists share the panel: opening one closes the other.
    GridAptoLoja = montaGradeEscolha(filtros, m_aptoLoja,
                                     {.nome = "DBGridAptoLoja",
                                      .colunas = {{QStringLiteral("Identificacao"), QStringLiteral("Apto/Loja"), {}, 120},
                                                  {QStringLiteral("Secretaria"), QStringLiteral("Condominio"), {}, 250}},
                                      .altura = 190,
                                      .fechaAoSair = false,
                                      .alterna = true},
                                     BitBtnAptoLoja, {GridCondominio});
    // The condominium grid already has its query model, so no dataset is passed.
    ligaGradeEscolha(GridCondominio,
                     {.nome = "DBGridCondominio", .colunas = {}, .altura = 190, .fechaAoSair = false, .alterna = true},
                     BitBtnCondominio, nullptr, {GridAptoLoja});
    gf->addWidget(GridAptoLoja, 3, 0, 1, 4);
    gf->setColumnStretch(2, 1);
    raiz->addWidget(filtros);
}

// The bottom panel: lawyer's and expert's fees, each with its incidence, and "Outros valores".
void TFormAtualizaCONDO::montaPainelInferior(QBoxLayout* raiz)
{
    auto* inferior = new QFrame(this);
    inferior->setObjectName(QStringLiteral("PanelInferior"));
    inferior->setFrameShape(QFrame::StyledPanel);
    auto* gi = new QGridLayout(inferior);
    linhaHonorarios(gi, 0, inferior, QStringLiteral("Honorarios"), EditHonorarios, "EditHonorarios", EditHonorariosv,
                    "EditHonorariosv");
    gi->addWidget(new QLabel(QStringLiteral("Incidência"), inferior), 0, 4);
    // The items are in IncidenciaHonorarios order; only this list has the month-by-month option,
    // at index 2.
    IncidenciaHonAdvocacitosComboBox = listaIncidencia(
        inferior, "IncidenciaHonAdvocacitosComboBox",
        {IncideCorrigidoJuros, IncideCorrigido, QStringLiteral("Sobre o Valor Corrigido com correção")}, 0);
    gi->addWidget(IncidenciaHonAdvocacitosComboBox, 0, 5);
    linhaHonorarios(gi, 1, inferior, QStringLiteral("Honorários Periciais"), EditHonorariosSentenca,
                    "EditHonorariosSentenca", EditHonorariosPericiaisv, "EditHonorariosPericiaisv");
    gi->addWidget(new QLabel(QStringLiteral("Incidência"), inferior), 1, 4);
    IncidenciaHonPericiaisComboBox = listaIncidencia(inferior, "IncidenciaHonPericiaisComboBox",
                                                     {IncideCorrigidoJuros, IncideCorrigido}, 0);
    gi->addWidget(IncidenciaHonPericiaisComboBox, 1, 5);
    gi->addWidget(montaQuadroOutros(inferior), 2, 0, 1, 6);
    raiz->addWidget(inferior);
}

// "Outros valores": two described amounts, each with its incidence.
QGroupBox* TFormAtualizaCONDO::montaQuadroOutros(QWidget* inferior)
{
    QGroupBox* outros = montaOutrosValores(inferior, EditOutros1, EditOutros2, EditOutros1v, EditOutros2v);
    auto* go = static_cast<QGridLayout*>(outros->layout());
    // The other-value lists start on "Sobre o Valor Corrigido"; only their text reaches the
    // statement, never the amount.
    IncidenciaOutroV1ComboBox = listaIncidencia(outros, "IncidenciaOutroV1ComboBox",
                                                {IncideCorrigidoJuros, IncideCorrigido}, 1);
    IncidenciaOutroV2ComboBox = listaIncidencia(outros, "IncidenciaOutroV2ComboBox",
                                                {IncideCorrigidoJuros, IncideCorrigido}, 1);
    go->addWidget(IncidenciaOutroV1ComboBox, 0, 4);
    go->addWidget(IncidenciaOutroV2ComboBox, 1, 4);
    return outros;
}

// The results grid, and "Total Devido:" with the fees under the buttons.
void TFormAtualizaCONDO::montaGradeParcelas(QBoxLayout* raiz)
{
    // Ten columns, in the order in which mostraResultado appends its items.
    m_modelo = new QStandardItemModel(0, 10, this);
    m_modelo->setObjectName(QStringLiteral("parcelasMemData"));
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Apartamento"), QStringLiteral("Dataini"),
                                         QStringLiteral("ValorOriginal"), QStringLiteral("Multa"),
                                         QStringLiteral("ValorMulta"), QStringLiteral("ValorOriMulta"),
                                         QStringLiteral("ValorcMulta"), QStringLiteral("Correcao"),
                                         QStringLiteral("Juros"), QStringLiteral("Total")});
    GridParcelas = new QTableView(this);
    GridParcelas->setObjectName(QStringLiteral("DBGridParcelas"));
    GridParcelas->setModel(m_modelo);
    GridParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(GridParcelas, 1);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total Devido:"), this));
    TotalLabel = new QLabel(this);
    TotalLabel->setObjectName(QStringLiteral("TotalLabel"));
    TotalLabel->setMinimumWidth(160);
    TotalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->addWidget(TotalLabel);
    // The totals sit under the button row, not under the grid: on a laptop screen the window scrolls, and the
    // figures of the run stay in view with the buttons that make and print it.
    const int sobBotoes = 1;
    // Index 1 is just below the button row that montaBotoes added first, and the fee labels go at
    // index 2. The table box, filters, lower panel and grid follow them.
    raiz->insertLayout(sobBotoes, total);
    // The fees and the total that this run's statement prints, as it prints them.
    auto* honorarios = new QHBoxLayout;
    honorarios->addStretch();
    auto rotulo = [&](const QString& texto, const QString& nome) {
        honorarios->addWidget(new QLabel(texto, this));
        auto* l = new QLabel(this);
        l->setObjectName(nome);
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        honorarios->addWidget(l);
        return l;
    };
    LabelHonorarios = rotulo(QStringLiteral("Honorários Advocácitos:"), QStringLiteral("LabelHonorarios"));
    LabelPericiais = rotulo(QStringLiteral("Honorários Periciais:"), QStringLiteral("LabelPericiais"));
    LabelOutros = rotulo(QStringLiteral("Outros valores:"), QStringLiteral("LabelOutros"));
    LabelTotalGeral = rotulo(QStringLiteral("Total:"), QStringLiteral("LabelTotalGeral"));
    raiz->insertLayout(sobBotoes + 1, honorarios);
}

void TFormAtualizaCONDO::ligaSinais()
{
    // The chosen condominium and unit.
    connect(GridCondominio->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // A cleared selection gives an invalid index and changes nothing.
                if (atual.isValid())
                    escolheCondominio(atual.row());
            });
    // The unit box follows the unit list's current row and is cleared when the list is closed or
    // empty.
    auto mostraApto = [this] {
        EditAptoLoja->setText(m_aptoLoja->isOpen() && !m_aptoLoja->isEmpty()
                                  ? m_aptoLoja->asString(QStringLiteral("Identificacao"))
                                  : QString());
    };
    connect(m_aptoLoja, &Dataset::recordChanged, this, mostraApto);
    connect(m_aptoLoja, &Dataset::rowsReset, this, mostraApto);
    // Ticking hides the condominium grid and lifts the range, so the unit list shows every unit.
    // Unticking ranges the list back to the condominium last chosen.
    connect(CheckBoxTodosCondominios, &QCheckBox::toggled, this, [this](bool marcado) {
        EditCondominio->setEnabled(!marcado);
        BitBtnCondominio->setEnabled(!marcado);
        if (marcado)
            GridCondominio->setVisible(false);
        filtraUnidades();
    });
    // The unit list itself does not change here; whether one unit or all are taken is decided at
    // the run, from EscolhaAtual.
    connect(CheckBoxTodosAptos, &QCheckBox::toggled, this, [this](bool marcado) {
        EditAptoLoja->setEnabled(!marcado);
        BitBtnAptoLoja->setEnabled(!marcado);
        if (marcado)
            GridAptoLoja->setVisible(false);
    });
}

// ---- Activation and closing ----

void TFormAtualizaCONDO::carregaPreferencias()
{
    // Sets the final date, the table and the fine and rate boxes from the preferences; the
    // controls list pairs each box with the preference it starts from.
    carregaPadroes({.preferencia = m_preferencia,
                    .processo = m_processo,
                    .ultimo = Settings::ProcessoCONDO,
                    .dataFinal = MaskEditUltima,
                    .tabela = m_tabela,
                    .tabelaPadrao = "TabelaDefaultCondominio",
                    .controles = {{EditMulta, "MultaCondominio"},
                                  {EditJuros, "JurosCondominio"},
                                  {EditJuros2, "Juros2Condominio"}}});
    // The lists start on the condominium and unit of the last case used.
    m_condominioEscolhido = m_processo->isEmpty() ? QString() : m_processo->asString(QStringLiteral("Secretaria"));
    EditCondominio->setText(m_condominioEscolhido);
    filtraUnidades();
    if (!m_processo->isEmpty())
        m_aptoLoja->findKey({m_condominioEscolhido, m_processo->asString(QStringLiteral("Identificacao"))});
}

void TFormAtualizaCONDO::guardaUltimo()
{
    // Keeps the current case of m_processo as the last one used.
    Settings::setUltimo(QString::fromLatin1(Settings::ProcessoCONDO), UnidadeAtual());
}

void TFormAtualizaCONDO::escolheCondominio(int linha)
{
    // Rows outside the query model are ignored.
    if (linha < 0 || linha >= m_condominios->rowCount())
        return;
    m_condominioEscolhido = m_condominios->data(m_condominios->index(linha, 0)).toString();
    EditCondominio->setText(m_condominioEscolhido);
    filtraUnidades();
}

void TFormAtualizaCONDO::filtraUnidades()
{
    // Before the tables open, there is nothing to range.
    if (!m_aptoLoja->isOpen())
        return;
    // Lifts the range when all condominiums are ticked; otherwise keeps only the units of the
    // condominium last chosen.
    if (CheckBoxTodosCondominios->isChecked())
        m_aptoLoja->cancelRange();
    else
        m_aptoLoja->setRange({m_condominioEscolhido});
    // After ranging, the list goes to its first unit, and the box shows that unit, or nothing when
    // the range is empty.
    m_aptoLoja->first();
    EditAptoLoja->setText(m_aptoLoja->isEmpty() ? QString() : m_aptoLoja->asString(QStringLiteral("Identificacao")));
}

// ---- Snapshot and run ----

QDate TFormAtualizaCONDO::DataFinal() const { return DataDeTexto(MaskEditUltima->text()); }
bool TFormAtualizaCONDO::ProRata() const { return CheckBoxProrata->isChecked(); }
// The item index is what CalculaHonorariosCondominio switches on.
int TFormAtualizaCONDO::IncidenciaHonorarios() const { return IncidenciaHonAdvocacitosComboBox->currentIndex(); }
QString TFormAtualizaCONDO::TextoIncidenciaHonorarios() const { return IncidenciaHonAdvocacitosComboBox->currentText(); }
int TFormAtualizaCONDO::IncidenciaPericiais() const { return IncidenciaHonPericiaisComboBox->currentIndex(); }
QString TFormAtualizaCONDO::TextoIncidenciaPericiais() const { return IncidenciaHonPericiaisComboBox->currentText(); }
QString TFormAtualizaCONDO::DescricaoOutros1() const { return EditOutros1->text(); }
QString TFormAtualizaCONDO::DescricaoOutros2() const { return EditOutros2->text(); }
QString TFormAtualizaCONDO::TextoIncidenciaOutros1() const { return IncidenciaOutroV1ComboBox->currentText(); }
QString TFormAtualizaCONDO::TextoIncidenciaOutros2() const { return IncidenciaOutroV2ComboBox->currentText(); }

QString TFormAtualizaCONDO::UnidadeAtual() const
{
    // Empty when the cases table is closed or empty.
    return m_processo && m_processo->isOpen() && !m_processo->isEmpty()
        ? m_processo->asString(QStringLiteral("Identificacao"))
        : QString();
}

int TFormAtualizaCONDO::TabelaAtual() const
{
    // Gives 0 when no table is open or current, and that 0 is passed to the loader as is.
    return m_tabela && m_tabela->isOpen() && !m_tabela->isEmpty() ? m_tabela->asInt(QStringLiteral("Codigo")) : 0;
}

EntradaCalculoCondominio TFormAtualizaCONDO::EntradaAtual() const
{
    EntradaCalculoCondominio e;
    e.dataFinal = DataFinal();
    e.proRata = CheckBoxProrata->isChecked();
    e.aoAno = cbxtaxajuros->currentIndex() == 1;
    e.compostos = RadioCompostos->isChecked();
    // An empty fine box leaves textoMulta empty rather than holding a cleaned zero.
    e.textoMulta = EditMulta->text().isEmpty() ? QString() : LimpaNumero(EditMulta->text());
    // The values come from memory, not from the boxes' text. The flags below tell the engine which
    // boxes were empty, so it zeroes those values.
    e.parametros = m_memoria.parametros;
    const std::pair<QLineEdit*, ParametroVazio> caixas[] = {
        {EditJuros, VazioTaxaJuros1},
        {EditJuros2, VazioTaxaJuros2},
        {EditMulta, VazioPercMulta},
        {EditHonorarios, VazioPercHonorarios},
        {EditHonorariosSentenca, VazioPercHonorariosSentenca},
        {EditHonorariosv, VazioValorFixoHonorarios},
        {EditOutros1v, VazioValorOutros1},
        {EditOutros2v, VazioValorOutros2},
    };
    for (const auto& [caixa, marca] : caixas)
        if (caixa->text().isEmpty())
            e.parametrosVazios |= marca;
    return e;
}

EscolhaUnidades TFormAtualizaCONDO::EscolhaAtual() const
{
    EscolhaUnidades e;
    e.todosCondominios = CheckBoxTodosCondominios->isChecked();
    e.todosAptos = CheckBoxTodosAptos->isChecked();
    if (m_aptoLoja && m_aptoLoja->isOpen() && !m_aptoLoja->isEmpty()) {
        e.identificacao = m_aptoLoja->asString(QStringLiteral("Identificacao"));
        e.secretaria = m_aptoLoja->asString(QStringLiteral("Secretaria"));
    }
    return e;
}

void TFormAtualizaCONDO::BitBtnProcessarClick()
{
    // Nothing runs without the tables or with a box that fails its check.
    if (!m_tabelasAbertas || !caixasNumericasValidas())
        return;
    // The entry is taken once, before loading, and this same snapshot feeds the engine.
    const EntradaCalculoCondominio entrada = EntradaAtual();
    // The date is checked before anything is loaded.
    if (!entrada.dataFinal.isValid()) {
        Dialogs::instance().message(QStringLiteral("Data final inválida !!"));
        MaskEditUltima->setFocus();
        return;
    }
    ResultadoCalculoCondominio r;
    QString erro;
    bool rodou = false;
    // The unit choice is taken before the busy cursor, from the unit list's current row.
    const EscolhaUnidades escolha = EscolhaAtual();
    DadosCalculoCondominio dados;
    {
        // The busy cursor lasts only for loading and the engine; every message below shows after
        // it ends.
        BusyGuard ampulheta(this);
        // A load failure leaves rodou false, and the message carries the loader's error.
        if (!CarregaDadosCondominio(escolha, TabelaAtual(), &dados, &erro)) {
            erro = QStringLiteral("Não foi possível ler os dados do cálculo: %1").arg(erro);
        } else {
            CondominioEngine motor(entrada, dados);
            r = motor.Executa();
            rodou = true;
            // The statement's unit: the last one calculated.
            if (!dados.unidades.empty())
                m_processo->findKey({dados.unidades.back().identificacao});
        }
    }
    if (!rodou) {
        Dialogs::instance().message(erro, MsgIcon::Error);
        return;
    }
    // The index notice shows even when the run then stops.
    if (!r.avisoIndice.isEmpty())
        MostraAviso(r.avisoIndice, true, this);
    // An invalid or out-of-period date reported by the engine returns focus to the date box, like
    // the check above.
    if (r.situacao == SituacaoCondominio::DataInvalida) {
        Dialogs::instance().message(r.mensagem);
        MaskEditUltima->setFocus();
        return;
    }
    if (!r.mensagem.isEmpty())
        Dialogs::instance().message(r.mensagem);
    // A table without indices returns before the parameters are copied back, so memory keeps the
    // typed values.
    if (r.situacao == SituacaoCondominio::TabelaSemIndices)
        return;
    // The run zeroed the parameters of the empty boxes.
    m_memoria.parametros = r.parametros;
    if (!r.concluido())
        return;
    // The rows must be in m_linhas before guardaDemonstrativo copies them, and the statement must
    // be kept before mostraHonorarios reads it.
    m_linhas = std::move(r.linhas);
    mostraResultado();
    // The total is in the currency of the final date (cruzeiros reais for a date before July 1994).
    TotalLabel->setText(r.simboloFinal + QLatin1Char(' ') + FormatFloat(QStringLiteral("##,###,##0.00"), r.TotalDevido));
    guardaDemonstrativo(dados, r);
    mostraHonorarios();
    // The buttons that act on a finished run are enabled only here, and guardaExecucao runs last,
    // after every figure of the run is in place.
    estadoAposCalculo(true);
    guardaExecucao();
}

const EntradaDemonstrativoCondominio& TFormAtualizaCONDO::DemonstrativoDaExecucao() const
{
    // With no run kept, the statement input is an empty one, whose fees all come out zero.
    static const EntradaDemonstrativoCondominio nenhuma;
    return m_demonstrativo ? *m_demonstrativo : nenhuma;
}

void TFormAtualizaCONDO::guardaDemonstrativo(const DadosCalculoCondominio& dados, const ResultadoCalculoCondominio& r)
{
    // Everything the statement prints is taken now, from the run: a later edit of the register, of the index
    // table or of a box never reaches a page of this run.
    m_demonstrativo = std::make_unique<EntradaDemonstrativoCondominio>();
    EntradaDemonstrativoCondominio& e = *m_demonstrativo;
    // The final date is read from the box, as the run read it in the same click.
    e.dataFinal = DataFinal();
    e.linhas = m_linhas;
    // The month-by-month attorney fee starts at the due date of the last unit's first fee in
    // ChaveTipoData order; that is the unit whose header the statement prints.
    if (!dados.unidades.empty() && !dados.unidades.back().parcelas.empty())
        e.primeiraParcela = dados.unidades.back().parcelas.front().dataInicial;
    // m_processo sits on the last unit taken, moved there by the run.
    if (m_processo && m_processo->isOpen() && !m_processo->isEmpty()) {
        e.identificacao = m_processo->asString(QStringLiteral("Identificacao"));
        e.secretaria = m_processo->asString(QStringLiteral("Secretaria"));
        e.requerente = m_processo->asString(QStringLiteral("Requerente"));
        e.requerido = m_processo->asString(QStringLiteral("Requerido"));
        e.advRequerente = m_processo->asString(QStringLiteral("AdvRequerente"));
    }
    e.tabela = dados.tabela;
    e.moedas = dados.moedas;
    e.proRata = ProRata();
    // These are the parameters as the run used them, with empty boxes zeroed, not the boxes'
    // current values.
    e.parametros = r.parametros;
    e.TotalCorrigidoMulta = r.TotalCorrigidoMulta;
    e.TotalJuros = r.TotalJuros;
    // The incidence lists are read now, so changing them after the run does not change this
    // statement.
    e.incidenciaHonorarios = IncidenciaHonorarios();
    e.textoIncidenciaHonorarios = TextoIncidenciaHonorarios();
    e.incidenciaPericiais = IncidenciaPericiais();
    e.textoIncidenciaPericiais = TextoIncidenciaPericiais();
    e.descricaoOutros1 = DescricaoOutros1();
    e.descricaoOutros2 = DescricaoOutros2();
    e.textoIncidenciaOutros1 = TextoIncidenciaOutros1();
    e.textoIncidenciaOutros2 = TextoIncidenciaOutros2();
    if (m_preferencia && m_preferencia->isOpen() && !m_preferencia->isEmpty()) {
        e.titulo2 = m_preferencia->asString(QStringLiteral("Titulo2"));
        e.titulo3 = m_preferencia->asString(QStringLiteral("Titulo3"));
    }
}

void TFormAtualizaCONDO::mostraHonorarios()
{
    // The labels show the fees of the kept statement input, the same figures its page prints; the
    // two other values are shown as one sum.
    const HonorariosCondominio h = CalculaHonorariosCondominio(DemonstrativoDaExecucao());
    LabelHonorarios->setText(FormatFloat(QStringLiteral("##,###,##0.00"), h.A));
    LabelPericiais->setText(FormatFloat(QStringLiteral("##,###,##0.00"), h.P));
    LabelOutros->setText(FormatFloat(QStringLiteral("##,###,##0.00"), h.O1 + h.O2));
    const EntradaDemonstrativoCondominio& e = DemonstrativoDaExecucao();
    // Only the total carries a symbol: the one in force on the final date.
    LabelTotalGeral->setText(SimboloAntesDe(e.moedas, e.dataFinal) + QLatin1Char(' ')
                             + FormatFloat(QStringLiteral("##,###,##0.00"), h.totalGeral));
}

void TFormAtualizaCONDO::mostraResultado()
{
    // The grid is rebuilt from the run's rows each time.
    m_modelo->removeRows(0, m_modelo->rowCount());
    const QString& mv = kMascaraReais;
    for (const LinhaCondominio& l : m_linhas) {
        QList<QStandardItem*> itens;
        auto item = [&](const QString& s, bool direita = true) {
            auto* it = new QStandardItem(s);
            if (direita)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            itens << it;
        };
        // Unit and date stay left-aligned; every other column is right-aligned.
        item(l.Apartamento, false);
        item(l.Dataini.toString(QStringLiteral("dd/MM/yyyy")), false);
        item(FormatFloat(mv, l.ValorOriginal));
        // The fine shows as typed, and the correction is blank for a fee that was not corrected.
        item(l.Multa);
        item(FormatFloat(mv, l.ValorMulta));
        item(FormatFloat(mv, l.ValorOriMulta));
        item(FormatFloat(mv, l.ValorcMulta));
        item(l.temCorrecao ? FormatFloat(QStringLiteral("#0.00%"), l.Correcao) : QString());
        item(FormatFloat(mv, l.Juros));
        item(FormatFloat(mv, l.Total));
        m_modelo->appendRow(itens);
    }
}

void TFormAtualizaCONDO::estadoAposCalculo(bool calculado)
{
    // Passes the state to two groups: the interest panel with Calcular, and the three buttons that
    // act on a finished run.
    estadoDosControles(calculado, {PanelJuros, BitBtnProcessar},
                       {BitBtnVisualizar, BitBtnExportarPdf, BitBtnNovoCalculo});
}

void TFormAtualizaCONDO::BitBtnNovoCalculoClick()
{
    // The other values are zeroed in memory so they do not pass to the next run; the other
    // parameters stay.
    m_memoria.parametros.ValorOutros1 = 0;
    m_memoria.parametros.ValorOutros2 = 0;
    estadoAposCalculo(false);
    descartaExecucao();
    // The last run's rows and totals go with it: the screen never shows figures of a run no longer kept.
    m_modelo->removeRows(0, m_modelo->rowCount());
    for (QLabel* l : {TotalLabel, LabelHonorarios, LabelPericiais, LabelOutros, LabelTotalGeral})
        l->clear();
}

void TFormAtualizaCONDO::abreDemonstrativo(bool pdf)
{
    // A page never mixes the run with a later edit.
    if (!execucaoVigente())
        return;
    const ModoImpressaoNoEscopo modo(pdf);   // for this statement only
    // The statement window gets the run's kept input and the symbol the statement printed last.
    auto* janela = new TFormImprimeCONDO(DemonstrativoDaExecucao(), m_memoria.SimboloDemonstrativo);
    // The window is shown, hidden, given a pass of the event loop and deleted, all inside this
    // call.
    janela->show();
    janela->hide();
    QApplication::processEvents();
    delete janela;
}

void TFormAtualizaCONDO::BitBtnVisualizarClick() { abreDemonstrativo(false); }

void TFormAtualizaCONDO::BitBtnExportarPdfClick() { abreDemonstrativo(true); }

QWidget* AbreAtualizaCONDO()
{
    return abreJanelaFilha(
        JanelaFlag::Calculo, [](QWidget* pai) -> QWidget* { return new TFormAtualizaCONDO(pai); }, 0, 195);
}

} // namespace quintara
