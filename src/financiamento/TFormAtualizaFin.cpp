/*
 * Runs the financing calculation over the stored contracts of one process and shows the result in
 * an editable schedule grid. The user picks a process from a floating list and sets the system,
 * periods, monthly rate, and either inflation (Gauss) or a grace period; "Calcular" then computes
 * each contract of the filtered PARCELAFIN set with CalculaFinanciamento and keeps the last one's
 * rows in ModeloParcelasFin. A successful run locks the process, snapshots the statement data and
 * records the run in m_execucao, and the print, PDF, correction-export and Excel handlers act only
 * while that run is current, taking the schedule from the grid model. "Novo Calculo" discards the
 * run, and closing saves the current process identifier for the next opening.
 */
#include "TFormAtualizaFin.h"

#include "ExportacaoFinanciamento.h"
#include "RelatoriosFinanciamento.h"
#include "TFormImprimeDemonstrativoFinanciamento.h"
#include "core/Formato.h"
#include "core/Money.h"
#include "core/Texto.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "report/ModoImpressao.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/TableOps.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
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
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace quintara {

namespace {

// kSim and kNao are the only two texts the "Pago (S/N)" column holds: the delegate offers just
// these, and ModeloParcelasFin::setData refuses any other text.
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");

// "Pago (S/N)" is chosen from a list.
class DelegadoPago : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor is a non-editable combo with exactly the two accepted texts, so the user cannot
    // type a third value into the paid column.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* c = new QComboBox(pai);
        c->addItems({kSim, kNao});
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        // setCurrentText on a non-editable combo only selects a matching item, so a stored text
        // that is neither value leaves the first item ("Sim") selected.
        static_cast<QComboBox*>(editor)->setCurrentText(i.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        // Written through EditRole, so the value still passes through ModeloParcelasFin::setData
        // and its check of the two texts.
        m->setData(i, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

// A number box read by its rule (sign, whole numbers, decimals); nullopt with the message naming the box.
std::optional<int> inteiroDaCaixa(QLineEdit* caixa)
{
    // int() drops any fraction toward zero; the callers pass only the periods and months boxes,
    // which are built with zero decimals.
    if (auto n = LeCaixaNumero(caixa))
        return int(*n);
    return std::nullopt;
}

// A number box of the parameters: periods and months are whole numbers that are never negative; the rates keep four
// decimals. Leaving it runs the window's filter as well as the box's own exit rule.
QLineEdit* novaCaixaNumero(QWidget* janela, const char* nome, SinalNegativo sinal = SinalNegativo::Aceita,
                           int decimais = 4)
{
    auto* e = new QLineEdit(janela);
    e->setObjectName(QString::fromLatin1(nome));
    InstalaFiltroNumero(e, sinal);
    // The window also filters this box, so its FocusOut reaches TFormAtualizaFin::eventFilter,
    // which then runs limpaTaxa on the rate box whichever of the four boxes lost focus.
    e->installEventFilter(janela);
    LimpaAoSair(e, decimais, 6);
    return e;
}

} // namespace

// ---- the schedule grid ----

void ModeloParcelasFin::defineLinhas(const QVector<LinhaFin>& linhas)
{
    // The reset brackets the swap so attached views drop their cached rows and re-read rowCount
    // and data; changing m_linhas without it would leave the grid showing stale rows.
    beginResetModel();
    m_linhas = linhas;
    endResetModel();
}

// A flat table: any valid parent has no children, so only the top level reports rows and columns.
int ModeloParcelasFin::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(m_linhas.size()); }
int ModeloParcelasFin::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : NumColunas; }

QVariant ModeloParcelasFin::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal || papel != Qt::DisplayRole)
        return {};
    // The titles follow the column enum order; setData also uses them to name the column in its
    // error message, e.g. "SaldoDevedor".
    static const char* const titulos[] = {"mes", "Data", "SaldoDevedor", "Prestacao", "Amortizacao", "Juros", "Pago (S/N)"};
    return secao >= 0 && secao < NumColunas ? QString::fromLatin1(titulos[secao]) : QVariant();
}

QVariant ModeloParcelasFin::data(const QModelIndex& i, int papel) const
{
    if (!i.isValid() || i.row() >= m_linhas.size())
        return {};
    const LinhaFin& l = m_linhas[i.row()];
    // Right alignment covers the range ColSaldo..ColJuros, which relies on the four money columns
    // being consecutive in the enum.
    if (papel == Qt::TextAlignmentRole)
        return i.column() >= ColSaldo && i.column() <= ColJuros ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                                                : QVariant();
    if (papel != Qt::DisplayRole && papel != Qt::EditRole)
        return {};
    const bool edicao = papel == Qt::EditRole;
    // Display rounds to cents through kMascaraReais, while the editor gets two to four decimals,
    // so opening and closing an editor does not cut a stored value down to the cents shown.
    auto valor = [&](double v) -> QVariant {
        // Shown in the cents the statement prints; edited with the decimals it holds.
        return edicao ? FormatFloat(QStringLiteral("0.00##"), v) : FormatFloat(kMascaraReais, Arredonda(v));
    };
    switch (i.column()) {
    case ColMes: return l.mes;
    // Dates appear as text here and are read back by setData with LeDataBR, so both sides must use
    // the same date format.
    case ColData: return DateToStr(l.data);
    case ColSaldo: return valor(l.SaldoDevedor);
    case ColPrestacao: return valor(l.Prestacao);
    case ColAmortizacao: return valor(l.Amortizacao);
    case ColJuros: return valor(l.Juros);
    case ColPago: return l.PagoSN;
    default: return {};
    }
}

bool ModeloParcelasFin::setData(const QModelIndex& i, const QVariant& valor, int papel)
{
    // Only edits are accepted; any other role, or a row beyond the vector, is refused without
    // touching the data.
    if (!i.isValid() || papel != Qt::EditRole || i.row() >= m_linhas.size())
        return false;
    LinhaFin& l = m_linhas[i.row()];
    // The text is trimmed before every check, so surrounding spaces do not make a valid "Sim" or a
    // number fail.
    const QString texto = valor.toString().trimmed();
    // An unknown paid text is refused silently, unlike a bad date or number, which show a message
    // first.
    if (i.column() == ColPago) {
        if (texto != kSim && texto != kNao)
            return false;
        l.PagoSN = texto;
    } else if (i.column() == ColData) {
        // A date that does not parse shows a message and returns false, so the row keeps its
        // previous date.
        const auto d = LeDataBR(texto);
        if (!d) {
            Dialogs::instance().message(QStringLiteral("'%1' não é uma data válida").arg(texto), MsgIcon::Error);
            return false;
        }
        l.data = *d;
    } else {
        // Read by the one reader; the message names the column as a box's message names the box.
        QString motivo;
        // The four money columns share one reader; on failure motivo carries its reason into the
        // message.
        const auto lido = LeNumeroDigitado(texto, &motivo);
        if (!lido) {
            Dialogs::instance().message(
                MensagemNumeroInvalido(headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString(), texto, motivo),
                MsgIcon::Error);
            return false;
        }
        const std::optional<double> n = static_cast<double>(*lido);
        switch (i.column()) {
        case ColSaldo: l.SaldoDevedor = *n; break;
        case ColPrestacao: l.Prestacao = *n; break;
        case ColAmortizacao: l.Amortizacao = *n; break;
        case ColJuros: l.Juros = *n; break;
        // Any other column is refused without dataChanged; ColMes never reaches here because flags
        // does not make it editable.
        default: return false;
        }
    }
    // Only the edited cell is reported changed; no other row or total is recomputed, and the
    // statement picks up the edited rows when it is printed.
    Q_EMIT dataChanged(i, i);
    return true;
}

Qt::ItemFlags ModeloParcelasFin::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    // Every column but the month number can be edited.
    if (i.isValid() && i.column() != ColMes)
        f |= Qt::ItemIsEditable;
    return f;
}

// ---- the window ----

TFormAtualizaFin::TFormAtualizaFin(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormAtualizaFin"));
    setWindowTitle(QStringLiteral("Execução dos cálculos de financamento"));
    m_indpoup = new Dataset(QStringLiteral("INDPOUP"), this);
    m_moeda = new Dataset(QStringLiteral("MOEDA"), this);
    m_processo = new Dataset(QStringLiteral("PROCESSOFIN"), this);
    m_processo->setObjectName(QStringLiteral("TableProcesso"));
    m_parcela = new Dataset(QStringLiteral("PARCELAFIN"), this);
    m_parcela->setObjectName(QStringLiteral("TableParcela"));
    // The contracts are walked in the ChaveTipoData index order, which decides which contract the
    // calculation loop reaches last.
    m_parcela->setIndexName(QStringLiteral("ChaveTipoData"));
    // PARCELAFIN is linked to PROCESSOFIN on Identificacao; cbxPlanoChange adds a TipoSistema
    // filter on top of this link.
    m_parcela->setMasterLink(m_processo, {QStringLiteral("Identificacao")});
    m_prefer = new Dataset(QStringLiteral("PREFER"), this);
    m_modelo = new ModeloParcelasFin(this);

    // The widgets are built before any table opens, so montaTela's initial cbxPlanoChange sets the
    // contract filter on a closed dataset.
    montaTela();
    {
        // The tables open under a busy cursor; the first one that fails stops the loop and leaves
        // m_tabelasAbertas false, which makes formActivate close the window.
        BusyGuard ampulheta;
        m_tabelasAbertas = true;
        for (Dataset* ds : {m_indpoup, m_moeda, m_processo, m_parcela, m_prefer})
            if (!AbreTabela(*ds)) {
                m_tabelasAbertas = false;
                break;
            }
    }
    // The window starts unlocked, with only "Calcular" among the run buttons enabled.
    estadoAntesDoCalculo();
    // The export panel only chooses what to export. The contract the run stayed on is kept with the run.
    m_execucao.naoVigia(PanelExportar);
    KeyRules::instala(this);
}

TFormAtualizaFin::~TFormAtualizaFin() = default;

// The window, top to bottom: the process and its data, the parameters with the grace period, the button row, the
// schedule grid and the export panel; the process list floats over them. ligaSinais wires them once they exist.
void TFormAtualizaFin::montaTela()
{
    // Every panel must exist before ligaSinais connects them; the two change handlers then run
    // once by hand to set the initial state: no plan chosen (inflation hidden, grace box shown, no
    // filter) and no grace period (months disabled, "0").
    auto* v = new QVBoxLayout(this);
    montaProcesso(v);
    montaDadosProcesso(v);
    montaParametros(v);
    montaBotoes(v);
    montaGradeParcelas(v);
    montaExportar(v);
    montaGradeProcessos();
    ligaSinais();
    cbxPlanoChange();
    CarenciaTipoComboBoxChange();
    resize(780, 600);
}

// The process: its identifier and the button of the drop-down list of processes.
void TFormAtualizaFin::montaProcesso(QVBoxLayout* v)
{
    PanelProcesso = new QWidget(this);
    PanelProcesso->setObjectName(QStringLiteral("PanelProcesso"));
    auto* gp = new QGridLayout(PanelProcesso);
    gp->setContentsMargins(0, 0, 0, 0);
    auto* rotuloProc = new QLabel(QStringLiteral("Processo"), PanelProcesso);
    EditProcesso = new QLineEdit(PanelProcesso);
    EditProcesso->setObjectName(QStringLiteral("EditProcesso"));
    EditProcesso->setReadOnly(true);
    rotuloProc->setBuddy(EditProcesso);
    SpeedButtonProcesso = new QToolButton(PanelProcesso);
    SpeedButtonProcesso->setObjectName(QStringLiteral("SpeedButtonProcesso"));
    SpeedButtonProcesso->setArrowType(Qt::DownArrow);
    gp->addWidget(rotuloProc, 0, 0);
    gp->addWidget(EditProcesso, 0, 1);
    gp->addWidget(SpeedButtonProcesso, 0, 2);
    v->addWidget(PanelProcesso);
}

// The process's data, two to a row.
void TFormAtualizaFin::montaDadosProcesso(QVBoxLayout* v)
{
    auto* dados = new QFrame(this);
    dados->setObjectName(QStringLiteral("PanelDados"));
    auto* gd = new QGridLayout(dados);
    gd->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<QString, QString>> campos = {
        {QStringLiteral("Secretaria.:"), QStringLiteral("Secretaria")},
        {QStringLiteral("Requerente.:"), QStringLiteral("Requerente")},
        {QStringLiteral("Requerido..:"), QStringLiteral("Requerido")},
        {QStringLiteral("Adv. Reqte.:"), QStringLiteral("AdvRequerente")},
        {QStringLiteral("Adv. Reqdo.:"), QStringLiteral("AdvRequerido")},
        {QStringLiteral("Tipo Acao..:"), QStringLiteral("TipoDeAcao")}};
    for (int i = 0; i < campos.size(); ++i) {
        // Two fields per row: field i goes to row i / 2, its label in column (i % 2) * 2 and its
        // value beside it, e.g. i = 3 (AdvRequerente) lands in row 1, columns 2 and 3.
        gd->addWidget(new QLabel(campos[i].first, dados), i / 2, (i % 2) * 2);
        // Each value label follows the named field of the current process record.
        auto* l = new DbLabel(m_processo, campos[i].second, dados);
        l->setObjectName(QStringLiteral("DBText") + campos[i].second);
        gd->addWidget(l, i / 2, (i % 2) * 2 + 1);
    }
    v->addWidget(dados);
}

// The parameters: system, periods, rate, estimated inflation, and the grace period beside them.
void TFormAtualizaFin::montaParametros(QVBoxLayout* v)
{
    auto* parametros = new QHBoxLayout;
    auto* gpar = new QGridLayout;
    gpar->addWidget(new QLabel(QStringLiteral("Plano"), this), 0, 0);
    cbxPlano = new QComboBox(this);
    cbxPlano->setObjectName(QStringLiteral("cbxPlano"));
    cbxPlano->addItems({QStringLiteral("Price"), QStringLiteral("SAC"), QStringLiteral("GAUSS")});
    // No plan is selected at start, so sistemaEscolhido returns Nenhum until the user chooses and
    // "Calcular" asks for a system.
    cbxPlano->setCurrentIndex(-1);
    gpar->addWidget(cbxPlano, 1, 0);
    gpar->addWidget(new QLabel(QStringLiteral("Períodos"), this), 0, 1);
    // Periods refuse a negative sign and take no decimals, so inteiroDaCaixa reads a whole count.
    EditPeriodos = novaCaixaNumero(this, "EditPeriodos", SinalNegativo::Recusa, 0);
    DefineNomeCaixa(EditPeriodos, QStringLiteral("\"Períodos\""));
    gpar->addWidget(EditPeriodos, 1, 1);
    gpar->addWidget(new QLabel(QStringLiteral("Valor da Taxa de Juros ao mês"), this), 0, 2);
    auto* hj = new QHBoxLayout;
    EditJuros = novaCaixaNumero(this, "EditJuros");
    DefineNomeCaixa(EditJuros, QStringLiteral("\"Valor da Taxa de Juros ao mês\""));
    hj->addWidget(EditJuros);
    hj->addWidget(new QLabel(QStringLiteral("%"), this));
    gpar->addLayout(hj, 1, 2);
    LabelInflacao = new QLabel(QStringLiteral("Taxa de inflação estimada"), this);
    gpar->addWidget(LabelInflacao, 0, 3);
    EditInflacao = novaCaixaNumero(this, "EditInflacao");
    DefineNomeCaixa(EditInflacao, QStringLiteral("\"Taxa de inflação estimada\""));
    PermiteVazio(EditInflacao);   // only the Gauss plan needs it
    gpar->addWidget(EditInflacao, 1, 3);
    parametros->addLayout(gpar);
    parametros->addWidget(montaCarencia());
    v->addLayout(parametros);
}

QGroupBox* TFormAtualizaFin::montaCarencia()
{
    GroupBoxCarencia = new QGroupBox(QStringLiteral("Período de Carência"), this);
    GroupBoxCarencia->setObjectName(QStringLiteral("GroupBoxCarencia"));
    auto* gc = new QGridLayout(GroupBoxCarencia);
    gc->addWidget(new QLabel(QStringLiteral("Meses"), GroupBoxCarencia), 0, 0);
    EditMeses = novaCaixaNumero(this, "EditMeses", SinalNegativo::Recusa, 0);
    DefineNomeCaixa(EditMeses, QStringLiteral("\"Meses\""));
    PermiteVazio(EditMeses);   // no grace period
    EditMeses->setParent(GroupBoxCarencia);
    // The box starts at "0", which the run reads as no grace months.
    EditMeses->setText(QStringLiteral("0"));
    gc->addWidget(EditMeses, 1, 0);
    CarenciaTipoComboBox = new QComboBox(GroupBoxCarencia);
    CarenciaTipoComboBox->setObjectName(QStringLiteral("CarenciaTipoComboBox"));
    // The item order must match the TipoCarencia values: the run casts the current index straight
    // to TipoCarencia, and index 0 is treated as no grace period.
    CarenciaTipoComboBox->addItems({TextoCarencia(TipoCarencia::SemCarencia), TextoCarencia(TipoCarencia::ComPgtoJuros),
                                    TextoCarencia(TipoCarencia::ComCapitalizacao)});
    gc->addWidget(CarenciaTipoComboBox, 1, 1);
    return GroupBoxCarencia;
}

void TFormAtualizaFin::montaBotoes(QVBoxLayout* v)
{
    auto* botoes = new QHBoxLayout;
    // Each button is appended to the row in call order, so the order below is the on-screen order.
    auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(b);
        return b;
    };
    BitBtnProcessar = botao("BitBtnProcessar", QStringLiteral("&Calcular"));
    BitBtnNova = botao("BitBtnNova", QStringLiteral("&Novo Calculo"));
    BitBtnexportar = botao("BitBtnexportar", QStringLiteral("&Exportar PDF"));
    BitBtnExportarCorrecao = botao("BitBtnExportarCorrecao", QStringLiteral("Exp. &Correção"));
    BitBtnExpExcel = botao("BitBtnExpExcel", QStringLiteral("Exp. &Excel"));
    BitBtnSair = botao("BitBtnSair", QStringLiteral("&Sair"));
    v->addLayout(botoes);
}

void TFormAtualizaFin::montaGradeParcelas(QVBoxLayout* v)
{
    DBGridParcelas = new QTableView(this);
    DBGridParcelas->setObjectName(QStringLiteral("DBGridParcelas"));
    DBGridParcelas->setModel(m_modelo);
    // Only the paid column gets the two-item combo; the other columns use the default text editor
    // and are checked in setData.
    DBGridParcelas->setItemDelegateForColumn(ModeloParcelasFin::ColPago, new DelegadoPago(DBGridParcelas));
    DBGridParcelas->verticalHeader()->hide();
    KeyRules::excluiControle(DBGridParcelas);
    // Stretch 1 gives the grid all the extra height the window has.
    v->addWidget(DBGridParcelas, 1);
}

// The export panel, hidden until "Exp. Correção".
void TFormAtualizaFin::montaExportar(QVBoxLayout* v)
{
    // The panel stays hidden until BitBtnExportarCorrecaoClick shows it and is hidden again by
    // "Cancelar" or a successful export.
    PanelExportar = new QFrame(this);
    PanelExportar->setObjectName(QStringLiteral("PanelExportar"));
    PanelExportar->setFrameShape(QFrame::StyledPanel);
    auto* ge = new QGridLayout(PanelExportar);
    ge->addWidget(new QLabel(QStringLiteral("Nome do Processo"), PanelExportar), 0, 0);
    EditNomeProcesso = new QLineEdit(PanelExportar);
    EditNomeProcesso->setObjectName(QStringLiteral("EditNomeProcesso"));
    ge->addWidget(EditNomeProcesso, 0, 1, 1, 2);
    CheckBoxExpPagas = new QCheckBox(QStringLiteral("Exportar Parcelas pagas"), PanelExportar);
    CheckBoxExpPagas->setObjectName(QStringLiteral("CheckBoxExpPagas"));
    // Both paid and unpaid rows, the installment value and export as a deduction are checked by
    // default.
    CheckBoxExpPagas->setChecked(true);
    ge->addWidget(CheckBoxExpPagas, 1, 0);
    CheckBoxExpNaoPagas = new QCheckBox(QStringLiteral("Exportar Parcelas não pagas"), PanelExportar);
    CheckBoxExpNaoPagas->setObjectName(QStringLiteral("CheckBoxExpNaoPagas"));
    CheckBoxExpNaoPagas->setChecked(true);
    ge->addWidget(CheckBoxExpNaoPagas, 1, 1);
    auto* grupo = new QGroupBox(QStringLiteral("Campos a serem exportados"), PanelExportar);
    grupo->setObjectName(QStringLiteral("RadioGroupCampos"));
    auto* gg = new QVBoxLayout(grupo);
    RadioExportaSaldo = new QRadioButton(QStringLiteral("Exportar o saldo para correção"), grupo);
    RadioExportaSaldo->setObjectName(QStringLiteral("RadioExportaSaldo"));
    RadioExportaPrestacao = new QRadioButton(QStringLiteral("Exportar o valor da prestação para correção"), grupo);
    RadioExportaPrestacao->setObjectName(QStringLiteral("RadioExportaPrestacao"));
    RadioExportaPrestacao->setChecked(true);
    gg->addWidget(RadioExportaSaldo);
    gg->addWidget(RadioExportaPrestacao);
    ge->addWidget(grupo, 2, 0, 1, 2);
    // ligaSinais keeps this box visible only while "Exportar Parcelas pagas" is checked.
    CheckBoxDeducao = new QCheckBox(QStringLiteral("Exportar como dedução ?"), PanelExportar);
    CheckBoxDeducao->setObjectName(QStringLiteral("CheckBoxDeducao"));
    CheckBoxDeducao->setChecked(true);
    ge->addWidget(CheckBoxDeducao, 3, 0);
    Button3 = new QPushButton(QStringLiteral("Exportar"), PanelExportar);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("Cancelar"), PanelExportar);
    Button4->setObjectName(QStringLiteral("Button4"));
    ge->addWidget(Button3, 3, 1);
    ge->addWidget(Button4, 3, 2);
    PanelExportar->hide();
    v->addWidget(PanelExportar);
}

// The drop-down list of processes floats over the window.
void TFormAtualizaFin::montaGradeProcessos()
{
    // The process list is a grid over m_processo with three of its fields.
    DBGridProcesso = new DbGrid(m_processo,
                                {{QStringLiteral("Identificacao"), QStringLiteral("Identificacao")},
                                 {QStringLiteral("Requerente"), QStringLiteral("Requerente")},
                                 {QStringLiteral("Requerido"), QStringLiteral("Requerido")}},
                                this);
    DBGridProcesso->setObjectName(QStringLiteral("DBGridProcesso"));
    DBGridProcesso->hide();
    // Filtering the list lets eventFilter see its FocusOut and hide it once the focus has left.
    DBGridProcesso->installEventFilter(this);
    KeyRules::excluiControle(DBGridProcesso);
}

void TFormAtualizaFin::ligaSinais()
{
    // The process box follows the current process record and is emptied while the table is closed.
    connect(m_processo, &Dataset::recordChanged, this, [this] {
        EditProcesso->setText(m_processo->isOpen() ? m_processo->asString(QStringLiteral("Identificacao")) : QString());
    });
    // The arrow button toggles the list; a double-click on a row closes it.
    connect(SpeedButtonProcesso, &QToolButton::clicked, this, [this] { mostraGradeProcessos(!DBGridProcesso->isVisible()); });
    connect(DBGridProcesso, &QTableView::doubleClicked, this, [this] { mostraGradeProcessos(false); });
    connect(cbxPlano, &QComboBox::currentIndexChanged, this, &TFormAtualizaFin::cbxPlanoChange);
    connect(CarenciaTipoComboBox, &QComboBox::currentIndexChanged, this, &TFormAtualizaFin::CarenciaTipoComboBoxChange);
    connect(CheckBoxExpPagas, &QCheckBox::toggled, this, [this](bool marcado) { CheckBoxDeducao->setVisible(marcado); });
    connect(BitBtnProcessar, &QPushButton::clicked, this, &TFormAtualizaFin::BitBtnProcessarClick);
    connect(BitBtnNova, &QPushButton::clicked, this, &TFormAtualizaFin::BitBtnNovaClick);
    connect(BitBtnexportar, &QPushButton::clicked, this, &TFormAtualizaFin::BitBtnexportarClick);
    connect(BitBtnExportarCorrecao, &QPushButton::clicked, this, &TFormAtualizaFin::BitBtnExportarCorrecaoClick);
    connect(BitBtnExpExcel, &QPushButton::clicked, this, &TFormAtualizaFin::BitBtnExpExcelClick);
    connect(Button3, &QPushButton::clicked, this, &TFormAtualizaFin::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormAtualizaFin::Button4Click);
    // "Sair" goes through fecha so that inside an MDI area the subwindow itself closes.
    connect(BitBtnSair, &QPushButton::clicked, this, &TFormAtualizaFin::fecha);
}

void TFormAtualizaFin::mostraGradeProcessos(bool mostra)
{
    if (mostra) {
        // The list is placed right under the process panel, in this window's coordinates, at least
        // 360 pixels wide and 180 high.
        const QPoint p = PanelProcesso->mapTo(this, QPoint(0, PanelProcesso->height()));
        DBGridProcesso->setGeometry(p.x(), p.y(), qMax(PanelProcesso->width(), 360), 180);
        DBGridProcesso->show();
        DBGridProcesso->raise();
        // The list takes focus so that its later FocusOut hides it.
        DBGridProcesso->setFocus(Qt::OtherFocusReason);
    } else {
        DBGridProcesso->hide();
    }
}

SistemaFin TFormAtualizaFin::sistemaEscolhido() const
{
    // Indices follow the addItems order Price, SAC, GAUSS; -1 (nothing chosen) maps to Nenhum.
    switch (cbxPlano->currentIndex()) {
    case 0: return SistemaFin::Price;
    case 1: return SistemaFin::SAC;
    case 2: return SistemaFin::Gauss;
    default: return SistemaFin::Nenhum;
    }
}

// Gauss shows the inflation box and hides the grace period; the other systems show the grace
// period and hide inflation.
void TFormAtualizaFin::cbxPlanoChange()
{
    const SistemaFin s = sistemaEscolhido();
    const bool gauss = s == SistemaFin::Gauss;
    LabelInflacao->setVisible(gauss);
    EditInflacao->setVisible(gauss);
    GroupBoxCarencia->setVisible(!gauss);
    // Only the chosen system's contracts; all of them while none is chosen.
    if (s == SistemaFin::Nenhum)
        m_parcela->setFilter({});
    else
        m_parcela->setFilter({{QStringLiteral("TipoSistema"), TipoSistemaDe(s)}});
}

void TFormAtualizaFin::CarenciaTipoComboBoxChange()
{
    // Index <= 0 covers both an empty choice (-1) and SemCarencia; the months box is then disabled
    // and reset to "0" so no stale months enter the run.
    const bool sem = CarenciaTipoComboBox->currentIndex() <= 0;
    EditMeses->setEnabled(!sem);
    if (sem)
        EditMeses->setText(QStringLiteral("0"));
}

// Only the rate box is rewritten, whichever box lost focus; an empty box or a text its rule does
// not read leaves both the text and m_taxaJuros1 as they were.
void TFormAtualizaFin::limpaTaxa()
{
    if (EditJuros->text().isEmpty())
        return;
    // The box's exit rule has already refused or read its text.
    if (auto n = LeNumeroDaCaixa(EditJuros->text(), RegraDaCaixa(EditJuros))) {
        m_taxaJuros1 = QuatroCasas(static_cast<double>(*n));
        // A read rate is kept at four decimals and shown with two to four decimals, so the box
        // shows the same value m_taxaJuros1 holds.
        EditJuros->setText(FormatFloat(QStringLiteral("##0.00##"), m_taxaJuros1));
    }
}

bool TFormAtualizaFin::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (alvo == EditPeriodos || alvo == EditJuros || alvo == EditInflacao || alvo == EditMeses)
            limpaTaxa();
        else if (alvo == DBGridProcesso)
            QTimer::singleShot(0, this, [this] {
                if (!DBGridProcesso->hasFocus())
                    mostraGradeProcessos(false);
            });
    }
    // The filter never consumes an event: every event still goes on to the base handling.
    return QWidget::eventFilter(alvo, e);
}

void TFormAtualizaFin::estadoAntesDoCalculo()
{
    PanelProcesso->setEnabled(true);
    BitBtnProcessar->setEnabled(true);
    BitBtnNova->setEnabled(false);
    BitBtnexportar->setEnabled(false);
    BitBtnExportarCorrecao->setEnabled(false);
    BitBtnExpExcel->setEnabled(false);
}

void TFormAtualizaFin::estadoAposCalculo()
{
    // After a run the process cannot be changed and the list is closed, so the kept run stays tied
    // to the process it used.
    PanelProcesso->setEnabled(false);
    mostraGradeProcessos(false);
    BitBtnProcessar->setEnabled(false);
    BitBtnNova->setEnabled(true);
    BitBtnexportar->setEnabled(true);
    BitBtnExportarCorrecao->setEnabled(true);
    BitBtnExpExcel->setEnabled(true);
}

void TFormAtualizaFin::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // formActivate is queued until the show has finished, and only while the first activation is
    // still pending.
    if (m_primeiraAtivacao)
        QTimer::singleShot(0, this, &TFormAtualizaFin::formActivate);
}

void TFormAtualizaFin::formActivate()
{
    // The flags make the activation run once and never after the window has started closing.
    if (!m_primeiraAtivacao || m_fechado)
        return;
    m_primeiraAtivacao = false;
    // If any table failed to open, the window closes itself instead of showing empty data.
    if (!m_tabelasAbertas) {
        fecha();
        return;
    }
    // The identifier saved at the last close; when there is none the first process is taken,
    // otherwise findNearest positions on the closest key.
    const QString ultimo = Settings::ultimo(QString::fromLatin1(Settings::Processofin));
    if (ultimo.isEmpty())
        m_processo->first();
    else
        m_processo->findNearest({ultimo});
    EditProcesso->setText(m_processo->asString(QStringLiteral("Identificacao")));
    // The default rate comes from the first PREFER record's Juros, at four decimals like a typed
    // rate.
    m_prefer->first();
    m_taxaJuros1 = QuatroCasas(m_prefer->asFloat(QStringLiteral("Juros")));
    EditJuros->setText(FormatFloat(QStringLiteral("##0.00##"), m_taxaJuros1));
}

void TFormAtualizaFin::BitBtnProcessarClick()
{
    auto& d = Dialogs::instance();
    // The count is taken on refreshed data under the current filter; with no system chosen there
    // is no filter, so all contracts of the process count.
    m_parcela->refresh();
    if (m_parcela->recordCount() == 0) {
        d.message(QStringLiteral("Não Existe nenhuma parcela referente ao Sistema ") + cbxPlano->currentText(),
                  MsgIcon::Error);
        return;
    }
    m_parcela->refresh();
    m_indpoup->refresh();
    // Presence checks come before any reading: periods, rate, system, and inflation only for
    // Gauss; each failure puts focus on the box at fault.
    if (EditPeriodos->text().isEmpty()) {
        d.message(QStringLiteral("Informe o nro de parcelas !!!"));
        EditPeriodos->setFocus();
        return;
    }
    if (EditJuros->text().isEmpty()) {
        d.message(QStringLiteral("Informe o Juro !!!"));
        EditJuros->setFocus();
        return;
    }
    const SistemaFin sistema = sistemaEscolhido();
    if (sistema == SistemaFin::Nenhum) {
        d.message(QStringLiteral("Informe o Sistema de calculo !!!"));
        cbxPlano->setFocus();
        return;
    }
    if (sistema == SistemaFin::Gauss && EditInflacao->text().isEmpty()) {
        d.message(QStringLiteral("Informe a inflacao !!!"));
        EditInflacao->setFocus();
        return;
    }
    // The box readers show their own message on a text they cannot read, so a failed read just
    // returns.
    const auto n = inteiroDaCaixa(EditPeriodos);
    if (!n)
        return;
    const auto taxa = LeCaixaNumero(EditJuros);
    if (!taxa)
        return;
    double inflacao = 0;
    int meses = 0;
    if (sistema == SistemaFin::Gauss) {
        const auto i = LeCaixaNumero(EditInflacao);
        if (!i)
            return;
        inflacao = *i;
    } else if (!EditMeses->text().isEmpty()) {
        const auto g = inteiroDaCaixa(EditMeses);
        if (!g)
            return;
        meses = *g;
    }

    // Every contract of the set needs its date before any is computed: the schedule is dated from it.
    for (m_parcela->first(); !m_parcela->eof(); m_parcela->next()) {
        if (!m_parcela->asDate(QStringLiteral("DataInicial")).isValid()) {
            d.message(QStringLiteral("O contrato nº %1 não tem Data Financiamento. ")
                              .arg(m_parcela->asInt(QStringLiteral("Numero"))) +
                          MensagemSemDataFinanciamento(),
                      MsgIcon::Error);
            return;
        }
        // Breaking at the last record leaves the cursor on the last contract instead of past the
        // end.
        if (m_parcela->recNo() >= m_parcela->recordCount() - 1)
            break;
    }

    QString erro;
    {
        BusyGuard ampulheta(this);
        // The run's parameters are stored in members before the loop so dadosDemonstrativo later
        // reads the values this run used.
        m_numeroPeriodos = *n;
        m_taxaJuros1 = QuatroCasas(*taxa);
        ParametrosFin p;
        p.sistema = sistema;
        p.NumeroPeriodos = m_numeroPeriodos;
        p.TaxaJuros1 = m_taxaJuros1;
        p.Inflacao = QuatroCasas(inflacao);
        p.MesesCarencia = meses;
        // qMax guards against index -1 when no grace type is selected, which gives the first
        // TipoCarencia value.
        p.carencia = static_cast<TipoCarencia>(qMax(0, CarenciaTipoComboBox->currentIndex()));
        // Every contract of the set in index order; the window keeps the last one's schedule and stays on it.
        for (m_parcela->first(); !m_parcela->eof(); m_parcela->next()) {
            p.ValorFinanciado = m_parcela->asFloat(QStringLiteral("ValorFinanciado"));
            p.DataInicial = m_parcela->asDate(QStringLiteral("DataInicial"));
            const ResultadoFin r = CalculaFinanciamento(p);
            // The grid is replaced for every contract, so after the loop it holds the last
            // computed schedule, or the failing contract's rows when one fails.
            m_modelo->defineLinhas(r.linhas);
            // The index is kept from the latest contract that produced one; a contract without one
            // leaves the previous value.
            if (r.IndicePrestacao)
                m_indicePrestacao = *r.IndicePrestacao;
            // The first contract that reports an error stops the loop; the message waits until the
            // busy cursor is gone.
            if (!r.erro.isEmpty()) {
                erro = r.erro;
                break;
            }
            // Stopping on the last record keeps m_parcela on the contract whose schedule the grid
            // shows, which dadosDemonstrativo reads next.
            if (m_parcela->recNo() >= m_parcela->recordCount() - 1)
                break;
        }
    }
    // After a failed run the window stays unlocked and no run is recorded, so printing and
    // exporting stay refused.
    if (!erro.isEmpty()) {
        d.message(erro, MsgIcon::Error);
        return;
    }
    estadoAposCalculo();
    // The snapshot is taken while the cursor is still on the last contract and the boxes still
    // hold this run's texts.
    m_demonstrativo = std::make_unique<DadosDemonstrativoFin>(dadosDemonstrativo());
    // From here the print and export handlers accept requests while m_execucao.vigente() holds.
    m_execucao.guarda();
    // The statement is shown right after a successful run, in the non-PDF mode.
    imprimeDemonstrativo(false);
}

void TFormAtualizaFin::BitBtnNovaClick()
{
    // The grid, the recorded run and the snapshot are all cleared together, so no handler can
    // print or export the previous run's data.
    m_modelo->limpa();
    m_execucao.descarta();
    m_demonstrativo.reset();
    estadoAntesDoCalculo();
    // Once the parameters are back, the focus goes to the first of them (not to "Sair", where Enter would close).
    FocaPrimeiraEntrada(this);
}

DadosDemonstrativoFin TFormAtualizaFin::dadosDemonstrativo() const
{
    // Contract values come from the current PARCELAFIN record, the header texts from PREFER, and
    // hoje keeps its default of the current date.
    DadosDemonstrativoFin d;
    d.linhas = m_modelo->linhas();
    auto p = [this](const char* c) { return m_processo->asString(QString::fromLatin1(c)); };
    d.processo = {p("Identificacao"), p("Secretaria"),   p("Requerente"), p("Requerido"),
                  p("AdvRequerente"), p("AdvRequerido"), p("TipoDeAcao")};
    d.ValorBem = m_parcela->asFloat(QStringLiteral("ValorBem"));
    d.ValorEntrada = m_parcela->asFloat(QStringLiteral("ValorEntrada"));
    d.ValorFinanciado = m_parcela->asFloat(QStringLiteral("ValorFinanciado"));
    d.TipoSistema = m_parcela->asString(QStringLiteral("TipoSistema"));
    d.TaxaJuros1 = m_taxaJuros1;
    d.IndicePrestacao = m_indicePrestacao;
    // The box texts are copied as typed; TextoDemonstrativoFinanciamento reads them again and
    // reports a non-number as its error.
    d.textoPeriodos = EditPeriodos->text();
    d.textoTaxa = EditJuros->text();
    d.textoInflacao = EditInflacao->text();
    d.textoMeses = EditMeses->text();
    d.textoCarencia = CarenciaTipoComboBox->currentText();
    d.Cidade = m_prefer->asString(QStringLiteral("Cidade"));
    d.Titulo2 = m_prefer->asString(QStringLiteral("Titulo2"));
    d.Titulo3 = m_prefer->asString(QStringLiteral("Titulo3"));
    return d;
}

void TFormAtualizaFin::imprimeDemonstrativo(bool pdf)
{
    // A page never mixes the run with a later edit: the run's contract and parameters, the schedule on screen.
    if (!m_demonstrativo || !m_execucao.vigente())
        return;
    // The run's contract and parameters come from the snapshot, but the rows come from the grid,
    // so cell edits made after the run are printed.
    DadosDemonstrativoFin d = *m_demonstrativo;
    d.linhas = m_modelo->linhas();
    const ModoImpressaoNoEscopo modo(pdf);   // for this statement only
    // The print window lives only inside this call: it is shown, hidden and deleted before the
    // method returns.
    auto* janela = new TFormImprimeDemonstrativoFinanciamento(d, this);
    janela->show();
    janela->hide();
    delete janela;
}

void TFormAtualizaFin::BitBtnexportarClick() { imprimeDemonstrativo(true); }

void TFormAtualizaFin::BitBtnExportarCorrecaoClick()
{
    // Without a current run the click does nothing.
    if (!m_execucao.vigente())
        return;
    // The name box is cleared on every opening, so each export names its process afresh.
    EditNomeProcesso->clear();
    PanelExportar->show();
    EditNomeProcesso->setFocus();
}

void TFormAtualizaFin::Button4Click() { PanelExportar->hide(); }

void TFormAtualizaFin::Button3Click()
{
    if (!m_execucao.vigente())
        return;
    OpcoesExportaCivil op;
    op.nome = EditNomeProcesso->text();
    op.pagas = CheckBoxExpPagas->isChecked();
    op.naoPagas = CheckBoxExpNaoPagas->isChecked();
    // valorPrestacao is true when the installment radio is chosen and false when the balance radio
    // is.
    op.valorPrestacao = RadioExportaPrestacao->isChecked();
    op.comoDeducao = CheckBoxDeducao->isChecked();
    QString erro;
    {
        BusyGuard ampulheta;
        // The rows come from the grid, edits included; the returned text is empty on success.
        erro = ExportaParaCivil(m_modelo->linhas(), op);
    }
    // On an error the panel stays open so the user can correct the options and try again.
    if (!erro.isEmpty()) {
        Dialogs::instance().message(erro, MsgIcon::Error);
        return;
    }
    Dialogs::instance().message(QStringLiteral("Parcelas Exportadas com sucesso para correção, confira as parcelas no "
                                               "menu processo do programa !!"));
    Dialogs::instance().message(QStringLiteral("o Processo ") + op.nome + QStringLiteral(" foi criado com sucesso!!! "));
    PanelExportar->hide();
}

void TFormAtualizaFin::BitBtnExpExcelClick()
{
    if (!m_execucao.vigente())
        return;
    // An empty name means the dialog was cancelled, and nothing is written.
    const QString nome = Dialogs::instance().saveFileName(QStringLiteral("Selecione um nome para o arquivo a ser salvo"),
                                                          QStringLiteral("CalculoFinanciamento.xlsx"),
                                                          QStringLiteral("Arquivos MicrosoftExcel (*.xlsx)"));
    if (nome.isEmpty())
        return;
    // The chosen name is passed through ComExtensao with ".xlsx" before the file is written.
    const QString arquivo = ComExtensao(nome, QStringLiteral(".xlsx"));
    QString erro;
    bool ok;
    {
        BusyGuard ampulheta;
        ok = ExportaFinanciamentoExcel(arquivo, m_modelo->linhas(), &erro);
    }
    // On success the user is told the file was written; on failure the exporter's error text
    // follows a generic line.
    if (ok)
        Dialogs::avisaArquivoGravado(arquivo, QString(), QStringLiteral("Parcelas exportadas com sucesso!!!"));
    else
        Dialogs::instance().message(QStringLiteral("Ocorreu um erro !!!\n") + erro, MsgIcon::Error);
}

void TFormAtualizaFin::fecha()
{
    // Inside an MDI area the subwindow is closed, which in turn delivers the close to this widget;
    // a standalone window closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TFormAtualizaFin::closeEvent(QCloseEvent* e)
{
    // m_fechado makes the save and the flag reset happen once, even if close events arrive more
    // than once.
    if (!m_fechado) {
        m_fechado = true;
        // The process is saved only if the tables opened and a current record exists, so a failed
        // start leaves the previous saved identifier in place.
        if (m_tabelasAbertas && m_processo->isOpen() && m_processo->recNo() >= 0)
            Settings::setUltimo(QString::fromLatin1(Settings::Processofin),
                                m_processo->asString(QStringLiteral("Identificacao")));
        AppState::instance().JanelaCalculoAberta = false;
    }
    // The event goes on to the base class, which accepts it, so the close is never refused.
    QWidget::closeEvent(e);
}

} // namespace quintara
