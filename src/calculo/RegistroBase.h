#pragma once
#include "ui/DbControls.h"
#include "ui/PendenciasAoFechar.h"
#include "ui/RecordToolbar.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quintara {
class Dataset;

// The symbol of the currency in force at a date, from the currency changes (MOEDA, ordered by date): a change
// dated on the date itself does not apply yet; "$$$" on or before the first change, for an empty table or a
// missing date.
QString SimboloMoeda(Dataset& moeda, const QDate& data);

// One search button of the "Localizar" page: its caption, hint and the case-table order it selects
// (empty: the primary key).
struct BotaoBusca {
    QString caption;
    QString hint;
    QString indice;
};

// One box of the case-data page: its label and the field it edits (objectName "Edit" + field).
struct CampoCaso {
    QString rotulo;
    QString campo;
};

// What a case register is made of. The seven registers differ in these values, in their detail pages and in a
// few module buttons; everything else is RegistroBase.
struct ConfigRegistro {
    QString titulo;                 // window caption
    QSize tamanho{618, 443};        // fixed client size
    QString chaveUltimo;            // key of section "Ultimo" (Settings::Processo, ...)
    QString tabelaCaso = QStringLiteral("PROCESSO");
    QString paginaLocalizar = QStringLiteral("Localizar Processo");
    QString paginaDados = QStringLiteral("Dados Processuais");
    QList<BotaoBusca> busca = buscaPadrao();
    QList<CampoCaso> camposCaso = camposPadrao();   // empty: the subclass fills the case page itself
    QList<RecordToolbar::Button> botoes;            // left to right

    static QList<BotaoBusca> buscaPadrao();
    static QList<CampoCaso> camposPadrao();
    // The usual toolbar: "&Novo" (F2), "&Salvar" (F5), "&Excluir", "Cancelar" (F10), the four moves, then the
    // module's own buttons, then "Sair".
    static QList<RecordToolbar::Button> botoesPadrao(const QList<RecordToolbar::Button>& proprios);
    // The same buttons in the same order with no keyboard shortcuts (the benefit, condominium, savings and FGTS
    // registers).
    static QList<RecordToolbar::Button> botoesSemAtalhos(const QList<RecordToolbar::Button>& proprios);

    // The module buttons most registers carry, with their hints: "Atualizar" (while browsing) opens the module's
    // calculation, "Índices" (always) its index tables. botaoModulo() receives their keys.
    inline static const QString chaveAtualizar = QStringLiteral("BotaoAtualizar");
    inline static const QString chaveIndices = QStringLiteral("BotaoIndices");
    static RecordToolbar::Button botaoAtualizar(const QString& dica);
    static RecordToolbar::Button botaoIndices(const QString& dica);
};

// The case register pattern shared by every module: a toolbar whose buttons act on the table of the active page
// and follow its state, a large identifier line, the pages "Localizar" (grid of cases, search box with
// nearest-key seek in three orders) and "Dados" (case boxes), then the module's detail pages; the last case
// remembered in the settings file; tables opened in order at creation and the window closing itself at its
// first activation when one failed; the case deleted with its detail rows in one transaction; a pending edit
// of the case confirmed when the focus leaves its page and on closing.
//
// A module register derives from it and, in its constructor:
//   1. creates its tables: criaDetalhe() for tables linked to the case (entries, purges), criaTabela() for others;
//   2. builds its detail pages with adicionaPagina(page, caption, table the toolbar acts on there);
//   3. calls abreTabelas() with every table (the case table included) in the order they are opened.
// Entry pages use ligaPadroesParcela(), ligaDataJuros(), ligaCaixaValor() and adicionaMostraTipo().
// Module buttons are handled by overriding botaoModulo(); "&Novo" and "&Excluir" by acaoNovo()/acaoExcluir().
// The base sets the case table's beforePost (a renamed case takes its detail rows along) and afterPost (the
// settings key); a module that needs its own hook there wraps the base's one and calls it.
class RegistroBase : public QWidget, public PendenciasAoFechar {
    Q_OBJECT
public:
    enum { PaginaLocalizar = 0, PaginaDados = 1 };
    ~RegistroBase() override;

    // Asks about every table being edited (the case last); false on "Cancelar" or a failed save.
    bool resolvePendencias() override;

    const ConfigRegistro& config() const { return m_cfg; }
    Dataset* caso() const { return m_caso; }       // the case table (TableProcesso of the civil register)
    Dataset* moeda() const { return m_moeda; }     // currency changes, for the value labels
    bool tabelasAbertas() const { return m_tabelasAbertas; }
    bool primeiraAtivacao() const { return m_primeiraAtivacao; }
    QTabWidget* paginas() const { return m_paginas; }
    RecordToolbar* barra() const { return m_barra; }
    QWidget* paginaDados() const { return m_paginaDados; }
    // The table the toolbar acts on in a page (nullptr on the search page).
    Dataset* tabelaDaPagina(int pagina) const;
    Dataset* tabelaAtiva() const;
    // Identifier of the current case; empty when there is none.
    QString identificacaoAtual() const;

    // First activation: closes the window when a table failed, else shows the case page and moves to the last
    // case of the settings file. Runs once per opening.
    void formActivate();
    // Closes the window (with its MDI frame).
    void fecha();

    // ---- helpers for entry pages (public so that entry editors built apart can use them) ----

    // New-entry defaults: before an insertion into `parcelas` (by this window), the last row in the table's
    // order gives kind, start date, interest flag, interest date, correction flag and history ("1",
    // 01/01/1901, "S", 01/01/1901, "S" and no history without rows); after it, without a current case
    // "Processo inexistente !!" is shown and the insertion cancelled, else the six values are written. The
    // history is stored without surrounding blanks.
    void ligaPadroesParcela(Dataset* parcelas);
    // The interest date follows the start date: on leaving the date box, and again when the row is saved,
    // DataJuros := DataInicial while inserting, or while editing when the two dates were equal (on entering the
    // box; as stored, at the save); never once the user has typed in `caixaJuros` during this insertion or edit.
    void ligaDataJuros(QLineEdit* caixaData, Dataset* ds, QLineEdit* caixaJuros = nullptr);
    // A value box: refuses "-" (typed, and a negative number pasted: a message, and the table refuses to post
    // it); on entering it, `rotulo` (when given) reads "Valor " + the currency symbol at
    // the row's `campoData`; on leaving it the label returns to "Valor" and, while the table is being edited,
    // the text read by the box's rule (LeNumeroDaCaixa) is stored in `campo` (a text without a number: a message, and the field
    // keeps the value it had on entering the box, and the focus comes back to it). With `obrigatorio`, no row is
    // saved while the field is empty.
    void ligaCaixaValor(DbLineEdit* caixa, QLabel* rotulo, Dataset* ds, const QString& campo = QStringLiteral("Valor"),
                        const QString& campoData = QStringLiteral("DataInicial"), int decimais = 2,
                        bool obrigatorio = true);
    // The calculated kind name "Principal" / "Custas" / "Deduções" (empty for other kinds, and while a row is
    // inserted when `vazioAoInserir`).
    static void adicionaMostraTipo(Dataset* ds, bool vazioAoInserir = false);
    // The box that takes the keys once "&Novo" has started a row of `ds` on the page that holds the box: it gets
    // the focus with its text selected, so what is typed at once replaces the default it shows.
    void caixaAoIncluir(Dataset* ds, QWidget* caixa);

    // Focus-key rule and number filters are installed for the whole window; this one is a shortcut tests use.
    QLineEdit* caixaProcura() const { return m_procura; }

Q_SIGNALS:
    // After the first activation has run (opened == false when the window closes itself).
    void ativado(bool aberto);

protected:
    RegistroBase(const ConfigRegistro& cfg, QWidget* parent = nullptr);

    Dataset* criaTabela(const QString& tabela);
    // A table linked to the case by Identificacao, in the order `indice`; `apagaComCaso`: its rows go with the case.
    Dataset* criaDetalhe(const QString& tabela, const QString& indice, bool apagaComCaso);
    int adicionaPagina(QWidget* pagina, const QString& titulo, Dataset* tabela);
    // Opens the tables in this order with AbreTabela, stopping at the first failure.
    void abreTabelas(const QList<Dataset*>& ordem);

    // The table a standard toolbar button acts on in a page (default: the page's table); a module returns
    // nullptr where a button does nothing.
    virtual Dataset* tabelaDoBotao(const QString& key, int pagina) const { return tabelaDaPagina(pagina); }
    // Toolbar actions on the active page; override for module differences.
    virtual void acaoNovo(int pagina);
    virtual void acaoSalvar(int pagina);
    virtual void acaoExcluir(int pagina);
    virtual void botaoModulo(const QString& key) {}
    virtual void paginaMudou(int pagina) {}
    // Deletes the current case with its detail rows in one transaction, after the user confirmed the question
    // that names the case and counts those rows (No: nothing is deleted).
    bool excluiCaso();

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montaPaginaLocalizar();
    void montaPaginaDados();
    void escolheBusca(int i);
    void procuraCaso(const QString& texto);
    bool levaDetalhes();
    QString perguntaExclusao(const QString& id) const;
    void acaoBotao(const QString& key);
    void focoMudou(QWidget* antes, QWidget* agora);
    void atualizaBarra();
    void focaNovaLinha(int pagina);

    ConfigRegistro m_cfg;
    Dataset* m_caso = nullptr;
    Dataset* m_moeda = nullptr;
    QList<Dataset*> m_apagaComCaso;
    QHash<int, Dataset*> m_tabelaPagina;
    QMultiHash<Dataset*, QPointer<QWidget>> m_caixaAoIncluir;
    RecordToolbar* m_barra = nullptr;
    QTabWidget* m_paginas = nullptr;
    QWidget* m_paginaDados = nullptr;
    QLineEdit* m_procura = nullptr;
    QList<QPushButton*> m_botoesBusca;
    bool m_tabelasAbertas = false;
    bool m_primeiraAtivacao = true;
    bool m_fechado = false;
};

} // namespace quintara
