/*
 * Shared base of the calculation windows. It builds the common pieces (the case block, the table
 * row, pick-list grids, button rows, interest and fee boxes), ties number boxes to parameter
 * variables and judges their text on focus-out, loads defaults from the preferences, and tracks
 * the last run through an ExecucaoGuardada. A number box takes part only after caixaNumero has
 * registered it: the event filter, the validity scan and the zeroing of empty boxes all look a box
 * up in `m_caixas`. Opening has a fixed order: abreSobAmpulheta records whether the tables opened,
 * then the first show calls FormActivate, which either closes the window or loads the preferences.
 */
#include "JanelaCalculoBase.h"

#include "calculo/QuadroFixo.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace quintara {

JanelaCalculoBase::JanelaCalculoBase(QWidget* parent, bool quadroFixo)
    : QWidget(parent), m_quadroFixo(quadroFixo), m_execucao(this)
{
}

// Fixed pitch makes the dotted captions of the case block line up.
QFont JanelaCalculoBase::fonteFixa()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(9);
    return f;
}

// A maximum above 6 means a money box: 150 pixels wide with the money digit count; otherwise 90
// pixels and 6 integer digits. Both start with 2 decimals, which caixaNumero later replaces with
// the mask's decimals.
QLineEdit* JanelaCalculoBase::novaCaixaNumero(QWidget* pai, const char* nome, int maximo)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(maximo > 6 ? 150 : 90);
    InstalaFiltroNumero(e);
    DefineRegraNumero(e, 2, maximo > 6 ? Dataset::DigitosMoeda : 6);
    PermiteVazio(e);
    // The filter sees every box made here, but eventFilter only acts on boxes that caixaNumero has
    // registered.
    e->installEventFilter(this);
    return e;
}

// Row 0 holds the case identification and its "..." button, and rows 1 to 6 hold a caption and a
// field each. The return value is 7, the first free row of the grid.
int JanelaCalculoBase::montaQuadroCaso(QWidget* caixa, QGridLayout* grade, Dataset* processo,
                                       QPushButton*& botaoProcesso)
{
    auto* idProcesso = new DbLabel(processo, QStringLiteral("Identificacao"), caixa);
    idProcesso->setObjectName(QStringLiteral("DBTextProcesso"));
    idProcesso->setFrameShape(QFrame::StyledPanel);
    botaoProcesso = new QPushButton(QStringLiteral("..."), caixa);
    botaoProcesso->setObjectName(QStringLiteral("BitBtnProcesso"));
    botaoProcesso->setMaximumWidth(28);
    grade->addWidget(idProcesso, 0, 0, 1, 2);
    grade->addWidget(botaoProcesso, 0, 2);
    const std::pair<const char*, const char*> dadosCaso[] = {
        {"Secretaria.:", "Secretaria"},    {"Requerente.:", "Requerente"},   {"Requerido..:", "Requerido"},
        {"Adv. Reqte.:", "AdvRequerente"}, {"Adv. Reqdo.:", "AdvRequerido"}, {"Tipo Acao..:", "TipoDeAcao"}};
    int linha = 1;
    for (const auto& [caption, campo] : dadosCaso) {
        auto* c = new QLabel(QString::fromLatin1(caption), caixa);
        c->setFont(fonteFixa());
        auto* v = new DbLabel(processo, QString::fromLatin1(campo), caixa);
        // Object names are "DBText" plus the field name, so the labels can be found by name.
        v->setObjectName(QStringLiteral("DBText") + QString::fromLatin1(campo));
        grade->addWidget(c, linha, 0);
        grade->addWidget(v, linha++, 1, 1, 2);
    }
    return linha;
}

QPushButton* JanelaCalculoBase::montaLinhaTabela(QWidget* caixa, QGridLayout* grade, Dataset* tabela)
{
    auto* codigo = new DbLabel(tabela, QStringLiteral("Codigo"), caixa);
    codigo->setObjectName(QStringLiteral("DBTextCodigoTabela"));
    codigo->setDisplayFormatter(
        [](const QVariant& v) { return v.isNull() ? QString() : FormatFloat(QStringLiteral("##"), v.toDouble()); });
    auto* nome = new DbLabel(tabela, QStringLiteral("Nome"), caixa);
    nome->setObjectName(QStringLiteral("DBTextNomeTabela"));
    auto* botao = new QPushButton(QStringLiteral("..."), caixa);
    botao->setObjectName(QStringLiteral("BitBtnTabela"));
    botao->setMaximumWidth(28);
    grade->addWidget(codigo, 0, 0);
    grade->addWidget(nome, 0, 1);
    grade->addWidget(botao, 0, 2);
    return botao;
}

void JanelaCalculoBase::mostraGrade(QWidget* grade, bool mostra)
{
    grade->setVisible(mostra);
    // The grid is raised so it paints above the controls it overlaps, and it takes the focus so
    // that a grid closing on focus-out closes when the user moves on.
    if (mostra) {
        grade->raise();
        grade->setFocus();
    }
}

GradeEscolha JanelaCalculoBase::gradeCasos()
{
    return {"DBGridProcesso",
            {{QStringLiteral("Identificacao"), QStringLiteral("Processo"), {}, 150},
             {QStringLiteral("Requerente"), QStringLiteral("Requerente"), {}, 200}},
            190, 0, true};
}

GradeEscolha JanelaCalculoBase::gradeTabelas()
{
    return {"DBGridTabela",
            {{QStringLiteral("Codigo"), QStringLiteral("Código"), {}, 50},
             {QStringLiteral("Nome"), QStringLiteral("Nome"), {}, 220},
             {QStringLiteral("Tipo"), QStringLiteral("Tipo"), {}, 40}},
            180};
}

// Both grids go in the same cell, so they overlap and each button closes the other grid before
// showing its own.
void JanelaCalculoBase::montaGradesEscolha(QGridLayout* sobreposta, QWidget* area, Dataset* processo, Dataset* tabela,
                                           DbGrid*& gradeProcesso, DbGrid*& gradeTabela, QPushButton* botaoProcesso,
                                           QPushButton* botaoTabela)
{
    montaGradesEscolha(area, processo, gradeCasos(), botaoProcesso, tabela, gradeTabelas(), botaoTabela, true,
                       gradeProcesso, gradeTabela);
    for (DbGrid* g : {gradeProcesso, gradeTabela})
        sobreposta->addWidget(g, 0, 0, Qt::AlignTop);
    // Another case or table is another run: the calculate button follows the choice.
    connect(processo, &Dataset::recordChanged, this, [this] { m_execucao.recheca(); });
    connect(tabela, &Dataset::recordChanged, this, [this] { m_execucao.recheca(); });
}

// When `sobrepostas` is true each grid's button hides the other grid first; otherwise the grids
// are independent.
void JanelaCalculoBase::montaGradesEscolha(QWidget* pai, Dataset* processo, const GradeEscolha& descricaoProcesso,
                                           QPushButton* botaoProcesso, Dataset* tabela,
                                           const GradeEscolha& descricaoTabela, QPushButton* botaoTabela,
                                           bool sobrepostas, DbGrid*& gradeProcesso, DbGrid*& gradeTabela)
{
    auto* gp = new DbGrid(processo, descricaoProcesso.colunas, pai);
    auto* gt = new DbGrid(tabela, descricaoTabela.colunas, pai);
    ligaGradeEscolha(gp, descricaoProcesso, botaoProcesso, processo, sobrepostas ? QList<QWidget*>{gt} : QList<QWidget*>{});
    ligaGradeEscolha(gt, descricaoTabela, botaoTabela, tabela, sobrepostas ? QList<QWidget*>{gp} : QList<QWidget*>{});
    gradeProcesso = gp;
    gradeTabela = gt;
}

DbGrid* JanelaCalculoBase::montaGradeEscolha(QWidget* pai, Dataset* ds, const GradeEscolha& descricao,
                                             QPushButton* botao, QList<QWidget*> fecha)
{
    auto* g = new DbGrid(ds, descricao.colunas, pai);
    ligaGradeEscolha(g, descricao, botao, ds, std::move(fecha));
    return g;
}

// Sets the grid's size and starts it hidden. Then double-click hides it, leaving the chosen row
// current in its dataset. When a button is given, clicking it optionally reloads the dataset,
// hides the listed grids and either toggles this grid or shows it.
void JanelaCalculoBase::ligaGradeEscolha(QTableView* g, const GradeEscolha& d, QPushButton* botao, Dataset* ds,
                                         QList<QWidget*> fecha)
{
    g->setObjectName(QString::fromLatin1(d.nome));
    // With a row count the height fits exactly that many rows: for example a 24-pixel header, 6
    // rows of 30 and a 1-pixel frame give 24 + 180 + 2 = 206.
    if (d.linhas > 0) {
        g->horizontalHeader()->setStretchLastSection(true);
        g->setFixedHeight(g->horizontalHeader()->sizeHint().height() +
                          d.linhas * g->verticalHeader()->defaultSectionSize() + 2 * g->frameWidth());
    } else {
        g->setFixedHeight(d.altura);
    }
    g->setVisible(false);
    // Only grids marked this way are closed by eventFilter when they lose the focus.
    if (d.fechaAoSair) {
        g->installEventFilter(this);
        m_gradesFechamAoSair.append(g);
    }
    connect(g, &QAbstractItemView::doubleClicked, this, [g] { mostraGrade(g, false); });
    if (!botao)
        return;
    connect(botao, &QPushButton::clicked, this,
            [g, ds, fecha = std::move(fecha), recarrega = d.recarrega && ds, ajusta = d.linhas > 0,
             alterna = d.alterna] {
                if (recarrega)
                    ds->refresh();
                // Only grids sized by row count widen their last column to its contents before
                // they are shown.
                if (ajusta)
                    g->resizeColumnToContents(g->model()->columnCount() - 1);
                for (QWidget* outra : fecha)
                    mostraGrade(outra, false);
                if (alterna)
                    g->setVisible(!g->isVisible());
                else
                    mostraGrade(g, true);
            });
}

// Controls in `antes` are usable only until a run exists and those in `depois` only after one; for
// example the parameters and the print button swap states.
void JanelaCalculoBase::estadoDosControles(bool calculado, std::initializer_list<QWidget*> antes,
                                           std::initializer_list<QWidget*> depois)
{
    for (QWidget* w : antes)
        w->setEnabled(!calculado);
    for (QWidget* w : depois)
        w->setEnabled(calculado);
}

// Acts only on the first activation of an opening. The flag is cleared only after the preferences
// have loaded, so a window that closes here loads nothing.
void JanelaCalculoBase::FormActivate()
{
    if (!primeiraAtivacao())
        return;
    if (!m_tabelasAbertas) {
        // Closed once the opening that showed it has finished.
        QTimer::singleShot(0, this, &JanelaCalculoBase::BitBtnSairClick);
        return;
    }
    carregaPreferencias();
    primeiraAtivacao() = false;
}

void JanelaCalculoBase::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Connected once per window, after the window's own "Novo Cálculo" handler, whichever of the
    // two button names it uses.
    if (!m_novoLigado) {
        // Connected after the window's own handler, so the focus moves once the parameters are enabled again.
        m_novoLigado = true;
        for (const char* nome : {"BitBtnNovoCalculo", "BitBtnNova"})
            if (auto* novo = findChild<QPushButton*>(QString::fromLatin1(nome)))
                connect(novo, &QPushButton::clicked, this, [this] { FocaPrimeiraEntrada(this); });
    }
    // Done on every show, not only the first.
    if (m_quadroFixo)
        fixaQuadroDialogo(this);
    if (primeiraAtivacao())
        FormActivate();
}

void JanelaCalculoBase::closeEvent(QCloseEvent* e)
{
    // However many times the close arrives, its work is done once.
    if (!m_fechando) {
        m_fechando = true;
        // The last choices are saved only if the tables opened, since otherwise there is nothing
        // current to save.
        if (m_tabelasAbertas)
            guardaUltimo();
        // Resetting the flag makes the next opening load the preferences again.
        primeiraAtivacao() = true;
        aoFechar();
    }
    e->accept();
}

// The busy cursor lasts for the whole call, and the result is what FormActivate later tests.
void JanelaCalculoBase::abreSobAmpulheta(const std::function<bool()>& abre)
{
    BusyGuard ampulheta;
    m_tabelasAbertas = abre();
}

QPushButton* JanelaCalculoBase::botaoDaFila(QWidget* janela, QBoxLayout* fila, const char* nome, const QString& texto,
                                           const QString& dica)
{
    auto* b = new QPushButton(texto, janela);
    b->setObjectName(QString::fromLatin1(nome));
    if (!dica.isEmpty())
        b->setToolTip(dica);
    fila->addWidget(b);
    return b;
}

QBoxLayout* JanelaCalculoBase::novaFilaBotoes(QBoxLayout* raiz)
{
    auto* fila = new QHBoxLayout;
    raiz->addLayout(fila);
    return fila;
}

// Restores the last case by nearest key and sets the final date to today. It then reads the first
// preferences row for the default table and for the check boxes and number boxes listed in
// `controles`. Without a preferences table only the first two steps happen.
void JanelaCalculoBase::carregaPadroes(const PadroesJanela& p)
{
    if (p.processo && p.ultimo)
        p.processo->findNearest({Settings::ultimo(QString::fromLatin1(p.ultimo))});
    if (p.dataFinal)
        p.dataFinal->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (!p.preferencia)
        return;
    p.preferencia->first();
    if (p.tabela && p.tabelaPadrao) {
        const QVariant padrao = p.preferencia->value(QString::fromLatin1(p.tabelaPadrao));
        // A null default leaves the table on its current row.
        if (!padrao.isNull())
            p.tabela->findKey({padrao});
    }
    for (const Preferencia& c : p.controles) {
        const QString campo = QString::fromLatin1(c.campo);
        if (auto* marca = qobject_cast<QCheckBox*>(c.controle)) {
            marca->setChecked(p.preferencia->value(campo).toBool());
        } else if (auto* caixa = qobject_cast<QLineEdit*>(c.controle); caixa && variavelDa(caixa)) {
            mostraPadrao(caixa, formatoDa(caixa), p.preferencia->asFloat(campo), *variavelDa(caixa));
        } else {
            // Any other control only logs a warning and is left as it is.
            qWarning("carregaPadroes: %s is no number box nor check box", qPrintable(c.controle->objectName()));
        }
    }
}

QGroupBox* JanelaCalculoBase::montaOutrosValores(QWidget* pai, QLineEdit*& descricao1, QLineEdit*& descricao2,
                                                 QLineEdit*& valor1, QLineEdit*& valor2)
{
    auto* outros = new QGroupBox(QStringLiteral("Outros valores"), pai);
    auto* go = new QGridLayout(outros);
    // Made in this order, which is the tab order: both descriptions, then both values.
    const auto descricao = [outros](const char* nome) {
        auto* e = new QLineEdit(outros);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(18);
        return e;
    };
    descricao1 = descricao("EditOutros1");
    descricao2 = descricao("EditOutros2");
    // A maximum of 18 makes the value boxes wide money boxes.
    valor1 = novaCaixaNumero(outros, "EditOutros1v", 18);
    valor2 = novaCaixaNumero(outros, "EditOutros2v", 18);
    const std::pair<QLineEdit*, QLineEdit*> linhas[] = {{descricao1, valor1}, {descricao2, valor2}};
    int linha = 0;
    for (const auto& [d, v] : linhas) {
        go->addWidget(new QLabel(QStringLiteral("Descricao"), outros), linha, 0);
        go->addWidget(d, linha, 1);
        go->addWidget(new QLabel(QStringLiteral("Valor"), outros), linha, 2);
        go->addWidget(v, linha++, 3);
    }
    return outros;
}

QGroupBox* JanelaCalculoBase::montaTipoJuros(QWidget* pai, QRadioButton*& simples, QRadioButton*& compostos)
{
    auto* grupo = new QGroupBox(QStringLiteral("Tipo de Juros"), pai);
    grupo->setObjectName(QStringLiteral("radgrpjuros"));
    auto* gj = new QVBoxLayout(grupo);
    simples = new QRadioButton(QStringLiteral("Simples"), grupo);
    simples->setObjectName(QStringLiteral("RadioJurosSimples"));
    compostos = new QRadioButton(QStringLiteral("Compostos(Capitalizados)"), grupo);
    compostos->setObjectName(QStringLiteral("RadioJurosCompostos"));
    // Simple interest starts checked. The two buttons share the group box as their parent, so Qt
    // makes them exclusive.
    simples->setChecked(true);
    gj->addWidget(simples);
    gj->addWidget(compostos);
    return grupo;
}

void JanelaCalculoBase::linhaHonorarios(QGridLayout* grade, int linha, QWidget* pai, const QString& caption,
                                        QLineEdit*& percentual, const char* nomePercentual, QLineEdit*& valor,
                                        const char* nomeValor)
{
    grade->addWidget(new QLabel(caption, pai), linha, 0);
    // The percent box has 6 integer digits and is narrow; the value box beside it is a money box.
    percentual = novaCaixaNumero(pai, nomePercentual, 6);
    grade->addWidget(percentual, linha, 1);
    grade->addWidget(new QLabel(QStringLiteral(" %  ou"), pai), linha, 2);
    valor = novaCaixaNumero(pai, nomeValor, 18);
    grade->addWidget(valor, linha, 3);
    // The label before it (" %  ou") is no name: messages call it by its row.
    DefineNomeCaixa(valor, caption + QStringLiteral(" (valor fixo)"));
}

void JanelaCalculoBase::mostraPadrao(QLineEdit* caixa, const QString& mascara, double valor, double& variavel)
{
    // The box shows the stored value through its mask, and the parameter is set from what the box
    // then reads. A text that cannot be read leaves the parameter unchanged.
    caixa->setText(FormatFloat(mascara, valor));
    // Read as the box reads it. A stored negative is taken as shown: the box's sign rule judges it when the box
    // is left.
    RegraNumero regra = RegraDaCaixa(caixa);
    regra.aceitaNegativo = true;
    if (const auto v = LeNumeroDaCaixa(caixa->text(), regra))
        variavel = static_cast<double>(*v);
}

// The filter never consumes an event; it only closes pick lists and notes or judges number boxes.
bool JanelaCalculoBase::eventFilter(QObject* alvo, QEvent* e)
{
    // A pick list closes once it loses the focus.
    if (e->type() == QEvent::FocusOut && m_gradesFechamAoSair.contains(alvo))
        static_cast<QWidget*>(alvo)->setVisible(false);
    // The text on entry is the one a refused edit goes back to. It is not noted when focus returns
    // only because the window was reactivated, so switching windows does not replace it.
    if (e->type() == QEvent::FocusIn)
        if (auto* caixa = qobject_cast<QLineEdit*>(alvo); caixa && variavelDa(caixa) &&
                                                          static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
            m_textoAoEntrar.insert(caixa, caixa->text());
    if (e->type() == QEvent::FocusOut)
        if (auto* caixa = qobject_cast<QLineEdit*>(alvo); caixa && variavelDa(caixa))
            saiCaixaNumero(caixa, static_cast<QFocusEvent*>(e)->reason());
    return QWidget::eventFilter(alvo, e);
}

// Inside an MDI area the subwindow is closed, so its frame closes together with this widget.
void JanelaCalculoBase::BitBtnSairClick()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Registering a box again replaces its parameter and mask but keeps its first place in the scan
// order.
void JanelaCalculoBase::caixaNumero(QLineEdit* caixa, double& variavel, const QString& mascara)
{
    if (!m_caixas.contains(caixa))
        m_ordemCaixas.append(caixa);
    m_caixas.insert(caixa, {&variavel, mascara});
    // The box keeps the decimals its mask shows, so what it shows after leaving it is the parameter.
    const int ponto = mascara.indexOf(u'.');
    DefineRegraNumero(caixa, ponto < 0 ? 0 : int(mascara.size() - ponto - 1), RegraDaCaixa(caixa).inteiros);
}

void JanelaCalculoBase::caixasNumero(std::initializer_list<CaixaDoParametro> caixas)
{
    for (const CaixaDoParametro& c : caixas)
        caixaNumero(c.caixa, *c.variavel, c.mascara);
}

// Null marks a box that is not registered, and every number-box path skips such boxes.
double* JanelaCalculoBase::variavelDa(QLineEdit* caixa) const
{
    const auto i = m_caixas.constFind(caixa);
    return i == m_caixas.cend() ? nullptr : i->variavel;
}

QString JanelaCalculoBase::formatoDa(QLineEdit* caixa) const { return m_caixas.value(caixa).mascara; }

// A box that has never had the focus falls back to its parameter shown through its mask.
QString JanelaCalculoBase::textoAoEntrar(QLineEdit* caixa) const
{
    if (const auto i = m_textoAoEntrar.constFind(caixa); i != m_textoAoEntrar.cend())
        return *i;
    const double* variavel = variavelDa(caixa);
    return variavel ? FormatFloat(formatoDa(caixa), *variavel) : QString();
}

// Judges a registered box's text as the focus leaves it. A read value becomes the parameter and is
// shown through the mask, and an empty box is cleared with its parameter untouched. A refused text
// puts back the text on entry, returns the focus and gives false.
bool JanelaCalculoBase::saiCaixaNumero(QLineEdit* caixa, Qt::FocusReason razao)
{
    double* variavel = variavelDa(caixa);
    const QString antes = textoAoEntrar(caixa);
    // The judge is told whether the box held text on entry.
    const SaidaNumero s = JulgaSaidaNumero(caixa, !antes.trimmed().isEmpty());
    switch (s.tipo) {
    case SaidaNumero::Lida:
        if (variavel)
            *variavel = s.valor;
        caixa->setText(FormatFloat(formatoDa(caixa), s.valor));
        break;
    case SaidaNumero::Vazia:
        caixa->clear();   // the run counts an empty box as 0
        break;
    case SaidaNumero::Recusada:
        // The parameter keeps its value, and the box shows what it showed before.
        caixa->setText(antes);
        VoltaFocoAposRecusa(caixa, razao);
        return false;
    }
    // After an accepted exit the new text becomes the reference, so a later refusal returns to it.
    m_textoAoEntrar.insert(caixa, caixa->text());
    return true;
}

// The box that still has the focus has had no focus-out, so its text would otherwise go unjudged.
// With `soSeAlterada` it is judged only if the user edited it. Returns true when no registered box
// has the focus.
bool JanelaCalculoBase::saiCaixaEmFoco(bool soSeAlterada)
{
    if (auto* atual = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        atual && variavelDa(atual) && (!soSeAlterada || atual->isModified()))
        return saiCaixaNumero(atual);
    return true;
}

// Checks boxes in registration order and stops at the first one whose text cannot be read: that
// box gets back its text on entry and the focus. Empty boxes and those `ignora` accepts are
// skipped.
bool JanelaCalculoBase::numerosValidos(const std::function<bool(QLineEdit*)>& ignora)
{
    for (QLineEdit* caixa : std::as_const(m_ordemCaixas)) {
        if (caixa->text().isEmpty() || (ignora && ignora(caixa)))
            continue;
        if (!LeCaixaNumero(caixa)) {
            caixa->setText(textoAoEntrar(caixa));
            caixa->setFocus();
            return false;
        }
    }
    return true;
}

// These pass straight through to the saved run.
void JanelaCalculoBase::guardaExecucao() { m_execucao.guarda(); }

void JanelaCalculoBase::descartaExecucao() { m_execucao.descarta(); }

bool JanelaCalculoBase::execucaoAlterada() const { return m_execucao.alterada(); }

bool JanelaCalculoBase::execucaoVigente() { return m_execucao.vigente(); }

void JanelaCalculoBase::vigia(std::function<QString()> valor) { m_execucao.vigia(std::move(valor)); }

bool JanelaCalculoBase::caixasNumericasValidas(const std::function<bool(QLineEdit*)>& ignora)
{
    // A refused box stops the run: it would otherwise go on with the value the box has just given back.
    return saiCaixaEmFoco(true) && numerosValidos(ignora);
}

// Matches the rule that an empty box counts as 0: only a box with empty text has its parameter set
// to 0. Each box in the order list is registered, so its parameter pointer is present.
void JanelaCalculoBase::zeraParametrosDasCaixasVazias()
{
    for (QLineEdit* caixa : std::as_const(m_ordemCaixas))
        if (caixa->text().isEmpty())
            *m_caixas.value(caixa).variavel = 0;
}

} // namespace quintara
