#include "TFormIndicePoupanca.h"

#include "core/Formato.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/KeyRules.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QTabWidget>

namespace quintara {

TFormIndicePoupanca::TFormIndicePoupanca(QWidget* parent) : JanelaIndiceBase(parent)
{
    setObjectName(QStringLiteral("FormIndicePoupanca"));
    setWindowTitle(QStringLiteral("Ardentia - Cadastro de Indices de Correcao Poupança"));

    m_indice = criaTabela(QStringLiteral("INDPOUP"), QStringLiteral("TableIndice"));
    montaTela();
    {
        BusyGuard busy;
        // A table that cannot be opened is reported by AbreTabela; the window stays, with its controls idle.
        m_abertas = AbreTabela(*m_indice);
    }
    m_toolbar->follow(m_indice);
    KeyRules::instala(this);
}

TFormIndicePoupanca::~TFormIndicePoupanca() = default;

QWidget* TFormIndicePoupanca::abre()
{
    return abreJanelaFilha(
        JanelaFlag::Indice, [](QWidget* parent) -> QWidget* { return new TFormIndicePoupanca(parent); }, 0, 200);
}

QWidget* abreIndicePoupanca() { return TFormIndicePoupanca::abre(); }

void TFormIndicePoupanca::montaTela()
{
    m_toolbar = new RecordToolbar(botoesBarra(false), this);
    connect(m_toolbar, &RecordToolbar::clicked, this, &TFormIndicePoupanca::botaoClicado);

    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheetIndices"));

    // The grid reads its rows on demand, so tens of thousands of days open at once.
    m_gridIndices = new DbGrid(m_indice, {{QStringLiteral("Data"), QStringLiteral("Data"), formataData, 100},
                                          {QStringLiteral("Valor"), QStringLiteral("Valor"), formataValor, 120},
                                          {QStringLiteral("Expurgo"), QStringLiteral("Expurgo"), formataValor, 120}});
    m_gridIndices->setObjectName(QStringLiteral("DBGridIndices"));

    m_editDia = new DbDateEdit(m_indice, QStringLiteral("Data"));
    m_editDia->setObjectName(QStringLiteral("DBEditData"));
    m_editDia->setMaxLength(10);
    m_editDia->setMaximumWidth(110);
    criaCaixaValor(QStringLiteral("Valor"));
    m_editValor->setMaximumWidth(140);
    m_painel = dispoePaginaIndices(pagina, m_gridIndices, m_editDia);

    m_paginas = new QTabWidget;
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->addTab(pagina, QStringLiteral("Indices"));

    dispoeJanela(nullptr, QSize(qMax(560, m_toolbar->sizeHint().width() + 8), 460));
}

void TFormIndicePoupanca::formActivate()
{
    m_primeiraAtivacao = false;
}

QList<Dataset*> TFormIndicePoupanca::tabelasAoFechar() const
{
    return {m_indice};
}

// ---- toolbar ---------------------------------------------------------------------------------------------------

void TFormIndicePoupanca::botaoClicado(const QString& key)
{
    acionaBotao(key, m_indice,
                {[this] { novo(); }, [this] { salva(); },
                 [this] {
                     // The current day goes at once, without a question.
                     if (m_indice->recordCount() > 0 && m_indice->recNo() >= 0)
                         m_indice->deleteRecord();
                 }});
}

void TFormIndicePoupanca::novo()
{
    // The focus goes first, so a value box being left is settled while its row is still the current one; a
    // refused value keeps that row in edit and no new row is started.
    m_editDia->setFocus();
    if (m_indice->isEditing())
        return;
    m_indice->last();
    m_indice->append();
    // The box had the focus while the row changed, so it still shows the previous day: the new day has none.
    m_editDia->clear();
    m_editDia->setCursorPosition(0);
}

void TFormIndicePoupanca::salva()
{
    // Saving from inside the value box takes its text as leaving the box would, so what is saved is what the box
    // shows, and a text that is no number is refused instead of saving the previous value.
    if (m_editValor->hasFocus() && m_indice->isEditing() &&
        !aplicaValorDigitado(*m_indice, m_editValor, m_campoValor))
        return;
    m_indice->post();
}

// ---- boxes -----------------------------------------------------------------------------------------------------

bool TFormIndicePoupanca::eventFilter(QObject* alvo, QEvent* e)
{
    saiuDaCaixaValor(alvo, e);
    return JanelaIndiceBase::eventFilter(alvo, e);
}

} // namespace quintara
