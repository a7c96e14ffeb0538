/*
 * Builds the leasing process register: a RegistroBase over PROCESSOLEASING with a PARCELALEASING
 * detail, a data page of contract fields and a parcels page with an editor and grid. Saving a
 * contract checks its installment count and useful life. "Gerar Parcelas" posts pending edits,
 * generates and stores the schedule, relocates the contract by its key, and remembers the period
 * and contract figures used for each Identificacao. Printing prefers that remembered generation
 * over the fields as they now stand, and deleting a contract forgets it. Printing and the Excel
 * export both read the stored rows and stop with a message when there are none.
 */
#include "TFormProcessoLEASING.h"
#include "frame/MenuRegistry.h"

#include "ExportacaoFinanciamento.h"
#include "RelatoriosFinanciamento.h"
#include "calculo/PaginasRegistro.h"
#include "core/Formato.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/KeyRules.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quintara {

namespace {
// Keys of the two module buttons added in configuracao and dispatched in botaoModulo.
const QString kExcel = QStringLiteral("BotaoExpExcel");
const QString kImprimir = QStringLiteral("BotaoImprimir");

QString emReais(const QVariant& v)
{
    return v.isNull() ? QString() : FormatFloat(kMascaraReais, v.toDouble());
}
// Rates are shown with up to six decimals; null gives empty text.
QString taxa(const QVariant& v) { return v.isNull() ? QString() : FormatFloat(QStringLiteral("##.######"), v.toDouble()); }
} // namespace

ConfigRegistro TFormProcessoLEASING::configuracao()
{
    ConfigRegistro c;
    c.titulo = QStringLiteral("Cadastro de Processos de Revisão de Cálculo de Leasing");
    c.tamanho = QSize(621, 360);
    c.chaveUltimo = QString::fromLatin1(Settings::ProcessoLEASING);
    c.tabelaCaso = QStringLiteral("PROCESSOLEASING");
    c.paginaDados = QStringLiteral("Dados Cadastrais");
    const QList<BotaoBusca> padrao = ConfigRegistro::buscaPadrao();
    // Three search buttons with new captions and the default hints; the first has no key field,
    // and the other two use ChaveRequerente and ChaveRequerido.
    c.busca = {{QStringLiteral("Apartamento"), padrao[0].hint, QString()},
               {QStringLiteral("Nome Responsável"), padrao[1].hint, QStringLiteral("ChaveRequerente")},
               {QStringLiteral("Nome Contato"), padrao[2].hint, QStringLiteral("ChaveRequerido")}};
    c.camposCaso = {};
    RecordToolbar::Button excel{kExcel, QStringLiteral("Exp. Excel"), RecordToolbar::BrowseOnly,
                                QStringLiteral("Exportar Parcelas para o Excel")};
    // Imprimir is set to Always, while Exp. Excel is set to BrowseOnly.
    RecordToolbar::Button imprimir{kImprimir, QStringLiteral("Imprimir"), RecordToolbar::Always,
                                   QStringLiteral("Imprimir Parcelas Leasing")};
    c.botoes = ConfigRegistro::botoesPadrao({excel, imprimir});
    return c;
}

TFormProcessoLEASING::TFormProcessoLEASING(QWidget* parent) : RegistroBase(configuracao(), parent)
{
    setObjectName(QStringLiteral("FormProcessoLEASING"));
    m_parcela = criaDetalhe(QStringLiteral("PARCELALEASING"), QStringLiteral("ChaveTipoData"), true);
    m_parcela->setObjectName(QStringLiteral("TableParcela"));
    adicionaMostraTipo(m_parcela, true);
    montaPaginaDados();
    // The quantity typed follows the rule the generation applies, and the useful life is a percentage ("101" passes
    // either box while it is typed).
    Dataset* c = caso();
    // Wraps the beforePost already installed: the captured base runs only after both checks pass,
    // and a null field skips its check. A useful life of 100 is accepted and 101 refused.
    c->beforePost = [this, c, base = c->beforePost] {
        if (!c->isNull(QStringLiteral("QtdParcelas")) && !QuantidadeParcelasValida(c->asInt(QStringLiteral("QtdParcelas")))) {
            Dialogs::instance().message(MensagemQuantidadeParcelas(), MsgIcon::Error);
            return false;
        }
        if (!c->isNull(QStringLiteral("VidaUtilBem")) && c->asInt(QStringLiteral("VidaUtilBem")) > 100) {
            Dialogs::instance().message(QStringLiteral("Informe a Vida Util do bem (de 0 a 100) !!"), MsgIcon::Error);
            return false;
        }
        return base ? base() : true;
    };
    // A contract deleted takes its generation with it: a new one under the same key starts without.
    c->beforeDelete = [this, c, base = c->beforeDelete] {
        // The earlier hook decides first; if it refuses, the remembered generation is kept. The
        // key is read before the row goes away.
        if (base && !base())
            return false;
        m_geracoes.remove(c->asString(QStringLiteral("Identificacao")));
        return true;
    };

    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("parcelas"));
    auto* v = new QVBoxLayout(pagina);
    OpcoesEditorParcela op;
    op.regraCustas = false;
    op.grupoJuros = false;
    op.rotuloJuros = QStringLiteral("Juros");
    op.rotuloCorrecao = QStringLiteral("Correção");
    op.botaoGerarParcelas = false;
    m_editor = new EditorParcela(this, m_parcela, op, pagina);
    v->addWidget(m_editor);
    m_grade = new DbGrid(m_parcela,
                         {{QStringLiteral("DataInicial"), QStringLiteral("DataInicial")},
                          {QString(), QString()},
                          {QStringLiteral("Valor"), QStringLiteral("Valor"), emReais},
                          {QStringLiteral("JurosApropriar"), QStringLiteral("JurosApropriar"), emReais},
                          {QStringLiteral("Saldo"), QStringLiteral("Saldo"), emReais},
                          {QStringLiteral("Juros"), QStringLiteral("Juros(S/N)")},
                          {QStringLiteral("Correcao"), QStringLiteral("Correção(S/N)")},
                          {QStringLiteral("Historico"), QStringLiteral("Historico")}},
                         pagina);
    m_grade->setObjectName(QStringLiteral("GridParcelas"));
    v->addWidget(m_grade, 1);
    adicionaPagina(pagina, QStringLiteral("Parcelas"), m_parcela);
    ligaPadroesParcela(m_parcela);

    abreTabelas({caso(), m_parcela, moeda()});
}

TFormProcessoLEASING::~TFormProcessoLEASING() = default;

void TFormProcessoLEASING::montaPaginaDados()
{
    QWidget* p = paginaDados();
    auto* g = new QGridLayout(p);
    Dataset* c = caso();
    int i = 0;
    // Places controls two pairs per row: the i-th goes to row i/2, with label and box in columns
    // 0-1 for even i and 2-3 for odd i. For example, i = 3 lands in row 1, columns 2 and 3.
    auto poe = [&](const QString& rotulo, QWidget* caixa) {
        auto* l = new QLabel(rotulo, p);
        l->setBuddy(caixa);
        const int linha = i / 2, coluna = (i % 2) * 2;
        g->addWidget(l, linha, coluna);
        g->addWidget(caixa, linha, coluna + 1);
        ++i;
    };
    // Formatted boxes are right-aligned; read-only boxes also lose focus, so tabbing skips them.
    auto texto = [&](const QString& rotulo, const QString& campo, ValueFormatter fmt = {}, bool somenteLeitura = false) {
        auto* e = new DbLineEdit(c, campo, p);
        e->setObjectName(QStringLiteral("Edit") + campo);
        if (fmt) {
            e->setDisplayFormatter(fmt);
            e->setAlignment(Qt::AlignRight);
        }
        e->setReadOnly(somenteLeitura);
        if (somenteLeitura)
            e->setFocusPolicy(Qt::NoFocus);
        poe(rotulo, e);
        return e;
    };
    texto(QStringLiteral("Processo"), QStringLiteral("Identificacao"));
    texto(QStringLiteral("Contrato"), QStringLiteral("Contrato"));
    auto* data = new DbDateEdit(c, QStringLiteral("DataContrato"), p);
    data->setObjectName(QStringLiteral("EditDataContrato"));
    poe(QStringLiteral("Data Contrato"), data);
    texto(QStringLiteral("Valor do Bem"), QStringLiteral("ValordoBem"), emReais);
    texto(QStringLiteral("Valor VRG a Vista"), QStringLiteral("ValorVRGVista"), emReais);
    texto(QStringLiteral("Valor Financiado"), QStringLiteral("ValorFinanciado"), emReais, true);
    texto(QStringLiteral("Tarifa Financiada"), QStringLiteral("TarifaFinanciada"), emReais);
    // Whole numbers without sign (each is checked against its range when the contract is saved). Every key reaches the box's reader, which refuses a letter, a fraction or a sign with a message.
    for (const auto& [rotulo, campo] : {std::pair{QStringLiteral("Vida Util do bem"), QStringLiteral("VidaUtilBem")},
                                        std::pair{QStringLiteral("Quantidade de Parcelas"), QStringLiteral("QtdParcelas")}}) {
        DbLineEdit* e = texto(rotulo, campo);
        InstalaFiltroNumero(e, SinalNegativo::Recusa);
        DefineRegraNumero(e, 0, 3);
    }
    // The rates are kept to four decimals (what the field holds): edited with all of them, so an edit never cuts a
    // stored rate, and a fifth decimal is refused with a message rather than cut.
    for (const auto& [rotulo, campo] : {std::pair{QStringLiteral("Juros a Apropriar"), QStringLiteral("JurosApropriar")},
                                        std::pair{QStringLiteral("Juros da Parcela"), QStringLiteral("JurosParcela")}}) {
        DbLineEdit* e = texto(rotulo, campo, taxa);
        e->setDecimals(-1);
        DefineRegraNumero(e, 4, 9);
    }
    texto(QStringLiteral("VRG Mensal"), QStringLiteral("VRGMensal"), emReais, true);
    texto(QStringLiteral("Contra Prestação Mensal"), QStringLiteral("ContraPrestacaoMensal"), emReais, true);
    texto(QStringLiteral("Valor da Parcela Mensal"), QStringLiteral("ValorParcelaMensal"), emReais, true);
    auto* grupo = new QLabel(QStringLiteral("Periodo de Pagamento"), p);
    // Fourteen controls fill rows 0 to 6, leaving i = 14. So (14 + 1) / 2 + 1 puts the period row
    // at 8 after an empty row 7, and the stretch at row 9 keeps the block at the top.
    g->addWidget(grupo, (i + 1) / 2 + 1, 0);
    ComboBoxPeriodo = new QComboBox(p);
    ComboBoxPeriodo->setObjectName(QStringLiteral("ComboBoxPeriodo"));
    ComboBoxPeriodo->addItems(PeriodosPagamento());
    ComboBoxPeriodo->setCurrentIndex(0);
    auto* meses = new QLabel(QStringLiteral("Meses"), p);
    meses->setBuddy(ComboBoxPeriodo);
    g->addWidget(meses, (i + 1) / 2 + 1, 1);
    g->addWidget(ComboBoxPeriodo, (i + 1) / 2 + 1, 2);
    BtnGerarParcelas = new QPushButton(QStringLiteral("Gerar Parcelas"), p);
    BtnGerarParcelas->setObjectName(QStringLiteral("BtnGerarParcelas"));
    g->addWidget(BtnGerarParcelas, (i + 1) / 2 + 1, 3);
    g->setRowStretch((i + 1) / 2 + 2, 1);
    connect(BtnGerarParcelas, &QPushButton::clicked, this, &TFormProcessoLEASING::BtnGerarParcelasClick);
}

void TFormProcessoLEASING::paginaMudou(int)
{
    // Every page change reloads the parcels, whichever page is chosen, unless a parcel is being
    // edited.
    if (m_parcela->isOpen() && !m_parcela->isEditing())
        m_parcela->refresh();
}

void TFormProcessoLEASING::acaoNovo(int pagina)
{
    // The base creates the record; only on the parcels page, and only if it entered Insert, is the
    // new parcel dated today.
    RegistroBase::acaoNovo(pagina);
    if (pagina == PaginaParcelas && m_parcela->state() == Dataset::Insert)
        m_parcela->setValue(QStringLiteral("DataInicial"), QDate::currentDate());
}

void TFormProcessoLEASING::botaoModulo(const QString& key)
{
    // Any other key is ignored.
    if (key == kImprimir)
        imprime();
    else if (key == kExcel)
        exportaExcel();
}

void TFormProcessoLEASING::BtnGerarParcelasClick()
{
    auto& d = Dialogs::instance();
    Dataset* c = caso();
    // With the process table closed there is no contract to generate for.
    if (!c->isOpen())
        return;
    // Pending edits are saved first so the figures read below are the stored ones. A refused save,
    // e.g. a quantity failing QuantidadeParcelasValida, ends here.
    if (c->isEditing() && !c->post())
        return;
    // Read after the save so a just-typed identification is used.
    const QString id = identificacaoAtual();
    if (id.isEmpty()) {
        d.message(QStringLiteral("Processo inexistente !!"));
        return;
    }
    ContratoLeasing k;
    k.DataContrato = c->asDate(QStringLiteral("DataContrato"));
    k.ValordoBem = c->asFloat(QStringLiteral("ValordoBem"));
    k.ValorVRGVista = c->asFloat(QStringLiteral("ValorVRGVista"));
    k.TarifaFinanciada = c->asFloat(QStringLiteral("TarifaFinanciada"));
    k.QtdParcelas = c->asInt(QStringLiteral("QtdParcelas"));
    k.JurosApropriar = c->asFloat(QStringLiteral("JurosApropriar"));
    k.JurosParcela = c->asFloat(QStringLiteral("JurosParcela"));
    k.ContraPrestacaoMensal = c->asFloat(QStringLiteral("ContraPrestacaoMensal"));
    const QString periodo = ComboBoxPeriodo->currentText();
    // The period text sets the days per period the generation uses; the same text is what the
    // remembered generation records.
    k.Dias = DiasDoPeriodo(periodo);
    QString erro;
    {
        // The busy cursor covers only generation, storage and reloads, and ends before any message
        // box.
        BusyGuard ampulheta;
        const ResultadoLeasing r = GeraParcelasLeasing(k);
        // An empty error means the schedule was stored.
        erro = GravaParcelasLeasing(id, r);
        c->refresh();
        // By the key, whatever the order shown: the next action must act on this contract.
        vaiParaContrato(id);
        m_parcela->refresh();
        if (erro.isEmpty())
            m_geracoes.insert(id, {periodo, contratoAtual()});
    }
    if (!erro.isEmpty()) {
        d.message(erro, MsgIcon::Error);
        return;
    }
    d.message(QStringLiteral("parcelas geradas com sucesso!!!"));
}

bool TFormProcessoLEASING::vaiParaContrato(const QString& identificacao)
{
    // Finds the row by its Identificacao through a bound value and moves the process table to it.
    // Returns false when the query fails, no row matches or the move fails.
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT rowid FROM PROCESSOLEASING WHERE Identificacao = ?"));
    q.addBindValue(identificacao);
    return q.exec() && q.next() && caso()->locateRowId(q.value(0).toLongLong());
}

// Takes a snapshot of the current process row's fields for the report.
ContratoLeasingRelatorio TFormProcessoLEASING::contratoAtual() const
{
    const Dataset* c = caso();
    ContratoLeasingRelatorio k;
    k.Identificacao = c->asString(QStringLiteral("Identificacao"));
    k.Contrato = c->asString(QStringLiteral("Contrato"));
    k.DataContrato = c->asDate(QStringLiteral("DataContrato"));
    k.ValordoBem = c->asFloat(QStringLiteral("ValordoBem"));
    k.ValorVRGVista = c->asFloat(QStringLiteral("ValorVRGVista"));
    k.ValorFinanciado = c->asFloat(QStringLiteral("ValorFinanciado"));
    k.TarifaFinanciada = c->asFloat(QStringLiteral("TarifaFinanciada"));
    k.VidaUtilBem = c->asInt(QStringLiteral("VidaUtilBem"));
    k.QtdParcelas = c->asInt(QStringLiteral("QtdParcelas"));
    k.JurosApropriar = c->asFloat(QStringLiteral("JurosApropriar"));
    k.JurosParcela = c->asFloat(QStringLiteral("JurosParcela"));
    k.VRGMensal = c->asFloat(QStringLiteral("VRGMensal"));
    k.ContraPrestacaoMensal = c->asFloat(QStringLiteral("ContraPrestacaoMensal"));
    k.ValorParcelaMensal = c->asFloat(QStringLiteral("ValorParcelaMensal"));
    return k;
}

GeracaoLeasing TFormProcessoLEASING::geracaoImpressa(const QString& identificacao,
                                                     const QVector<LinhaLeasing>& linhas) const
{
    // With no generation remembered for this key, the period comes from the stored rows, or else
    // from the combo box, and the figures are the current fields.
    const ContratoLeasingRelatorio atual = contratoAtual();
    const auto feita = m_geracoes.constFind(identificacao);
    if (feita == m_geracoes.constEnd()) {
        // The list shows "Mensal" whenever the window opens: the rows say which period made them.
        const QString periodo = PeriodoDoCronograma(linhas);
        return {periodo.isEmpty() ? ComboBoxPeriodo->currentText() : periodo, atual};
    }
    // The figures are the generation's; the number and the useful life only name the contract, and follow its edits.
    GeracaoLeasing g = *feita;
    g.contrato.Contrato = atual.Contrato;
    g.contrato.VidaUtilBem = atual.VidaUtilBem;
    return g;
}

void TFormProcessoLEASING::imprime()
{
    const QString id = identificacaoAtual();
    // With no current process no rows are read, which ends in the same message as a contract never
    // generated.
    const QVector<LinhaLeasing> linhas = id.isEmpty() ? QVector<LinhaLeasing>() : LeParcelasLeasing(id);
    if (linhas.isEmpty()) {
        Dialogs::instance().message(QStringLiteral("Não há parcelas a serem impressas"), MsgIcon::Error);
        return;
    }
    Relatorio r;
    {
        // The busy cursor ends before the preview opens.
        BusyGuard ampulheta;
        const AppState& s = AppState::instance();
        const GeracaoLeasing g = geracaoImpressa(id, linhas);
        r = RelatorioLeasing(g.contrato, linhas, g.periodo, s.NomeEmpresa, s.RodapeRelatorio);
    }
    SaidaRelatorio::visualiza(r, this);
}

void TFormProcessoLEASING::exportaExcel()
{
    const QString id = identificacaoAtual();
    const QVector<LinhaLeasing> linhas = id.isEmpty() ? QVector<LinhaLeasing>() : LeParcelasLeasing(id);
    if (linhas.isEmpty()) {
        Dialogs::instance().message(MensagemSemParcelasLeasing(), MsgIcon::Error);
        return;
    }
    // An empty name means the dialog was cancelled, and nothing is written.
    const QString nome = Dialogs::instance().saveFileName(QStringLiteral("Salvar como"), QString(),
                                                          QStringLiteral("Arquivos MicrosoftExcel (*.xlsx)"));
    if (nome.isEmpty())
        return;
    const QString arquivo = ComExtensao(nome, QStringLiteral(".xlsx"));
    QString erro;
    bool ok;
    {
        BusyGuard ampulheta;
        // On failure the text in erro is shown instead of the saved-file notice.
        ok = ExportaLeasingExcel(arquivo, linhas, &erro);
    }
    if (ok)
        Dialogs::avisaArquivoGravado(arquivo, QString(), QStringLiteral("Indices exportados com sucesso!!!"));
    else
        Dialogs::instance().message(erro, MsgIcon::Error);
}

void registraLeasing()
{
    // Adds the window to the menu with a factory that builds it under the given parent.
    MenuRegistry::registerChild(QStringLiteral("Contrato de Leasing"), JanelaFlag::Processo,
                                [](QWidget* parent) -> QWidget* { return new TFormProcessoLEASING(parent); }, 0, 195);
}

} // namespace quintara
