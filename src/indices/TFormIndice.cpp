/*
 * Implements the register of correction indices: a catalogue of tables (TABELA), each with its
 * dated values (INDICE, linked to the catalogue's Codigo through Tabela), the currency changes
 * (MOEDA), and a read-only page that computes and charts the variation of a table's values. The
 * constructor opens the three datasets and builds four pages. It wires the catalogue's changes so
 * that the year search, the Tabela box and the value boxes' sign rule and labels follow the
 * current table. Toolbar clicks go through the base class's acionaBotao with this window's own new
 * and delete steps, and leaving a page goes through deixaPagina, which may send the user back.
 * Hooks guard posting and deleting: a table with values keeps its code, currency changes before
 * 1996 cannot be written, moved or deleted, and a divisor must be 1 or more. The variation page
 * and the printed listing both read values through valoresDoFiltro, so the listing shows the
 * period the page last showed.
 */
#include "TFormIndice.h"

#include "CaixaDataTabela.h"
#include "CaixasExcel.h"
#include "ListagemIndice.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QAbstractTableModel>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QTimer>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <cstdlib>

namespace quintara {

namespace {

// The first date of the currency changes that may be written, moved or deleted. antesDeGravarMoeda
// and antesDeExcluirMoeda refuse anything earlier.
const QDate kInicioMoedasProtegidas(1996, 1, 1);

} // namespace

// The in-memory variation table (IndiceVariacaodxMemData) as the variation grid shows it.
class ModeloVariacao : public QAbstractTableModel {
public:
    // Keeps a pointer to the window's vector and copies nothing. The vector must outlive the
    // model, and recarrega must follow every replacement of its contents.
    explicit ModeloVariacao(const QVector<LinhaVariacao>* linhas, QObject* parent)
        : QAbstractTableModel(parent), m_linhas(linhas)
    {
    }
    void recarrega()
    {
        // A reset is enough because rows are read on demand from the vector. The views forget
        // everything and ask rowCount and data again.
        beginResetModel();
        endResetModel();
    }
    // A flat table: only the invalid root has rows or columns, and no cell has children.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_linhas->size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        // A row past the end of the vector gives nothing rather than reading out of range.
        if (!i.isValid() || i.row() >= m_linhas->size())
            return {};
        const LinhaVariacao& l = m_linhas->at(i.row());
        if (role == Qt::DisplayRole) {
            switch (i.column()) {
            case 0: return DateToStr(l.dataTabela);
            case 1: return FormatFloat(kMascaraIndice, l.percentual);
            case 2: return FormatFloat(QStringLiteral("##0.00000"), l.variacao);
            case 3: return FormatFloat(QStringLiteral("0.00000"), l.fatorMultiplicador);
            }
        }
        // Only the three number columns are right-aligned; the date column keeps the view's
        // default alignment.
        if (role == Qt::TextAlignmentRole && i.column() > 0)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const QStringList titulos = {QStringLiteral("DataTabela"), QStringLiteral("Percentual"),
                                            QStringLiteral("variacao"), QStringLiteral("Variaçao (%)")};
        // Vertical headers and sections beyond the four titles fall back to the base class's
        // numbering.
        if (role == Qt::DisplayRole && o == Qt::Horizontal && s >= 0 && s < titulos.size())
            return titulos[s];
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    const QVector<LinhaVariacao>* m_linhas;
};

// ---- creation and layout ---------------------------------------------------------------------------------------

TFormIndice::TFormIndice(QWidget* parent) : JanelaIndiceBase(parent)
{
    setObjectName(QStringLiteral("FormIndice"));
    setWindowTitle(QStringLiteral("Ardentia - Cadastro de Indices de Correcao"));

    // criaTabelas creates m_tabela, m_indice and m_moeda. The hooks that follow must be set before
    // any record can be posted.
    criaTabelas(QStringLiteral("TABELA"), QStringLiteral("INDICE"));
    // Each hook returns false to stop the post or the delete.
    m_tabela->beforePost = [this] { return antesDeGravarTabela(); };
    m_moeda->beforePost = [this] { return antesDeGravarMoeda(); };
    m_moeda->beforeDelete = [this] { return antesDeExcluirMoeda(); };

    {
        // The guard lives only while the tables are opened and the pages built, ending before the
        // signals below are connected.
        BusyGuard busy;
        abreTabelas();
        montaTela();
    }

    // Moving to another table and editing one of its fields (its Tipo, for one) both refresh the
    // year search and the value boxes' rules.
    connect(m_tabela, &Dataset::recordChanged, this, &TFormIndice::tabelaMudou);
    connect(m_tabela, &Dataset::fieldChanged, this, [this](const QString&) { tabelaMudou(); });
    // The Tabela box is a plain disabled QLineEdit, not bound to the dataset, so it is set by
    // hand. A row without a table code shows it empty.
    connect(m_indice, &Dataset::recordChanged, this, [this] {
        m_editTabela->setText(m_indice->isNull(QStringLiteral("Tabela")) ? QString()
                                                                        : m_indice->asString(QStringLiteral("Tabela")));
    });
    // Tab in the values panel goes year, date, value, variation.
    setTabOrder(m_editAno, m_editData);
    setTabOrder(m_editData, m_editValor);
    setTabOrder(m_editValor, m_editVariacao);
    // The year and the code take digits only: another character, typed or pasted, is refused with a word.
    AceitaSoAlgarismos(m_editAno);
    AceitaSoAlgarismos(m_editCodigo);

    // Called once by hand so the boxes fit the table that is current at opening, before any signal
    // has fired.
    tabelaMudou();
    m_editTabela->setText(m_indice->asString(QStringLiteral("Tabela")));
    // The toolbar starts on the catalogue; paginaMudou then moves it to the table of each page
    // shown.
    m_toolbar->follow(m_tabela);

    KeyRules::instala(this);
}

TFormIndice::~TFormIndice() = default;

QWidget* TFormIndice::abre()
{
    return abreJanelaFilha(
        JanelaFlag::Indice, [](QWidget* parent) -> QWidget* { return new TFormIndice(parent); }, 0, 200);
}

void registraJanelaIndices()
{
    // The menu registers the same factory as abre, so both routes create the window alike.
    MenuRegistry::registerChild(
        QStringLiteral("Índices"), JanelaFlag::Indice, [](QWidget* parent) -> QWidget* { return new TFormIndice(parent); },
        0, 200);
}

void TFormIndice::abreTabelas()
{
    // Stops at the first table that cannot be opened; the window then closes at its first activation.
    m_indice->setMasterLink(m_tabela, {QStringLiteral("Codigo")}, {QStringLiteral("Tabela")});
    // The && chain stops at the first failure, so m_abertas is true only when all three tables
    // opened. The master link is set before INDICE opens, tying its Tabela to the catalogue's
    // current Codigo.
    m_abertas = AbreTabela(*m_tabela) && AbreTabela(*m_indice) && AbreTabela(*m_moeda);
}

void TFormIndice::montaTela()
{
    // true: this window prints, so the bar gets "Imprimir", which botaoClicado handles itself.
    m_toolbar = new RecordToolbar(botoesBarra(true), this);
    connect(m_toolbar, &RecordToolbar::clicked, this, &TFormIndice::botaoClicado);

    // The current table's name is shown bold, 1.3 times larger, as the header above the pages.
    m_labelNome = new DbLabel(m_tabela, QStringLiteral("Nome"));
    m_labelNome->setObjectName(QStringLiteral("LabelNomeTabela"));
    QFont f = m_labelNome->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_labelNome->setFont(f);

    m_paginas = new QTabWidget;
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->addTab(montaPaginaTabelas(), QStringLiteral("Tabelas"));
    m_paginas->addTab(montaPaginaIndices(), QStringLiteral("Indices"));
    m_paginas->addTab(montaPaginaMoedas(), QStringLiteral("Mudancas de Moeda"));
    m_paginas->addTab(montaPaginaVariacao(), QStringLiteral("Variação do índice"));
    // Connected only after the tabs exist, since adding the first tab already changes the current
    // index and paginaMudou must not run while the window is being built.
    connect(m_paginas, &QTabWidget::currentChanged, this, &TFormIndice::paginaMudou);

    dispoeJanela(m_labelNome, QSize(820, 560));
}

QWidget* TFormIndice::montaPaginaTabelas()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetTabelas"));

    m_gridTabelas = new DbGrid(m_tabela,
                               {{QStringLiteral("Codigo"), QStringLiteral("Codigo"), formataCodigo, 60},
                                {QStringLiteral("Nome"), QStringLiteral("Nome"), {}, 240},
                                {QStringLiteral("Tipo"), QStringLiteral("Tipo"), {}, 40}});
    m_gridTabelas->setObjectName(QStringLiteral("DBGridTabelas"));
    // The name takes the room the code and the type leave, so that "Tipo" stays in view at the grid's width.
    m_gridTabelas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    criaCaixasCodigoNome();
    // The radio group writes P, V or D to Tipo for the three kinds of index.
    m_radioTipo = new DbRadioGroup(QStringLiteral("Tipo de Indice"), m_tabela, QStringLiteral("Tipo"),
                                   {QStringLiteral("Percentual"), QStringLiteral("Valor Mensal"), QStringLiteral("Valor Diario")},
                                   {QStringLiteral("P"), QStringLiteral("V"), QStringLiteral("D")}, 2);
    m_radioTipo->setObjectName(QStringLiteral("DBRadioGroup1"));
    // A click matters only while the catalogue row is being edited, when tipoClicado offers to
    // cancel the edit.
    connect(m_radioTipo, &DbRadioGroup::itemClicked, this, &TFormIndice::tipoClicado);
    auto* memo = new DbMemo(m_tabela, QStringLiteral("Composicao"));
    memo->setObjectName(QStringLiteral("DBMemoComposicao"));

    // The Excel import and export boxes.
    auto* excel = new QWidget;
    excel->setObjectName(QStringLiteral("PainelExcel"));
    auto* layExcel = new QVBoxLayout(excel);
    layExcel->setContentsMargins(0, 0, 0, 0);
    m_importacao = new CaixaImportacaoExcel(QStringLiteral("Importar Indices do Excel"), DestinoImportacao::indices(),
                                            m_tabela);
    // The export asks for its table when it runs. It gets nothing when the tables did not open,
    // the catalogue is empty or its row has no code.
    m_exportacao = new CaixaExportacaoExcel([this]() -> std::optional<int> {
        if (!m_abertas || m_tabela->recordCount() == 0 || m_tabela->isNull(QStringLiteral("Codigo")))
            return std::nullopt;
        return m_tabela->asInt(QStringLiteral("Codigo"));
    });
    layExcel->addWidget(m_importacao);
    layExcel->addWidget(m_exportacao);
    // After an import the values are read again so the values page shows the new rows. The
    // imported count is not used.
    connect(m_importacao, &CaixaImportacaoExcel::importado, this, [this](int) { m_indice->refresh(); });

    // dispoePaginaTabelas leaves rows 0 to 3 to the code and name boxes. This window's boxes go
    // from row 4, and the memo's row takes the spare height.
    QGridLayout* form = dispoePaginaTabelas(page);
    form->addWidget(m_radioTipo, 4, 0);
    form->addWidget(rotulo(QStringLiteral("Composicao da Tabela"), memo, QStringLiteral("LabelComposicao")), 5, 0);
    form->addWidget(memo, 6, 0);
    form->addWidget(excel, 7, 0);
    form->setRowStretch(6, 1);
    return page;
}

QWidget* TFormIndice::montaPaginaIndices()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetIndices"));

    m_gridIndices = new DbGrid(m_indice,
                               {{QStringLiteral("DataTabela"), QStringLiteral("DataTabela"),
                                 [this](const QVariant& v) {
                                     // The date column follows the date box's display format,
                                     // which setMensal switches between month/year and full date.
                                     return v.toDate().isValid() ? FormatDateTime(m_editData->formatoExibicao(), v.toDate())
                                                                 : QString();
                                 },
                                 100},
                                {QStringLiteral("Percentual"), QStringLiteral("Percentual"), formataValor, 140},
                                {QStringLiteral("VariacaoAnual"), QStringLiteral("Variação"), formataValor, 120}});
    m_gridIndices->setObjectName(QStringLiteral("DBGridIndices"));
    // The grid brings its current row into its own view; on a small screen the window scrolls as well, and the row
    // (a new one, the last) may lie in the part scrolled away: the window scrolls to it too, once laid out.
    auto mostraLinhaAtual = [this] {
        // Deferred to the event loop so the grid has moved to its row and been laid out before the
        // row's rectangle is measured. With the grid as context, the call is dropped if the grid
        // is gone.
        QTimer::singleShot(0, m_gridIndices, [grade = m_gridIndices] {
            const QModelIndex atual = grade->currentIndex();
            if (!atual.isValid() || !grade->isVisible())
                return;
            // Walks up to the nearest scroll area that holds a widget and stops there. A grid
            // inside none only scrolls itself.
            for (QWidget* w = grade->parentWidget(); w; w = w->parentWidget())
                if (auto* rolagem = qobject_cast<QScrollArea*>(w); rolagem && rolagem->widget()) {
                    const QRect r = grade->visualRect(atual);
                    // The row's centre is mapped from the grid's viewport into the scrolled
                    // widget's coordinates, which ensureVisible expects, with one row's height as
                    // vertical margin.
                    const QPoint centro = grade->viewport()->mapTo(rolagem->widget(), r.center());
                    rolagem->ensureVisible(centro.x(), centro.y(), 0, r.height());
                    return;
                }
        });
    };
    // A move to another row and a change of state (an insert, for one) both bring the current row
    // into view.
    connect(m_indice, &Dataset::recordChanged, m_gridIndices, mostraLinhaAtual);
    connect(m_indice, &Dataset::stateChanged, m_gridIndices, mostraLinhaAtual);

    m_editAno = new QLineEdit;
    m_editAno->setObjectName(QStringLiteral("EditAnoProcura"));
    m_editAno->setMaxLength(4);
    m_editAno->setMaximumWidth(60);
    m_editAno->installEventFilter(this);
    // The search runs as soon as the fourth digit is typed. textEdited fires only on the user's
    // edits, so clearing the box on entry starts no search.
    connect(m_editAno, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.size() == 4)
            procuraAno();
    });

    m_editTabela = new QLineEdit;
    m_editTabela->setObjectName(QStringLiteral("DBEditTabela"));
    m_editTabela->setEnabled(false);
    m_editTabela->setMaximumWidth(60);

    m_editData = new CaixaDataTabela(m_indice, QStringLiteral("DataTabela"));
    m_editData->setObjectName(QStringLiteral("DBEditData"));
    m_editData->setMaximumWidth(110);
    // criaCaixaValor creates m_editValor, by default on Percentual, with this window's filter
    // watching its keys and its leaving.
    criaCaixaValor();
    m_editVariacao = new DbLineEdit(m_indice, QStringLiteral("VariacaoAnual"));
    m_editVariacao->setObjectName(QStringLiteral("DBEditVariacao"));
    m_editVariacao->setDisplayFormatter(formataValor);
    // The variation box's entering and leaving are handled in eventFilter, which settles the row
    // the same way leaving the value box does.
    m_editVariacao->installEventFilter(this);
    PermiteVazio(m_editVariacao, true);   // the yearly variation is optional: emptied, it is removed

    m_labelData = rotulo(QStringLiteral("Data"), m_editData, QStringLiteral("LabelData"));
    m_labelValor = rotulo(QStringLiteral("Valor"), m_editValor, QStringLiteral("LabelValor"));

    auto* form = new QGridLayout;
    form->addWidget(rotulo(QStringLiteral("Ano para procura"), m_editAno, QStringLiteral("LabelAnoProcura")), 0, 0);
    form->addWidget(m_editAno, 1, 0);
    form->addWidget(rotulo(QStringLiteral("Tabela"), m_editTabela, QStringLiteral("LabelTabela")), 2, 0);
    form->addWidget(m_editTabela, 3, 0);
    form->addWidget(m_labelData, 4, 0);
    form->addWidget(m_editData, 5, 0);
    form->addWidget(m_labelValor, 6, 0);
    form->addWidget(m_editValor, 7, 0);
    form->addWidget(rotulo(QStringLiteral("Variação"), m_editVariacao, QStringLiteral("LabelVariacao")), 8, 0);
    form->addWidget(m_editVariacao, 9, 0);
    form->setRowStretch(10, 1);

    auto* lay = new QHBoxLayout(page);
    lay->addWidget(m_gridIndices, 3);
    // Both boxes settle the record themselves when left, so the panel does not ask about it a
    // second time for them.
    lay->addWidget(criaPainel(form, QStringLiteral("PanelIndices"), m_indice, {m_editValor, m_editVariacao}), 1);
    return page;
}

QWidget* TFormIndice::montaPaginaMoedas()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetMoedas"));

    m_gridMoedas = new DbGrid(m_moeda, {{QStringLiteral("DataMoeda"), QStringLiteral("DataMoeda"), formataData, 100},
                                        {QStringLiteral("Simbolo"), QStringLiteral("Simbolo"), {}, 70},
                                        {QStringLiteral("Divisor"), QStringLiteral("Divisor"), {}, 70}});
    m_gridMoedas->setObjectName(QStringLiteral("DBGridMoedas"));

    auto* data = new DbDateEdit(m_moeda, QStringLiteral("DataMoeda"));
    data->setObjectName(QStringLiteral("DBDateEditMoeda"));
    data->setMaximumWidth(110);
    // Kept as a member so novo can put the focus there after an insert.
    m_editDataMoeda = data;
    auto* simbolo = new DbLineEdit(m_moeda, QStringLiteral("Simbolo"));
    simbolo->setObjectName(QStringLiteral("DBEditSimbolo"));
    simbolo->setMaximumWidth(70);
    m_editDivisor = new DbLineEdit(m_moeda, QStringLiteral("Divisor"));
    m_editDivisor->setObjectName(QStringLiteral("DBEditDivisor"));
    // The divisor takes at most four characters.
    m_editDivisor->setMaxLength(4);
    m_editDivisor->setMaximumWidth(70);
    // A divisor is a whole number of 1 or more: no "-" typed or pasted, no fraction.
    InstalaFiltroNumero(m_editDivisor, SinalNegativo::Recusa);
    m_editDivisor->installEventFilter(this);

    auto* form = new QGridLayout;
    form->addWidget(rotulo(QStringLiteral("Data"), data, QStringLiteral("LabelDataMoeda")), 0, 0);
    form->addWidget(data, 1, 0);
    form->addWidget(rotulo(QStringLiteral("Simbolo"), simbolo, QStringLiteral("LabelSimbolo")), 2, 0);
    form->addWidget(simbolo, 3, 0);
    form->addWidget(rotulo(QStringLiteral("Divisor"), m_editDivisor, QStringLiteral("LabelDivisor")), 4, 0);
    form->addWidget(m_editDivisor, 5, 0);
    form->setRowStretch(6, 1);

    auto* lay = new QHBoxLayout(page);
    lay->addWidget(m_gridMoedas, 3);
    // No box here settles its record itself, so the panel asks about every one of them on leaving.
    lay->addWidget(criaPainel(form, QStringLiteral("PanelMoedas"), m_moeda), 1);
    return page;
}

QWidget* TFormIndice::montaPaginaVariacao()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));

    m_dataInicial = caixaData(QStringLiteral("DateEditInicial"));
    m_dataFinal = caixaData(QStringLiteral("DateEditFinal"));
    m_botaoVariacao = new QPushButton(QStringLiteral("Mostrar Variação"));
    m_botaoVariacao->setObjectName(QStringLiteral("Button1"));
    connect(m_botaoVariacao, &QPushButton::clicked, this, &TFormIndice::mostraVariacao);
    auto* dias = new QLabel(QStringLiteral("Dias Decorridos"));
    dias->setObjectName(QStringLiteral("LabelDiasDecorridos"));
    m_labelDias = new QLabel;
    m_labelDias->setObjectName(QStringLiteral("LabelDias"));

    // The model reads m_linhasVariacao in place; preencheVariacao replaces the vector and then
    // resets the model.
    m_modeloVariacao = new ModeloVariacao(&m_linhasVariacao, this);
    m_gridVariacao = new QTableView;
    m_gridVariacao->setObjectName(QStringLiteral("GridVariacao"));
    m_gridVariacao->setModel(m_modeloVariacao);
    m_gridVariacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridVariacao->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridVariacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridVariacao->verticalHeader()->hide();
    m_gridVariacao->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 0; c < 4; ++c)
        m_gridVariacao->setColumnWidth(c, 88);

    // One line series over a date axis and a value axis. atualizaGrafico sets the points, ranges,
    // formats and ticks each time the rows change.
    m_serie = new QLineSeries;
    m_serie->setObjectName(QStringLiteral("SerieVariacao"));
    m_serie->setPointsVisible(false);
    auto* chart = new QChart;
    chart->addSeries(m_serie);
    chart->legend()->hide();
    // The axes' numbers use Brazilian Portuguese separators.
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    m_eixoX = new QDateTimeAxis;
    // These are only the starting format and tick count; atualizaGrafico picks both from the span
    // shown.
    m_eixoX->setFormat(QStringLiteral("MM/yyyy"));
    m_eixoX->setTickCount(4);
    m_eixoY = new QValueAxis;
    m_eixoY->setLabelFormat(QStringLiteral("%.4f"));
    chart->addAxis(m_eixoX, Qt::AlignBottom);
    chart->addAxis(m_eixoY, Qt::AlignLeft);
    m_serie->attachAxis(m_eixoX);
    m_serie->attachAxis(m_eixoY);
    m_chartView = new QChartView(chart);
    m_chartView->setObjectName(QStringLiteral("ChartVariacao"));
    m_chartView->setRenderHint(QPainter::Antialiasing);

    auto* topo = new QHBoxLayout;
    topo->addWidget(rotulo(QStringLiteral("Data Inicial"), m_dataInicial, QStringLiteral("LabelDataInicial")));
    topo->addWidget(m_dataInicial);
    topo->addWidget(rotulo(QStringLiteral("Data Final"), m_dataFinal, QStringLiteral("LabelDataFinal")));
    topo->addWidget(m_dataFinal);
    topo->addWidget(m_botaoVariacao);
    topo->addSpacing(20);
    topo->addWidget(dias);
    topo->addWidget(m_labelDias);
    topo->addStretch();

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(m_gridVariacao, 1);
    corpo->addWidget(m_chartView, 1);

    auto* lay = new QVBoxLayout(page);
    lay->addLayout(topo);
    lay->addLayout(corpo, 1);
    return page;
}

// ---- activation and closing ------------------------------------------------------------------------------------

void TFormIndice::formActivate()
{
    // Only the first activation selects the catalogue page. Later ones, such as a message box
    // handing the focus back, keep the user's page.
    if (m_primeiraAtivacao) {
        m_primeiraAtivacao = false;
        if (!m_abertas) {
            // Queued so that the window, deleted on closing, is not closed while it is still
            // handling its own activation event. fecha runs once the event loop is back.
            QMetaObject::invokeMethod(this, [this] { fecha(); }, Qt::QueuedConnection);
            return;
        }
        m_paginas->setCurrentIndex(PaginaTabelas);
    }
    // The import names its table after the month and year of the day by default.
    m_importacao->ajustaMesAno(QDate::currentDate());
}

QList<Dataset*> TFormIndice::tabelasAoFechar() const
{
    // Tables that did not open have nothing being edited.
    if (!m_abertas)
        return {};
    return {m_tabela, m_indice, m_moeda};
}

// ---- toolbar ---------------------------------------------------------------------------------------------------

Dataset* TFormIndice::tabelaDaPagina(int pagina) const
{
    // The variation page has no table of its own, so the toolbar follows nothing there.
    switch (pagina) {
    case PaginaTabelas: return m_tabela;
    case PaginaIndices: return m_indice;
    case PaginaMoedas: return m_moeda;
    default: return nullptr;
    }
}

void TFormIndice::botaoClicado(const QString& key)
{
    // "Imprimir" is handled here. Every other button goes to the base class, acting on the current
    // page's table with novo and exclui as this window's own steps.
    if (key == QLatin1String("BotaoImprimir")) {
        imprime();
        return;
    }
    acionaBotao(key, tabelaDaPagina(m_paginas->currentIndex()), {[this] { novo(); }, {}, [this] { exclui(); }});
}

void TFormIndice::novo()
{
    switch (m_paginas->currentIndex()) {
    case PaginaIndices:
        // The focus goes first, so a value box being left is checked while its row is still the current one.
        m_editData->setFocus();
        m_indice->last();
        m_indice->append();
        break;
    case PaginaTabelas:
        m_tabela->append();
        // The focus goes to the name, since the code comes from the numbering of new tables.
        m_editNome->setFocus();
        break;
    case PaginaMoedas:
        // The date box is entered after the insert, so it shows the new row's empty date and not the old one.
        if (m_editDataMoeda->hasFocus())
            m_gridMoedas->setFocus();
        m_moeda->append();
        m_editDataMoeda->setFocus();
        // The cursor is put at the start of the date box so typing fills it from its first
        // character.
        m_editDataMoeda->setCursorPosition(0);
        break;
    default: break;
    }
}

void TFormIndice::exclui()
{
    switch (m_paginas->currentIndex()) {
    // A table goes with all its values in one transaction. A value or a currency change is deleted
    // alone, the latter only if antesDeExcluirMoeda allows it.
    case PaginaTabelas: excluiTabela(); break;
    case PaginaIndices: m_indice->deleteRecord(); break;
    case PaginaMoedas: m_moeda->deleteRecord(); break;
    default: break;
    }
}

void TFormIndice::excluiTabela()
{
    excluiTabelaComValores(*m_tabela, QStringLiteral("INDICE"));
    // The values were deleted by table name, not through m_indice, so it is read again.
    m_indice->refresh();
}

// ---- pages -----------------------------------------------------------------------------------------------------

void TFormIndice::paginaMudou(int nova)
{
    // The variation page reads the values of the current table: leaving it asks about them.
    const int antiga = paginaAtual();
    Dataset* deixada = antiga == PaginaVariacao ? m_indice : tabelaDaPagina(antiga);
    // With tables that did not open there is nothing to ask about. A false return means the window
    // went back to the page it left, so the toolbar and the variation page stay as they were.
    if (!deixaPagina(m_paginas, m_abertas ? deixada : nullptr, nova))
        return;
    if (Dataset* ds = tabelaDaPagina(nova))
        m_toolbar->follow(ds);
    else
        m_toolbar->follow(nullptr);
    // The variation is recomputed over the whole table on every entry to its page.
    if (nova == PaginaVariacao)
        mostraPaginaVariacao();
}

// ---- current table ---------------------------------------------------------------------------------------------

QString TFormIndice::tipoAtual() const
{
    // Tipo is compared everywhere in this form: trimmed and upper-case, so " p" counts as "P". It
    // is empty while the catalogue is closed.
    return m_tabela->isOpen() ? m_tabela->asString(QStringLiteral("Tipo")).trimmed().toUpper() : QString();
}

void TFormIndice::tabelaMudou()
{
    // A full year already in the search box is searched again in the new table's values.
    if (m_editAno->text().size() == 4)
        procuraAno();
    adaptaAoTipo(tipoAtual());
}

void TFormIndice::adaptaAoTipo(const QString& tipo)
{
    // Only a table of percentages takes a negative value, however the text gets into the box (typed or pasted).
    const SinalNegativo sinal = tipo == QLatin1String("P") ? SinalNegativo::Aceita : SinalNegativo::Recusa;
    InstalaFiltroNumero(m_editValor, sinal);
    InstalaFiltroNumero(m_editVariacao, sinal);
    // An unknown or empty type changes only the sign rule; the labels and the date box's mode stay
    // as they were.
    if (tipo != QLatin1String("D") && tipo != QLatin1String("P") && tipo != QLatin1String("V"))
        return;
    const bool diario = tipo == QLatin1String("D");
    const QString valor = tipo == QLatin1String("P") ? QStringLiteral("Percentual") : QStringLiteral("Valor");
    m_labelData->setText(diario ? QStringLiteral("Data") : QStringLiteral("Data(Mês/Ano)"));
    m_labelValor->setText(valor);
    // Column 1 of the values grid takes the same title as the value box.
    m_gridIndices->datasetModel()->setColumnTitle(1, valor);
    // Monthly and percentage tables take a month/year date; only daily tables take a full date.
    m_editData->setMensal(!diario);
    // Repainting makes the dates already shown take the date box's new format.
    m_gridIndices->viewport()->update();
}

void TFormIndice::procuraAno()
{
    bool ok = false;
    const int ano = m_editAno->text().toInt(&ok);
    // Searches the pair (table code, date). Typing "2015" looks for the current table's value
    // nearest 2015-01-01.
    const QDate inicio(ano, 1, 1);
    // Returns quietly on text that is not a number, on a year QDate rejects (0, for one), on
    // closed values or on a table without a code.
    if (!ok || !inicio.isValid() || !m_indice->isOpen() || m_tabela->isNull(QStringLiteral("Codigo")))
        return;
    m_indice->findNearest({m_tabela->asInt(QStringLiteral("Codigo")), inicio});
}

void TFormIndice::tipoClicado(int)
{
    // Only an edit of an existing table is questioned; a table in any other state changes its type
    // without a word.
    if (m_tabela->state() != Dataset::Edit)
        return;
    // Answering yes cancels the whole edit of the row, not only the type.
    if (Dialogs::instance().confirm(QStringLiteral("Cuidado !!\nA mudança no tipo de índice altera todo o processo de "
                                                   "cálculo.\nCancela alteração ?")))
        m_tabela->cancel();
}

bool TFormIndice::antesDeGravarTabela()
{
    return codigoPodeMudar(*m_tabela, QStringLiteral("INDICE"));
}

// ---- currency changes ------------------------------------------------------------------------------------------

QDate TFormIndice::dataMoedaGravada() const
{
    // Reads the date as stored, not as edited, so a row whose date was moved is judged by where it
    // was. No current row (a rowid below zero) or no row found gives an invalid date.
    const qint64 rowid = m_moeda->currentRowId();
    if (rowid < 0)
        return {};
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT DataMoeda FROM MOEDA WHERE rowid = ?"));
    q.addBindValue(rowid);
    if (!q.exec() || !q.next())
        return {};
    // The date is stored as ISO text; any other text gives an invalid date.
    return QDate::fromString(q.value(0).toString(), Qt::ISODate);
}

bool TFormIndice::antesDeGravarMoeda()
{
    // The changes before 1996 are fixed facts of the calculations: none may be written, and none may be moved
    // from there to a later date either (after which it could be edited or deleted).
    const QDate nova = m_moeda->asDate(QStringLiteral("DataMoeda"));
    // Only an edit has a stored date, so an insert is judged by its new date alone. Moving a 1994
    // change to 1997 is refused because the stored date is before 1996.
    const QDate original = m_moeda->state() == Dataset::Edit ? dataMoedaGravada() : QDate();
    if ((nova.isValid() && nova < kInicioMoedasProtegidas) ||
        (original.isValid() && original < kInicioMoedasProtegidas)) {
        // The edit is cancelled before the message, so the row shows its stored values again.
        m_moeda->cancel();
        Dialogs::instance().message(QStringLiteral("Este registro não pode ser alterado"), MsgIcon::Error);
        return false;
    }
    // Every conversion divides by it.
    if (!m_moeda->isNull(QStringLiteral("Divisor")) && m_moeda->asInt(QStringLiteral("Divisor")) < 1) {
        // Unlike the date case, the edit stays so the user can correct the divisor. An empty
        // divisor passes this check.
        Dialogs::instance().message(QStringLiteral("O Divisor deve ser maior ou igual a 1 !!"), MsgIcon::Error);
        return false;
    }
    return true;
}

bool TFormIndice::antesDeExcluirMoeda()
{
    // Judged by the stored date, so changing an old row's date before deleting it does not let it
    // be deleted.
    const QDate gravada = dataMoedaGravada();
    if (gravada.isValid() && gravada < kInicioMoedasProtegidas) {
        Dialogs::instance().message(QStringLiteral("Este registro não pode ser excluído"), MsgIcon::Error);
        return false;
    }
    return true;
}

// ---- value boxes -----------------------------------------------------------------------------------------------

bool TFormIndice::eventFilter(QObject* alvo, QEvent* e)
{
    // Keys: the year and the code take digits only (AceitaSoAlgarismos); the divisor and the value boxes keep every
    // key for their reader, which judges the text when the box is left (the sign only where the table is of
    // percentages, see adaptaAoTipo).
    if (e->type() == QEvent::KeyPress)
        return QWidget::eventFilter(alvo, e);
    // Entering the year box empties it so the year is typed afresh; clear emits no textEdited, so
    // no search runs.
    if (e->type() == QEvent::FocusIn && alvo == m_editAno) {
        m_editAno->clear();
    } else if (alvo == m_editVariacao && e->type() == QEvent::FocusIn) {
        // The variation the row had on entering is kept. Whether it had one is passed to
        // JulgaSaidaNumero when the box is left.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from a message box is no new entry: the value of the first one still holds.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            m_variacaoAoEntrar = m_indice->isOpen() ? m_indice->value(QStringLiteral("VariacaoAnual")) : QVariant();
    } else if (alvo == m_editVariacao && e->type() == QEvent::FocusOut && !saidaPassageira(e) &&
               QApplication::focusWidget() != m_editValor) {
        // Leaving the variation box settles the row as leaving the value box does; going back to the value box
        // (which a refused value does by itself) settles nothing yet. The box's own rule comes first: saved
        // here, the row would skip it, and a text it refuses would be dropped without a word.
        EsqueceRecusa(m_editVariacao);
        // Settling goes through gravaValorDigitado on the value box and its field, as leaving the
        // value box does. It is skipped only while the values are being edited and the variation
        // box's rule refuses its text.
        if (!m_indice->isEditing() ||
            JulgaSaidaNumero(m_editVariacao, !m_variacaoAoEntrar.isNull()).tipo != SaidaNumero::Recusada)
            gravaValorDigitado(*m_indice, m_editValor, m_campoValor);
    } else {
        // Any other event goes to saiuDaCaixaValor, which looks for the value box being entered or
        // left.
        saiuDaCaixaValor(alvo, e);
    }
    // The base filter returns false, so every event still reaches its box.
    return QWidget::eventFilter(alvo, e);
}

// ---- variation page --------------------------------------------------------------------------------------------

void TFormIndice::mostraPaginaVariacao()
{
    if (!m_abertas)
        return;
    // Entering the page drops any period: the dates and the days are cleared and the whole table
    // is shown.
    m_dataInicial->clear();
    m_dataFinal->clear();
    m_labelDias->clear();
    m_filtroPeriodo = false;
    // Only a table of percentages is computed on entry, always in percentage mode. Other types
    // show an empty grid and chart until a period is asked for.
    if (tipoAtual() == QLatin1String("P") && !m_tabela->isNull(QStringLiteral("Codigo"))) {
        const int codigo = m_tabela->asInt(QStringLiteral("Codigo"));
        preencheVariacao(calculaVariacao(codigo, leValoresIndice(codigo), ModoVariacao::Percentual));
    } else {
        preencheVariacao({});
    }
}

void TFormIndice::mostraVariacao()
{
    // Both dates must read as Brazilian dates. The first one missing or invalid is named, and
    // nothing else changes.
    const std::optional<QDate> inicial = LeDataBR(m_dataInicial->text());
    if (!inicial) {
        Dialogs::instance().message(QStringLiteral("Informe a data inicial ou data inicial invalida !!"), MsgIcon::Error);
        return;
    }
    const std::optional<QDate> final_ = LeDataBR(m_dataFinal->text());
    if (!final_) {
        Dialogs::instance().message(QStringLiteral("Informe a data final ou data final invalida !!"), MsgIcon::Error);
        return;
    }
    // The period is kept so the listing prints the same rows. The end date goes through
    // fimDoPeriodoVariacao before it bounds the values read.
    m_filtroPeriodo = true;
    m_periodoInicio = *inicial;
    m_periodoFim = fimDoPeriodoVariacao(*final_);
    // -1 stands for a catalogue row without a code; valoresDoFiltro then reads nothing.
    const int codigo = m_tabela->isNull(QStringLiteral("Codigo")) ? -1 : m_tabela->asInt(QStringLiteral("Codigo"));
    // Here the mode follows the table's type, unlike on entering the page.
    const ResultadoVariacao r = calculaVariacao(codigo, valoresDoFiltro(), modoVariacaoDoTipo(tipoAtual()));
    preencheVariacao(r);
    // The days are counted between the dates as typed, not the adjusted end, without sign and to
    // five digits: 01/01/2020 to 31/01/2020 shows 00030.
    m_labelDias->setText(FormatFloat(QStringLiteral("00000"), std::llabs(inicial->daysTo(*final_))));
    // A computation error still fills the grid with the rows returned, then shows as a warning.
    if (!r.erro.isEmpty())
        Dialogs::instance().message(r.erro, MsgIcon::Warning);
}

QVector<ValorIndice> TFormIndice::valoresDoFiltro() const
{
    if (m_tabela->isNull(QStringLiteral("Codigo")))
        return {};
    const int codigo = m_tabela->asInt(QStringLiteral("Codigo"));
    // With a period shown, only that period's values are read; otherwise the whole table's.
    if (m_filtroPeriodo)
        return leValoresIndice(codigo, m_periodoInicio, m_periodoFim);
    return leValoresIndice(codigo);
}

void TFormIndice::preencheVariacao(const ResultadoVariacao& r)
{
    // The vector is replaced before the reset, since the model reads it in place.
    m_linhasVariacao = r.linhas;
    m_modeloVariacao->recarrega();
    atualizaGrafico();
    // The first row is selected so a new result starts at the top.
    if (!m_linhasVariacao.isEmpty())
        m_gridVariacao->selectRow(0);
}

void TFormIndice::atualizaGrafico()
{
    QList<QPointF> pontos;
    pontos.reserve(m_linhasVariacao.size());
    double minimo = 0, maximo = 0;
    for (const LinhaVariacao& l : m_linhasVariacao) {
        // X is the date at the start of its day in milliseconds since the epoch, as QDateTimeAxis
        // reads it.
        pontos.append(QPointF(double(l.dataTabela.startOfDay().toMSecsSinceEpoch()), l.variacao));
        // The first point seeds both bounds, so values that are all negative or all large are not
        // held at zero.
        if (pontos.size() == 1)
            minimo = maximo = l.variacao;
        minimo = std::min(minimo, l.variacao);
        maximo = std::max(maximo, l.variacao);
    }
    m_serie->replace(pontos);
    // A line needs two points: a lone month is drawn as its point.
    m_serie->setPointsVisible(pontos.size() == 1);
    if (pontos.isEmpty())
        return;

    // Dates: a lone month sits in the middle of a two-month window; otherwise the axis spans the data. As many
    // ticks as there are distinct labels to give (never the same date twice), days shown only over short spans.
    const QDate primeiro = m_linhasVariacao.first().dataTabela;
    const QDate ultimo = m_linhasVariacao.last().dataTabela;
    QDate de = primeiro, ate = ultimo;
    // A lone 2020-03-01 spans 2020-01-31 to 2020-03-31: 60 days, under 62, so days are shown with
    // 3 ticks.
    if (primeiro == ultimo) {
        de = primeiro.addDays(-30);
        ate = primeiro.addDays(30);
    }
    const qint64 dias = de.daysTo(ate);
    int marcas = 2;
    if (dias < 62) {
        m_eixoX->setFormat(QStringLiteral("dd/MM/yyyy"));
        // Short spans tick about once a day, at most five: dates 2 days apart give 3 ticks.
        marcas = primeiro == ultimo ? 3 : int(std::clamp<qint64>(dias + 1, 2, 5));
    } else if (dias < 6 * 366) {
        m_eixoX->setFormat(QStringLiteral("MM/yyyy"));
        // Up to six years: about one tick per 31 days, 2 to 6. A year of 365 days gives 365/31+1 =
        // 12, held to 6.
        marcas = int(std::clamp<qint64>(dias / 31 + 1, 2, 6));
    } else {
        m_eixoX->setFormat(QStringLiteral("yyyy"));
        // Longer spans tick about once per 366 days, 2 to 6. Ten years (3652 days) give 3652/366+1
        // = 10, held to 6.
        marcas = int(std::clamp<qint64>(dias / 366 + 1, 2, 6));
    }
    m_eixoX->setTickCount(marcas);
    m_eixoX->setRange(de.startOfDay(), ate.startOfDay());

    // Values: a margin around the data, never below zero for factors that are all positive, round bounds, and
    // as many decimals as the step between ticks needs (none on millions, four on factors near 1).
    double folga = maximo > minimo ? (maximo - minimo) * 0.05 : std::max(std::abs(maximo) * 0.01, 0.0001);
    double baixo = minimo - folga, alto = maximo + folga;
    if (minimo >= 0 && baixo < 0)
        baixo = 0;
    m_eixoY->setTickCount(5);
    m_eixoY->setRange(baixo, alto);
    m_eixoY->applyNiceNumbers();
    // applyNiceNumbers may push the lower bound below zero again, so it is put back.
    if (minimo >= 0 && m_eixoY->min() < 0)
        m_eixoY->setMin(0);
    const double passo = (m_eixoY->max() - m_eixoY->min()) / std::max(1, m_eixoY->tickCount() - 1);
    // Decimals are the ceiling of -log10(step), held to 0 to 6: a step of 0.025 gives ceil(1.6) =
    // 2, a step of 250000 gives 0. A zero step gives 4.
    const int casas = passo > 0 ? std::clamp(int(std::ceil(-std::log10(passo))), 0, 6) : 4;
    m_eixoY->setLabelFormat(QStringLiteral("%.%1f").arg(casas));
}

// ---- listing ---------------------------------------------------------------------------------------------------

Relatorio TFormIndice::montaListagem() const
{
    DadosListagemIndice d;
    const AppState& s = AppState::instance();
    // Everything the listing prints is gathered here; montaListagemIndice only lays it out.
    d.nomeTabela = m_tabela->isOpen() ? m_tabela->asString(QStringLiteral("Nome")) : QString();
    d.nomeEmpresa = s.NomeEmpresa;
    d.rodape = s.RodapeRelatorio;
    QSqlQuery q(Database::connection());
    // The titles come from the first PREFER row ordered by Software. With no row, or a failed
    // query, they stay empty.
    if (q.exec(QStringLiteral("SELECT Titulo2, Titulo3 FROM PREFER ORDER BY Software LIMIT 1")) && q.next()) {
        d.titulo2 = q.value(0).toString();
        d.titulo3 = q.value(1).toString();
    }
    const int codigo = m_tabela->isNull(QStringLiteral("Codigo")) ? -1 : m_tabela->asInt(QStringLiteral("Codigo"));
    const QVector<ValorIndice> valores = valoresDoFiltro();
    // Same values and mode as the variation page's last result, so the listing matches the period
    // shown.
    const ResultadoVariacao r = calculaVariacao(codigo, valores, modoVariacaoDoTipo(tipoAtual()));
    d.linhas = r.linhas;
    // On a computation error, every value read is appended with zero variation and factor, and
    // semVariacao makes those two columns print empty.
    if (!r.erro.isEmpty()) {
        d.semVariacao = true;
        for (const ValorIndice& v : valores)
            d.linhas.append({codigo, v.data, v.valor, 0, 0});
    }
    return montaListagemIndice(d);
}

void TFormIndice::imprime()
{
    // Nothing is printed when the tables did not open.
    if (!m_abertas)
        return;
    Relatorio r;
    {
        BusyGuard busy;
        // Only gathering the data runs under the guard; the output that follows does not.
        r = montaListagem();
    }
    SaidaRelatorio::emite(r, OpcoesPdf::selecioneNome(), this);
}

} // namespace quintara
