#include "TFormIndicePoupanca.h"

#include "JanelaIndiceBase.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quintara {

namespace {

const QString kMascaraValor = QStringLiteral("###,##0.00####");

QString formataValor(const QVariant& v) { return v.isNull() ? QString() : FormatFloat(kMascaraValor, v.toDouble()); }
QString formataData(const QVariant& v) { return v.toDate().isValid() ? DateToStr(v.toDate()) : QString(); }


} // namespace

TFormIndicePoupanca::TFormIndicePoupanca(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormIndicePoupanca"));
    setWindowTitle(QStringLiteral("Ardentia - Cadastro de Indices de Correcao Poupança"));
    move(30, 7);

    m_indice = new Dataset(QStringLiteral("INDPOUP"), this);
    m_indice->setObjectName(QStringLiteral("TableIndice"));
    montaTela();
    {
        BusyGuard busy;
        // A table that cannot be opened is reported by AbreTabela; the window stays, with its controls idle.
        m_aberta = AbreTabela(*m_indice);
    }
    m_toolbar->follow(m_indice);
    // Whenever the focus leaves the boxes' panel for another control of this window, a pending edit is settled.
    connect(qApp, &QApplication::focusChanged, this, &TFormIndicePoupanca::focoMudou);
    KeyRules::instala(this);
}

TFormIndicePoupanca::~TFormIndicePoupanca()
{
    // The boxes are deleted after this object's members: a focus change while they go must not reach here.
    disconnect(qApp, &QApplication::focusChanged, this, &TFormIndicePoupanca::focoMudou);
}

QWidget* TFormIndicePoupanca::abre()
{
    return abreJanelaFilha(
        JanelaFlag::Indice, [](QWidget* parent) -> QWidget* { return new TFormIndicePoupanca(parent); }, 0, 200);
}

QWidget* abreIndicePoupanca() { return TFormIndicePoupanca::abre(); }

void TFormIndicePoupanca::montaTela()
{
    m_toolbar = new RecordToolbar(JanelaIndiceBase::botoesBarra(false), this);
    connect(m_toolbar, &RecordToolbar::clicked, this, &TFormIndicePoupanca::botaoClicado);

    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheetIndices"));

    // The grid reads its rows on demand, so tens of thousands of days open at once.
    m_grid = new DbGrid(m_indice, {{QStringLiteral("Data"), QStringLiteral("Data"), formataData, 100},
                                   {QStringLiteral("Valor"), QStringLiteral("Valor"), formataValor, 120},
                                   {QStringLiteral("Expurgo"), QStringLiteral("Expurgo"), formataValor, 120}});
    m_grid->setObjectName(QStringLiteral("DBGridIndices"));

    m_painel = new QGroupBox;
    m_painel->setObjectName(QStringLiteral("PanelIndices"));
    m_editData = new DbDateEdit(m_indice, QStringLiteral("Data"));
    m_editData->setObjectName(QStringLiteral("DBEditData"));
    m_editData->setMaxLength(10);
    m_editData->setMaximumWidth(110);
    m_editValor = new DbLineEdit(m_indice, QStringLiteral("Valor"));
    DefineRegraNumero(m_editValor, 6, 15);
    m_editValor->setObjectName(QStringLiteral("DBEditValor"));
    m_editValor->setDisplayFormatter(formataValor);
    m_editValor->setMaximumWidth(140);
    m_editValor->installEventFilter(this);

    auto* labelData = new QLabel(QStringLiteral("Data(Mes/Ano)"));
    labelData->setObjectName(QStringLiteral("LabelData"));
    labelData->setBuddy(m_editData);
    auto* labelValor = new QLabel(QStringLiteral("Percentual"));
    labelValor->setObjectName(QStringLiteral("LabelValor"));
    labelValor->setBuddy(m_editValor);

    auto* form = new QGridLayout(m_painel);
    form->addWidget(labelData, 0, 0);
    form->addWidget(m_editData, 1, 0);
    form->addWidget(labelValor, 2, 0);
    form->addWidget(m_editValor, 3, 0);
    form->setRowStretch(4, 1);

    auto* lay = new QHBoxLayout(pagina);
    lay->addWidget(m_grid, 3);
    lay->addWidget(m_painel, 1);

    auto* paginas = new QTabWidget;
    paginas->setObjectName(QStringLiteral("PageControl1"));
    paginas->addTab(pagina, QStringLiteral("Indices"));

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->addWidget(m_toolbar);
    raiz->addWidget(paginas, 1);
    resize(qMax(560, m_toolbar->sizeHint().width() + 8), 460);
}

// ---- toolbar ---------------------------------------------------------------------------------------------------

void TFormIndicePoupanca::botaoClicado(const QString& key)
{
    if (key == QLatin1String("BotaoSair")) {
        fecha();
        return;
    }
    RecordToolbar::StandardActions proprias;
    proprias.novo = [this] { novo(); };
    proprias.salvar = [this] {
        // Saving from inside the value box takes its text as leaving the box would, so what is saved is what
        // the box shows, and a text that is no number is refused instead of saving the previous value.
        if (m_editValor->hasFocus() && m_indice->isEditing() && !aplicaCaixaValor())
            return;
        m_indice->post();
    };
    proprias.excluir = [this] {
        // The current day goes at once, without a question.
        if (m_indice->recordCount() > 0 && m_indice->recNo() >= 0)
            m_indice->deleteRecord();
    };
    RecordToolbar::applyStandard(key, m_indice, proprias);
}

void TFormIndicePoupanca::novo()
{
    // The focus goes first, so a value box being left is settled while its row is still the current one; a
    // refused value keeps that row in edit and no new row is started.
    m_editData->setFocus();
    if (m_indice->isEditing())
        return;
    m_indice->last();
    m_indice->append();
    // The box had the focus while the row changed, so it still shows the previous day: the new day has none.
    m_editData->clear();
    m_editData->setCursorPosition(0);
}

void TFormIndicePoupanca::fecha()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TFormIndicePoupanca::closeEvent(QCloseEvent* e)
{
    // A day still being typed is not dropped without asking; a save that fails keeps the window open.
    if (m_indice->isEditing() && !ConfirmaGravacao(*m_indice) && m_indice->isEditing()) {
        e->ignore();
        return;
    }
    AppState::instance().JanelaIndiceAberta = false;
    e->accept();
}

// ---- boxes -----------------------------------------------------------------------------------------------------

bool TFormIndicePoupanca::aplicaCaixaValor()
{
    const std::optional<double> v = LeCaixaNumero(m_editValor);
    if (!v)
        return false;
    return m_indice->setValue(QStringLiteral("Valor"), *v);
}

void TFormIndicePoupanca::saiCaixaValor()
{
    if (m_indice->isEditing() && aplicaCaixaValor())
        ConfirmaGravacao(*m_indice);
}

bool TFormIndicePoupanca::eventFilter(QObject* alvo, QEvent* e)
{
    // Runs before the box puts the stored value back on display, so the typed text is what gets cleaned.
    // A message box taking the focus for a moment (the question itself) is not leaving the box.
    if (alvo == m_editValor && e->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        saiCaixaValor();
    return QWidget::eventFilter(alvo, e);
}

void TFormIndicePoupanca::focoMudou(QWidget* antes, QWidget* agora)
{
    if (!m_aberta || !antes || !agora || !dentro(antes, m_painel) || dentro(agora, m_painel))
        return;
    // Leaving the value box has already settled the row (and asked once if its save failed).
    if (!dentro(agora, this) || antes == m_editValor)
        return;
    ConfirmaGravacao(*m_indice);
}

} // namespace quintara
