#pragma once
#include "JanelaIndiceBase.h"

class QFrame;
class QTabWidget;

namespace quintara {

// The Federal-Justice index window: the Federal Justice Council's tables (TABELACJF) and their monthly values
// (INDICECJF), which the benefit calculation reads, with the Excel import and a help panel telling where the
// council's spreadsheet is found. An MDI child under JanelaIndiceAberta, opened by the benefit register.
class TFormIndiceCJF : public JanelaIndiceBase {
    Q_OBJECT
public:
    enum Pagina { PaginaTabela = 0, PaginaIndices = 1 };

    explicit TFormIndiceCJF(QWidget* parent = nullptr);
    ~TFormIndiceCJF() override;

    // Opens the window from the benefit register's "Índices" button (one index window at a time; Top 0, Left 200).
    static QWidget* abre();

    // When one of the tables did not open (tabelasAbertas), the window stays open, empty.
    void formActivate() override;

protected:
    QList<Dataset*> tabelasAoFechar() const override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void montaTela();
    QWidget* montaPaginaTabela();
    QWidget* montaPaginaIndices();
    QFrame* montaPainelAjuda();

    void botaoClicado(const QString& key);
    void novo();
    void exclui();
    void paginaMudou(int nova);
    Dataset* tabelaDaPagina(int pagina) const;

    QFrame* m_painelAjuda = nullptr;
};

} // namespace quintara
