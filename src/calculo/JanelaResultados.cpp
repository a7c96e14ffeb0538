/*
 * Shows a run's rows in a read-only table and turns the same rows into an A4 report and an xlsx
 * workbook. A GradeResultados gives the columns, the row count and a cell callback. The dialog
 * moves it into a Modelo, which calls the callback only for the cells asked for and formats each
 * value by its column's kind. The screen, the column widening and the report all go through
 * Modelo::texto, so they show the same strings. The workbook instead reads the callback directly,
 * so dates and amounts keep their types. After construction the grid's settings are read only
 * through m_modelo->g.
 */
#include "JanelaResultados.h"

#include "core/Formato.h"
#include "office/PlanilhaXlsx.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <QVBoxLayout>

namespace quintara {

// Each entry is the title, the kind, the screen width in pixels, the page width in millimetres,
// the workbook width in characters and the printed title. Only the start date prints a different
// title.
QVector<ColunaResultados> GradeResultados::colunasDasParcelas()
{
    using T = ColunaResultados::Tipo;
    return {{QStringLiteral("Tipo"), T::Texto, 50, 22, 12, {}},
            {QStringLiteral("Data inicial"), T::Data, 60, 20, 12, QStringLiteral("Data Inicial")},
            {QStringLiteral("Valor Original"), T::Valor, 100, 30, 16, {}},
            {QStringLiteral("Correção"), T::Valor, 100, 30, 16, {}},
            {QStringLiteral("Juros"), T::Valor, 70, 28, 14, {}},
            {QStringLiteral("Histórico"), T::Texto, 200, 66, 40, {}}};
}

namespace {

// Amount columns are right-aligned both in the grid and on the printed page.
bool aDireita(const ColunaResultados& c) { return c.tipo == ColunaResultados::Tipo::Valor; }

} // namespace

// The rows of the run, read-only, each cell formatted when it is shown.
class JanelaResultados::Modelo : public QAbstractTableModel {
public:
    Modelo(GradeResultados grade, QObject* pai) : QAbstractTableModel(pai), g(std::move(grade)) {}
    // A const copy: the rows never change after the model is built, so the model never signals
    // changes.
    const GradeResultados g;

    // A flat table: a valid parent has no children, and the top level has g.linhas rows.
    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : g.linhas; }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(g.colunas.size()); }
    // The text a cell shows, as the grid and its print show it.
    QString texto(int linha, int coluna) const;
    QVariant data(const QModelIndex& i, int papel) const override
    {
        if (!i.isValid() || i.row() >= rowCount())
            return {};
        if (papel == Qt::DisplayRole)
            return texto(i.row(), i.column());
        // Only Valor columns answer the alignment role; the others keep the view's default.
        if (papel == Qt::TextAlignmentRole && aDireita(g.colunas[i.column()]))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        // Only horizontal titles come from the columns; vertical sections fall to the base class,
        // and that header is hidden anyway.
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < g.colunas.size())
            return g.colunas[secao].titulo;
        return QAbstractTableModel::headerData(secao, o, papel);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        // Selectable but never editable, which matches NoEditTriggers on the view.
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
};

JanelaResultados::JanelaResultados(GradeResultados grade, QWidget* parent) : QDialog(parent)
{
    setObjectName(grade.nomeObjeto);
    setWindowTitle(grade.titulo);
    resize(grade.tamanho);
    move(20, 20);

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Processo:"), this));
    // Read before the grade is moved into the model below.
    LabelProcesso = new QLabel(grade.processo, this);
    LabelProcesso->setObjectName(QStringLiteral("LabelProcesso"));
    topo->addWidget(LabelProcesso, 1);
    raiz->addLayout(topo);

    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // From here on `grade` is moved-from, so every later read goes through m_modelo->g.
    m_modelo = new Modelo(std::move(grade), this);
    StringGrid1->setModel(m_modelo);
    const GradeResultados& g = m_modelo->g;
    // An empty name keeps the view's inherited font.
    if (!g.fonte.isEmpty())
        StringGrid1->setFont(QFont(g.fonte));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->setVisible(false);
    // The minimum is set as well, so the header cannot shrink rows below the requested height.
    if (g.alturaLinha > 0) {
        StringGrid1->verticalHeader()->setMinimumSectionSize(g.alturaLinha);
        StringGrid1->verticalHeader()->setDefaultSectionSize(g.alturaLinha);
    }
    // Interactive, so the user can still drag the widths the code sets.
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < g.colunas.size(); ++c)
        StringGrid1->setColumnWidth(c, g.colunas[c].largura);
    // Title widening runs first; alargaParaOsTextos only ever widens, so it never undoes a width
    // set before it.
    AlargaParaOsTitulos(StringGrid1);
    alargaParaOsTextos();
    raiz->addWidget(StringGrid1, 1);

    auto* botoes = new QHBoxLayout;
    if (g.imprimeEExporta) {
        auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
        imprimir->setObjectName(QStringLiteral("BitBtnImprimir"));
        auto* excel = new QPushButton(QStringLiteral("Exportar Excel"), this);
        excel->setObjectName(QStringLiteral("BitBtnExportarExcel"));
        for (QPushButton* b : {imprimir, excel}) {
            // With autoDefault off, pressing Enter in the dialog does not trigger these buttons.
            b->setAutoDefault(false);
            botoes->addWidget(b);
        }
        connect(imprimir, &QPushButton::clicked, this, &JanelaResultados::ImprimirClick);
        connect(excel, &QPushButton::clicked, this, &JanelaResultados::ExportarExcelClick);
    }
    botoes->addStretch();
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("BitBtnSair"));
    sair->setToolTip(QStringLiteral("Sair do Formulário"));
    sair->setAutoDefault(false);
    botoes->addWidget(sair);
    raiz->addLayout(botoes);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void JanelaResultados::alargaParaOsTextos()
{
    // A column is widened to its widest text ("Principal", a large amount), never narrowed; the last one (the
    // history) keeps its width. The first rows stand for a long run: its texts come from the same few kinds.
    const QFontMetrics fm(StringGrid1->font());
    // Each text gets twice the style's focus-frame margin plus 8 pixels: with a margin of 1, a
    // 100-pixel text needs 110.
    const int margem = 2 * StringGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGrid1) + 8;
    // At most the first 2000 rows are measured, so the callback is called at most 2000 times per
    // column.
    const int linhas = std::min(m_modelo->rowCount(), 2000);
    // The condition c + 1 < count stops before the last column: with six columns, columns 0 to 4
    // are measured.
    for (int c = 0; c + 1 < m_modelo->columnCount(); ++c) {
        int precisa = 0;
        for (int i = 0; i < linhas; ++i)
            precisa = std::max(precisa, fm.horizontalAdvance(m_modelo->texto(i, c)) + margem);
        // A column set to 100 whose widest text needs 112 becomes 112; one needing 80 stays at
        // 100.
        if (StringGrid1->columnWidth(c) < precisa)
            StringGrid1->setColumnWidth(c, precisa);
    }
}

QString JanelaResultados::Modelo::texto(int linha, int coluna) const
{
    // Out-of-range columns, or a grade without a callback, give an empty cell instead of calling.
    if (coluna < 0 || coluna >= g.colunas.size() || !g.celula)
        return {};
    const QVariant v = g.celula(linha, coluna);
    // A null value is blank in every kind, before any conversion runs.
    if (v.isNull())
        return {};
    switch (g.colunas[coluna].tipo) {
    // Two-digit years on screen and on the page; the workbook gets the full date.
    case ColunaResultados::Tipo::Data: return v.toDate().toString(QStringLiteral("dd/MM/yy"));
    case ColunaResultados::Tipo::Valor: return FormatFloat(kMascaraReais, v.toDouble());
    case ColunaResultados::Tipo::Texto: break;
    }
    return v.toString();
}

Relatorio JanelaResultados::montaRelatorio() const
{
    const GradeResultados& g = m_modelo->g;
    Relatorio r;
    r.nome = QStringLiteral("Relatório de Parcelas");
    r.margens = QMarginsF(7, 7, 7, 7);

    r.titulo.altura = 30;
    r.titulo.texto({}, {0, 0, 130, 0}, QStringLiteral("Relatório de Parcelas"),
                   Fontes::arial(Fontes::pixelsParaPontos(27)));
    r.titulo.campo(Campo::Pagina, {150, 0, 0, 0}, QStringLiteral("Pág:."), Fontes::arial(9), Qt::AlignRight);
    r.titulo.campo(Campo::DataHora, {130, 6, 0, 0}, {}, Fontes::arial(9), Qt::AlignRight);
    r.titulo.texto({}, {0, 12, 60, 0}, QStringLiteral("Quintara"), Fontes::arial(10, true));
    r.titulo.texto(QStringLiteral("empresa"), {60, 12, 0, 0}, {}, Fontes::arial(10));
    r.titulo.linha(19);
    r.titulo.texto(QStringLiteral("sub1"), {0, 21, 0, 0}, {}, Fontes::arial(10), Qt::AlignHCenter);

    Tabela& t = r.adicionaTabela(QStringLiteral("auxiliar"));
    t.fonte = Fontes::arial(8);
    t.grade = true;
    const int colunas = int(g.colunas.size());
    for (const ColunaResultados& c : g.colunas) {
        Coluna col;
        // Falls back to the screen title when tituloImpresso is empty; in colunasDasParcelas only
        // the start date sets it.
        col.titulo = c.tituloImpresso.isEmpty() ? c.titulo : c.tituloImpresso;
        col.largura = c.larguraImpressa;
        col.alinhamento = aDireita(c) ? Qt::AlignRight : Qt::AlignLeft;
        t.colunas.append(col);
    }
    // Every row of the grid, as the grid shows it.
    t.linhas.reserve(g.linhas);
    // Every row is printed, not only the 2000 used for widening; each cell calls the callback once
    // more.
    for (int i = 0; i < g.linhas; ++i) {
        QVariantList linha;
        for (int c = 0; c < colunas; ++c)
            linha << m_modelo->texto(i, c);
        t.linhas.append(linha);
    }

    r.rodape.altura = 7;
    r.rodape.linha(0.5);
    r.rodape.texto(QStringLiteral("rodape"), {0, 1.5, 0, 0}, {}, Fontes::arial(8), Qt::AlignRight);

    r.preenche(QStringLiteral("empresa"), QString());
    r.preenche(QStringLiteral("rodape"), AppState::instance().RodapeRelatorio);
    // A page printed from the grid says which run it lists.
    QString sub = QStringLiteral("Processo: ") + g.processo;
    // An invalid dataFinal leaves only "Processo: " and the case; a valid one appends the date in
    // dd/MM/yyyy.
    if (g.dataFinal.isValid())
        sub += QStringLiteral("  -  Cálculo atualizado até ") + g.dataFinal.toString(QStringLiteral("dd/MM/yyyy"));
    r.preenche(QStringLiteral("sub1"), sub);
    return r;
}

void JanelaResultados::ImprimirClick()
{
    const GradeResultados& g = m_modelo->g;
    // The proposed file name is built from the case and the run's date; the report is rebuilt at
    // every click.
    OpcoesPdf opcoes = OpcoesPdf::selecioneNome();
    opcoes.nomeProposto =
        QStringLiteral("Relatório de Parcelas ") + OpcoesPdf::nomeDoCalculo(g.processo, g.dataFinal);
    SaidaRelatorio::emite(montaRelatorio(), opcoes, this);
}

bool JanelaResultados::gravaPlanilha(const QString& caminho, QString* erro) const
{
    const GradeResultados& g = m_modelo->g;
    PlanilhaXlsx planilha(caminho);
    planilha.adicionaFolha(QStringLiteral("Parcelas"));
    const PlanilhaXlsx::Estilo negrito{true, {}};
    const int colunas = int(g.colunas.size());
    for (int c = 0; c < colunas; ++c) {
        // Row 0 holds the grid's titles in bold, not the printed titles; the data starts at row 1,
        // hence i + 1 below.
        planilha.texto(0, c, g.colunas[c].titulo, negrito);
        planilha.larguraColuna(c, g.colunas[c].larguraPlanilha);
    }
    // Dates and amounts as the workbook's own kinds, so they can be summed and sorted there.
    for (int i = 0; i < g.linhas; ++i) {
        for (int c = 0; c < colunas; ++c) {
            // The callback is read directly rather than through texto, so dates and numbers reach
            // the workbook unformatted; null cells are left empty.
            const QVariant v = g.celula(i, c);
            if (v.isNull())
                continue;
            switch (g.colunas[c].tipo) {
            case ColunaResultados::Tipo::Data: planilha.data(i + 1, c, v.toDate()); break;
            case ColunaResultados::Tipo::Valor: planilha.numero(i + 1, c, v.toDouble()); break;
            case ColunaResultados::Tipo::Texto: planilha.texto(i + 1, c, v.toString()); break;
            }
        }
    }
    // The outcome rests on fecha, called once every cell is set; on failure, erro carries the
    // reason to ExportarExcelClick.
    return planilha.fecha(erro);
}

void JanelaResultados::ExportarExcelClick()
{
    const GradeResultados& g = m_modelo->g;
    Dialogs& d = Dialogs::instance();
    // An empty run warns and stops before any file name is asked for.
    if (g.linhas == 0) {
        d.message(QStringLiteral("Não há parcelas calculadas para exportar."), MsgIcon::Warning);
        return;
    }
    const QString escolhido = d.saveFileName(QStringLiteral("Exportar para o Excel"), QStringLiteral("calculo.xlsx"),
                                             QStringLiteral("Planilhas do Excel (*.xlsx)"));
    // An empty name means the save dialog was cancelled.
    if (escolhido.isEmpty())
        return;
    QString caminho = escolhido;
    // The check ignores case: "Calc.XLSX" is kept as chosen, while "calc" becomes "calc.xlsx". If
    // "calc.xlsx" already exists, only that second case is confirmed here.
    if (!caminho.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        caminho += QStringLiteral(".xlsx");
    // The save dialog asked about the name the user chose; a name we completed was not asked about.
    if (caminho != escolhido && QFileInfo::exists(caminho)
        && !d.confirm(QStringLiteral("O arquivo \"%1\" já existe. Deseja substituí-lo?").arg(caminho),
                      QStringLiteral("Confirmação")))
        return;
    QString erro;
    // On failure the error is shown and the success notice is skipped.
    if (!gravaPlanilha(caminho, &erro)) {
        d.message(erro, MsgIcon::Error);
        return;
    }
    Dialogs::avisaArquivoGravado(caminho, QStringLiteral("Exportar para o Excel"));
}

} // namespace quintara
