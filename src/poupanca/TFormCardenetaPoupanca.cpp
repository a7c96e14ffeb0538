/*
 * Runs the register window for savings cases. The case table has its own pages, and there is one
 * page per entry of PlanosPoupanca. Every plan page shows the same detail dataset m_parcela,
 * filtered by aplicaFiltro to that page's plan letter. A new row can only start in acaoNovo, which
 * asks for the anniversary day and fills the date, the percentage and the interest date from the
 * plan. beforePost stamps the plan letter and the type, and refuses a row whose date does not fit
 * its plan. atualizaDataJuros runs on every state, record and field change and opens a page's
 * boxes only for a row with a valid date. calculaBase writes BaseCalc when the value or percentage
 * box loses focus during an edit.
 */
#include "TFormCardenetaPoupanca.h"
#include "core/Money.h"

#include "TFormAtualizaPoup.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "indices/TFormIndicePoupanca.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/TableOps.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quintara {

namespace {

// Formats a field value as money with two decimals and thousands separators. A null value gives an
// empty text rather than 0,00, so blank fields stay blank in the grid columns and in the Base
// Calc. box.
QString emReais(const QVariant& v)
{
    return v.isNull() ? QString() : FormatFloat(QStringLiteral("#,###,###,##0.00"), v.toDouble());
}
} // namespace

// Builds the fixed settings handed to RegistroBase before any member exists: the title, the size,
// the case table, and the two module buttons whose keys botaoModulo compares.
ConfigRegistro TFormCardenetaPoupanca::configuracao()
{
    ConfigRegistro c;
    c.titulo = QStringLiteral("Cadastro de Processos");
    c.tamanho = QSize(640, 500);
    c.chaveUltimo = QString::fromLatin1(Settings::Processopoup);
    c.tabelaCaso = QStringLiteral("PROCESSOPOUP");
    c.botoes = ConfigRegistro::botoesSemAtalhos(
        {ConfigRegistro::botaoAtualizar(QStringLiteral("Atualizar/Corrigir")),
         ConfigRegistro::botaoIndices(QStringLiteral("Manutenção dos Índices da cardeneta de Poupança"))});
    return c;
}

TFormCardenetaPoupanca::TFormCardenetaPoupanca(QWidget* parent) : RegistroBase(configuracao(), parent)
{
    setObjectName(QStringLiteral("FormCardenetaPoupanca"));
    // A single detail dataset serves every plan page. What each page lists comes only from the
    // filter aplicaFiltro sets for the current page.
    m_parcela = criaDetalhe(QStringLiteral("PARCPOUP"), QStringLiteral("ChaveTipoData"), true);
    m_parcela->setObjectName(QStringLiteral("TableParcela"));
    adicionaMostraTipo(m_parcela);
    // Pages are added in PlanosPoupanca order, so letraDaPagina and acaoNovo can map page number
    // minus PrimeiraPaginaPlano back to the plan index. Reordering either one breaks that mapping.
    for (int i = 0; i < PlanosPoupanca().size(); ++i)
        montaPagina(i);
    ligaPadroesParcela(m_parcela);

    // A row is saved under the plan of the page it was typed on, always as a Principal.
    m_parcela->beforePost = [this] {
        // The letter taken when the edit began takes priority over the current page, so a row is
        // saved under the plan it was started on even if the visible page differs by the time it
        // is posted.
        QString letra = m_letraEmEdicao.isEmpty() ? letraDaPagina(paginas()->currentIndex()) : m_letraEmEdicao;
        if (!letra.isEmpty())
            m_parcela->setValue(QStringLiteral("TipoPlano"), letra);
        m_parcela->setValue(QStringLiteral("Tipo"), QStringLiteral("1"));
        // Only a row with the plan's anniversary day exists: a row typed without a valid day (its placeholder date)
        // is never written, whichever way the save came.
        const QString plano = m_parcela->asString(QStringLiteral("TipoPlano")).trimmed();
        const QDate data = m_parcela->asDate(QStringLiteral("DataInicial"));
        // The check uses the stamped letter and the row's date. A false return keeps the row out
        // of the table, and the message says no line was written.
        if (!DataDoPlanoPoupanca(plano, data)) {
            Dialogs::instance().message(MensagemDataForaDoPlano(plano, data)
                                            + QStringLiteral(" Nenhuma linha foi gravada."),
                                        MsgIcon::Error);
            return false;
        }
        return true;
    };
    // The first state signal of an edit records the current page's letter, and the isEmpty test
    // keeps it through later signals of the same edit. Leaving the edit clears it, so the next row
    // takes its page afresh.
    connect(m_parcela, &Dataset::stateChanged, this, [this] {
        if (m_parcela->isEditing()) {
            if (m_letraEmEdicao.isEmpty())
                m_letraEmEdicao = letraDaPagina(paginas()->currentIndex());
        } else {
            m_letraEmEdicao.clear();
        }
        atualizaDataJuros();
    });
    // Moving to another row and changing a field, such as the Juros flag, also decide again which
    // boxes are open.
    connect(m_parcela, &Dataset::recordChanged, this, &TFormCardenetaPoupanca::atualizaDataJuros);
    connect(m_parcela, &Dataset::fieldChanged, this, &TFormCardenetaPoupanca::atualizaDataJuros);

    // The case, detail and currency tables are opened together, and the boxes are then set for
    // whatever row is current.
    abreTabelas({caso(), m_parcela, moeda()});
    atualizaDataJuros();
}

TFormCardenetaPoupanca::~TFormCardenetaPoupanca() = default;

QString TFormCardenetaPoupanca::letraDaPagina(int pagina) const
{
    // Example: with PrimeiraPaginaPlano 2, page 2 gives plan 0 and page 1 gives -1. That, or any
    // page past the last plan, yields an empty letter.
    const int i = pagina - PrimeiraPaginaPlano;
    return i >= 0 && i < PlanosPoupanca().size() ? PlanosPoupanca()[i].letra : QString();
}

void TFormCardenetaPoupanca::montaPagina(int i)
{
    const PlanoPoupanca& plano = PlanosPoupanca()[i];
    // componente names the page and suffixes every child's object name, so each plan's controls
    // get distinct names even though they edit the same fields.
    const QString sufixo = plano.componente;
    PaginaPlano p;
    p.pagina = new QWidget;
    p.pagina->setObjectName(plano.componente);
    auto* v = new QVBoxLayout(p.pagina);

    p.grade = new DbGrid(m_parcela,
                         {{QStringLiteral("MostraTipo"), QStringLiteral("Tipo")},
                          {QStringLiteral("DataInicial"), QStringLiteral("Data Inicial")},
                          {QStringLiteral("Valor"), QStringLiteral("Valor"), emReais},
                          {QStringLiteral("SaldoPorcentagem"), QStringLiteral("Porcentagem")},
                          {QStringLiteral("BaseCalc"), QStringLiteral("Base Calc."), emReais},
                          {QStringLiteral("Historico"), QStringLiteral("Historico")},
                          {QStringLiteral("Juros"), QStringLiteral("Juros")},
                          {QStringLiteral("DataJuros"), QStringLiteral("Data Juros")},
                          {QStringLiteral("Correcao"), QStringLiteral("Correção")}},
                         p.pagina);
    p.grade->setObjectName(QStringLiteral("Grid") + sufixo);
    p.grade->setMaximumHeight(90);
    v->addWidget(p.grade);

    // The boxes of the row, opened only on a row with a valid anniversary date (atualizaDataJuros).
    p.caixas = new QWidget(p.pagina);
    p.caixas->setObjectName(QStringLiteral("Caixas") + sufixo);
    auto* vc = new QVBoxLayout(p.caixas);
    vc->setContentsMargins(0, 0, 0, 0);
    v->addWidget(p.caixas);
    auto* g = new QGridLayout;
    vc->addLayout(g);
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), p.pagina), 0, 0);
    // The date box enables itself with its table: it is held disabled by a frame around it (a wrong date is
    // mended by deleting the row and inserting it again).
    auto* quadroData = new QWidget(p.pagina);
    auto* hd = new QHBoxLayout(quadroData);
    hd->setContentsMargins(0, 0, 0, 0);
    p.dataInicial = new DbDateEdit(m_parcela, QStringLiteral("DataInicial"), quadroData);
    p.dataInicial->setObjectName(QStringLiteral("EditDataInicial") + sufixo);
    p.dataInicial->setToolTip(QStringLiteral("Data de aniversário da conta no mês do plano"));
    hd->addWidget(p.dataInicial);
    // The wrapper is disabled rather than the date edit itself, so it stays locked even when the
    // edit re-enables itself with its table. The date is only set through acaoNovo.
    quadroData->setEnabled(false);
    g->addWidget(quadroData, 0, 1);
    auto* aviso = new QLabel(QStringLiteral("Caso tenha informado a data errada, exclua este registro e insira-o novamente."),
                             p.pagina);
    aviso->setStyleSheet(QStringLiteral("color: green"));
    aviso->setWordWrap(true);
    g->addWidget(aviso, 0, 2, 1, 2);

    p.moeda = new QLabel(plano.moeda, p.pagina);
    p.moeda->setObjectName(i == 0 ? QStringLiteral("LabelMoeda") : QStringLiteral("LabelMoeda") + sufixo);
    g->addWidget(p.moeda, 1, 0);
    p.valor = new DbLineEdit(m_parcela, QStringLiteral("Valor"), p.pagina);
    p.valor->setObjectName(QStringLiteral("EditValor") + sufixo);
    // The same money format as emReais, written inline for the value box.
    p.valor->setDisplayFormatter([](const QVariant& x) {
        return x.isNull() ? QString() : FormatFloat(QStringLiteral("#,###,###,##0.00"), x.toDouble());
    });
    g->addWidget(p.valor, 1, 1);
    g->addWidget(new QLabel(plano.saldo, p.pagina), 1, 2, 1, 2);

    g->addWidget(new QLabel(QStringLiteral("Porcentagem"), p.pagina), 2, 0);
    p.porcentagem = new DbLineEdit(m_parcela, QStringLiteral("SaldoPorcentagem"), p.pagina);
    p.porcentagem->setObjectName(QStringLiteral("EditPorcentagem") + sufixo);
    g->addWidget(p.porcentagem, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Leia o texto"), p.pagina), 2, 2);
    p.nota = new QPlainTextEdit(plano.nota.join(QLatin1Char('\n')), p.pagina);
    p.nota->setObjectName(QStringLiteral("MemoNota") + sufixo);
    p.nota->setReadOnly(true);
    p.nota->setMaximumHeight(100);
    // The read-only plan note spans rows 2 to 4 of column 3, beside the Porcentagem, Base Calc.
    // and Historico boxes.
    g->addWidget(p.nota, 2, 3, 3, 1);

    g->addWidget(new QLabel(QStringLiteral("Base Calc."), p.pagina), 3, 0);
    p.baseCalc = new DbLineEdit(m_parcela, QStringLiteral("BaseCalc"), p.pagina);
    p.baseCalc->setObjectName(QStringLiteral("EditBaseCalc") + sufixo);
    p.baseCalc->setDisplayFormatter(emReais);
    g->addWidget(p.baseCalc, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Historico"), p.pagina), 4, 0);
    p.historico = new DbLineEdit(m_parcela, QStringLiteral("Historico"), p.pagina);
    p.historico->setObjectName(QStringLiteral("EditHistorico") + sufixo);
    p.historico->setMaxLength(40);
    g->addWidget(p.historico, 4, 1, 1, 2);

    auto* condicoes = new QGroupBox(QStringLiteral(" Condições de atualização "), p.pagina);
    condicoes->setObjectName(QStringLiteral("GroupBoxCondicoes") + sufixo);
    auto* h = new QHBoxLayout(condicoes);
    p.juros = new DbCheckBox(QStringLiteral("Juros"), m_parcela, QStringLiteral("Juros"), condicoes);
    p.juros->setObjectName(QStringLiteral("CheckBoxJuros") + sufixo);
    h->addWidget(p.juros);
    h->addWidget(new QLabel(QStringLiteral("- data"), condicoes));
    p.quadroDataJuros = new QWidget(condicoes);
    auto* hj = new QHBoxLayout(p.quadroDataJuros);
    hj->setContentsMargins(0, 0, 0, 0);
    p.dataJuros = new DbDateEdit(m_parcela, QStringLiteral("DataJuros"), p.quadroDataJuros);
    p.dataJuros->setObjectName(QStringLiteral("EditDataJuros") + sufixo);
    hj->addWidget(p.dataJuros);
    h->addWidget(p.quadroDataJuros);
    p.correcao = new DbCheckBox(QStringLiteral("Correção"), m_parcela, QStringLiteral("Correcao"), condicoes);
    p.correcao->setObjectName(QStringLiteral("CheckBoxCorrecao") + sufixo);
    h->addWidget(p.correcao);
    h->addStretch();
    vc->addWidget(condicoes);
    v->addStretch();
    // A click re-evaluates the boxes at once, so the interest date frame opens or closes as the
    // box is ticked.
    connect(p.juros, &QCheckBox::clicked, this, &TFormCardenetaPoupanca::atualizaDataJuros);

    // Amounts are never typed negative: a negative percentage only comes from the plan's default.
    for (DbLineEdit* caixa : {p.valor, p.porcentagem, p.baseCalc})
        InstalaFiltroNumero(caixa, SinalNegativo::Recusa);
    DefineRegraNumero(p.porcentagem, 4, 3);
    // Focus events on these two boxes drive the currency label on entry and calculaBase on exit.
    // See eventFilter.
    p.valor->installEventFilter(this);
    p.porcentagem->installEventFilter(this);

    m_planos.append(p);
    adicionaPagina(p.pagina, plano.pagina, m_parcela);
}

bool TFormCardenetaPoupanca::eventFilter(QObject* alvo, QEvent* e)
{
    // Only focus changes of a page's value or percentage box are acted on. Every event is still
    // passed on to RegistroBase.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        for (int i = 0; i < m_planos.size(); ++i) {
            const PaginaPlano& p = m_planos[i];
            if (alvo != p.valor && alvo != p.porcentagem)
                continue;
            if (e->type() == QEvent::FocusIn) {
                // The symbol depends on the row's DataInicial, so it is looked up again on each
                // entry. Without a currency table the label is left as it is.
                if (alvo == p.valor && moeda())
                    m_planos[0].moeda->setText(QStringLiteral("Valor ")
                                               + SimboloMoeda(*moeda(), m_parcela->asDate(QStringLiteral("DataInicial"))));
            } else if (m_parcela->isEditing()) {
                calculaBase(i);
            }
            break;
        }
    }
    return RegistroBase::eventFilter(alvo, e);
}

void TFormCardenetaPoupanca::calculaBase(int i)
{
    const PaginaPlano& p = m_planos[i];
    // A box without a number is judged by its own exit rule (a saved row gets its value back, a new one stays
    // empty); a box that went away with its row (disabled, hidden) has nothing to say.
    if (TextoSemNumero(p.valor->text()) || !p.valor->isEnabled() || !p.valor->isVisible())
        return;
    // A refused text is reported naming its box; the box's own exit rule then gives the field back its value.
    const std::optional<double> valor = LeCaixaNumero(p.valor);
    if (!valor)
        return;
    // The value is written before the percentage is checked, so a typed value is kept even when
    // there is no percentage to compute a base from.
    m_parcela->setValue(QStringLiteral("Valor"), *valor);
    // The percentage box writes only what its rule accepts; a negative percentage comes from the plan's default.
    const std::optional<double> pct = m_parcela->isNull(QStringLiteral("SaldoPorcentagem"))
                                          ? std::nullopt
                                          : std::optional<double>(m_parcela->asFloat(QStringLiteral("SaldoPorcentagem")));
    if (!pct)
        return;
    // Unrounded product, kept by the currency field to four decimals.
    m_parcela->setValue(QStringLiteral("BaseCalc"), QuatroCasas(Guardado(Estendido(*valor) * *pct / 100.0L)));
}

void TFormCardenetaPoupanca::atualizaDataJuros()
{
    // A plan page's boxes open only on a row with its plan's anniversary date: before a valid day is given (or
    // after the question failed) there is nothing to type into, so no key can start a row without a date.
    const bool temLinha = m_parcela->isOpen() && !m_parcela->isEmpty()
        && DataDoPlanoPoupanca(m_parcela->asString(QStringLiteral("TipoPlano")).trimmed().isEmpty()
                                   ? letraDaPagina(paginas()->currentIndex())
                                   : m_parcela->asString(QStringLiteral("TipoPlano")).trimmed(),
                               m_parcela->asDate(QStringLiteral("DataInicial")));
    // The interest date opens only on a row whose boxes are open and whose Juros field is "S", in
    // either case, with spaces trimmed.
    const bool juros = temLinha
        && m_parcela->asString(QStringLiteral("Juros")).trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
    // Every page is set alike, because all of them show the same current row of the one dataset.
    for (const PaginaPlano& p : std::as_const(m_planos)) {
        p.caixas->setEnabled(temLinha);
        p.quadroDataJuros->setEnabled(juros);
    }
}

void TFormCardenetaPoupanca::aplicaFiltro()
{
    // On the search and case pages the letter is empty and the filter is cleared, so every row of
    // the case is listed.
    const QString letra = letraDaPagina(paginas()->currentIndex());
    QList<QPair<QString, QVariant>> filtro;
    if (!letra.isEmpty())
        filtro.append({QStringLiteral("TipoPlano"), letra});
    m_parcela->setFilter(filtro);
    // The filter is stored even while the table is closed. The refresh applies it only to an open
    // table.
    if (m_parcela->isOpen())
        m_parcela->refresh();
}

void TFormCardenetaPoupanca::paginaMudou(int pagina)
{
    Q_UNUSED(pagina);
    // A row being typed is settled before the rows of another plan are shown.
    if (m_parcela->isEditing() && !ConfirmaGravacao(*m_parcela))
        return;
    aplicaFiltro();
    atualizaDataJuros();
}

void TFormCardenetaPoupanca::acaoNovo(int pagina)
{
    // Of the pages without a plan, only the case page uses the base behaviour; any other page
    // ignores "Novo".
    const QString letra = letraDaPagina(pagina);
    if (letra.isEmpty()) {
        if (pagina == PaginaDados)
            RegistroBase::acaoNovo(pagina);
        return;
    }
    const PlanoPoupanca& plano = PlanosPoupanca()[pagina - PrimeiraPaginaPlano];
    // The filter is applied first so recordCount counts only this plan's rows of the case, and the
    // count is taken before append adds one.
    aplicaFiltro();
    const int existentes = m_parcela->recordCount();
    m_parcela->append();
    if (m_parcela->state() != Dataset::Insert)
        return;   // no case: the insertion was cancelled with its message
    // A plan holds at most one row. With one already there, the fresh row is withdrawn and the
    // user is told.
    if (existentes > 0) {
        m_parcela->cancel();
        Dialogs::instance().message(QStringLiteral("Esse tipo de calculo não permite inserir mais de uma parcela."),
                                    MsgIcon::Error);
        return;
    }
    // Loops until a day in range is given. A cancelled question or a non-integer answer withdraws
    // the row instead.
    int dia = 0;
    for (;;) {
        const std::optional<QString> resposta = Dialogs::instance().inputText(plano.titulo, plano.pergunta(), QString());
        if (!resposta) {
            // The question was cancelled: so is the new row, which has no date yet.
            m_parcela->cancel();
            return;
        }
        bool ok = false;
        // The answer is trimmed before toInt: " 12 " gives 12, while "12a" or an empty answer fail
        // and withdraw the row.
        dia = resposta->trimmed().toInt(&ok);
        if (!ok) {
            // No row is left with the placeholder date: the user starts again with "&Novo".
            m_parcela->cancel();
            Dialogs::instance().message(
                resposta->trimmed().isEmpty()
                    ? QStringLiteral("O dia de aniversário não foi informado; nenhuma linha foi incluída.")
                    : QStringLiteral("'%1' não é um valor inteiro válido; nenhuma linha foi incluída.").arg(*resposta),
                MsgIcon::Error);
            return;
        }
        // Example: with diaMinimo 1 and diaMaximo 15, an answer of 20 is refused with a warning
        // and asked again, while 10 leaves the loop.
        if (dia >= plano.diaMinimo && dia <= plano.diaMaximo)
            break;
        // Asked again, saying why: the plan's anniversaries fall on those days only.
        Dialogs::instance().message(QStringLiteral("O dia %1 não é um dia de aniversário do plano %2: informe um dia entre "
                                                   "%3 e %4.")
                                        .arg(dia)
                                        .arg(plano.pagina)
                                        .arg(plano.diaMinimo)
                                        .arg(plano.diaMaximo),
                                    MsgIcon::Warning);
    }
    // The date uses the plan's year and month with the chosen day, and is written both as
    // DataInicial and as the start of interest in DataJuros.
    const QDate data(plano.ano, plano.mes, dia);
    m_parcela->setValue(QStringLiteral("DataInicial"), data);
    m_parcela->setValue(QStringLiteral("SaldoPorcentagem"), plano.porcentagem);
    m_parcela->setValue(QStringLiteral("DataJuros"), data);
    // With the focus on the value box, leaving it runs calculaBase with the plan's default
    // percentage already in place.
    m_planos[pagina - PrimeiraPaginaPlano].valor->setFocus(Qt::OtherFocusReason);
}

void TFormCardenetaPoupanca::botaoModulo(const QString& key)
{
    // Each module button opens its window only while AppState reports none of that kind open. The
    // busy guard lasts until the opening call returns.
    if (key == ConfigRegistro::chaveAtualizar) {
        if (AppState::instance().JanelaCalculoAberta)
            return;
        BusyGuard ampulheta;
        abreJanelaFilha(JanelaFlag::Calculo, [](QWidget* pai) -> QWidget* { return new TFormAtualizaPoup(pai); }, 0, 190);
    } else if (key == ConfigRegistro::chaveIndices) {
        if (AppState::instance().JanelaIndiceAberta)
            return;
        BusyGuard ampulheta;
        abreIndicePoupanca();
    }
}

void registraPoupanca()
{
    // Registers a factory, so a window is only built when the menu entry is chosen.
    MenuRegistry::registerChild(QStringLiteral("Cardeneta Poupança"), JanelaFlag::Processo,
                                [](QWidget* parent) -> QWidget* { return new TFormCardenetaPoupanca(parent); }, 0, 195);
}

} // namespace quintara
