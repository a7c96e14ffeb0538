/*
 * Shows the rows of a civil run in a read-only grid, prints them as a report and exports them to
 * an xlsx workbook. The rows are moved once, at construction, into a private table model, and the
 * grid, the report and the workbook all read them back through linhas(), so all three list the
 * same rows in the same order. The grid and the printed report take their cell texts from
 * textoDaCelula. The workbook instead writes dates and numbers as typed cells, and leaves the
 * correction and interest cells unwritten when the run did not compute them. Printing and
 * exporting are each started by a button and need no earlier call.
 */
#include "TFormParccalc.h"

#include "core/Formato.h"
#include "office/PlanilhaXlsx.h"
#include "report/SaidaRelatorio.h"
#include "ui/DbControls.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QAbstractTableModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quintara {

namespace {
// The six column titles, in the order of textoDaCelula's columns. The model's column count is
// their count, and the report and workbook loops index them 0 to 5.
const QStringList Titulos = {QStringLiteral("Tipo"),   QStringLiteral("Data inicial"), QStringLiteral("Valor Original"),
                             QStringLiteral("Correção"), QStringLiteral("Juros"),      QStringLiteral("Histórico")};

// The text of a cell: kind, start date "dd/mm/yy", value, correction and interest (empty when the run did not
// compute them), history. The grid and its print show the same texts.
QString textoDaCelula(const ResultadoParcela& p, int coluna)
{
    // A column outside 0 to 5 gives an empty text.
    switch (coluna) {
    case 0: return p.tipo;
    case 1: return p.dataInicial.toString(QStringLiteral("dd/MM/yy"));
    case 2: return FormatFloat(kMascaraReais, p.valor);
    // For a row whose temCorrecao is false, the correction cell shows empty rather than a
    // formatted zero; interest works the same way with temJuros.
    case 3: return p.temCorrecao ? FormatFloat(kMascaraReais, p.correcao) : QString();
    case 4: return p.temJuros ? FormatFloat(kMascaraReais, p.juros) : QString();
    case 5: return p.historico;
    default: return {};
    }
}

} // namespace

// The rows of the run, read-only.
class TFormParccalc::Modelo : public QAbstractTableModel {
public:
    // The rows are taken by value and moved in. The model keeps them const, so nothing in the
    // dialog can change them after construction.
    Modelo(std::vector<ResultadoParcela> linhas, QObject* pai) : QAbstractTableModel(pai), m_linhas(std::move(linhas))
    {
    }
    const std::vector<ResultadoParcela>& linhas() const { return m_linhas; }
    // The model is a flat table: a valid parent stands for a child of a row, which has no rows or
    // columns.
    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(m_linhas.size()); }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(Titulos.size()); }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        // Guards against a row past the end: a ten-row run has rows 0 to 9, so an index for row 10
        // gives no data.
        if (!i.isValid() || i.row() >= int(m_linhas.size()))
            return {};
        if (papel == Qt::DisplayRole)
            return textoDaCelula(m_linhas[size_t(i.row())], i.column());
        // Columns 2 to 4 hold money (value, correction, interest) and are right-aligned, as they
        // are in the report.
        if (papel == Qt::TextAlignmentRole && i.column() >= 2 && i.column() <= 4)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        // Only horizontal display headers come from Titulos; vertical headers and other roles fall
        // back to the base class.
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < Titulos.size())
            return Titulos[secao];
        return QAbstractTableModel::headerData(secao, o, papel);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        // Items can be enabled and selected but never edited; this matches NoEditTriggers on the
        // view.
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    const std::vector<ResultadoParcela> m_linhas;
};

// dataFinal may be left invalid (the default), in which case the printed subtitle names only the
// case.
TFormParccalc::TFormParccalc(const QString& processo, std::vector<ResultadoParcela> linhas, QWidget* parent,
                             const QDate& dataFinal)
    : QDialog(parent), m_processo(processo), m_dataFinal(dataFinal)
{
    setObjectName(QStringLiteral("FormParccalc"));
    setWindowTitle(QStringLiteral("Parcelas Calculadas"));
    resize(699, 494);
    move(20, 20);

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Processo:"), this));
    LabelProcesso = new QLabel(processo, this);
    LabelProcesso->setObjectName(QStringLiteral("LabelProcesso"));
    topo->addWidget(LabelProcesso, 1);
    raiz->addLayout(topo);

    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The model is parented to the dialog, so Qt deletes it together with the window.
    m_modelo = new Modelo(std::move(linhas), this);
    StringGrid1->setModel(m_modelo);
    StringGrid1->setFont(QFont(QStringLiteral("Times New Roman")));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Starting widths in pixels, one per column, set before AlargaParaOsTitulos is called.
    const int larguras[6] = {50, 60, 100, 100, 70, 200};
    for (int c = 0; c < 6; ++c)
        StringGrid1->setColumnWidth(c, larguras[c]);
    AlargaParaOsTitulos(StringGrid1);
    raiz->addWidget(StringGrid1, 1);

    auto* botoes = new QHBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BitBtnImprimir"));
    auto* excel = new QPushButton(QStringLiteral("Exportar Excel"), this);
    excel->setObjectName(QStringLiteral("BitBtnExportarExcel"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("BitBtnSair"));
    sair->setToolTip(QStringLiteral("Sair do Formulário"));
    for (QPushButton* b : {imprimir, excel, sair}) {
        // With autoDefault off, no button becomes the dialog's default, so pressing Enter does not
        // press one of them.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    raiz->addLayout(botoes);
    connect(imprimir, &QPushButton::clicked, this, &TFormParccalc::ImprimirClick);
    connect(excel, &QPushButton::clicked, this, &TFormParccalc::ExportarExcelClick);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

// The rows always come from the model; the dialog keeps no second copy of them.
const std::vector<ResultadoParcela>& TFormParccalc::linhas() const { return m_modelo->linhas(); }

// Builds a title band (title, page number, date and time, company, subtitle), a gridded table of
// every row and a footer with a rule and a text. The braced positions are in the report's own
// units.
Relatorio TFormParccalc::montaRelatorio() const
{
    Relatorio r;
    r.nome = QStringLiteral("Relatório de Parcelas");
    r.margens = QMarginsF(7, 7, 7, 7);

    r.titulo.altura = 30;
    r.titulo.texto({}, {0, 0, 130, 0}, QStringLiteral("Relatório de Parcelas"),
                   Fontes::arial(Fontes::pixelsParaPontos(27)));
    r.titulo.campo(Campo::Pagina, {150, 0, 0, 0}, QStringLiteral("Pág:."), Fontes::arial(9), Qt::AlignRight);
    r.titulo.campo(Campo::DataHora, {130, 6, 0, 0}, {}, Fontes::arial(9), Qt::AlignRight);
    r.titulo.texto({}, {0, 12, 60, 0}, QStringLiteral("Quintara"), Fontes::arial(10, true));
    // The "empresa" field is filled further down with an empty string.
    r.titulo.texto(QStringLiteral("empresa"), {60, 12, 0, 0}, {}, Fontes::arial(10));
    r.titulo.linha(19);
    r.titulo.texto(QStringLiteral("sub1"), {0, 21, 0, 0}, {}, Fontes::arial(10), Qt::AlignHCenter);

    Tabela& t = r.adicionaTabela(QStringLiteral("auxiliar"));
    t.fonte = Fontes::arial(8);
    t.grade = true;
    // The widths add up to 196, which is the 210 of an A4 page's width less the left and right
    // margins of 7.
    const double larguras[6] = {22, 20, 30, 30, 28, 66};
    for (int c = 0; c < 6; ++c) {
        Coluna col;
        // Only the date column's title differs from the grid's ("Data Inicial" instead of "Data
        // inicial").
        col.titulo = c == 1 ? QStringLiteral("Data Inicial") : Titulos[c];
        col.largura = larguras[c];
        col.alinhamento = (c >= 2 && c <= 4) ? Qt::AlignRight : Qt::AlignLeft;
        t.colunas.append(col);
    }
    // Every row of the grid, as the grid shows it.
    t.linhas.reserve(qsizetype(linhas().size()));
    // Each cell is stored as its formatted text, not as a raw value, so the print matches the grid
    // exactly, including the empty correction and interest cells.
    for (const ResultadoParcela& p : linhas()) {
        QVariantList linha;
        for (int c = 0; c < 6; ++c)
            linha << textoDaCelula(p, c);
        t.linhas.append(linha);
    }

    r.rodape.altura = 7;
    r.rodape.linha(0.5);
    r.rodape.texto(QStringLiteral("rodape"), {0, 1.5, 0, 0}, {}, Fontes::arial(8), Qt::AlignRight);

    r.preenche(QStringLiteral("empresa"), QString());
    // The footer text is taken from the application state.
    r.preenche(QStringLiteral("rodape"), AppState::instance().RodapeRelatorio);
    // A page printed from the grid says which run it lists.
    QString sub = QStringLiteral("Processo: ") + m_processo;
    // With a valid target date, the subtitle adds that date after the case as dd/MM/yyyy; with no
    // date, it is just "Processo: " followed by the case.
    if (m_dataFinal.isValid())
        sub += QStringLiteral("  -  Cálculo atualizado até ") + m_dataFinal.toString(QStringLiteral("dd/MM/yyyy"));
    r.preenche(QStringLiteral("sub1"), sub);
    return r;
}

void TFormParccalc::ImprimirClick()
{
    // The options come from OpcoesPdf::selecioneNome. Only the proposed file name is replaced,
    // built from the case and the target date.
    OpcoesPdf opcoes = OpcoesPdf::selecioneNome();
    opcoes.nomeProposto = QStringLiteral("Relatório de Parcelas ") + OpcoesPdf::nomeDoCalculo(m_processo, m_dataFinal);
    SaidaRelatorio::emite(montaRelatorio(), opcoes, this);
}

// Row 0 holds the bold titles, and each entry goes one row lower than its index, so the entry at
// index 2 lands on worksheet row 3.
bool TFormParccalc::gravaPlanilha(const QString& caminho, QString* erro) const
{
    PlanilhaXlsx planilha(caminho);
    planilha.adicionaFolha(QStringLiteral("Parcelas"));
    const PlanilhaXlsx::Estilo negrito{true, {}};
    for (int c = 0; c < 6; ++c)
        planilha.texto(0, c, Titulos[c], negrito);
    // These widths are in the workbook's own column units, separate from the grid's pixels and the
    // report's widths.
    const double larguras[6] = {12, 12, 16, 16, 14, 40};
    for (int c = 0; c < 6; ++c)
        planilha.larguraColuna(c, larguras[c]);
    int linha = 1;
    for (const ResultadoParcela& p : linhas()) {
        planilha.texto(linha, 0, p.tipo);
        planilha.data(linha, 1, p.dataInicial);
        planilha.numero(linha, 2, p.valor);
        // A correction or interest value the run did not compute is not written at all, so the
        // sheet has a blank cell there rather than a zero.
        if (p.temCorrecao)
            planilha.numero(linha, 3, p.correcao);
        if (p.temJuros)
            planilha.numero(linha, 4, p.juros);
        planilha.texto(linha, 5, p.historico);
        ++linha;
    }
    // The result and any error come only from fecha; the writes before it are not checked here.
    return planilha.fecha(erro);
}

void TFormParccalc::ExportarExcelClick()
{
    Dialogs& d = Dialogs::instance();
    // An empty run gives a warning and writes no file.
    if (linhas().empty()) {
        d.message(QStringLiteral("Não há parcelas calculadas para exportar."), MsgIcon::Warning);
        return;
    }
    const QString escolhido = d.saveFileName(QStringLiteral("Exportar para o Excel"), QStringLiteral("calculo.xlsx"),
                                             QStringLiteral("Planilhas do Excel (*.xlsx)"));
    // An empty name means the save dialog was cancelled.
    if (escolhido.isEmpty())
        return;
    QString caminho = escolhido;
    // The check ignores case, so "Calc.XLSX" is kept as it is, while "calc" becomes "calc.xlsx".
    if (!caminho.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        caminho += QStringLiteral(".xlsx");
    // The save dialog asked about the name the user chose; a name we completed was not asked about.
    if (caminho != escolhido && QFileInfo::exists(caminho)
        && !d.confirm(QStringLiteral("O arquivo \"%1\" já existe. Deseja substituí-lo?").arg(caminho),
                      QStringLiteral("Confirmação")))
        return;
    QString erro;
    // On failure, the reason from gravaPlanilha is shown and no saved-file notice follows.
    if (!gravaPlanilha(caminho, &erro)) {
        d.message(erro, MsgIcon::Error);
        return;
    }
    Dialogs::avisaArquivoGravado(caminho, QStringLiteral("Exportar para o Excel"));
}

} // namespace quintara
