/*
 * Builds the shared frame of the registers that print their current row: montaQuadro makes the
 * toolbar, the tab widget and the search page, and adicionaFicha then adds the row's page.
 * montaQuadro must run before adicionaFicha, mostraFicha or any toolbar click, since those use
 * m_paginas and m_tabela. Toolbar clicks reach toolbarClicked. It closes on exit and ignores every
 * other key while the table is closed. Print goes to the subclass's imprime, and the rest goes to
 * RecordToolbar::applyStandard with local new, save and delete. Window activation is passed on to
 * FormActivate.
 */
#include "RegistroImpressao.h"

#include "core/Money.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "ui/RecordToolbar.h"

#include <QEvent>
#include <QMdiArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quintara {

RegistroImpressao::RegistroImpressao(QWidget* parent) : QDialog(parent) {}

// Assigning beforePost replaces whatever handler the table had. A null Valor stays null; any other
// value is rounded through Centavos and divided back into reais, and returning true lets the save
// go on.
void RegistroImpressao::gravaValorEmCentavos(Dataset* tabela)
{
    tabela->beforePost = [tabela] {
        if (!tabela->isNull(QStringLiteral("Valor")))
            tabela->setValue(QStringLiteral("Valor"), Centavos(tabela->asFloat(QStringLiteral("Valor"))) / 100.0);
        return true;
    };
}

// With no parent, the dialog goes under the window that holds the main MDI area; when there is no
// such area, the parent stays null.
QWidget* RegistroImpressao::paiDaJanela(QWidget* parent)
{
    if (!parent)
        if (QMdiArea* area = mainMdiArea())
            parent = area->window();
    return parent;
}

// The search page is added first and so is tab 0, which is why the row page added later is tab 1.
void RegistroImpressao::montaQuadro(Dataset* tabela, const QString& tituloPesquisa, const QList<GridColumn>& colunas)
{
    m_tabela = tabela;
    auto* raiz = new QVBoxLayout(this);

    // The stock print button is copied and given F10 and its hint before the toolbar is built from
    // the list.
    RecordToolbar::Button imprimir = RecordToolbar::imprimir();
    imprimir.shortcut = QKeySequence(Qt::Key_F10);
    imprimir.hint = QStringLiteral("Imprimir (F10)");
    m_toolbar = new RecordToolbar({RecordToolbar::novo(), RecordToolbar::salvar(), RecordToolbar::cancelar(),
                                   RecordToolbar::excluir(), imprimir, RecordToolbar::sair()},
                                  this);
    m_toolbar->mostraIcones();
    m_toolbar->follow(m_tabela);
    connect(m_toolbar, &RecordToolbar::clicked, this, &RegistroImpressao::toolbarClicked);
    raiz->addWidget(m_toolbar);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(m_paginas);

    auto* pesquisa = new QWidget;
    pesquisa->setObjectName(QStringLiteral("TabSheetPesquisar"));
    auto* lp = new QVBoxLayout(pesquisa);
    m_grade = new DbGrid(m_tabela, colunas);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    lp->addWidget(m_grade);
    m_paginas->addTab(pesquisa, tituloPesquisa);
}

// Index 1 is this page only because montaQuadro has already added the search page at index 0.
void RegistroImpressao::adicionaFicha(QWidget* pagina, const QString& titulo)
{
    m_paginas->addTab(pagina, titulo);
    m_paginas->setCurrentIndex(1);
}

// Focus goes to the row page widget itself, not to any box inside it.
void RegistroImpressao::mostraFicha()
{
    m_paginas->setCurrentIndex(1);
    m_paginas->currentWidget()->setFocus();
}

// WindowActivate is forwarded to FormActivate before QDialog handles it, and the event is never
// swallowed.
bool RegistroImpressao::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}

void RegistroImpressao::toolbarClicked(const QString& key)
{
    if (key == QLatin1String("BotaoSair")) {
        close();
        return;
    }
    // While the table is closed, only exit works; print and the standard actions do nothing.
    if (!m_tabela->isOpen())
        return;
    if (key == QLatin1String("BotaoImprimir")) {
        imprime();
        return;
    }
    RecordToolbar::StandardActions proprias;
    proprias.novo = [this] { novo(); };
    proprias.salvar = [this] {
        if (QWidget* f = focusWidget())
            f->clearFocus();   // the box with the focus hands its text over first
        m_tabela->post();
    };
    // Delete is skipped on an empty table, where there is no current row to remove.
    proprias.excluir = [this] {
        if (!m_tabela->isEmpty())
            m_tabela->deleteRecord();
    };
    // Cancel and any key not overridden here get applyStandard's own handling, since only new,
    // save and delete are replaced.
    RecordToolbar::applyStandard(key, m_tabela, proprias);
}

} // namespace quintara
