/*
 * Builds the register window for FGTS accounts and feeds its entries from a bank statement
 * spreadsheet. The window has a data page for the account, an entries page with a grid, an entry
 * editor and a totals box, and a purge page that stays hidden. The current account's Identificacao
 * ties it to its PARCELAFGTS rows. That key drives the SQL total, the statement import and the
 * check for repeated entries. Signals on the case and entry datasets recompute the total, and the
 * toolbar's update button opens TFormAtualizaFGTS while no calculation window is open.
 */
#include "TFormCalculoFGTS.h"
#include "core/Money.h"

#include "calculo/PaginasRegistro.h"
#include "core/Formato.h"
#include "db/DataModule.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "office/LeitorPlanilha.h"
#include "ui/EsperaCancelavel.h"
#include "fgts/ImportaExtratoFgts.h"
#include "fgts/TFormAtualizaFGTS.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace quintara {

namespace {
// Key of the extra toolbar button; botaoModulo acts only when the pressed key equals it.
const QString kAtualizar = QStringLiteral("BotaoAtualizar");
const QString S = QStringLiteral("S");
// Flag value that acaoNovo writes into the two yes/no fields of a new account.
const QString N = QStringLiteral("N");

// The account number box takes digits and Backspace only.
class SoDigitos : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press. Only a single printable non-digit character is
    // swallowed: "a" or "-" is dropped, while "7", Backspace, Tab, Enter and events with empty or
    // multi-character text pass through.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.isEmpty() || k->key() == Qt::Key_Backspace)
            return false;
        if (t.size() == 1 && t[0].isPrint() && !(t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')))
            return true;
        return false;
    }
};
} // namespace

// The register's fixed setup: title, size, the settings key for the last case, the case table, the
// page titles, three search modes and one extra toolbar button.
ConfigRegistro TFormCalculoFGTS::configuracao()
{
    ConfigRegistro c;
    c.titulo = QStringLiteral("Cadastro Cálculo de F. G. T. S");
    // Taller than the other registers: the entries page also holds the totals box, and the grid keeps room for
    // several rows above the entry being typed.
    c.tamanho = QSize(609, 503);
    c.chaveUltimo = QString::fromLatin1(Settings::ProcessoFGTS);
    c.tabelaCaso = QStringLiteral("PROCESSOFGTS");
    c.paginaLocalizar = QStringLiteral("Localizar Cálculo");
    c.paginaDados = QStringLiteral("1) Dados Cadastrais");
    // Each search entry is a label, a hint and the field it searches; the first entry names no
    // field.
    c.busca = {{QStringLiteral("Cálculo"), QStringLiteral("Procura pela idenficação"), QString()},
               {QStringLiteral("Nome Banco"), QStringLiteral("Procura pelo nome do requerente"), QStringLiteral("ChaveRequerente")},
               {QStringLiteral("Nome Titular"), QStringLiteral("Procura pelo nome do requerido"), QStringLiteral("ChaveRequerido")}};
    c.camposCaso = {};
    RecordToolbar::Button atualizar{kAtualizar, QStringLiteral("Atualizar !"), RecordToolbar::BrowseOnly,
                                    QStringLiteral("Exportar Parcelas para o Excel")};
    c.botoes = ConfigRegistro::botoesSemAtalhos({atualizar});
    return c;
}

// Order matters: the detail datasets exist before the pages that show them, and the tables are
// opened before the first total is computed.
TFormCalculoFGTS::TFormCalculoFGTS(QWidget* parent) : RegistroBase(configuracao(), parent)
{
    setObjectName(QStringLiteral("FormCalculoFGTS"));
    m_parcela = criaDetalhe(QStringLiteral("PARCELAFGTS"), QString(), true);
    m_parcela->setObjectName(QStringLiteral("Tableparcela"));
    // Purges stay when their account goes.
    m_expurgos = criaDetalhe(QStringLiteral("EXPURGOSFGTS"), QStringLiteral("ChavePorData"), false);
    m_expurgos->setObjectName(QStringLiteral("TableExpurgos"));
    adicionaMostraTipo(m_parcela, true);
    // Calculated column for the grid: Tipo "1" shows "C" and any other value, including "2" or
    // empty, shows "D".
    m_parcela->addCalculatedField(QStringLiteral("tpconta"), [](const Dataset& d) -> QVariant {
        return d.asString(QStringLiteral("Tipo")) == QLatin1String("1") ? QStringLiteral("C") : QStringLiteral("D");
    });

    montaDados();

    // "2) Lançamentos da Conta": the entries, the entry being edited and the totals.
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("lancamentos"));
    auto* v = new QVBoxLayout(pagina);
    // Grid over the account's entries; the second column is the calculated "C"/"D" field, not the
    // stored Tipo code.
    m_grade = new DbGrid(m_parcela,
                         {{QStringLiteral("DataInicial"), QStringLiteral("Data")},
                          {QStringLiteral("tpconta"), QStringLiteral("Tipo")},
                          {QStringLiteral("Valor"), QStringLiteral("Valor"), ValorGradeReais},
                          {QStringLiteral("Juros"), QStringLiteral("Juros(S/N)")},
                          {QStringLiteral("Correcao"), QStringLiteral("Correção(S/N)")},
                          {QStringLiteral("Historico"), QStringLiteral("Historico")}},
                         pagina);
    m_grade->setObjectName(QStringLiteral("GridParcelas"));
    v->addWidget(m_grade, 1);
    // Editor options for this register: credit and debit store "1" and "2", the same codes the
    // total query and tpconta read.
    OpcoesEditorParcela op;
    op.tituloTipo = QStringLiteral(" Tipo Lancamento");
    op.itensTipo = {QStringLiteral("Credito"), QStringLiteral("Debito")};
    op.valoresTipo = {QStringLiteral("1"), QStringLiteral("2")};
    op.regraCustas = false;
    op.mostraCondicoes = false;
    op.rotuloJuros = QStringLiteral("Juros");
    op.rotuloCorrecao = QStringLiteral("Aplicar Correção");
    op.grupoJuros = false;
    op.rotuloHistorico = QStringLiteral("Descricao");
    op.botaoGerarParcelas = false;
    m_editor = new EditorParcela(this, m_parcela, op, pagina);
    v->addWidget(m_editor);
    auto* totais = new QGroupBox(QStringLiteral("Totais"), pagina);
    totais->setObjectName(QStringLiteral("GroupBoxTotais"));
    auto* ht = new QHBoxLayout(totais);
    ht->addWidget(new QLabel(QStringLiteral("Total Lançado: "), totais));
    lbltotallancado = new QLabel(totais);
    lbltotallancado->setObjectName(QStringLiteral("lbltotallancado"));
    ht->addWidget(lbltotallancado);
    ht->addStretch(1);
    auto* rotuloQtd = new QLabel(QStringLiteral("Quantidade Parcelas: "), totais);
    lblqtdparcelas = new QLabel(totais);
    lblqtdparcelas->setObjectName(QStringLiteral("lblqtdparcelas"));
    // The count label is hidden, but atualizaTotais still keeps its text current.
    rotuloQtd->setVisible(false);
    lblqtdparcelas->setVisible(false);
    ht->addWidget(rotuloQtd);
    ht->addWidget(lblqtdparcelas);
    v->addWidget(totais);
    adicionaPagina(pagina, QStringLiteral("2) Lançamentos da Conta"), m_parcela);

    // The purge page is kept, as the table is, but nothing shows it.
    m_paginaExpurgos = new PaginaExpurgos(this, m_expurgos, QStringLiteral("Percentual"), QStringLiteral("Data"),
                                          QStringLiteral("Percentual"));
    const int ie = adicionaPagina(m_paginaExpurgos, QStringLiteral("3) Expurgos de Inflação"), m_expurgos);
    paginas()->setTabVisible(ie, false);
    paginas()->setTabEnabled(ie, false);

    ligaPadroesParcela(m_parcela);

    // An account posted without a number keeps "0".
    auto postBase = caso()->beforePost;
    caso()->beforePost = [this, postBase] {
        if (caso()->asString(QStringLiteral("NroConta")).trimmed().isEmpty())
            caso()->setValue(QStringLiteral("NroConta"), QStringLiteral("0"));
        return postBase ? postBase() : true;
    };

    // Moving to another account, editing a case field or a state change in the entries (such as a
    // post or a delete) all recompute the total from the database.
    connect(caso(), &Dataset::recordChanged, this, &TFormCalculoFGTS::atualizaTotais);
    connect(caso(), &Dataset::fieldChanged, this, &TFormCalculoFGTS::atualizaTotais);
    connect(m_parcela, &Dataset::stateChanged, this, &TFormCalculoFGTS::atualizaTotais);

    abreTabelas({caso(), m_parcela, moeda(), m_expurgos});
    // Runs after the tables are open; atualizaTotais does nothing while the label is missing or
    // the case is closed.
    atualizaTotais();
}

TFormCalculoFGTS::~TFormCalculoFGTS() = default;

// Lays out the data page as a three-column grid: labels in column 0 and editors in columns 1 to 2.
// Column 2 stretches, and a stretching empty row under the last one keeps the rows at the top.
void TFormCalculoFGTS::montaDados()
{
    QWidget* p = paginaDados();
    auto* g = new QGridLayout(p);
    int row = 0;
    // Adds one labelled text box bound to a case field, named "Edit" plus the field, spanning two
    // columns, and moves to the next row.
    auto caixa = [&](const QString& rotulo, const QString& campo) {
        auto* l = new QLabel(rotulo, p);
        auto* e = new DbLineEdit(caso(), campo, p);
        e->setObjectName(QStringLiteral("Edit") + campo);
        l->setBuddy(e);
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1, 1, 2);
        ++row;
        return e;
    };
    caixa(QStringLiteral("Nome do Cálculo"), QStringLiteral("Identificacao"));
    caixa(QStringLiteral("Nome do Titular da Conta"), QStringLiteral("NomeTitular"));
    {
        // The date editor takes only column 1, so it stays narrower than the text boxes.
        auto* l = new QLabel(QStringLiteral("Data da Abertura da conta"), p);
        auto* e = new DbDateEdit(caso(), QStringLiteral("DataAbertura"), p);
        e->setObjectName(QStringLiteral("EditDataAbertura"));
        l->setBuddy(e);
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1);
        ++row;
    }
    caixa(QStringLiteral("Nome do Banco"), QStringLiteral("NomeBanco"));
    caixa(QStringLiteral("Nome da Agencia"), QStringLiteral("NomeAgencia"));
    DbLineEdit* nro = caixa(QStringLiteral("Nro da Conta"), QStringLiteral("NroConta"));
    // The filter is parented to the box, so it is destroyed with it.
    nro->installEventFilter(new SoDigitos(nro));
    {
        auto* l = new QLabel(QStringLiteral("Tipo de Cálculo a Realizar"), p);
        auto* c = new DbComboBox(caso(), QStringLiteral("TipoCalculo"), p);
        c->setObjectName(QStringLiteral("DBLookupComboBoxTipoCalculo"));
        QList<QPair<QString, QVariant>> itens;
        // Choices come from the data module's list of calculation types: the name is shown and the
        // code is stored.
        for (const auto& t : DataModule::tiposCalculoFGTS())
            itens.append({t.nome, t.codigo});
        c->setChoices(itens);
        l->setBuddy(c);
        g->addWidget(l, row, 0);
        g->addWidget(c, row, 1, 1, 2);
        ++row;
    }
    auto* dia10 = new DbCheckBox(QStringLiteral("Os Lançamentos do Extrato sempre ocorrem depois do dia 10 ?"), caso(),
                                 QStringLiteral("Registrodia10"), p);
    dia10->setObjectName(QStringLiteral("CheckBoxRegistrodia10"));
    g->addWidget(dia10, row++, 0, 1, 3);
    auto* antesSaque = new DbCheckBox(QStringLiteral("Calcular a JAM sob o Saldo antes de Computar o saque"), caso(),
                                      QStringLiteral("Registrodia10"), p);
    antesSaque->setObjectName(QStringLiteral("CheckBoxJamAntesdoSaque"));
    g->addWidget(antesSaque, row++, 0, 1, 3);

    auto* h = new QHBoxLayout;
    auto* capturar = new QPushButton(QStringLiteral("Capturar Extrato"), p);
    capturar->setObjectName(QStringLiteral("BtnGerarParcelas"));
    connect(capturar, &QPushButton::clicked, this, &TFormCalculoFGTS::BtnGerarParcelasClick);
    h->addWidget(capturar);
    auto* rotuloPlanilha = new QLabel(QStringLiteral("Planilha"), p);
    h->addWidget(rotuloPlanilha);
    PlanilhaComboBox = new QComboBox(p);
    PlanilhaComboBox->setObjectName(QStringLiteral("PlanilhaComboBox"));
    // Offers sheets 1 to 50 whatever the file holds; the chosen index is checked against the
    // workbook only during the import.
    for (int i = 1; i <= 50; ++i)
        PlanilhaComboBox->addItem(QStringLiteral("Planilha %1").arg(i));
    PlanilhaComboBox->setCurrentIndex(0);
    rotuloPlanilha->setBuddy(PlanilhaComboBox);
    h->addWidget(PlanilhaComboBox);
    auto* exemplo = new QPushButton(QStringLiteral("Exemplo Extrato"), p);
    exemplo->setObjectName(QStringLiteral("BtnExemploExtrato"));
    connect(exemplo, &QPushButton::clicked, this, &TFormCalculoFGTS::BtnExemploExtratoClick);
    h->addWidget(exemplo);
    h->addStretch(1);
    g->addLayout(h, row++, 0, 1, 3);
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);
}

// New records on the search page are ignored. Defaults are written only when the base action
// really left the page's table in Insert state.
void TFormCalculoFGTS::acaoNovo(int pagina)
{
    if (pagina == PaginaLocalizar)
        return;
    RegistroBase::acaoNovo(pagina);
    Dataset* ds = tabelaDaPagina(pagina);
    if (!ds || ds->state() != Dataset::Insert)
        return;
    if (pagina == PaginaDados) {
        ds->setValue(QStringLiteral("Registrodia10"), N);
        ds->setValue(QStringLiteral("JamAntesdoSaque"), N);
        // A new account starts with both flags "N" and calculation type 0.
        ds->setValue(QStringLiteral("TipoCalculo"), 0);
    } else {
        // On any other page a new entry is dated today.
        ds->setValue(QStringLiteral("DataInicial"), QDate::currentDate());
    }
}

// On the purge page the previous and next buttons get no table to act on; every other button and
// page goes through the base lookup.
Dataset* TFormCalculoFGTS::tabelaDoBotao(const QString& key, int pagina) const
{
    if (pagina == PaginaExpurgosIndice && (key == QLatin1String("BotaoAnterior") || key == QLatin1String("BotaoProximo")))
        return nullptr;
    return RegistroBase::tabelaDoBotao(key, pagina);
}

// Any tab change reloads the entries, so the grid shows rows that were written directly to the
// database, as the import does.
void TFormCalculoFGTS::paginaMudou(int) { m_parcela->refresh(); }

// Ignores every other key. While another calculation window is open the click does nothing, so
// only one is ever opened from here.
void TFormCalculoFGTS::botaoModulo(const QString& key)
{
    if (key != kAtualizar || AppState::instance().JanelaCalculoAberta)
        return;
    BusyGuard ampulheta;
    abreJanelaFilha(JanelaFlag::Calculo, [](QWidget* pai) -> QWidget* { return new TFormAtualizaFGTS(pai); }, 0, 195);
}

// Net amount of the current account's entries read straight from PARCELAFGTS, so unsaved edits are
// not counted; with no account, or when the query fails or returns no row, it is 0.
double TFormCalculoFGTS::totalLancado() const
{
    const QString id = identificacaoAtual();
    if (id.isEmpty())
        return 0;
    QSqlQuery q(Database::connection());
    // A debit subtracts its size (older imports stored some with a minus); a credit adds its signed amount, as the
    // revision does.
    q.prepare(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN \"Tipo\" = '1' THEN \"Valor\" END), 0), "
                             "COALESCE(SUM(CASE WHEN \"Tipo\" = '2' THEN ABS(\"Valor\") END), 0) "
                             "FROM \"PARCELAFGTS\" WHERE \"Identificacao\" = ?"));
    // Example: credits stored as 150000 and 20000 and a debit stored as -50000 give 170000 − 50000
    // = 120000 ten-thousandths, that is 12.00 reais.
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return 0;
    // Ten-thousandths summed exactly, then brought to reais.
    return DeDezMilesimos(q.value(0).toLongLong() - q.value(1).toLongLong());
}

// Also runs during construction from the signals, before the labels exist, which is why it returns
// early on a null label.
void TFormCalculoFGTS::atualizaTotais()
{
    if (!lbltotallancado || !caso()->isOpen())
        return;
    // Example: a net 1234.5 is shown with digit grouping and two decimals, as 1,234.50.
    lbltotallancado->setText(FormatFloat(QStringLiteral("##,###,##0.00"), totalLancado()));
    if (m_parcela->isOpen())
        lblqtdparcelas->setText(FormatFloat(QStringLiteral("000"), m_parcela->recordCount()));
}

// The file is chosen first; only then must an account exist and be saved. A cancelled file dialog
// is reported as an error.
void TFormCalculoFGTS::BtnGerarParcelasClick()
{
    Dialogs& d = Dialogs::instance();
    const QString arquivo =
        d.openFileName(QStringLiteral("Capturar Extrato"), QDir::currentPath(), QStringLiteral("Arquivos do Excel (*.xls *.xlsx)"));
    if (arquivo.isEmpty()) {
        d.message(QStringLiteral("nenhum arquivo selecionado !!!"), MsgIcon::Error);
        return;
    }
    if (identificacaoAtual().isEmpty()) {
        d.message(QStringLiteral("É necessário cadastrar um cálculo primeiro"), MsgIcon::Error);
        return;
    }
    if (caso()->isEditing()) {
        d.message(QStringLiteral("É necessário Finalizar o Cadastro ou edição do cálculo primeiro. Clique no botão Salvar."),
                  MsgIcon::Error);
        return;
    }
    // The combo index is 0-based and the import takes a 1-based sheet number: "Planilha 3" is
    // index 2 and is passed as 3.
    IMPORTAEXCEL(arquivo.trimmed(), PlanilhaComboBox->currentIndex() + 1);
}

namespace {
// "1 lançamento", "8 lançamentos".
QString lancamentos(int n)
{
    // Any count other than 1, zero included, takes the plural: 0 gives "0 lançamentos".
    return n == 1 ? QStringLiteral("1 lançamento") : QStringLiteral("%1 lançamentos").arg(n);
}
} // namespace

// Imports one sheet: it reads and parses the sheet, checks the rows against what the account
// already holds, asks when some rows repeat, then writes only the new rows and reloads. Any
// failure stops with a message and writes nothing.
void TFormCalculoFGTS::IMPORTAEXCEL(const QString& caminho, int SheetIndex)
{
    Dialogs& d = Dialogs::instance();
    const QString id = identificacaoAtual();
    std::optional<ExtratoFgts> extrato;
    bool cancelada = false;
    // Reading and checking under the hourglass; the questions and messages after it.
    const QString erro = [&]() -> QString {
        BusyGuard ampulheta;
        // An .xls is read by a helper program, which a large workbook keeps busy for a while: the user may stop it.
        EsperaCancelavel espera(QStringLiteral("Lendo a planilha \"%1\"...").arg(QFileInfo(caminho).fileName()), this);
        OpcoesLeitura opcoes;
        // The reader counts sheets from 0: sheet number 3 is read as sheet 2.
        opcoes.folha = SheetIndex - 1;
        opcoes.continua = [&espera] { return espera.continua(); };
        QString motivo;
        std::unique_ptr<LeitorPlanilha> leitor = LeitorPlanilha::abre(caminho, &motivo, opcoes);
        // Checked before the missing-reader test, so a cancel is reported as a cancel and not as
        // the reader's failure reason.
        if (espera.cancelada()) {
            cancelada = true;
            return {};
        }
        if (!leitor)
            return motivo;
        // A sheet number above the workbook's sheet count, such as "Planilha 9" in a three-sheet
        // file, names the chosen sheet in the error.
        if (SheetIndex < 1 || SheetIndex > leitor->nomesFolhas().size())
            return QStringLiteral("Não foi localizada a ") + PlanilhaComboBox->currentText() +
                   QStringLiteral(" cadastrada por favor, verifique o arquivo excel !!");
        // A sheet that is there but cannot be read says why (a formula without its result, a damaged part).
        const std::optional<FolhaPlanilha> folha = leitor->leFolha(SheetIndex - 1, &motivo);
        if (!folha)
            return motivo;
        extrato = ImportaExtratoFgts::le(*folha);
        // The parser's own error text is passed on unchanged.
        return extrato->ok ? QString() : extrato->erro;
    }();
    if (cancelada) {
        d.message(QStringLiteral("A captura do extrato foi cancelada; nenhum lançamento foi importado."),
                  MsgIcon::Information);
        return;
    }
    if (!erro.isEmpty()) {
        d.message(erro, MsgIcon::Error);
        return;
    }
    // The sheet was read but held no usable row; the message repeats the layout the parser
    // accepts.
    if (extrato->linhas.isEmpty()) {
        d.message(QStringLiteral("Nenhum lançamento foi importado: a %1 não tem, da linha 4 em diante, linhas de "
                                 "depósito ou saque (coluna 1: data; coluna 2: histórico com DEP, SAQUE, "
                                 "JAM RECOLHIDO EMPRESA ou AC AUT JAM RECOLHIMENTO; coluna 3: valor). "
                                 "Verifique a planilha escolhida e a ordem das colunas.")
                      .arg(PlanilhaComboBox->currentText()),
                  MsgIcon::Warning);
        return;
    }
    // A statement imported before is recognised: nothing already in the account is added again.
    const ConferenciaExtratoFgts conferencia = ImportaExtratoFgts::confere(id, extrato->linhas);
    if (!conferencia.ok) {
        d.message(conferencia.erro, MsgIcon::Error);
        return;
    }
    // The check splits the statement into new and repeated rows; with 5 rows of which 2 repeat,
    // total is 5, repetidas 2 and novas 3.
    const int repetidas = conferencia.repetidas.size();
    const int total = extrato->linhas.size();
    // Every row is already in the account: nothing is written, and the wording follows whether the
    // statement had one row or several.
    if (conferencia.novas.isEmpty()) {
        const QString quais = total == 1 ? QStringLiteral("O lançamento deste extrato já consta")
                                         : QStringLiteral("Todos os %1 deste extrato já constam").arg(lancamentos(total));
        d.message(quais + QStringLiteral(" do cálculo \"%1\" (mesma data, histórico e valor). "
                                         "Nenhum lançamento foi importado.")
                              .arg(id),
                  MsgIcon::Warning);
        return;
    }
    const int novas = conferencia.novas.size();
    // The question is asked only when some rows repeat. For 2 repeated out of 5 it asks about "2
    // dos 5 lançamentos" and ends "Importar somente os 3 lançamentos novos?"; declining writes
    // nothing.
    if (repetidas > 0 &&
        !d.confirm(QStringLiteral("%1 dos %2 deste extrato %3 do cálculo \"%4\" (mesma data, histórico e valor) e "
                                  "não %5 importado%6 de novo.\nImportar somente %7?")
                       .arg(QString::number(repetidas), lancamentos(total),
                            repetidas == 1 ? QStringLiteral("já consta") : QStringLiteral("já constam"), id,
                            repetidas == 1 ? QStringLiteral("será") : QStringLiteral("serão"),
                            repetidas == 1 ? QString() : QStringLiteral("s"),
                            novas == 1 ? QStringLiteral("o lançamento novo")
                                       : QStringLiteral("os %1 novos").arg(lancamentos(novas))))) {
        d.message(QStringLiteral("Nenhum lançamento foi importado."));
        return;
    }
    {
        BusyGuard ampulheta;
        // An entry still being edited is saved first, so the refresh below cannot discard it; if
        // that save fails the import stops before anything is written.
        if (m_parcela->isEditing() && !m_parcela->post()) {
            d.message(QStringLiteral("O lançamento em edição não pôde ser gravado; nada foi importado."), MsgIcon::Error);
            return;
        }
        QString motivo;
        // Only the new rows are written, under the current account's identification.
        if (!ImportaExtratoFgts::grava(id, conferencia.novas, &motivo)) {
            d.message(motivo, MsgIcon::Error);
            return;
        }
        // The rows went to the database directly, so the grid is reloaded and the total recomputed
        // from it.
        m_parcela->refresh();
        atualizaTotais();
    }
    // The closing message counts the imported rows and, when some repeated, how many were left
    // out, in singular or plural.
    QString texto = QStringLiteral("Arquivos Importados com sucesso!!!\n%1 %2 para o cálculo \"%3\".")
                        .arg(lancamentos(novas), novas == 1 ? QStringLiteral("importado") : QStringLiteral("importados"), id);
    if (repetidas == 1)
        texto += QStringLiteral(" 1 lançamento já constava do cálculo e não foi importado de novo.");
    else if (repetidas > 1)
        texto += QStringLiteral(" %1 já constavam do cálculo e não foram importados de novo.").arg(lancamentos(repetidas));
    d.message(texto);
}

void TFormCalculoFGTS::BtnExemploExtratoClick()
{
    // The sample ships beside the program, whatever folder the program was started from.
    const QString arquivo = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("extratofgts.xls"));
    // A missing sample is reported with its full path in the platform's separators.
    if (!QFileInfo::exists(arquivo)) {
        Dialogs::instance().message(QStringLiteral("O extrato de exemplo não foi encontrado: %1").arg(QDir::toNativeSeparators(arquivo)),
                                    MsgIcon::Warning);
        return;
    }
    // No complaint when no program opens it.
    Dialogs::instance().openUrl(QUrl::fromLocalFile(arquivo));
}

// Adds the register to the menu under "F. G. T. S"; each time the entry is opened, the factory
// builds a new TFormCalculoFGTS under the given parent.
void registraFgts()
{
    MenuRegistry::registerChild(QStringLiteral("F. G. T. S"), JanelaFlag::Processo,
                                [](QWidget* pai) -> QWidget* { return new TFormCalculoFGTS(pai); }, 0, 195);
}

} // namespace quintara
