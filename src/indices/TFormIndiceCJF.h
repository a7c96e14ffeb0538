#pragma once
#include "JanelaIndiceBase.h"

class QFrame;
class QTabWidget;

namespace quintara {
class CaixaDataTabela;
class CaixaImportacaoExcel;
class Dataset;
class DbGrid;
class DbLineEdit;
class RecordToolbar;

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

    // Whether every table opened when the window was created. When one did not, the window stays open, empty.
    bool tabelasAbertas() const { return m_abertas; }
    void formActivate() override;

    Dataset* tableTabela() const { return m_tabela; }
    Dataset* tableIndice() const { return m_indice; }
    Dataset* tableMoeda() const { return m_moeda; }
    RecordToolbar* toolbar() const { return m_toolbar; }
    QTabWidget* paginas() const { return m_paginas; }
    CaixaImportacaoExcel* caixaImportacao() const { return m_importacao; }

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

    bool m_abertas = false;

    Dataset* m_tabela = nullptr;
    Dataset* m_indice = nullptr;
    Dataset* m_moeda = nullptr;

    RecordToolbar* m_toolbar = nullptr;
    QTabWidget* m_paginas = nullptr;
    DbGrid* m_gridTabelas = nullptr;
    DbLineEdit* m_editCodigo = nullptr;
    DbLineEdit* m_editNome = nullptr;
    CaixaImportacaoExcel* m_importacao = nullptr;
    QFrame* m_painelAjuda = nullptr;
    DbGrid* m_gridIndices = nullptr;
    CaixaDataTabela* m_editData = nullptr;
    DbLineEdit* m_editValor = nullptr;
};

} // namespace quintara
