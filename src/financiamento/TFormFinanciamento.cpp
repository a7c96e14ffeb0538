/*
 * Builds the financing process register: a RegistroBase over PROCESSOFIN with one PARCELAFIN
 * detail dataset shared by three system pages (PRICE, SAC, GAUSS), each with its own grid, value
 * boxes and date box bound to that dataset. Switching pages first settles an open contract edit,
 * then filters the detail by the page's TipoSistema, so the shared dataset shows one system at a
 * time. Saving on a system page and the detail's beforePost both stamp the page's type on the
 * contract. The "Atualizar" toolbar button opens TFormAtualizaFin, and registraFinanciamento adds
 * the window to the menu.
 */
#include "TFormFinanciamento.h"

#include "TFormAtualizaFin.h"
#include "core/Formato.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quintara {

namespace {
// Ties the toolbar button declared in configuracao to the check in botaoModulo; both must use this
// same key.
const QString kAtualizar = QStringLiteral("BotaoAtualizar");

// A null value gives empty text, so a blank currency field is not shown as zero.
QString emReais(const QVariant& v)
{
    return v.isNull() ? QString() : FormatFloat(QStringLiteral("#,###,###,##0.00"), v.toDouble());
}
} // namespace

QString TFormFinanciamento::descricaoPrice()
{
    return QStringLiteral("Planilha que simula amortização de empréstimo e financiamento a Juros Compostos, também "
                          "conhecida como método da Tabela Price ou Sistema Francês de Amortização (SFA). Equivalente "
                          "ao Sistema de Amortização Constante (SISTEMA SAC).");
}

QString TFormFinanciamento::descricaoSAC()
{
    return QStringLiteral("Planilha de amortização de empréstimo e financiamento a Juros Compostos pelo Sistema de "
                          "Amortização Constante (SAC). Método equivalente ao da Tabela Price.");
}

QString TFormFinanciamento::descricaoGAUSS()
{
    return QStringLiteral("Planilha que simula amortização de empréstimos e financiamentos a Juros Simples, também "
                          "conhecida como método de Gauss ou método do Cálculo Linear ou simplesmente tabela simples.");
}

// Maps a page index to its TipoSistema: 2 gives "PRICE", 3 "SAC", 4 "GAUSS". Every other index,
// the search and case pages included, gives an empty string, which callers take as no system.
QString TFormFinanciamento::tipoDaPagina(int pagina)
{
    switch (pagina) {
    case PaginaPrice: return QStringLiteral("PRICE");
    case PaginaSAC: return QStringLiteral("SAC");
    case PaginaGAUSS: return QStringLiteral("GAUSS");
    default: return QString();
    }
}

// Static because the constructor passes its result to RegistroBase before any member exists.
ConfigRegistro TFormFinanciamento::configuracao()
{
    ConfigRegistro c;
    c.titulo = QStringLiteral("Cadastro de Processos");
    c.tamanho = QSize(578, 360);
    c.chaveUltimo = QString::fromLatin1(Settings::Processofin);
    c.tabelaCaso = QStringLiteral("PROCESSOFIN");
    RecordToolbar::Button atualizar{kAtualizar, QStringLiteral("Atualizar"), RecordToolbar::BrowseOnly,
                                    QStringLiteral("Gerar Parcelas de acordo com a tabela selecionada SAC, GAUSS ou PRICE")};
    c.botoes = ConfigRegistro::botoesPadrao({atualizar});
    return c;
}

TFormFinanciamento::TFormFinanciamento(QWidget* parent) : RegistroBase(configuracao(), parent)
{
    setObjectName(QStringLiteral("FormFinanciamento"));
    // Must be created before the pages: montaPagina reads this dataset's field definitions to
    // build each grid's columns.
    m_parcela = criaDetalhe(QStringLiteral("PARCELAFIN"), QStringLiteral("ChaveTipoData"), true);
    m_parcela->setObjectName(QStringLiteral("TableParcela"));

    // The order of these appends makes m_sistemas[i] the page PaginaPrice + i, which pagina() and
    // acaoNovo index by.
    m_sistemas << montaPagina(QStringLiteral("PRICE"), descricaoPrice(), PaginaPrice);
    m_sistemas << montaPagina(QStringLiteral("SAC"), descricaoSAC(), PaginaSAC);
    m_sistemas << montaPagina(QStringLiteral("GAUSS"), descricaoGAUSS(), PaginaGAUSS);
    // Each grid was created with its page as parent, so parentWidget() is the page montaPagina
    // built.
    adicionaPagina(m_sistemas[0].grade->parentWidget(), QStringLiteral("Price"), m_parcela);
    adicionaPagina(m_sistemas[1].grade->parentWidget(), QStringLiteral("SAC"), m_parcela);
    adicionaPagina(m_sistemas[2].grade->parentWidget(), QStringLiteral("GAUSS"), m_parcela);

    // A contract belongs to the system of the page it is saved on, and needs its date: the schedule is dated from it.
    m_parcela->beforePost = [this] {
        // Returning false refuses the post, so a contract without a date stays in edit.
        if (m_parcela->isNull(QStringLiteral("DataInicial"))) {
            Dialogs::instance().message(MensagemSemDataFinanciamento(), MsgIcon::Error);
            return false;
        }
        // On a non-system page m_paginaCorrente yields an empty type and TipoSistema is left as it
        // is; the value is written only when it differs.
        const QString tipo = tipoDaPagina(m_paginaCorrente);
        if (!tipo.isEmpty() && m_parcela->asString(QStringLiteral("TipoSistema")) != tipo)
            m_parcela->setValue(QStringLiteral("TipoSistema"), tipo);
        return true;
    };
    m_parcela->afterInsert = [this] {
        // A contract inserted while no process is current is cancelled at once. acaoNovo detects
        // this by the dataset no longer being in Insert.
        if (identificacaoAtual().isEmpty()) {
            Dialogs::instance().message(QStringLiteral("Processo inexistente !!"));
            m_parcela->cancel();
        }
    };

    abreTabelas({caso(), m_parcela, moeda()});
}

TFormFinanciamento::~TFormFinanciamento() = default;

TFormFinanciamento::PaginaSistema TFormFinanciamento::montaPagina(const QString& tipo, const QString& descricao,
                                                                  int indice)
{
    Q_UNUSED(indice);
    PaginaSistema p;
    p.tipoSistema = tipo;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pagina") + tipo);
    auto* v = new QVBoxLayout(page);
    QList<GridColumn> cols;
    // One grid column per field of the detail, titled and bound by the field name; only currency
    // fields get the emReais formatter.
    for (const FieldDef& f : m_parcela->def().fields)
        cols << GridColumn{f.name, f.name,
                           f.type == FieldType::Currency ? ValueFormatter(emReais) : ValueFormatter(), 0};
    p.grade = new DbGrid(m_parcela, cols, page);
    p.grade->setObjectName(QStringLiteral("DBGrid") + tipo);
    v->addWidget(p.grade, 1);

    auto* g = new QGridLayout;
    // Each call puts a label over a value box in the given column and names the box by field and
    // system, e.g. "EditValorBemSAC", so every page's boxes stay distinct.
    auto caixa = [&](const QString& rotulo, const QString& campo, int coluna) {
        auto* l = new QLabel(rotulo, page);
        auto* e = new DbLineEdit(m_parcela, campo, page);
        e->setObjectName(QStringLiteral("Edit") + campo + tipo);
        e->setDisplayFormatter(emReais);
        e->setAlignment(Qt::AlignRight);
        l->setBuddy(e);
        g->addWidget(l, 0, coluna);
        g->addWidget(e, 1, coluna);
        // No negative amounts; the typed text is cleaned ("1.234,56" is 1234,56) when the box is left.
        ligaCaixaValor(e, nullptr, m_parcela, campo, QStringLiteral("DataInicial"), 2, false);
        return e;
    };
    p.EditValorBem = caixa(QStringLiteral("Vlr. do bem"), QStringLiteral("ValorBem"), 0);
    p.EditValorEntrada = caixa(QStringLiteral("Vlr. Entrada"), QStringLiteral("ValorEntrada"), 1);
    p.EditValorFinanciado = caixa(QStringLiteral("Vlr. Financiado"), QStringLiteral("ValorFinanciado"), 2);
    auto* ld = new QLabel(QStringLiteral("Data Financiamento"), page);
    p.EditDataInicial = new DbDateEdit(m_parcela, QStringLiteral("DataInicial"), page);
    p.EditDataInicial->setObjectName(QStringLiteral("EditDataInicial") + tipo);
    ld->setBuddy(p.EditDataInicial);
    g->addWidget(ld, 0, 3);
    g->addWidget(p.EditDataInicial, 1, 3);
    v->addLayout(g);
    p.descricao = new QLabel(descricao, page);
    p.descricao->setObjectName(QStringLiteral("Descricao") + tipo);
    p.descricao->setWordWrap(true);
    v->addWidget(p.descricao);
    return p;
}

void TFormFinanciamento::paginaMudou(int pagina)
{
    // Set while the index is put back below; that setCurrentIndex call re-enters this method,
    // which must then return without acting.
    if (m_voltandoPagina)
        return;
    // A contract being edited is settled on the page it was typed on, so it keeps that page's system. One that
    // cannot be saved (no date, say) keeps its page, still being edited, so the user can complete it.
    if (m_parcela->isOpen() && m_parcela->isEditing() && !ConfirmaGravacao(*m_parcela)) {
        m_voltandoPagina = true;
        paginas()->setCurrentIndex(m_paginaCorrente);
        m_voltandoPagina = false;
        return;
    }
    // Recorded only once the pending edit is settled, so beforePost and the rollback above use the
    // page the contract was typed on.
    m_paginaCorrente = pagina;
    // Each system page lists only its own contracts; the other pages list them all.
    const QString tipo = tipoDaPagina(pagina);
    if (tipo.isEmpty())
        m_parcela->setFilter({});
    else
        m_parcela->setFilter({{QStringLiteral("TipoSistema"), tipo}});
    if (m_parcela->isOpen())
        m_parcela->refresh();
    if (caso()->isOpen() && !caso()->isEditing())
        caso()->refresh();
}

void TFormFinanciamento::acaoNovo(int pagina)
{
    // System pages (2 to 4) add a contract to the shared detail; lower pages fall through to
    // RegistroBase.
    if (pagina >= PaginaPrice) {
        // A new contract has no defaults; the link to the process fills its identifier.
        m_parcela->append();
        // Focus moves to the page's Vlr. do bem box only if the insert survived afterInsert; for
        // page 4 that is m_sistemas[2].
        if (m_parcela->state() == Dataset::Insert)
            pagina == PaginaPrice ? m_sistemas[0].EditValorBem->setFocus()
                                  : m_sistemas[pagina - PaginaPrice].EditValorBem->setFocus();
        return;
    }
    RegistroBase::acaoNovo(pagina);
}

void TFormFinanciamento::acaoSalvar(int pagina)
{
    // The type comes from the page being saved and is set before posting, so the contract is filed
    // under that system.
    if (pagina >= PaginaPrice) {
        m_parcela->setValue(QStringLiteral("TipoSistema"), tipoDaPagina(pagina));
        m_parcela->post();
        return;
    }
    RegistroBase::acaoSalvar(pagina);
}

void TFormFinanciamento::botaoModulo(const QString& key)
{
    // Keys other than "Atualizar" are ignored here.
    if (key != kAtualizar)
        return;
    abreJanelaFilha(JanelaFlag::Calculo, [](QWidget* pai) -> QWidget* { return new TFormAtualizaFin(pai); }, 0, 190);
}

void registraFinanciamento()
{
    MenuRegistry::registerChild(QStringLiteral("Financiamento"), JanelaFlag::Processo,
                                [](QWidget* parent) -> QWidget* { return new TFormFinanciamento(parent); }, 0, 195);
}

} // namespace quintara
