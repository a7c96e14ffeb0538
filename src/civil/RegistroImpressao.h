#pragma once
// What the registers that print their current row (bank slips, receipts) share: a modal dialog with the toolbar
// (new, save, cancel, delete, "Imprimir" on F10, exit), a search page with the grid of the table and the page of
// the row, and the handling of the toolbar's keys.

#include "ui/BusyGuard.h"
#include "ui/DbControls.h"

#include <QDialog>
#include <memory>

class QTabWidget;

namespace quintara {
class Dataset;
class RecordToolbar;

class RegistroImpressao : public QDialog {
    Q_OBJECT
public:
    RecordToolbar* toolbar() const { return m_toolbar; }
    QTabWidget* PageControl1() const { return m_paginas; }
    DbGrid* grade() const { return m_grade; }

protected:
    RegistroImpressao(QWidget* parent);

    // The main menu's item: hourglass, create, show modally, free (under the main window when no parent is given).
    template <class Janela>
    static void executaJanela(QWidget* parent)
    {
        parent = paiDaJanela(parent);
        std::unique_ptr<Janela> janela;
        {
            BusyGuard ampulheta;
            janela = std::make_unique<Janela>(parent);
        }
        janela->exec();
    }

    // The toolbar, following `tabela`, and the search page ("DBGrid1" over `colunas`, titled `tituloPesquisa`).
    void montaQuadro(Dataset* tabela, const QString& tituloPesquisa, const QList<GridColumn>& colunas);
    // The amount in `tabela`'s "Valor" is kept in whole cents from the moment the row is saved, so the figures, the
    // words and the bar code printed from it agree ("2,675" is 2,68 on screen and on paper).
    static void gravaValorEmCentavos(Dataset* tabela);
    // The page of the row, shown first.
    void adicionaFicha(QWidget* pagina, const QString& titulo);
    // Shows the page of the row, ready for a new one.
    void mostraFicha();

    bool event(QEvent* e) override;
    virtual void FormActivate() = 0;
    // "Novo" and "Imprimir" of an open table.
    virtual void novo() = 0;
    virtual void imprime() = 0;

    Dataset* m_tabela = nullptr;
    RecordToolbar* m_toolbar = nullptr;
    QTabWidget* m_paginas = nullptr;
    DbGrid* m_grade = nullptr;

private:
    static QWidget* paiDaJanela(QWidget* parent);
    void toolbarClicked(const QString& key);
};

} // namespace quintara
