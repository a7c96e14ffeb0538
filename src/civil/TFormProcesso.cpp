/*
 * Case register window: a RegistroBase with two detail tables, entries and inflation purges, each
 * on its own page, plus toolbar buttons whose windows are supplied from outside through
 * defineJanela. The openers sit in a function-local static hash keyed by Janela, shared by every
 * TFormProcesso. The constructor reads that hash once to enable or disable Imprimir, Pensão,
 * Duplicar and the editor's generate button, so openers must be defined before the window is
 * built. botaoModulo and gerarParcelas look the opener up again on each press and re-read the
 * entries afterwards.
 */
#include "TFormProcesso.h"
#include "frame/MenuRegistry.h"

#include "calculo/PaginasRegistro.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quintara {

namespace {
// A function-local static, so the hash exists on first use whatever order static objects are built
// in.
QHash<int, TFormProcesso::AbreJanela>& janelas()
{
    static QHash<int, TFormProcesso::AbreJanela> h;
    return h;
}

// Keys of the module buttons; botaoModulo compares the pressed key against these.
const QString kPensao = QStringLiteral("BotaoPensao");
const QString kDuplicar = QStringLiteral("BotaoDuplicar");
const QString kImprimir = QStringLiteral("BotaoImprimir");
} // namespace

void TFormProcesso::defineJanela(Janela j, AbreJanela abre)
{
    // Passing an empty opener removes the entry, so a window built afterwards shows that button as
    // unavailable.
    if (abre)
        janelas().insert(int(j), std::move(abre));
    else
        janelas().remove(int(j));
}

ConfigRegistro TFormProcesso::configuracao()
{
    ConfigRegistro c;
    c.titulo = QStringLiteral("Cadastro de Processos");
    c.tamanho = QSize(618, 443);
    c.chaveUltimo = QString::fromLatin1(Settings::Processo);
    c.tabelaCaso = QStringLiteral("PROCESSO");
    // Pensão is offered only while browsing, while Duplicar is available at all times, which is
    // why botaoModulo first settles any row being typed.
    RecordToolbar::Button pensao{kPensao, QStringLiteral("Pensão"), RecordToolbar::BrowseOnly,
                                 QStringLiteral("Criar parcelas de pensão alimentícia para o processo em destaque")};
    RecordToolbar::Button duplicar{kDuplicar, QStringLiteral("Duplicar"), RecordToolbar::Always,
                                   QStringLiteral("Duplicar processo em destaque")};
    c.botoes = {RecordToolbar::novo(),     RecordToolbar::salvar(),   RecordToolbar::excluir(),
                RecordToolbar::cancelar(), RecordToolbar::imprimir(), RecordToolbar::anterior(),
                RecordToolbar::proximo(),  RecordToolbar::primeiro(), RecordToolbar::ultimo(),
                pensao,                    RecordToolbar::sair(),     duplicar};
    return c;
}

TFormProcesso::TFormProcesso(QWidget* parent) : RegistroBase(configuracao(), parent)
{
    setObjectName(QStringLiteral("FormProcesso"));
    m_parcela = criaDetalhe(QStringLiteral("PARCELA"), QStringLiteral("ChaveTipoData"), true);
    m_parcela->setObjectName(QStringLiteral("Tableparcela"));
    // The purges go with their case as well: left behind, they would reappear under a later case of the same name.
    m_expurgos = criaDetalhe(QStringLiteral("EXPURGOS"), QStringLiteral("ChavePorData"), true);
    m_expurgos->setObjectName(QStringLiteral("TableExpurgos"));
    adicionaMostraTipo(m_parcela);

    // "Parcelas": the entry being edited, and the case's entries below.
    auto* paginaParcelas = new QWidget;
    paginaParcelas->setObjectName(QStringLiteral("parcelas"));
    auto* v = new QVBoxLayout(paginaParcelas);
    m_editor = new EditorParcela(this, m_parcela, {}, paginaParcelas);
    v->addWidget(m_editor);
    m_gradeParcelas = new DbGrid(m_parcela,
                                 {{QStringLiteral("Identificacao"), QStringLiteral("Identificacao")},
                                  {QStringLiteral("Numero"), QStringLiteral("Numero")},
                                  {QStringLiteral("Tipo"), QStringLiteral("Tipo")},
                                  {QStringLiteral("MostraTipo"), QStringLiteral("Tipo")},
                                  {QStringLiteral("DataInicial"), QStringLiteral("DataInicial")},
                                  {QStringLiteral("Valor"), QStringLiteral("Valor"), ValorGradeReais},
                                  {QStringLiteral("Juros"), QStringLiteral("Juros(S/N)")},
                                  {QStringLiteral("DataJuros"), QStringLiteral("Data-Juros")},
                                  {QStringLiteral("Correcao"), QStringLiteral("Correção(S/N)")},
                                  {QStringLiteral("Historico"), QStringLiteral("Historico")},
                                  {QStringLiteral("TaxaSelic"), QStringLiteral("Utilizar Taxa Selic(S/N)")},
                                  {QStringLiteral("NomeJuro"), QStringLiteral("Nome do Juro")}},
                                 paginaParcelas);
    m_gradeParcelas->setObjectName(QStringLiteral("GridParcelas"));
    v->addWidget(m_gradeParcelas, 1);
    adicionaPagina(paginaParcelas, QStringLiteral("Parcelas"), m_parcela);
    connect(m_editor, &EditorParcela::gerarParcelas, this, &TFormProcesso::gerarParcelas);

    m_paginaExpurgos = new PaginaExpurgos(this, m_expurgos);
    adicionaPagina(m_paginaExpurgos, QStringLiteral("Expurgos de Inflação"), m_expurgos);

    ligaPadroesParcela(m_parcela);

    // Availability is read only here; an opener defined or removed later leaves these buttons as
    // they are, though botaoModulo checks the hash again on each press.
    barra()->setAvailable(kImprimir, janelas().contains(int(Janela::Imprimir)));
    barra()->setAvailable(kPensao, janelas().contains(int(Janela::Pensao)));
    barra()->setAvailable(kDuplicar, janelas().contains(int(Janela::Duplicar)));
    m_editor->BtnGerarParcelas->setEnabled(janelas().contains(int(Janela::GerarParcelas)));

    abreTabelas({caso(), m_parcela, moeda(), m_expurgos});
}

TFormProcesso::~TFormProcesso() = default;

void TFormProcesso::acaoNovo(int pagina)
{
    RegistroBase::acaoNovo(pagina);
    Dataset* ds = tabelaDaPagina(pagina);
    // A new row on the entries or purges page starts with today's date, but only when the base
    // call actually put the dataset into insert state.
    if ((pagina == PaginaParcelas || pagina == PaginaExpurgosIndice) && ds && ds->state() == Dataset::Insert)
        ds->setValue(QStringLiteral("DataInicial"), QDate::currentDate());
}

void TFormProcesso::botaoModulo(const QString& key)
{
    Janela j;
    if (key == kImprimir)
        j = Janela::Imprimir;
    else if (key == kPensao)
        j = Janela::Pensao;
    else if (key == kDuplicar)
        j = Janela::Duplicar;
    else
        return;
    // value() returns an empty function for a key that is not set, so a press with no opener
    // defined does nothing.
    const AbreJanela abre = janelas().value(int(j));
    if (!abre)
        return;
    // "Duplicar" is pressable while a row is being typed: the row is settled first, as on leaving it, so that
    // an entry just started is not saved without the user's word (or copied half-typed).
    if (j == Janela::Duplicar) {
        const bool casoEmEdicao = caso()->isEditing();
        const QString casoDigitado = caso()->asString(QStringLiteral("Identificacao"));
        // The entries are settled first, then the purges, then the case; if any of them is not
        // settled, nothing is duplicated.
        for (Dataset* ds : {m_parcela, m_expurgos, caso()})
            if (ds->isEditing() && !ConfirmaGravacao(*ds))
                return;
        // A case typed and then dropped leaves another case on screen: that one was not asked for.
        if (casoEmEdicao && identificacaoAtual() != casoDigitado)
            return;
    }
    const QString id = identificacaoAtual();
    // With no current case, a message is shown and no window opens.
    if (id.isEmpty()) {
        Dialogs::instance().message(QStringLiteral("Processo inexistente !!"));
        return;
    }
    switch (j) {
    case Janela::Imprimir:
        if (!Dialogs::instance().confirm(QStringLiteral("Confirma Impressão do Processo \"%1\"").arg(id)))
            return;
        abre(*this);   // the printer dialog and the listing
        break;
    case Janela::Pensao:
        paginas()->setCurrentIndex(PaginaParcelas);
        abre(*this);
        break;
    case Janela::Duplicar:
        // The entries are moved to their first row and re-read before the duplicate is made, and
        // the case is re-read after it, so the window shows what the duplication left.
        m_parcela->first();
        m_parcela->refresh();
        abre(*this);
        caso()->refresh();
        break;
    // GerarParcelas never arrives here: its button belongs to the editor and is handled by
    // gerarParcelas.
    case Janela::GerarParcelas: break;
    }
    // After any of the three windows, the entries are re-read, since the window opened may have
    // changed them. A declined print returns before this point.
    m_parcela->refresh();
}

void TFormProcesso::gerarParcelas()
{
    // Does nothing when no opener is defined for GerarParcelas; otherwise the entries are re-read
    // after it runs.
    if (const AbreJanela abre = janelas().value(int(Janela::GerarParcelas))) {
        abre(*this);
        m_parcela->refresh();
    }
}

void registraProcessos()
{
    MenuRegistry::registerChild(QStringLiteral("Processos"), JanelaFlag::Processo,
                                [](QWidget* parent) -> QWidget* { return new TFormProcesso(parent); }, 0, 195);
}

} // namespace quintara
