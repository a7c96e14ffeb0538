/*
 * Runs the FGTS revision for one chosen account, or for the accounts checked in a list as a
 * summary, then shows or exports the report. The constructor opens the datasets the window reads,
 * and montaJanela builds the boxes and pick lists. The parameters live in m_memoria: they are read
 * at construction, kept at destruction and bound to the number boxes. roda is the single run path.
 * It checks boxes and date, loads the index series and accounts, refuses any month without an
 * index, calculates with CalculaContaFgts, builds the report with RelatoriosFgts, stores the run
 * and emits it. Export reuses a stored run that is still current.
 */
#include "TFormAtualizaFGTS.h"

#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/DataModule.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "report/ModoImpressao.h"
#include "ui/AjusteJanela.h"
#include "report/SaidaRelatorio.h"
#include "fgts/CarregaDadosFgts.h"
#include "fgts/RelatoriosFgts.h"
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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace quintara {

namespace {
const QString kCalculo = QStringLiteral("Cálculo");
const QString kSelecione = QStringLiteral("Clique na lupa e selecione os cálculos :");
} // namespace


// m_memoria is read here and written back by the destructor, so a new window starts with the
// parameters of the last one.
TFormAtualizaFGTS::TFormAtualizaFGTS(QWidget* parent) : JanelaCalculoBase(parent), m_memoria(MemoriaModulo<MemoriaFgts>::le())
{
    setObjectName(QStringLiteral("FormAtualizaFGTS"));
    setWindowTitle(QStringLiteral("Execução dos cálculos  de F.G.T.S"));
    move(2, 2);
    defineTamanhoProjetado(this, QSize(600, 240));

    m_tabela = new Dataset(QStringLiteral("TABELA"), this);
    m_tabela->setObjectName(QStringLiteral("TableTabela"));
    m_indice = new Dataset(QStringLiteral("INDICE"), this);
    m_indice->setObjectName(QStringLiteral("TableIndice"));
    // INDICE follows the current TABELA row: its Tabela field matches TABELA.Codigo.
    m_indice->setMasterLink(m_tabela, {QStringLiteral("Codigo")}, {QStringLiteral("Tabela")});
    m_moeda = new Dataset(QStringLiteral("MOEDA"), this);
    m_moeda->setObjectName(QStringLiteral("TableMoeda"));
    m_processo = new Dataset(QStringLiteral("PROCESSOFGTS"), this);
    m_processo->setObjectName(QStringLiteral("TableProcesso"));
    m_parcela = new Dataset(QStringLiteral("PARCELAFGTS"), this);
    m_parcela->setObjectName(QStringLiteral("TableParcela"));
    // PARCELAFGTS follows the current PROCESSOFGTS row through Identificacao.
    m_parcela->setMasterLink(m_processo, {QStringLiteral("Identificacao")});
    m_preferencia = new Dataset(QStringLiteral("PREFER"), this);
    m_preferencia->setObjectName(QStringLiteral("TablePreferencia"));

    // This runs after the datasets exist, because the DbLabels and pick grids built here bind to
    // m_processo and m_tabela.
    montaJanela();
    {
        BusyGuard ampulheta;
        m_tabelasAbertas = true;
        // Opening stops at the first dataset that fails. m_tabelasAbertas then stays false, and
        // the datasets after it are not opened.
        for (Dataset* ds : {m_tabela, m_indice, m_moeda, m_processo, m_parcela, m_preferencia})
            if (!AbreTabela(*ds)) {
                m_tabelasAbertas = false;
                break;
            }
    }
    // One unchecked, checkable item per registered account, in table order. If PROCESSOFGTS did
    // not open, the summary list stays empty.
    if (m_processo->isOpen())
        for (int i = 0; i < m_processo->recordCount(); ++i) {
            auto* item = new QListWidgetItem(m_processo->valueAt(i, QStringLiteral("Identificacao")).toString(),
                                             ProcessosCheckListBox);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    KeyRules::instala(this);
}

TFormAtualizaFGTS::~TFormAtualizaFGTS() { MemoriaModulo<MemoriaFgts>::guarda(m_memoria); }

// The window, top to bottom: the button row, the account (with its pick list and the summary's choice), the fees,
// the index table and final date, the interest and the wait notice. ligaSinais wires them once they all exist.
void TFormAtualizaFGTS::montaJanela()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    montaBotoes(v);
    montaConta(v);
    montaSelecaoResumo(v);
    montaHonorarios(v);
    // This must come after montaSelecaoResumo: montaTabela places the account grid just before
    // SelectProcessPnl, which must already be in the layout.
    montaTabela(v);
    montaJuros(v);
    WaitPnl = new QLabel(QStringLiteral("Aguarde ..."), this);
    WaitPnl->setObjectName(QStringLiteral("WaitPnl"));
    WaitPnl->setAlignment(Qt::AlignCenter);
    WaitPnl->setVisible(false);
    v->addWidget(WaitPnl);
    v->addStretch(1);
    // This comes after the sections that create the four number boxes it configures.
    montaCaixasNumero();
    ligaSinais();
}

void TFormAtualizaFGTS::montaBotoes(QVBoxLayout* v)
{
    using J = TFormAtualizaFGTS;
    montaFilaBotoes<J>(this, v,
                       {{&J::BitBtnProcessar, "BitBtnProcessar", QStringLiteral("&Calcular"),
                         QStringLiteral("Processar o calculo das parcelas do processo"), &J::BitBtnProcessarClick},
                        {&J::BitBtnNova, "BitBtnNova", QStringLiteral("&Novo Calculo"),
                         QStringLiteral("Efetuar nova atualizacao"), &J::BitBtnNovaClick},
                        {&J::BitBtnexportar, "BitBtnexportar", QStringLiteral("&Exportar PDF"),
                         QStringLiteral("Exportar para PDF"), &J::BitBtnexportarClick},
                        {&J::BitBtnSair, "BitBtnSair", QStringLiteral("&Sair"), QStringLiteral("Sair do Formulario"),
                         &J::BitBtnSairClick}});
    // It stays disabled until a run succeeds; estadoAposCalculo switches it.
    BitBtnNova->setEnabled(false);
}

// The account; its pick list is made with the table's (montaTabela).
void TFormAtualizaFGTS::montaConta(QVBoxLayout* v)
{
    auto* conta = new QHBoxLayout;
    Label32 = new QLabel(kCalculo, this);
    Label32->setObjectName(QStringLiteral("Label32"));
    conta->addWidget(Label32);
    LabelIdentificacao = new DbLabel(m_processo, QStringLiteral("Identificacao"), this);
    LabelIdentificacao->setObjectName(QStringLiteral("LabelIdentificacao"));
    conta->addWidget(LabelIdentificacao, 1);
    SpeedButtonProcesso = new QPushButton(QStringLiteral("..."), this);
    SpeedButtonProcesso->setObjectName(QStringLiteral("SpeedButtonProcesso"));
    SpeedButtonProcesso->setToolTip(QStringLiteral("Escolher o cálculo"));
    SpeedButtonProcesso->setFixedWidth(32);
    conta->addWidget(SpeedButtonProcesso);
    ChkResumo = new QCheckBox(QStringLiteral("Gerar Resumo dos Cálculos Selecionados. ."), this);
    ChkResumo->setObjectName(QStringLiteral("ChkResumo"));
    conta->addWidget(ChkResumo);
    v->addLayout(conta);

}

// The accounts a summary takes, checked in a list.
void TFormAtualizaFGTS::montaSelecaoResumo(QVBoxLayout* v)
{
    SelectProcessPnl = new QGroupBox(QStringLiteral("Selecione os Cálculos para processamento do resumo"), this);
    SelectProcessPnl->setObjectName(QStringLiteral("SelectProcessPnl"));
    auto* sp = new QVBoxLayout(SelectProcessPnl);
    ProcessosCheckListBox = new QListWidget(SelectProcessPnl);
    ProcessosCheckListBox->setObjectName(QStringLiteral("ProcessosCheckListBox"));
    sp->addWidget(ProcessosCheckListBox);
    auto* ok = new QPushButton(QStringLiteral("Ok"), SelectProcessPnl);
    ok->setObjectName(QStringLiteral("BtnOkSelecao"));
    sp->addWidget(ok);
    SelectProcessPnl->setVisible(false);
    v->addWidget(SelectProcessPnl);
}

// Fees, and the bank's final balance they may fall on.
void TFormAtualizaFGTS::montaHonorarios(QVBoxLayout* v)
{
    auto* hon = new QHBoxLayout;
    hon->addWidget(new QLabel(QStringLiteral("Honorarios"), this));
    EditHonorarios = new QLineEdit(this);
    EditHonorarios->setObjectName(QStringLiteral("EditHonorarios"));
    EditHonorarios->setFixedWidth(60);
    hon->addWidget(EditHonorarios);
    hon->addWidget(new QLabel(QStringLiteral(" %  ou"), this));
    EditHonorariosv = new QLineEdit(this);
    EditHonorariosv->setObjectName(QStringLiteral("EditHonorariosv"));
    EditHonorariosv->setFixedWidth(100);
    hon->addWidget(EditHonorariosv);
    DefineNomeCaixa(EditHonorariosv, QStringLiteral("Honorarios (valor fixo)"));
    hon->addWidget(new QLabel(QStringLiteral("Incidência"), this));
    IncidenciaHonAdvocacitosComboBox = new QComboBox(this);
    IncidenciaHonAdvocacitosComboBox->setObjectName(QStringLiteral("IncidenciaHonAdvocacitosComboBox"));
    IncidenciaHonAdvocacitosComboBox->setToolTip(QStringLiteral("Incidência dos Honorarios"));
    IncidenciaHonAdvocacitosComboBox->addItems(ParametrosFgts::itensIncidencia());
    IncidenciaHonAdvocacitosComboBox->setCurrentIndex(0);
    // Its longest choice would widen the window past its size; the list drops down at full width.
    IncidenciaHonAdvocacitosComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    IncidenciaHonAdvocacitosComboBox->setMinimumContentsLength(16);
    hon->addWidget(IncidenciaHonAdvocacitosComboBox, 1);
    LabelSaldoFinalCEF = new QLabel(QStringLiteral("Saldo Final da CEF"), this);
    LabelSaldoFinalCEF->setObjectName(QStringLiteral("LabelSaldoFinalCEF"));
    hon->addWidget(LabelSaldoFinalCEF);
    EditSaldoFinalCEF = new QLineEdit(this);
    EditSaldoFinalCEF->setObjectName(QStringLiteral("EditSaldoFinalCEF"));
    EditSaldoFinalCEF->setFixedWidth(100);
    hon->addWidget(EditSaldoFinalCEF);
    // Index 0 is the first incidence, so the bank's balance starts hidden. The combo's signal is
    // connected only later in ligaSinais, so this first call is made by hand.
    mostraSaldoFinalCEF(0);
    v->addLayout(hon);
}

// The index table, its pick list and the final date.
void TFormAtualizaFGTS::montaTabela(QVBoxLayout* v)
{
    auto* tab = new QHBoxLayout;
    tab->addWidget(new QLabel(QStringLiteral("Índice"), this));
    auto* codigo = new DbLabel(m_tabela, QStringLiteral("Codigo"), this);
    codigo->setObjectName(QStringLiteral("LabelCodigoTabela"));
    codigo->setDisplayFormatter([](const QVariant& x) { return x.isNull() ? QString() : FormatFloat(QStringLiteral("##"), x.toInt()); });
    tab->addWidget(codigo);
    auto* nome = new DbLabel(m_tabela, QStringLiteral("Nome"), this);
    nome->setObjectName(QStringLiteral("LabelNomeTabela"));
    tab->addWidget(nome, 1);
    BitBtnTabela = new QPushButton(QStringLiteral("▼"), this);
    BitBtnTabela->setObjectName(QStringLiteral("BitBtnTabela"));
    BitBtnTabela->setFixedWidth(32);
    tab->addWidget(BitBtnTabela);
    tab->addWidget(new QLabel(QStringLiteral("Calcular até a data"), this));
    MaskEditUltima = new QLineEdit(this);
    MaskEditUltima->setObjectName(QStringLiteral("MaskEditUltima"));
    MaskEditUltima->setInputMask(QStringLiteral("00/00/0000;_"));
    tab->addWidget(MaskEditUltima);
    v->addLayout(tab);
    // The pick lists: the account's under its row (the "..." button opens it unless a summary is asked for),
    // the index table's under the table row with room for nine tables and their names whole. Each has a row of
    // its own, so opening one leaves the other as it is.
    montaGradesEscolha(this, m_processo,
                       {"DBGridProcessoFiltro1",
                        {{QStringLiteral("Identificacao"), QStringLiteral("Cálculo")},
                         {QStringLiteral("NomeTitular"), QStringLiteral("Nome Titular")}},
                        190, 0, false, false},
                       nullptr, m_tabela,
                       {"DBGridTabela", {{QStringLiteral("Codigo"), QStringLiteral("Código")},
                                         {QStringLiteral("Nome"), QStringLiteral("Nome")}},
                        0, 9, true},
                       BitBtnTabela, false, DBGridProcessoFiltro1, DBGridTabela);
    // The account grid goes just under the account row, above the summary panel, keeping each pick
    // list next to the row that opens it.
    v->insertWidget(v->indexOf(SelectProcessPnl), DBGridProcessoFiltro1);
    v->addWidget(DBGridTabela);
}

// Interest.
void TFormAtualizaFGTS::montaJuros(QVBoxLayout* v)
{
    GroupBoxJuros = new QGroupBox(QStringLiteral("Valor da Taxa de Juros"), this);
    GroupBoxJuros->setObjectName(QStringLiteral("GroupBoxJuros"));
    auto* gj = new QHBoxLayout(GroupBoxJuros);
    EditJuros = new QLineEdit(GroupBoxJuros);
    EditJuros->setObjectName(QStringLiteral("EditJuros"));
    gj->addWidget(EditJuros);
    gj->addWidget(new QLabel(QStringLiteral("%"), GroupBoxJuros));
    cbxtaxajuros = new QComboBox(GroupBoxJuros);
    cbxtaxajuros->setObjectName(QStringLiteral("cbxtaxajuros"));
    cbxtaxajuros->addItem(QStringLiteral("ao ano"));
    gj->addWidget(cbxtaxajuros);
    gj->addStretch(1);
    v->addWidget(GroupBoxJuros);
}

// The number boxes: the parameter each edits, its format and the decimals it keeps; leaving one applies the
// calculation windows' common exit rule. No more digits than an amount field holds.
void TFormAtualizaFGTS::montaCaixasNumero()
{
    ParametrosJanelaFgts& p = m_memoria.parametros;
    // The run uses no negative interest or fee (it would print one it did not apply): those boxes refuse the sign.
    // The bank's final balance may be negative. Rates and percentages take six integer digits, amounts what a
    // currency field holds; an empty box is a parameter not used.
    const struct {
        QLineEdit* caixa;
        SinalNegativo sinal;
        int inteiros;
    } caixas[] = {{EditJuros, SinalNegativo::Recusa, 6},
                  {EditHonorarios, SinalNegativo::Recusa, 6},
                  {EditHonorariosv, SinalNegativo::Recusa, Dataset::DigitosMoeda},
                  {EditSaldoFinalCEF, SinalNegativo::Aceita, Dataset::DigitosMoeda}};
    // Each box rejects characters that cannot form its number, keeps two decimals with its own
    // integer digits, may be left empty, and has its events filtered by this window.
    for (const auto& c : caixas) {
        InstalaFiltroNumero(c.caixa, c.sinal);
        DefineRegraNumero(c.caixa, 2, c.inteiros);
        PermiteVazio(c.caixa);
        c.caixa->installEventFilter(this);
    }
    // Binds each box to its field in m_memoria.parametros with its display mask. parametros()
    // later reads those fields, not the boxes' text.
    caixasNumero({{EditJuros, &p.TaxaJuros1, MascaraTaxa},
                  {EditHonorarios, &p.PercHonorarios, MascaraPercentual},
                  {EditHonorariosv, &p.ValorFixoHonorarios, MascaraQuantia},
                  {EditSaldoFinalCEF, &p.SaldoFinalCEF, MascaraQuantia}});
}

void TFormAtualizaFGTS::ligaSinais()
{
    connect(SpeedButtonProcesso, &QPushButton::clicked, this, &TFormAtualizaFGTS::SpeedButtonProcessoClick);
    connect(ChkResumo, &QCheckBox::toggled, this, &TFormAtualizaFGTS::resumoMudou);
    // The Ok button is found by the object name montaSelecaoResumo gave it. It only hides the
    // panel; the check marks stay for roda to read.
    connect(SelectProcessPnl->findChild<QPushButton*>(QStringLiteral("BtnOkSelecao")), &QPushButton::clicked, this,
            [this] { SelectProcessPnl->setVisible(false); });
    connect(IncidenciaHonAdvocacitosComboBox, &QComboBox::currentIndexChanged, this,
            &TFormAtualizaFGTS::mostraSaldoFinalCEF);
}

// The bank's final balance counts only for the fourth incidence.
void TFormAtualizaFGTS::mostraSaldoFinalCEF(int incidencia)
{
    // DiferencaCEF is 3, the fourth item of itensIncidencia, whose order matches the enum.
    const bool quarto = incidencia == int(IncidenciaHonorarios::DiferencaCEF);
    LabelSaldoFinalCEF->setVisible(quarto);
    EditSaldoFinalCEF->setVisible(quarto);
}

void TFormAtualizaFGTS::carregaPreferencias()
{
    // The last account is kept under Settings::ProcessoFGTS, the same key guardaUltimo writes.
    // EditJuros gets its default from the JurosFGTS preference.
    carregaPadroes({.preferencia = m_preferencia,
                    .processo = m_processo,
                    .ultimo = Settings::ProcessoFGTS,
                    .dataFinal = MaskEditUltima,
                    .tabela = m_tabela,
                    .tabelaPadrao = "TableDefaultFGTS",
                    .controles = {{EditJuros, "JurosFGTS"}}});
}

void TFormAtualizaFGTS::guardaUltimo()
{
    // A negative recNo means PROCESSOFGTS has no current row, so there is no account to remember.
    if (m_processo->recNo() >= 0)
        Settings::setUltimo(QString::fromLatin1(Settings::ProcessoFGTS), m_processo->asString(QStringLiteral("Identificacao")));
}

void TFormAtualizaFGTS::aoFechar()
{
    AppState::instance().JanelaCalculoAberta = false;
}

void TFormAtualizaFGTS::SpeedButtonProcessoClick()
{
    // With a summary asked for, the button opens the checkable list instead of the single-account
    // grid.
    if (ChkResumo->isChecked()) {
        SelectProcessPnl->setVisible(true);
        ProcessosCheckListBox->setFocus(Qt::OtherFocusReason);
    } else {
        mostraGrade(DBGridProcessoFiltro1, true);
    }
}

void TFormAtualizaFGTS::resumoMudou(bool marcado)
{
    Label32->setEnabled(!marcado);
    // In summary mode the label becomes the instruction to pick accounts, and the single account's
    // identifier is hidden.
    Label32->setText(marcado ? kSelecione : kCalculo);
    LabelIdentificacao->setVisible(!marcado);
}

void TFormAtualizaFGTS::BitBtnNovaClick()
{
    ParametrosJanelaFgts& p = m_memoria.parametros;
    // Only these values are reset. Interest, fees, table and date stay as typed for the next
    // account.
    p.ValorOutros1 = p.ValorOutros2 = p.SaldoFinalCEF = 0;
    EditSaldoFinalCEF->clear();
    // Dropping the stored run makes the next export run the calculation again instead of reusing
    // the old report.
    descartaExecucao();
    estadoAposCalculo(false);
}

void TFormAtualizaFGTS::estadoAposCalculo(bool calculado)
{
    estadoDosControles(calculado, {GroupBoxJuros, BitBtnProcessar}, {BitBtnNova});
}

void TFormAtualizaFGTS::BitBtnProcessarClick() { roda(); }

void TFormAtualizaFGTS::BitBtnexportarClick()
{
    // The print mode holds for the whole click, covering both emite and a roda started from here.
    const ModoImpressaoNoEscopo modo(true);
    // After a run the export writes the statement the user saw, without running (and warning) again; inputs
    // changed since are told to be calculated first.
    if (execucaoGuardada()) {
        if (execucaoVigente())
            emite();
        return;
    }
    // Before any run: the run itself, its report exported (a refused box or date stops it early).
    roda();
}

ParametrosFgts TFormAtualizaFGTS::parametros(const QDate& T, const TabelasFgts& tabelas) const
{
    const ParametrosJanelaFgts& j = m_memoria.parametros;
    ParametrosFgts p;
    p.dataFinal = T;
    p.TaxaJuros1 = j.TaxaJuros1;
    p.PercHonorarios = j.PercHonorarios;
    p.ValorFixoHonorarios = j.ValorFixoHonorarios;
    p.SaldoFinalCEF = j.SaldoFinalCEF;
    // currentIndex is -1 when the combo has no current item; clamping it gives the first incidence
    // instead of an out-of-range enum value.
    p.incidencia = static_cast<IncidenciaHonorarios>(std::max(0, IncidenciaHonAdvocacitosComboBox->currentIndex()));
    // The table's name and code come from the current TABELA row, the same row roda passed to
    // CarregaTabelasFgts.
    p.nomeTabela = m_tabela->asString(QStringLiteral("Nome"));
    p.codigoTabela = m_tabela->asInt(QStringLiteral("Codigo"));
    p.nomeTabelaCEF = tabelas.nomeTabelaCEF;
    p.indices = tabelas.indices;
    p.fatoresCEF = tabelas.fatoresCEF;
    p.textoJuros = EditJuros->text();
    p.textoUnidadeJuros = cbxtaxajuros->currentText();
    p.textoIncidencia = IncidenciaHonAdvocacitosComboBox->currentText();
    return p;
}

TituloFgts TFormAtualizaFGTS::titulo() const
{
    // It moves PREFER to its first row, so Titulo2 and Titulo3 are read from that row.
    m_preferencia->first();
    const AppState& a = AppState::instance();
    return {a.NomeEmpresa, m_preferencia->asString(QStringLiteral("Titulo2")), m_preferencia->asString(QStringLiteral("Titulo3")),
            a.RodapeRelatorio};
}

QString TFormAtualizaFGTS::nomeTipoCalculo(int codigo) const
{
    // The kind is looked up by code; an unknown code gives an empty name, so the report shows
    // "Tipo Cálculo: " with nothing after it.
    for (const auto& t : DataModule::tiposCalculoFGTS())
        if (t.codigo == codigo)
            return t.nome;
    return {};
}

void TFormAtualizaFGTS::emite()
{
    OpcoesPdf pdf = OpcoesPdf::elaboradoPor(AppState::instance().dadosUsuario.nome);
    // The proposed file name is the one set by the last successful run in roda.
    pdf.nomeProposto = m_nomePdf;
    SaidaRelatorio::emite(m_relatorio, pdf, this);
}

void TFormAtualizaFGTS::roda()
{
    Dialogs& d = Dialogs::instance();
    // A box still being typed in counts as left; a refused one stops the run.
    if (!caixasNumericasValidas())
        return;

    // Its destructor undoes, on every return after `fim` is made, what the run does to the window
    // before calculating: the wait notice, the disabled window and its repaint.
    struct Fim {
        TFormAtualizaFGTS* w;
        ~Fim()
        {
            w->WaitPnl->setVisible(false);
            w->repaint();
            w->setEnabled(true);
        }
    };

    // An empty optional means the masked text did not form a valid date.
    const auto T = LeDataBR(MaskEditUltima->text());
    if (!T) {
        d.message(QStringLiteral("Data final inválida !!"));
        MaskEditUltima->setFocus(Qt::OtherFocusReason);
        return;
    }
    // This is made only after the date check, so a refused date returns without a repaint or
    // re-enable.
    Fim fim{this};
    TabelasFgts tabelas;
    QString erro;
    // The index series are loaded for the table whose code is in the current TABELA row.
    if (!CarregaTabelasFgts(m_tabela->asInt(QStringLiteral("Codigo")), &tabelas, &erro)) {
        d.message(QStringLiteral("Não foi possível ler os dados do cálculo: %1").arg(erro), MsgIcon::Error);
        return;
    }
    const QList<ValorIndice>& indices = tabelas.indices;
    if (indices.isEmpty()) {
        d.message(QStringLiteral("Tabela sem índices cadastrados !"));
        return;
    }
    // This must run before parametros(): empty boxes are meant to count as parameters not used,
    // and their fields become zero here.
    zeraParametrosDasCaixasVazias();
    const ParametrosFgts p = parametros(*T, tabelas);

    // The accounts of the run, each checked against the tables before anything runs: a month without its index
    // would earn no correction, so the run stops with one message that says how far the tables reach.
    QList<ContaFgts> contas;
    // Accounts are taken in list order. Unchecked items are skipped, so checking none leaves
    // `contas` empty.
    if (ChkResumo->isChecked()) {
        for (int i = 0; i < ProcessosCheckListBox->count(); ++i) {
            QListWidgetItem* item = ProcessosCheckListBox->item(i);
            if (item->checkState() != Qt::Checked)
                continue;
            ContaFgts conta;
            QString erroConta;
            if (!CarregaContaFgts(item->text(), &conta, &erroConta)) {
                // An account no longer registered is left out; one that could not be read stops the summary.
                if (erroConta.isEmpty())
                    continue;
                d.message(QStringLiteral("Não foi possível ler os dados do cálculo: %1").arg(erroConta), MsgIcon::Error);
                return;
            }
            contas.append(conta);
        }
    } else {
        ContaFgts conta;
        // With no current row the identifier is empty and the run stops as "Processo inexistente".
        const QString id = m_processo->recNo() >= 0 ? m_processo->asString(QStringLiteral("Identificacao")) : QString();
        QString erroConta;
        // An empty erroConta after a failed load means the account was not found. Any other text
        // is a read error, reported with its cause.
        if (id.isEmpty() || !CarregaContaFgts(id, &conta, &erroConta)) {
            if (erroConta.isEmpty())
                d.message(QStringLiteral("Processo inexistente !!"));
            else
                d.message(QStringLiteral("Não foi possível ler os dados do cálculo: %1").arg(erroConta), MsgIcon::Error);
            return;
        }
        contas.append(conta);
    }
    // Every account is checked before any is calculated, so a summary never stops halfway because
    // of a missing index.
    for (const ContaFgts& conta : std::as_const(contas)) {
        // The summary prints both balances of every account: both tables must hold its months.
        const MesesSemIndiceFgts faltam = MesesSemIndice(conta, p, ChkResumo->isChecked() || conta.comparativo());
        if (!faltam.vazio()) {
            d.message(MensagemMesesSemIndice(conta, p, faltam), MsgIcon::Warning);
            return;
        }
    }

    // The last row's date is read as the table's newest month. For example, a table ending 05/2023
    // with a final date in 08/2023 warns; the same month does not. It is a warning only, and the
    // run goes on.
    const QDate ultima = indices.last().data;
    if (MesIndice(ultima) < MesIndice(*T))
        MostraAviso(QStringLiteral("Atenção !! você escolheu a data do calculo em ") + DateToStr(*T) +
                        QStringLiteral(" entretanto, o Índice escolhido (") + m_tabela->asString(QStringLiteral("Nome")) +
                        QStringLiteral(") esta atualizado ate a data ") + DateToStr(ultima) +
                        QStringLiteral(". Esteja ciente de que a correção não será aplicada após o mês de ") +
                        FormatDateTime(QStringLiteral("mmmm/yyyy"), ultima) + QStringLiteral(". Por favor atualize o Índice!!!"),
                    true, this);
    // The window is disabled and the wait notice shown just before calculating; Fim restores both
    // however the run ends.
    setEnabled(false);
    WaitPnl->setVisible(true);
    repaint();

    // The hourglass covers the run; the preview that follows has the normal cursor.
    std::optional<BusyGuard> ampulheta(std::in_place);
    const TituloFgts tit = titulo();
    if (ChkResumo->isChecked()) {
        m_resumo.clear();
        for (const ContaFgts& conta : std::as_const(contas)) {
            // m_resultado is overwritten for each account, so after a summary it holds the last
            // account's result. A failing account stops the whole summary with that account's
            // message.
            m_resultado = CalculaContaFgts(conta, p);
            if (!m_resultado.ok) {
                d.message(m_resultado.mensagem);
                return;
            }
            m_resumo.append(LinhaResumo(conta, m_resultado));
        }
        // This is reached when no account was checked, or when every checked account was no longer
        // registered and was skipped.
        if (m_resumo.isEmpty()) {
            d.message(QStringLiteral("Nenhum Cálculo Selecionado !!!"));
            return;
        }
        m_relatorio = RelatoriosFgts::doResumo(m_resumo, tit);
        m_nomePdf = OpcoesPdf::nomeDoCalculo(QStringLiteral("FGTS resumo"), *T);
    } else {
        const ContaFgts& conta = contas.first();
        m_resultado = CalculaContaFgts(conta, p);
        if (!m_resultado.ok) {
            d.message(m_resultado.mensagem);
            return;
        }
        m_relatorio = RelatoriosFgts::daConta(conta, m_resultado, nomeTipoCalculo(conta.TipoCalculo), tit);
        m_nomePdf = OpcoesPdf::nomeDoCalculo(conta.Identificacao, *T);
    }
    ampulheta.reset();
    // The order matters: the controls switch to the calculated state, the run is stored so export
    // can reuse it, and only then is the report emitted.
    estadoAposCalculo(true);
    guardaExecucao();
    emite();
}

} // namespace quintara
