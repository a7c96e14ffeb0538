/*
 * Quick civil calculation window with five typed entry rows (amount, correction start, interest
 * start, correction S/N) beside the table, rate, fine and fee parameters. The constructor opens
 * the TABELA, INDICE, MOEDA and PREFER datasets before montaJanela, because the table boxes and
 * signal links bind to m_tabela. The parameter boxes edit m_memoria, which the destructor saves
 * back. "&Calcular" checks every row through leParcelas and replaces PARCELARAPID's contents in
 * one transaction. The report buttons check the rows again through PedidoAtual, which snapshots
 * the screen and m_memoria for AbreRelatorioRapido, as PDF when chosen in Panel7.
 */
#include "civil/JanelaCalculoRapido.h"

#include "civil/TFormImprimeCalculoRapido.h"
#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"
#include "frame/MenuRegistry.h"
#include "report/ModoImpressao.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace quintara {

// m_memoria starts as the module memory read by MemoriaModulo::le(), so the parameter boxes open
// with the values the last closed window saved.
JanelaCalculoRapido::JanelaCalculoRapido(QWidget* parent)
    : JanelaCalculoBase(parent, false), m_memoria(MemoriaModulo<MemoriaCalculoRapido>::le())
{
    setObjectName(QStringLiteral("FormAtualiza2"));
    setWindowTitle(QStringLiteral("Execução dos cálculos "));
    // The datasets must exist before montaJanela, since the table group binds DbLineEdit boxes to
    // m_tabela and ligaSinais connects its signals.
    abreSobAmpulheta([this] { return abreTabelas(); });
    montaJanela();
    // The parameter boxes: the variable each edits, its mask and the decimals its cleaning keeps.
    ParametrosCivil& p = m_memoria.parametros;
    // Bound after montaJanela, because each entry names a box it creates; PedidoAtual later copies
    // these parameters out of m_memoria.
    caixasNumero({{EditJuros, &p.TaxaJuros1, MascaraTaxa},
                  {EditJuros2, &p.TaxaJuros2, MascaraTaxa},
                  {EditMulta, &p.PercMulta, MascaraPercentual},
                  {EditHonorarios, &p.PercHonorarios, MascaraPercentual},
                  {EditHonorariosv, &p.ValorFixoHonorarios, MascaraQuantia},
                  {EditOutros1v, &p.ValorOutros1, MascaraQuantia},
                  {EditOutros2v, &p.ValorOutros2, MascaraQuantia}});
    KeyRules::instala(this);
    // The entry rows keep Enter and the arrows for themselves.
    for (int i = 0; i < NumeroParcelas; ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{valorparc[i], dataparc[i], datajurosparc[i], correcao[i]})
            KeyRules::excluiControle(w);
}

JanelaCalculoRapido::~JanelaCalculoRapido()
{
    // Saving here hands the parameters typed in this window to the next opening, which reads them
    // in the constructor.
    MemoriaModulo<MemoriaCalculoRapido>::guarda(m_memoria);
}

bool JanelaCalculoRapido::abreTabelas()
{
    // All four datasets are created before any is opened, so a failed open still leaves every
    // pointer set.
    m_tabela = new Dataset(QStringLiteral("TABELA"), this);
    m_indice = new Dataset(QStringLiteral("INDICE"), this);
    // INDICE follows the current TABELA row: its Tabela field is matched to the table's Codigo.
    m_indice->setMasterLink(m_tabela, {QStringLiteral("Codigo")}, {QStringLiteral("Tabela")});
    m_moeda = new Dataset(QStringLiteral("MOEDA"), this);
    m_preferencia = new Dataset(QStringLiteral("PREFER"), this);
    // Opens in this order and stops at the first failure, returning false with the later datasets
    // left closed.
    for (Dataset* t : {m_tabela, m_indice, m_moeda, m_preferencia})
        if (!AbreTabela(*t))
            return false;
    return true;
}

void JanelaCalculoRapido::montaJanela()
{
    // Entry rows sit on top and two equally stretched columns fill the middle: table, rates and
    // interest type on the left, fees and the PDF panel on the right. The button row is at the
    // bottom.
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    montaQuadroParcelas(raiz);

    auto* meio = new QHBoxLayout;
    raiz->addLayout(meio);
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    meio->addLayout(esquerda, 1);
    meio->addLayout(direita, 1);

    montaQuadroTabela(esquerda);
    montaQuadroTaxaJuros(esquerda);
    montaQuadroTipoJuros(esquerda);
    esquerda->addStretch();

    montaPainelHonorarios(direita);
    montaPainelPdf(direita);
    direita->addStretch();

    montaBotoes(raiz);

    // These come last because both read controls and m_tabela set up above; atualizaTipoTabela
    // sets the closed-month group for the table row current at opening.
    ligaSinais();
    atualizaTipoTabela();
}

// The five entry rows.
void JanelaCalculoRapido::montaQuadroParcelas(QBoxLayout* raiz)
{
    auto* grupoParcelas = new QGroupBox(this);
    grupoParcelas->setObjectName(QStringLiteral("GroupBoxParcelas"));
    auto* gp = new QGridLayout(grupoParcelas);
    // Row 0 holds these four headers in columns 1 to 4; entry i takes grid row i+1, with its label
    // in column 0.
    const char* titulos[] = {"Valor da Parcela", "Início Correção", "Início dos Juros", "Correção"};
    for (int c = 0; c < 4; ++c)
        gp->addWidget(new QLabel(QString::fromUtf8(titulos[c]), grupoParcelas), 0, c + 1);
    for (int i = 0; i < NumeroParcelas; ++i) {
        const QString n = QString::number(i + 1);
        gp->addWidget(new QLabel(QStringLiteral("Parcela ") + n, grupoParcelas), i + 1, 0);
        valorparc[i] = new QLineEdit(grupoParcelas);
        valorparc[i]->setObjectName(QStringLiteral("valorparc") + n);
        valorparc[i]->setAlignment(Qt::AlignRight);
        // leParcelas parses this box's text with RegraDaCaixa of this same box.
        ConfiguraCaixaNumero(valorparc[i], SinalNegativo::Recusa, 2, Dataset::DigitosMoeda);
        DefineNomeCaixa(valorparc[i], QStringLiteral("Parcela ") + n);
        dataparc[i] = caixaData(QStringLiteral("dataparc") + n, grupoParcelas);
        datajurosparc[i] = caixaData(QStringLiteral("datajurosparc") + n, grupoParcelas);
        correcao[i] = new QComboBox(grupoParcelas);
        correcao[i]->setObjectName(QStringLiteral("correcao") + n);
        // Index 0, "S", is the default; leParcelas keeps the first letter of the current text, and
        // PedidoAtual marks correction only for "S".
        correcao[i]->addItems({QStringLiteral("S"), QStringLiteral("N")});
        correcao[i]->setCurrentIndex(0);
        gp->addWidget(valorparc[i], i + 1, 1);
        gp->addWidget(dataparc[i], i + 1, 2);
        gp->addWidget(datajurosparc[i], i + 1, 3);
        gp->addWidget(correcao[i], i + 1, 4);
    }
    raiz->addWidget(grupoParcelas);
}

// "Tabela": the index table, closed months, target date and fine.
void JanelaCalculoRapido::montaQuadroTabela(QBoxLayout* esquerda)
{
    auto* caixaTabela = new QGroupBox(QStringLiteral("Tabela"), this);
    caixaTabela->setObjectName(QStringLiteral("GroupBoxTabela"));
    auto* gt = new QGridLayout(caixaTabela);
    // Code and name of the current TABELA row, shown read-only; SpeedButtonTabela only refreshes
    // the dataset.
    auto* codigo = new DbLineEdit(m_tabela, QStringLiteral("Codigo"), caixaTabela);
    codigo->setObjectName(QStringLiteral("DBEditCodigoTabela"));
    codigo->setEnabled(false);
    codigo->setMaximumWidth(50);
    auto* nome = new DbLineEdit(m_tabela, QStringLiteral("Nome"), caixaTabela);
    nome->setObjectName(QStringLiteral("DBEditNomeTabela"));
    nome->setEnabled(false);
    SpeedButtonTabela = new QPushButton(QStringLiteral("..."), caixaTabela);
    SpeedButtonTabela->setObjectName(QStringLiteral("SpeedButtonTabela"));
    SpeedButtonTabela->setMaximumWidth(28);
    gt->addWidget(codigo, 0, 0);
    gt->addWidget(nome, 0, 1);
    gt->addWidget(SpeedButtonTabela, 0, 2);
    // atualizaTipoTabela shows this group only for a Percentual table; its two check boxes feed
    // primeiroMes and ultimoMes of the report request.
    GroupBoxMesFechado = new QGroupBox(QStringLiteral("Mês fechado"), caixaTabela);
    GroupBoxMesFechado->setObjectName(QStringLiteral("GroupBoxMesFechado"));
    auto* gm = new QHBoxLayout(GroupBoxMesFechado);
    CheckBoxInicial = new QCheckBox(QStringLiteral("data inicial"), GroupBoxMesFechado);
    CheckBoxInicial->setObjectName(QStringLiteral("CheckBoxInicial"));
    CheckBoxFinal = new QCheckBox(QStringLiteral("data final"), GroupBoxMesFechado);
    CheckBoxFinal->setObjectName(QStringLiteral("CheckBoxFinal"));
    gm->addWidget(CheckBoxInicial);
    gm->addWidget(CheckBoxFinal);
    gt->addWidget(GroupBoxMesFechado, 1, 0, 1, 3);
    auto* ate = new QHBoxLayout;
    ate->addWidget(new QLabel(QStringLiteral("Calcular até a data"), caixaTabela));
    MaskEditUltima = caixaData(QStringLiteral("MaskEditUltima"), caixaTabela);
    ate->addWidget(MaskEditUltima);
    // The calendar button is not offered.
    auto* calendario = new QPushButton(QStringLiteral("..."), caixaTabela);
    calendario->setObjectName(QStringLiteral("SpeedButtonCalendario"));
    calendario->setVisible(false);
    ate->addWidget(calendario);
    ate->addStretch();
    gt->addLayout(ate, 2, 0, 1, 3);
    auto* multa = new QHBoxLayout;
    multa->addWidget(new QLabel(QStringLiteral("Multa"), caixaTabela));
    EditMulta = novaCaixaNumero(caixaTabela, "EditMulta", 6);
    multa->addWidget(EditMulta);
    multa->addWidget(new QLabel(QStringLiteral("%"), caixaTabela));
    multa->addStretch();
    gt->addLayout(multa, 3, 0, 1, 3);
    gt->setColumnStretch(1, 1);
    esquerda->addWidget(caixaTabela);
}

// "Valor da Taxa de Juros".
void JanelaCalculoRapido::montaQuadroTaxaJuros(QBoxLayout* esquerda)
{
    auto* taxa = new QGroupBox(QStringLiteral("Valor da Taxa de Juros"), this);
    taxa->setObjectName(QStringLiteral("GroupBoxTaxaJuros"));
    auto* gj = new QGridLayout(taxa);
    EditJuros = novaCaixaNumero(taxa, "EditJuros", 6);
    gj->addWidget(EditJuros, 0, 0);
    gj->addWidget(new QLabel(QStringLiteral("% Antes de 01/01/2003"), taxa), 0, 1);
    EditJuros2 = novaCaixaNumero(taxa, "EditJuros2", 6);
    gj->addWidget(EditJuros2, 1, 0);
    gj->addWidget(new QLabel(QStringLiteral("% Depois de 01/01/2003"), taxa), 1, 1);
    cbxtaxajuros = new QComboBox(taxa);
    cbxtaxajuros->setObjectName(QStringLiteral("cbxtaxajuros"));
    // PedidoAtual casts the current index to UnidadeTaxa, so this item order has to match that
    // enum; the item text becomes the report's unit label.
    cbxtaxajuros->addItems({QStringLiteral("ao mês"), QStringLiteral("ao ano")});
    cbxtaxajuros->setCurrentIndex(0);
    gj->addWidget(cbxtaxajuros, 2, 0, 1, 2);
    CheckBoxProrata = new QCheckBox(QStringLiteral("Calcular usando Pro RataDie"), taxa);
    CheckBoxProrata->setObjectName(QStringLiteral("CheckBoxProrata"));
    gj->addWidget(CheckBoxProrata, 3, 0, 1, 2);
    esquerda->addWidget(taxa);
}

// "Tipo de Juros".
void JanelaCalculoRapido::montaQuadroTipoJuros(QBoxLayout* esquerda)
{
    // PedidoAtual reads only RadioCompostos: unless compound interest is checked, the request says
    // simple interest.
    esquerda->addWidget(montaTipoJuros(this, RadioSimples, RadioCompostos));
}

// The fees panel: "Honorários" and "Outros valores".
void JanelaCalculoRapido::montaPainelHonorarios(QBoxLayout* direita)
{
    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PanelHonorarios"));
    painel->setFrameShape(QFrame::StyledPanel);
    auto* gh = new QGridLayout(painel);
    linhaHonorarios(gh, 0, painel, QStringLiteral("Honorários"), EditHonorarios, "EditHonorarios", EditHonorariosv,
                    "EditHonorariosv");
    CheckBoxHonorarios = new QCheckBox(QStringLiteral("Honorários c/multa"), painel);
    CheckBoxHonorarios->setObjectName(QStringLiteral("CheckBoxHonorarios"));
    gh->addWidget(CheckBoxHonorarios, 1, 0, 1, 4);
    gh->addWidget(new QLabel(QStringLiteral("Outros valores"), painel), 2, 0, 1, 4);
    // Captures by reference to set the member pointer passed in; the two 18-character texts become
    // the report labels of the other amounts.
    auto descricao = [&](QLineEdit*& e, const char* nomeCaixa) {
        e = new QLineEdit(painel);
        e->setObjectName(QString::fromLatin1(nomeCaixa));
        e->setMaxLength(18);
    };
    descricao(EditOutros1, "EditOutros1");
    descricao(EditOutros2, "EditOutros2");
    EditOutros1v = novaCaixaNumero(painel, "EditOutros1v", 18);
    EditOutros2v = novaCaixaNumero(painel, "EditOutros2v", 18);
    gh->addWidget(EditOutros1, 3, 0, 1, 2);
    gh->addWidget(EditOutros1v, 3, 2, 1, 2);
    gh->addWidget(EditOutros2, 4, 0, 1, 2);
    gh->addWidget(EditOutros2v, 4, 2, 1, 2);
    direita->addWidget(painel);
}

// The PDF panel, which only "&Exportar PDF" would show.
void JanelaCalculoRapido::montaPainelPdf(QBoxLayout* direita)
{
    Panel7 = new QFrame(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFrameShape(QFrame::Box);
    auto* gpdf = new QHBoxLayout(Panel7);
    RadioResumoPdf = new QRadioButton(QStringLiteral("Resumo"), Panel7);
    RadioResumoPdf->setObjectName(QStringLiteral("RadioResumoPdf"));
    RadioDetalhadoPdf = new QRadioButton(QStringLiteral("Detalhado"), Panel7);
    RadioDetalhadoPdf->setObjectName(QStringLiteral("RadioDetalhadoPdf"));
    // Resumo is checked from the start, so OK without a choice gives the summary report.
    RadioResumoPdf->setChecked(true);
    BitBtnOkPdf = new QPushButton(QStringLiteral("OK"), Panel7);
    BitBtnOkPdf->setObjectName(QStringLiteral("BitBtnOkPdf"));
    BitBtnCancelarPdf = new QPushButton(QStringLiteral("Cancelar"), Panel7);
    BitBtnCancelarPdf->setObjectName(QStringLiteral("BitBtnCancelarPdf"));
    gpdf->addWidget(RadioResumoPdf);
    gpdf->addWidget(RadioDetalhadoPdf);
    gpdf->addWidget(BitBtnOkPdf);
    gpdf->addWidget(BitBtnCancelarPdf);
    // Hidden until BitBtnExportarPdfClick; both OK and Cancelar hide it again.
    Panel7->setVisible(false);
    direita->addWidget(Panel7);
}

void JanelaCalculoRapido::montaBotoes(QBoxLayout* raiz)
{
    using J = JanelaCalculoRapido;
    montaFilaBotoes<J>(this, raiz,
                       {{&J::BitBtnProcessar, "BitBtnProcessar", QStringLiteral("&Calcular"), {},
                         &J::BitBtnProcessarClick},
                        {&J::BitBtnNovoCalculo, "BitBtnNovoCalculo", QStringLiteral("&Novo Cálculo")},
                        {&J::BitBtnResumo, "BitBtnResumo", QStringLiteral("&Resumo"), {}, &J::BitBtnResumoClick},
                        {&J::BitBtnDetalhado, "BitBtnDetalhado", QStringLiteral("Detalhado"), {},
                         &J::BitBtnDetalhadoClick},
                        {&J::BitBtnExportarPdf, "BitBtnExportarPdf", QStringLiteral("&Exportar PDF"), {},
                         &J::BitBtnExportarPdfClick},
                        {&J::BitBtnParcelas, "BitBtnParcelas", QStringLiteral("Parcelas")},
                        {&J::BitBtnSair, "BitBtnSair", QStringLiteral("&Sair"), {}, &J::BitBtnSairClick}});
    // Nothing of this window enables these three.
    BitBtnNovoCalculo->setEnabled(false);
    BitBtnExportarPdf->setEnabled(false);
    BitBtnParcelas->setEnabled(false);
}

void JanelaCalculoRapido::ligaSinais()
{
    // The interest date of a row follows its start date (eventFilter).
    for (int i = 0; i < NumeroParcelas; ++i)
        dataparc[i]->installEventFilter(this);
    // Refreshes the table dataset only when it is open.
    connect(SpeedButtonTabela, &QPushButton::clicked, this, [this] {
        if (m_tabela->isOpen())
            m_tabela->refresh();
    });
    connect(BitBtnOkPdf, &QPushButton::clicked, this, &JanelaCalculoRapido::BitBtnOkPdfClick);
    connect(BitBtnCancelarPdf, &QPushButton::clicked, this, &JanelaCalculoRapido::BitBtnCancelarPdfClick);

    // Any change of the current table row, or a reset of its rows, shows or hides the closed-month
    // group again.
    connect(m_tabela, &Dataset::recordChanged, this, &JanelaCalculoRapido::atualizaTipoTabela);
    connect(m_tabela, &Dataset::rowsReset, this, &JanelaCalculoRapido::atualizaTipoTabela);
}

void JanelaCalculoRapido::atualizaTipoTabela()
{
    // A missing or closed dataset yields an empty type; the group is visible only when
    // TipoTabelaDe gives Percentual.
    const QString tipo = m_tabela && m_tabela->isOpen() ? m_tabela->asString(QStringLiteral("Tipo")) : QString();
    GroupBoxMesFechado->setVisible(TipoTabelaDe(tipo) == TipoTabela::Percentual);
}

void JanelaCalculoRapido::carregaPreferencias()
{
    // Each control is paired with the PREFER field holding its default; tabelaPadrao names the
    // field with the default table, and dataFinal is the target-date box.
    carregaPadroes({.preferencia = m_preferencia,
                    .dataFinal = MaskEditUltima,
                    .tabela = m_tabela,
                    .tabelaPadrao = "TabelaDefault",
                    .controles = {{CheckBoxHonorarios, "HonorariosComMulta"},
                                  {CheckBoxInicial, "MesFechadoInicial"},
                                  {CheckBoxFinal, "MesFechadoFinal"},
                                  {EditMulta, "Multa"},
                                  {EditJuros, "Juros"},
                                  {EditJuros2, "Juros2"},
                                  {EditHonorarios, "Honorarios"}}});
}

// ---- Number boxes ----

bool JanelaCalculoRapido::eventFilter(QObject* alvo, QEvent* e)
{
    // Only the five start-date boxes carry this filter (ligaSinais), so other targets fall
    // through; no event is consumed here, and the base class always sees it.
    for (int i = 0; i < NumeroParcelas; ++i) {
        if (alvo != dataparc[i])
            continue;
        if (e->type() == QEvent::FocusIn) {
            // The interest date follows the start date until the user sets it apart.
            ComparaInicial = DataDeTexto(dataparc[i]->text());
            ComparaJuros = DataDeTexto(datajurosparc[i]->text());
        } else if (e->type() == QEvent::FocusOut) {
            // Dates are compared as parsed, not as text. Example: if both hold 01/03/2020 and the
            // start becomes 15/03/2020, the interest box takes 15/03/2020 on leaving. Had the
            // interest date been 01/04/2020, it would stay.
            if (ComparaInicial == ComparaJuros)
                datajurosparc[i]->setText(dataparc[i]->text());
        }
    }
    return JanelaCalculoBase::eventFilter(alvo, e);
}

// ---- "&Calcular": the typed amounts stored ----

bool JanelaCalculoRapido::leParcelas(std::array<ParcelaDigitada, NumeroParcelas>* saida)
{
    // Every row is checked before anything is written: a typed amount is never dropped nor stored with a date
    // that is not one.
    std::array<ParcelaDigitada, NumeroParcelas> digitadas{};
    // Slots keep the screen index: an amount typed only in row 3 lands in slot 2. Untouched slots
    // keep the value-initialized entry, and both callers skip slots whose valor is 0.
    for (int i = 0; i < NumeroParcelas; ++i) {
        const QString texto = valorparc[i]->text().trimmed();
        // A blank row is no entry, and its dates are not checked.
        if (texto.isEmpty())
            continue;
        // An unreadable amount stops the whole read with a message and focus on that box, leaving
        // *saida unchanged.
        const auto lido = LeNumeroDaCaixa(texto, RegraDaCaixa(valorparc[i]));
        const std::optional<double> v = lido ? std::optional<double>(static_cast<double>(*lido)) : std::nullopt;
        const QString n = QString::number(i + 1);
        if (!v) {
            Dialogs::instance().message(QStringLiteral("Valor inválido na Parcela ") + n + QStringLiteral(" !!"),
                                        MsgIcon::Error);
            valorparc[i]->setFocus();
            return false;
        }
        // A zero or negative amount also leaves the slot empty, and its dates go unchecked.
        if (*v <= 0)
            continue;
        ParcelaDigitada& s = digitadas[static_cast<size_t>(i)];
        s.inicial = DataDeTexto(dataparc[i]->text());
        if (!s.inicial.isValid()) {
            Dialogs::instance().message(QStringLiteral("Data de início da correção inválida na Parcela ") + n
                                            + QStringLiteral(" !!"),
                                        MsgIcon::Error);
            dataparc[i]->setFocus();
            return false;
        }
        s.juros = DataDeTexto(datajurosparc[i]->text());
        if (!s.juros.isValid()) {
            Dialogs::instance().message(QStringLiteral("Data de início dos juros inválida na Parcela ") + n
                                            + QStringLiteral(" !!"),
                                        MsgIcon::Error);
            datajurosparc[i]->setFocus();
            return false;
        }
        s.valor = *v;
        // Only the first letter, "S" or "N", is kept.
        s.correcao = correcao[i]->currentText().left(1);
    }
    *saida = digitadas;
    return true;
}

void JanelaCalculoRapido::BitBtnProcessarClick()
{
    // Nothing is stored when any row fails leParcelas; its message and focus have already been
    // given.
    std::array<ParcelaDigitada, NumeroParcelas> digitadas{};
    if (!leParcelas(&digitadas))
        return;

    for (const ParcelaDigitada& s : digitadas)
        Dialogs::instance().message(FloatToStr(s.valor));

    // The table holds only the amounts of the last "&Calcular": emptied and written in one transaction.
    const TableDef* def = Schema::table(QStringLiteral("PARCELARAPID"));
    // Converts a value to the stored form of the named PARCELARAPID field, through
    // Dataset::toStorage with that field's definition.
    auto armazena = [def](const char* campo, const QVariant& v) {
        return Dataset::toStorage(*def->field(QString::fromLatin1(campo)), v);
    };
    QString erro;
    // A failing statement puts the database text in erro and returns false, so inTransaction fails
    // and the message below names the error.
    const bool gravou = inTransaction(
        [&] {
            QSqlQuery q(Database::connection());
            if (!q.exec(QStringLiteral("DELETE FROM PARCELARAPID"))) {
                erro = TextoErroBanco(q.lastError());
                return false;
            }
            // Numbers count stored rows only: amounts typed in rows 1 and 3 are stored as 1 and 2.
            int numero = 0;
            for (const ParcelaDigitada& s : digitadas) {
                if (s.valor == 0)
                    continue;
                // Each stored row is a principal ("P") with interest ("S") and an empty
                // identification and history. Only the dates, amount and correction come from the
                // screen.
                q.prepare(QStringLiteral("INSERT INTO PARCELARAPID (Identificacao, Numero, Tipo, DataInicial, Valor, "
                                         "Juros, DataJuros, Correcao, Historico) VALUES (?,?,?,?,?,?,?,?,?)"));
                q.addBindValue(QString());
                q.addBindValue(++numero);
                q.addBindValue(QStringLiteral("P"));
                q.addBindValue(armazena("DataInicial", s.inicial));
                q.addBindValue(armazena("Valor", s.valor));
                q.addBindValue(QStringLiteral("S"));
                q.addBindValue(armazena("DataJuros", s.juros));
                q.addBindValue(s.correcao);
                q.addBindValue(QString());
                if (!q.exec()) {
                    erro = TextoErroBanco(q.lastError());
                    return false;
                }
            }
            return true;
        },
        &erro);
    if (!gravou)
        Dialogs::instance().message(QStringLiteral("Não foi possível gravar as parcelas: %1").arg(erro),
                                    MsgIcon::Error);
}

// ---- Reports ----

bool JanelaCalculoRapido::PedidoAtual(PedidoRelatorioRapido* pedido)
{
    // When the read fails the request is left as it was; on success it is reset first, so nothing
    // of an earlier request remains.
    std::array<ParcelaDigitada, NumeroParcelas> digitadas{};
    if (!leParcelas(&digitadas))
        return false;
    PedidoRelatorioRapido& p = *pedido;
    p = PedidoRelatorioRapido();
    // The rows on screen, as "&Calcular" would store them: amounts kept to the currency field's four decimals,
    // in the order of their start dates.
    const TableDef* def = Schema::table(QStringLiteral("PARCELARAPID"));
    const FieldDef& campoValor = *def->field(QStringLiteral("Valor"));
    for (const ParcelaDigitada& s : digitadas) {
        if (s.valor == 0)
            continue;
        ParcelaCivil c;
        // Rows are numbered in screen order before sorting. Rows typed as 1: 10/05/2020 and 2:
        // 01/03/2020 come out as entry 2, then entry 1. stable_sort keeps screen order for equal
        // dates.
        c.numero = int(p.parcelas.size()) + 1;
        c.tipo = TipoParcela::Principal;
        c.dataInicial = s.inicial;
        c.valor = Dataset::fromStorage(campoValor, Dataset::toStorage(campoValor, s.valor)).toDouble();
        c.juros = true;
        c.dataJuros = s.juros;
        c.correcao = s.correcao == QStringLiteral("S");
        p.parcelas.push_back(c);
    }
    std::stable_sort(p.parcelas.begin(), p.parcelas.end(),
                     [](const ParcelaCivil& a, const ParcelaCivil& b) { return a.dataInicial < b.dataInicial; });
    EntradaCalculoCivil& e = p.entrada;
    e.modo = ModoCalculo::Relatorio;
    e.jurosRapidos = true;
    e.dataFinal = DataDeTexto(MaskEditUltima->text());
    e.primeiroMes = CheckBoxInicial->isChecked();
    e.ultimoMes = CheckBoxFinal->isChecked();
    e.honorariosComMulta = CheckBoxHonorarios->isChecked();
    e.proRata = CheckBoxProrata->isChecked();
    e.unidadeTaxa = static_cast<UnidadeTaxa>(cbxtaxajuros->currentIndex());
    e.tipoJuros = RadioCompostos->isChecked() ? TipoJuros::Compostos : TipoJuros::Simples;
    e.baseMulta = BaseMulta::Padrao;
    const ParametrosCivil& q = m_memoria.parametros;
    // Starts from the defaults and copies only the listed parameters from m_memoria; the others
    // keep ParametrosCivil's initial values.
    e.parametros = ParametrosCivil();
    e.parametros.TaxaJuros1 = q.TaxaJuros1;
    e.parametros.TaxaJuros2 = q.TaxaJuros2;
    e.parametros.TaxaJuros3 = q.TaxaJuros2;
    e.parametros.PercMulta = q.PercMulta;
    e.parametros.PercHonorarios = q.PercHonorarios;
    e.parametros.ValorFixoHonorarios = q.ValorFixoHonorarios;
    e.parametros.ValorOutros1 = q.ValorOutros1;
    e.parametros.ValorOutros2 = q.ValorOutros2;
    e.dataJuros1 = DataMudancaJurosRapidos();
    e.dataJuros2 = DataMudancaJurosRapidos();

    // 0 when no table is open or it has no rows.
    p.codigoTabela = m_tabela && m_tabela->isOpen() && !m_tabela->isEmpty() ? m_tabela->asInt(QStringLiteral("Codigo"))
                                                                              : 0;
    p.textos.unidadeTaxa = cbxtaxajuros->currentText();
    p.textos.rotuloOutros1 = EditOutros1->text();
    p.textos.rotuloOutros2 = EditOutros2->text();
    // City and titles stay empty unless the PREFER dataset is open and has a row.
    if (m_preferencia && m_preferencia->isOpen() && !m_preferencia->isEmpty()) {
        p.textos.cidade = m_preferencia->asString(QStringLiteral("Cidade"));
        p.titulo2 = m_preferencia->asString(QStringLiteral("Titulo2"));
        p.titulo3 = m_preferencia->asString(QStringLiteral("Titulo3"));
    }
    return true;
}

void JanelaCalculoRapido::abreRelatorio(bool detalhado, bool pdf)
{
    // This window has no run of its own ("&Calcular" only stores the amounts): a report button is the run. The
    // report is handed the window's snapshot, taken now, as a value and reads nothing of the window.
    if (!caixasNumericasValidas())
        return;
    // Reached only after the number boxes passed; a failed row read opens nothing either.
    PedidoRelatorioRapido pedido;
    if (!PedidoAtual(&pedido))
        return;
    const ModoImpressaoNoEscopo modo(pdf);   // for this report only
    AbreRelatorioRapido(detalhado ? TipoRelatorioCivil::Detalhado : TipoRelatorioCivil::Resumo, pedido, this);
}

void JanelaCalculoRapido::BitBtnResumoClick() { abreRelatorio(false, false); }

void JanelaCalculoRapido::BitBtnDetalhadoClick() { abreRelatorio(true, false); }

void JanelaCalculoRapido::BitBtnExportarPdfClick()
{
    // Only prepares the export: it sets the flag and shows the choice panel, and the report opens
    // from BitBtnOkPdfClick.
    Panel7->setVisible(true);
    ModoImpressao::defineExportaPdf(true);
}

void JanelaCalculoRapido::BitBtnOkPdfClick()
{
    // The detail level comes from the panel's radio pair, and pdf is passed as true for this
    // report's scope.
    abreRelatorio(RadioDetalhadoPdf->isChecked(), true);
    Panel7->setVisible(false);
}

void JanelaCalculoRapido::BitBtnCancelarPdfClick()
{
    // Clears the export flag that was set when the panel opened.
    ModoImpressao::defineExportaPdf(false);
    Panel7->setVisible(false);
}

void registraCalculoRapido()
{
    // Adds the window to the menu under "Correção de Débitos" with JanelaFlag::Calculo; each
    // choice builds a new window under the given parent.
    MenuRegistry::registerChild(
        QStringLiteral("Correção de Débitos"), JanelaFlag::Calculo,
        [](QWidget* pai) -> QWidget* { return new JanelaCalculoRapido(pai); }, 0, 185);
}

} // namespace quintara
