/*
 * Keeps a catalogue of index tables (TABELACJF) and their monthly values (INDICECJF) on two tab
 * pages that share one record toolbar, and also opens a third dataset, m_moeda. The constructor
 * creates the datasets, installs their hooks, opens all three, builds the layout and points the
 * toolbar at the catalogue. Each page change re-points the toolbar to that page's dataset through
 * tabelaDaPagina. The values page is not filtered by the catalogue, so a new value takes its table
 * code from the current catalogue row. An Excel import box on the first page re-reads the values
 * after each import, and a hidden panel lists the steps for getting the spreadsheet.
 */
#include "TFormIndiceCJF.h"

#include "CaixaDataTabela.h"
#include "CaixasExcel.h"
#include "core/Formato.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace quintara {

namespace {
const QString kEnderecoAjuda = QStringLiteral("www.cjf.jus.br");
}

TFormIndiceCJF::TFormIndiceCJF(QWidget* parent) : JanelaIndiceBase(parent)
{
    setObjectName(QStringLiteral("FormIndiceCJF"));
    setWindowTitle(QStringLiteral("Ardentia - Cadastro de Índices C. Justiça Federal"));

    // The values are not linked to the catalogue: the values page lists every table's values, in key order
    // (table, date).
    criaTabelas(QStringLiteral("TABELACJF"), QStringLiteral("INDICECJF"));
    // Before a catalogue row is posted, the hook returns whatever codigoPodeMudar answers for this
    // row against the values table.
    m_tabela->beforePost = [this] { return codigoPodeMudar(*m_tabela, QStringLiteral("INDICECJF")); };
    // With no link to fill it, a new value would have no table and could never be saved: it belongs to the table
    // chosen on the first page.
    m_indice->onNewRecord = [this] {
        // The code is copied only when the catalogue is open, has at least one row and its current
        // Codigo is not null; otherwise Tabela stays null and the beforePost below refuses the
        // row.
        if (m_tabela->isOpen() && m_tabela->recordCount() > 0 && !m_tabela->isNull(QStringLiteral("Codigo")))
            m_indice->setValue(QStringLiteral("Tabela"), m_tabela->asInt(QStringLiteral("Codigo")));
    };
    // A value whose Tabela is still null was appended while the catalogue was closed, empty or had
    // no code: it is refused with an error message.
    m_indice->beforePost = [this] {
        if (m_indice->isNull(QStringLiteral("Tabela"))) {
            Dialogs::instance().message(QStringLiteral("Cadastre uma tabela antes de informar os índices !!"),
                                        MsgIcon::Error);
            return false;
        }
        return true;
    };

    {
        BusyGuard busy;
        // Stops at the first table that cannot be opened; the window then stays open without data.
        m_abertas = AbreTabela(*m_tabela) && AbreTabela(*m_indice) && AbreTabela(*m_moeda);
        // The layout is built whether or not the tables opened, still inside the busy scope.
        montaTela();
    }
    setTabOrder(m_editData, m_editValor);
    // The code takes digits only: another character, typed or pasted, is refused with a word.
    AceitaSoAlgarismos(m_editCodigo);
    // The toolbar starts on the catalogue, which is the first tab shown.
    m_toolbar->follow(m_tabela);
    KeyRules::instala(this);
}

TFormIndiceCJF::~TFormIndiceCJF() = default;

QWidget* TFormIndiceCJF::abre()
{
    return abreJanelaFilha(
        JanelaFlag::Indice, [](QWidget* parent) -> QWidget* { return new TFormIndiceCJF(parent); }, 0, 200);
}

// ---- layout ------------------------------------------------------------------------------------------------------

void TFormIndiceCJF::montaTela()
{
    m_toolbar = new RecordToolbar(botoesBarra(false), this);
    // Every toolbar key is routed to botaoClicado, which picks the dataset of the current page.
    connect(m_toolbar, &RecordToolbar::clicked, this, &TFormIndiceCJF::botaoClicado);

    m_paginas = new QTabWidget;
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->addTab(montaPaginaTabela(), QStringLiteral("Tabela"));
    m_paginas->addTab(montaPaginaIndices(), QStringLiteral("Indices"));
    connect(m_paginas, &QTabWidget::currentChanged, this, &TFormIndiceCJF::paginaMudou);

    dispoeJanela(nullptr, QSize(760, 520));
}

QWidget* TFormIndiceCJF::montaPaginaTabela()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetTabela"));

    m_gridTabelas = new DbGrid(m_tabela, {{QStringLiteral("Codigo"), QStringLiteral("Codigo"), formataCodigo, 60},
                                          {QStringLiteral("Nome"), QStringLiteral("Nome"), {}, 260}});
    m_gridTabelas->setObjectName(QStringLiteral("DBGridTabelas"));

    criaCaixasCodigoNome();

    m_importacao = new CaixaImportacaoExcel(QStringLiteral("Importar Indices Justiça Federal"),
                                            DestinoImportacao::indicesCJF(), m_tabela);
    // After an import the values dataset is re-read so the imported rows appear on the second
    // page; the count passed by the signal is ignored.
    connect(m_importacao, &CaixaImportacaoExcel::importado, this, [this](int) {
        if (m_indice->isOpen())
            m_indice->refresh();
    });
    auto* ajuda = new QPushButton(QStringLiteral("Ajuda Importação"));
    ajuda->setObjectName(QStringLiteral("ButtonAjuda"));
    ajuda->setAutoDefault(false);
    m_painelAjuda = montaPainelAjuda();
    // The panel is built hidden; this button shows it and the panel's own Fechar button hides it
    // again.
    connect(ajuda, &QPushButton::clicked, m_painelAjuda, &QWidget::show);

    QGridLayout* form = dispoePaginaTabelas(page);
    // The import box, the help button and the panel take rows 4 to 6 of the first column, and row
    // 7 takes the spare height.
    form->addWidget(m_importacao, 4, 0);
    form->addWidget(ajuda, 5, 0, Qt::AlignLeft);
    form->addWidget(m_painelAjuda, 6, 0);
    form->setRowStretch(7, 1);
    return page;
}

QFrame* TFormIndiceCJF::montaPainelAjuda()
{
    auto* painel = new QFrame;
    painel->setObjectName(QStringLiteral("PanelAjuda"));
    painel->setFrameShape(QFrame::StyledPanel);
    auto* link = new QPushButton(kEnderecoAjuda);
    link->setObjectName(QStringLiteral("LinkAjuda"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    connect(link, &QPushButton::clicked, this,
            [link] { Dialogs::instance().openUrl(QUrl(QStringLiteral("http://") + link->text())); });
    auto* fechar = new QPushButton(QStringLiteral("Fechar"));
    fechar->setObjectName(QStringLiteral("ButtonFechar"));
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, painel, &QWidget::hide);

    auto* lay = new QVBoxLayout(painel);
    auto* passo1 = new QHBoxLayout;
    passo1->addWidget(new QLabel(QStringLiteral("1) Acesse o site: ")));
    passo1->addWidget(link);
    passo1->addStretch();
    lay->addLayout(passo1);
    // Each remaining step becomes its own label, stacked in order below the first row that holds
    // the link.
    for (const QString& passo :
         {QStringLiteral("2) Clique em Tabelas de Correção Monetária"),
          QStringLiteral("3) Em Tipo de tabela, selecione \"Tabelas de Correção Monetária\" "),
          QStringLiteral("4) Em Tipo de Ação, selecione  \"(Benefício Previdenciário) \""),
          QStringLiteral("5) Selecione a Data"), QStringLiteral("6) No tipo de arquivo, selecione excel;"),
          QStringLiteral("7) Clique em Gerar Tabela")}) {
        auto* l = new QLabel(passo);
        l->setObjectName(QStringLiteral("LabelPasso"));
        lay->addWidget(l);
    }
    lay->addWidget(fechar, 0, Qt::AlignRight);
    painel->hide();
    return painel;
}

QWidget* TFormIndiceCJF::montaPaginaIndices()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetIndices"));

    m_gridIndices = new DbGrid(m_indice,
                               {{QStringLiteral("Tabela"), QStringLiteral("Tabela"), {}, 60},
                                {QStringLiteral("DataTabela"), QStringLiteral("DataTabela"), formataData, 100},
                                {QStringLiteral("Percentual"), QStringLiteral("Percentual"), formataValor, 140}});
    m_gridIndices->setObjectName(QStringLiteral("DBGridIndices"));

    // Values are monthly: month and year are typed, the day is the 1st.
    m_editData = new CaixaDataTabela(m_indice, QStringLiteral("DataTabela"));
    m_editData->setObjectName(QStringLiteral("DBEditData"));
    m_editData->setMensal(true);
    m_editData->setMaximumWidth(110);
    criaCaixaValor();

    dispoePaginaIndices(page, m_gridIndices, m_editData);
    return page;
}

// ---- activation and closing --------------------------------------------------------------------------------------

void TFormIndiceCJF::formActivate()
{
    // No first-activation step: a window whose tables did not open stays open, empty.
    m_primeiraAtivacao = false;
    // Every activation, not only the first, resets the import box's month and year to today's
    // date.
    m_importacao->ajustaMesAno(QDate::currentDate());
}

QList<Dataset*> TFormIndiceCJF::tabelasAoFechar() const
{
    // Only the catalogue and the values are returned; m_moeda is not in the list.
    return {m_tabela, m_indice};
}

// ---- toolbar -----------------------------------------------------------------------------------------------------

Dataset* TFormIndiceCJF::tabelaDaPagina(int pagina) const
{
    // Any page other than the values page maps to the catalogue.
    return pagina == PaginaIndices ? m_indice : m_tabela;
}

void TFormIndiceCJF::botaoClicado(const QString& key)
{
    // The second action slot is left empty; novo and exclui fill the first and third.
    acionaBotao(key, tabelaDaPagina(m_paginas->currentIndex()), {[this] { novo(); }, {}, [this] { exclui(); }});
}

void TFormIndiceCJF::novo()
{
    if (m_paginas->currentIndex() == PaginaIndices) {
        // The focus goes first, so a value box being left is checked while its row is still the current one.
        m_editData->setFocus();
        m_indice->last();
        m_indice->append();
    } else {
        // On the catalogue page the row is appended first and the name box is focused afterwards.
        m_tabela->append();
        m_editNome->setFocus();
    }
}

void TFormIndiceCJF::exclui()
{
    if (m_paginas->currentIndex() == PaginaIndices) {
        // On the values page only the current value row is deleted.
        m_indice->deleteRecord();
        return;
    }
    // Deleting a table goes through excluiTabelaComValores with the values table name, and the
    // values are then re-read because rows of that table may have gone with it.
    excluiTabelaComValores(*m_tabela, QStringLiteral("INDICECJF"));
    if (m_indice->isOpen())
        m_indice->refresh();
}

void TFormIndiceCJF::paginaMudou(int nova)
{
    // When deixaPagina refuses the change, the function returns before the toolbar is re-pointed,
    // so it keeps following the previous dataset.
    if (!deixaPagina(m_paginas, tabelaDaPagina(paginaAtual()), nova))
        return;
    m_toolbar->follow(tabelaDaPagina(nova));
}

// ---- boxes -------------------------------------------------------------------------------------------------------

bool TFormIndiceCJF::eventFilter(QObject* alvo, QEvent* e)
{
    // Every event except a key press on the code box is handed to saiuDaCaixaValor; whatever
    // happens there, the base filter then sees every event and its result is returned.
    if (e->type() != QEvent::KeyPress || alvo != m_editCodigo)
        saiuDaCaixaValor(alvo, e);
    return JanelaIndiceBase::eventFilter(alvo, e);
}

} // namespace quintara
