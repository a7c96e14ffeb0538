/*
 * Builds the editor for one entry of a register and the purges page, both bound to Dataset fields
 * through data-aware controls. EditorParcela always lays out the date, amount and history boxes.
 * Then, as OpcoesEditorParcela asks, it adds the kind choice, the update conditions, the interest
 * settings and the generate button, and hands several boxes to RegistroBase to link. Afterwards it
 * keeps the interest controls in step with the table: each record, state or field change runs
 * dadosMudaram, and a kind click runs tipoEscolhido, which can force interest off and lock its
 * box. PaginaExpurgos lays out a date, a percentage, an explanation button, fixed help text and a
 * grid of purge rows.
 */
#include "PaginasRegistro.h"

#include "RegistroBase.h"
#include "core/Formato.h"
#include "db/Dataset.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TOKRightDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quintara {

// A null value stays blank rather than showing 0,00; otherwise it has two decimals and thousands
// grouping.
QString ValorGradeReais(const QVariant& valor)
{
    return valor.isNull() ? QString() : FormatFloat(QStringLiteral("#,###,###,##0.00"), valor.toDouble());
}

// With no conditions box and no interest group but the interest date shown, the constructor puts
// that date in its own column 2 and moves the right-hand stack to column 3.
OpcoesEditorParcela OpcoesEditorParcela::simples(bool botaoGerarParcelas)
{
    OpcoesEditorParcela op;
    op.mostraTipo = false;
    op.regraCustas = false;
    op.mostraCondicoes = false;
    op.grupoJuros = false;
    op.mostraDataJuros = true;
    op.botaoGerarParcelas = botaoGerarParcelas;
    return op;
}

namespace {
// Percentages get four decimals; a null value stays blank.
QString formataPercentual(const QVariant& v)
{
    return v.isNull() ? QString() : FormatFloat(QStringLiteral("#,###,###,##0.0000"), v.toDouble());
}
// The stored "on" value of the Juros field; tipoEscolhido writes "N" for off.
const QString S = QStringLiteral("S");
} // namespace

EditorParcela::EditorParcela(RegistroBase* registro, Dataset* parcelas, const OpcoesEditorParcela& opcoes, QWidget* parent)
    : QWidget(parent), m_registro(registro), m_ds(parcelas), m_op(opcoes)
{
    setObjectName(QStringLiteral("EditorParcela"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);

    if (opcoes.mostraTipo) {
        QVariantList valores;
        for (const QString& v : opcoes.valoresTipo)
            valores << v;
        // Up to three kinds in one row: the height goes to the entries grid.
        const int colunas = opcoes.itensTipo.size() <= 3 ? int(opcoes.itensTipo.size()) : 2;
        RadioGroupTipo =
            new DbRadioGroup(opcoes.tituloTipo, parcelas, QStringLiteral("Tipo"), opcoes.itensTipo, valores, colunas, this);
        RadioGroupTipo->setObjectName(QStringLiteral("RadioGroupTipo"));
        connect(RadioGroupTipo, &DbRadioGroup::itemClicked, this, &EditorParcela::tipoEscolhido);
        g->addWidget(RadioGroupTipo, 0, 0, 1, 2);
    }

    auto* rotuloData = new QLabel(QStringLiteral("Data Inicial"), this);
    EditDataInicial = new DbDateEdit(parcelas, QStringLiteral("DataInicial"), this);
    EditDataInicial->setObjectName(QStringLiteral("EditDataInicial"));
    rotuloData->setBuddy(EditDataInicial);
    g->addWidget(rotuloData, 1, 0);
    g->addWidget(EditDataInicial, 2, 0);
    registro->caixaAoIncluir(parcelas, EditDataInicial);

    LabelMoeda = new QLabel(QStringLiteral("Valor"), this);
    LabelMoeda->setObjectName(QStringLiteral("LabelMoeda"));
    EditValor = new DbLineEdit(parcelas, QStringLiteral("Valor"), this);
    EditValor->setObjectName(QStringLiteral("EditValor"));
    // The box shows its amount as ValorGradeReais formats it.
    EditValor->setDisplayFormatter(ValorGradeReais);
    EditValor->setAlignment(Qt::AlignRight);
    LabelMoeda->setBuddy(EditValor);
    g->addWidget(LabelMoeda, 1, 1);
    g->addWidget(EditValor, 2, 1);
    registro->ligaCaixaValor(EditValor, LabelMoeda, parcelas);

    auto* rotuloHist = new QLabel(opcoes.rotuloHistorico, this);
    EditHistorico = new DbLineEdit(parcelas, QStringLiteral("Historico"), this);
    EditHistorico->setObjectName(QStringLiteral("EditHistorico"));
    rotuloHist->setBuddy(EditHistorico);
    g->addWidget(rotuloHist, 3, 0);
    g->addWidget(EditHistorico, 4, 0, 1, 2);

    GroupBoxCondicoes = new QGroupBox(QStringLiteral(" Condições de atualização "), this);
    GroupBoxCondicoes->setObjectName(QStringLiteral("GroupBoxCondicoes"));
    // The check boxes side by side, and the interest settings in two rows: the height goes to the entries grid.
    auto* gc = new QHBoxLayout(GroupBoxCondicoes);
    CheckBoxJuros = new DbCheckBox(opcoes.rotuloJuros, parcelas, QStringLiteral("Juros"), GroupBoxCondicoes);
    CheckBoxJuros->setObjectName(QStringLiteral("CheckBoxJuros"));
    gc->addWidget(CheckBoxJuros);
    CheckBoxCorrecao = new DbCheckBox(opcoes.rotuloCorrecao, parcelas, QStringLiteral("Correcao"), GroupBoxCondicoes);
    CheckBoxCorrecao->setObjectName(QStringLiteral("CheckBoxCorrecao"));
    gc->addWidget(CheckBoxCorrecao);
    // The right-hand column stacks the conditions and the interest settings beside all the boxes on the left.
    auto* direita = new QVBoxLayout;
    direita->addWidget(GroupBoxCondicoes);
    // Column 3 only when neither the conditions nor the interest group is shown and the interest
    // date is; the separate date then takes column 2. The stack spans six rows.
    const int colunaDireita = !opcoes.mostraCondicoes && !opcoes.grupoJuros && opcoes.mostraDataJuros ? 3 : 2;
    g->addLayout(direita, 0, colunaDireita, 6, 1);
    // Built and placed even when hidden, because its two check boxes are used by the click rule
    // and by tipoEscolhido.
    GroupBoxCondicoes->setVisible(opcoes.mostraCondicoes);

    // One of three placements for the interest date: in the interest group, in the conditions box,
    // or on its own beside the amount. Every branch creates EditDataJuros, so ligaDataJuros below
    // always receives a box.
    if (opcoes.grupoJuros) {
        GroupBoxJuros = new QGroupBox(QStringLiteral("Configuração dos Juros"), this);
        GroupBoxJuros->setObjectName(QStringLiteral("GroupBoxJuros"));
        auto* gj = new QGridLayout(GroupBoxJuros);
        auto* rotuloJuros = new QLabel(QStringLiteral("Iniciar Cálculo dos Juros em:"), GroupBoxJuros);
        EditDataJuros = new DbDateEdit(parcelas, QStringLiteral("DataJuros"), GroupBoxJuros);
        EditDataJuros->setObjectName(QStringLiteral("EditDataJuros"));
        rotuloJuros->setBuddy(EditDataJuros);
        gj->addWidget(rotuloJuros, 0, 0);
        gj->addWidget(EditDataJuros, 0, 1);
        SelicCheckBox = new DbCheckBox(QStringLiteral("Utilizar a Taxa Selic nos Juros"), parcelas, QStringLiteral("TaxaSelic"),
                                       GroupBoxJuros);
        SelicCheckBox->setObjectName(QStringLiteral("SelicCheckBox"));
        gj->setVerticalSpacing(2);
        gj->setContentsMargins(6, 2, 6, 4);
        gj->addWidget(SelicCheckBox, 1, 0, 1, 2);
        auto* rotuloNome = new QLabel(QStringLiteral("Nome dos Juros:"), GroupBoxJuros);
        ComboBoxNomeJuro = new DbComboBox(parcelas, QStringLiteral("NomeJuro"), GroupBoxJuros);
        ComboBoxNomeJuro->setObjectName(QStringLiteral("ComboBoxNomeJuro"));
        ComboBoxNomeJuro->setFreeText({QStringLiteral("Legais"), QStringLiteral("Compensatórios"),
                                       QStringLiteral("Remuneratórios"), QStringLiteral("Moratórios")});
        rotuloNome->setBuddy(ComboBoxNomeJuro);
        gj->addWidget(rotuloNome, 2, 0);
        gj->addWidget(ComboBoxNomeJuro, 2, 1);
        direita->addWidget(GroupBoxJuros);
        // Hidden for "Custas" or interest off, it keeps its room: the boxes beside it stay where the mouse expects.
        QSizePolicy politica = GroupBoxJuros->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        GroupBoxJuros->setSizePolicy(politica);
        // Only a tick that the user gives while editing explains itself.
        connect(SelicCheckBox, &QCheckBox::clicked, this, [this](bool marcado) {
            if (marcado && m_ds->isEditing())
                MostraAviso(QStringLiteral("Ao Marcar esta opção, o cálculo utilizará os percentuais da Taxa Selic como juros."));
        });
    } else if (opcoes.mostraCondicoes || !opcoes.mostraDataJuros) {
        auto* rotuloJuros = new QLabel(QStringLiteral("- data"), GroupBoxCondicoes);
        EditDataJuros = new DbDateEdit(parcelas, QStringLiteral("DataJuros"), GroupBoxCondicoes);
        EditDataJuros->setObjectName(QStringLiteral("EditDataJuros"));
        rotuloJuros->setBuddy(EditDataJuros);
        // Inserted at positions 1 and 2, so the row reads: interest tick, "- data", the date, then
        // the correction tick.
        gc->insertWidget(1, rotuloJuros);
        gc->insertWidget(2, EditDataJuros);
    } else {
        // No conditions box, but the date interest runs from is seen (and can be set apart) beside the others.
        auto* rotuloJuros = new QLabel(QStringLiteral("Data dos Juros"), this);
        EditDataJuros = new DbDateEdit(parcelas, QStringLiteral("DataJuros"), this);
        EditDataJuros->setObjectName(QStringLiteral("EditDataJuros"));
        rotuloJuros->setBuddy(EditDataJuros);
        g->addWidget(rotuloJuros, 1, 2);
        g->addWidget(EditDataJuros, 2, 2);
    }
    registro->ligaDataJuros(EditDataInicial, parcelas, EditDataJuros);

    if (opcoes.botaoGerarParcelas) {
        BtnGerarParcelas = new QPushButton(QStringLiteral("Gerar Parcelas"), this);
        BtnGerarParcelas->setObjectName(QStringLiteral("BtnGerarParcelas"));
        connect(BtnGerarParcelas, &QPushButton::clicked, this, &EditorParcela::gerarParcelas);
        // Row 3, column 1, right-aligned on the row of the history label.
        g->addWidget(BtnGerarParcelas, 3, 1, Qt::AlignRight);
    }
    direita->addStretch();
    // Row 5 is empty and takes the spare height, so the boxes stay at the top.
    g->setRowStretch(5, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    // In column 2 the stack weighs twice each left column; in column 3, columns 2 and 3 weigh 1
    // each.
    g->setColumnStretch(2, colunaDireita == 2 ? 2 : 1);
    g->setColumnStretch(3, colunaDireita == 3 ? 1 : 0);

    // Connected after the controls' own links, so these rules see the state the controls left.
    connect(CheckBoxJuros, &QCheckBox::clicked, this, [this](bool marcado) {
        // With the interest group, the tick shows or hides it; otherwise it enables the lone
        // interest date.
        if (GroupBoxJuros)
            GroupBoxJuros->setVisible(marcado);
        else if (EditDataJuros)
            EditDataJuros->setEnabled(marcado);
    });
    // All three signals go to one handler, so moving, editing or changing the state of the table
    // re-applies the interest rules.
    connect(parcelas, &Dataset::recordChanged, this, &EditorParcela::dadosMudaram);
    connect(parcelas, &Dataset::stateChanged, this, &EditorParcela::dadosMudaram);
    connect(parcelas, &Dataset::fieldChanged, this, &EditorParcela::dadosMudaram);
    // Run once, so the controls match the current record from the start.
    dadosMudaram();
}

void EditorParcela::tipoEscolhido(int indice)
{
    // The editor from simples has regraCustas off, so it never applies this rule; a closed table
    // is left alone too.
    if (!m_op.regraCustas || !m_ds->isOpen())
        return;
    const QString juros = m_ds->asString(QStringLiteral("Juros"));
    // The clicked index is looked up in the values list; an index past its end gives an empty
    // string and takes the else branch.
    if (m_op.valoresTipo.value(indice) == QLatin1String("2")) {
        CheckBoxJuros->setChecked(false);
        if (juros == S)
            m_ds->setValue(QStringLiteral("Juros"), QStringLiteral("N"));   // starts the edit when browsing
        m_jurosTravado = true;
    } else {
        m_jurosTravado = false;
        // Only an explicit "N" goes back to "S"; an empty Juros value stays empty.
        if (juros == QLatin1String("N"))
            m_ds->setValue(QStringLiteral("Juros"), S);
    }
    dadosMudaram();
}

void EditorParcela::dadosMudaram()
{
    // A closed table counts as interest off: the group is hidden, or the date disabled.
    const bool juros = m_ds->isOpen() && m_ds->asString(QStringLiteral("Juros")) == S;
    if (GroupBoxJuros)
        GroupBoxJuros->setVisible(juros);
    else if (EditDataJuros)
        EditDataJuros->setEnabled(juros && m_ds->isOpen());
    // The data-aware box enables itself whenever its table moves; the lock of "Custas" outlives that.
    if (m_jurosTravado)
        CheckBoxJuros->setEnabled(false);
}

// ---- purges ----

QStringList PaginaExpurgos::textoExpurgos()
{
    // Shown read-only in Memo1, joined with newlines; the empty string gives a blank line.
    return {QStringLiteral("Digite a data e o percentual a ser aplicado"),
            QStringLiteral("ao cálculo, substituindo a variação do índice"),
            QStringLiteral("escolhido. "),
            QStringLiteral("Abaixo os Expurgos mais conhecidos."),
            QString(),
            QStringLiteral("06/1987 = 26,06%       05/1990 = 7,87%"),
            QStringLiteral("01/1989 = 42,72%       07/1990 = 12,92%      "),
            QStringLiteral("02/1989 = 10,14%       08/1990 = 12,03%"),
            QStringLiteral("03/1990 = 84,32%       10/1990 = 14,20%"),
            QStringLiteral("04/1990 = 44,80%       02/1991 = 21,87%")};
}

// The text the "?" button shows.
QString PaginaExpurgos::explicacao()
{
    return QStringLiteral("O Percentual do expurgo irá substituir o percentual do índice definido para o cálculo na data "
                          "(Mês/Ano) especificada.");
}

PaginaExpurgos::PaginaExpurgos(RegistroBase* registro, Dataset* expurgos, const QString& rotuloValor,
                               const QString& tituloData, const QString& tituloValor, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PaginaExpurgos"));
    auto* g = new QGridLayout(this);
    auto* rotuloData = new QLabel(QStringLiteral("Data Inicial"), this);
    EditDataExpurgos = new DbDateEdit(expurgos, QStringLiteral("DataInicial"), this);
    EditDataExpurgos->setObjectName(QStringLiteral("EditDataExpurgos"));
    rotuloData->setBuddy(EditDataExpurgos);
    registro->caixaAoIncluir(expurgos, EditDataExpurgos);
    g->addWidget(rotuloData, 0, 0);
    g->addWidget(EditDataExpurgos, 1, 0);

    LabelMoedaExpurgos = new QLabel(rotuloValor, this);
    LabelMoedaExpurgos->setObjectName(QStringLiteral("LabelMoedaExpurgos"));
    EditValorExpourgos = new DbLineEdit(expurgos, QStringLiteral("Valor"), this);
    EditValorExpourgos->setObjectName(QStringLiteral("EditValorExpourgos"));
    // The percentage is shown with four decimals, both in the box and in the grid below.
    EditValorExpourgos->setDisplayFormatter(formataPercentual);
    EditValorExpourgos->setAlignment(Qt::AlignRight);
    LabelMoedaExpurgos->setBuddy(EditValorExpourgos);
    g->addWidget(LabelMoedaExpurgos, 0, 1);
    g->addWidget(EditValorExpourgos, 1, 1);
    // Passes the value and date field names and 4 explicitly, where EditorParcela relies on the
    // call's defaults.
    registro->ligaCaixaValor(EditValorExpourgos, LabelMoedaExpurgos, expurgos, QStringLiteral("Valor"),
                             QStringLiteral("DataInicial"), 4);

    BotaoExplicaExpurgo = new QToolButton(this);
    BotaoExplicaExpurgo->setObjectName(QStringLiteral("BotaoExplicaExpurgo"));
    BotaoExplicaExpurgo->setText(QStringLiteral("?"));
    // Captures nothing: the message is fixed.
    connect(BotaoExplicaExpurgo, &QToolButton::clicked, this, [] { MostraAviso(explicacao()); });
    g->addWidget(BotaoExplicaExpurgo, 1, 2);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(textoExpurgos().join(QLatin1Char('\n')));
    // The help text stands to the right in column 3, spanning the three rows of boxes.
    g->addWidget(Memo1, 0, 3, 3, 1);

    // The date column uses the grid's default display; the percentage column uses the same
    // formatter as the box above.
    GridExpurgos = new DbGrid(expurgos,
                              {GridColumn{QStringLiteral("DataInicial"), tituloData, {}, 90},
                               GridColumn{QStringLiteral("Valor"), tituloValor, formataPercentual, 120}},
                              this);
    GridExpurgos->setObjectName(QStringLiteral("GridExpurgos"));
    // Spans all four columns below the boxes; row 3 and column 3 take the spare room, so the grid
    // and the help text grow with the page.
    g->addWidget(GridExpurgos, 3, 0, 1, 4);
    g->setRowStretch(3, 1);
    g->setColumnStretch(3, 1);
}

} // namespace quintara
