#pragma once
#include "ui/PendenciasAoFechar.h"
#include "ui/RecordToolbar.h"

#include <QVariant>
#include <QWidget>
#include <initializer_list>

class QCloseEvent;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QTabWidget;

namespace quintara {
class CaixaDataTabela;
class CaixaImportacaoExcel;
class Dataset;
class DbGrid;
class DbLineEdit;

// What the index windows (the general one, the Federal-Justice one and the savings one) do alike: activation as an
// MDI child, closing, their tables, the toolbar and the layout, the code, name and value boxes, the numbering of new
// tables, leaving a page or a panel, the deletion of a table with its values, the code a table with values keeps,
// and the value box. The savings window has no catalogue: only its values' table and one page.
class JanelaIndiceBase : public QWidget, public PendenciasAoFechar {
    Q_OBJECT
public:
    // Deleted on closing; placed by the opener.
    explicit JanelaIndiceBase(QWidget* parent = nullptr);
    ~JanelaIndiceBase() override;

    // What the activation handler does (also called by tests).
    virtual void formActivate() = 0;
    // Asks about the records still being edited; false on "Cancelar" or a failed save.
    bool resolvePendencias() override;

    // Whether every table opened when the window was created.
    bool tabelasAbertas() const { return m_abertas; }
    Dataset* tableTabela() const { return m_tabela; }
    Dataset* tableIndice() const { return m_indice; }
    Dataset* tableMoeda() const { return m_moeda; }
    RecordToolbar* toolbar() const { return m_toolbar; }
    QTabWidget* paginas() const { return m_paginas; }
    CaixaImportacaoExcel* caixaImportacao() const { return m_importacao; }

    // The toolbar buttons of the index windows, "Imprimir" only for a window that prints.
    static QList<RecordToolbar::Button> botoesBarra(bool comImprimir);

protected:
    bool event(QEvent* e) override;
    // Asks about the records still being edited (a failed post keeps the window open), then lets the index
    // windows be opened again.
    void closeEvent(QCloseEvent* e) override;
    // The tables whose edited record closing asks about.
    virtual QList<Dataset*> tabelasAoFechar() const = 0;
    // Closes the window (its MDI frame, when it has one).
    void fecha();
    // A toolbar button: "Sair" closes, the others act on `tabela` (the current page's) with the window's own steps.
    void acionaBotao(const QString& key, Dataset* tabela, const RecordToolbar::StandardActions& proprias);

    // A window's table, named for the tests as the forms name it.
    Dataset* criaTabela(const QString& tabela, const QString& nome);
    // The catalogue `catalogo` (numbering its new tables), its values `valores` and the currency changes.
    void criaTabelas(const QString& catalogo, const QString& valores);
    // A new table of the catalogue takes the last code + 1 (1 on an empty catalogue), so tables imported with codes
    // from 200 up push later manual codes above them; its values are of the "V" type.
    void numeraNovasTabelas(Dataset* catalogo);
    // Each record still being edited is posted or dropped as the user says. False when a post was asked for and
    // failed: the user stays where he is.
    static bool gravaPendentes(std::initializer_list<Dataset*> tabelas, bool podeCancelar = false);
    // Leaving the page shown until now, whose table is `deixada` (nullptr: none to ask about), for `nova`. False
    // when the window goes back to the page left (a failed post) or is itself going back.
    bool deixaPagina(QTabWidget* paginas, Dataset* deixada, int nova);
    int paginaAtual() const { return m_paginaAtual; }
    // The window's layout: the toolbar, `cabecalho` when there is one, and the pages.
    void dispoeJanela(QWidget* cabecalho, const QSize& tamanho);
    // The code and name boxes of the catalogue page (the window's event filter sees the code box's keys; the box
    // holds the whole code, up to five digits).
    void criaCaixasCodigoNome();
    // The catalogue page: the grid of tables on the left, on the right the code and name boxes and below them
    // (from row 4 of the grid returned) the window's own boxes.
    QGridLayout* dispoePaginaTabelas(QWidget* pagina);
    // The value box of the values page, on the values' field `campo` (the window's event filter sees its keys and
    // its leaving).
    void criaCaixaValor(const QString& campo = QStringLiteral("Percentual"));
    // The values page of one date box and the value box: the grid of values on the left, the boxes' panel
    // "PanelIndices" on the right (the value box settles its record itself). Returns the panel.
    QWidget* dispoePaginaIndices(QWidget* pagina, QWidget* grade, QWidget* caixaData);
    // Entering the value box remembers the value its field had; leaving it (not for a moment) settles what was typed
    // there (gravaValorDigitado). True when the event was the box being left.
    bool saiuDaCaixaValor(const QObject* alvo, const QEvent* e);
    // A page's panel of boxes, which edit `tabela`: when the focus leaves it for another control of this window,
    // the record being edited there is settled (ConfirmaGravacao), as the registers do. `seResolvem`: boxes that
    // settle the record themselves on leaving (the value boxes), not asked about twice.
    QWidget* criaPainel(QLayout* conteudo, const QString& nome, Dataset* tabela,
                        std::initializer_list<QWidget*> seResolvem = {});
    // How the catalogue's code is shown ("##").
    static QString formataCodigo(const QVariant& v);

    // Whether the next activation is the first since the window was opened or last closed.
    bool m_primeiraAtivacao = true;
    bool m_abertas = false;

    // The catalogue of tables, the values and the currency changes.
    Dataset* m_tabela = nullptr;
    Dataset* m_indice = nullptr;
    Dataset* m_moeda = nullptr;

    RecordToolbar* m_toolbar = nullptr;
    QTabWidget* m_paginas = nullptr;
    DbGrid* m_gridTabelas = nullptr;
    DbLineEdit* m_editCodigo = nullptr;
    DbLineEdit* m_editNome = nullptr;
    CaixaImportacaoExcel* m_importacao = nullptr;
    DbGrid* m_gridIndices = nullptr;
    CaixaDataTabela* m_editData = nullptr;
    DbLineEdit* m_editValor = nullptr;
    QString m_campoValor;

    static QLabel* rotulo(const QString& texto, QWidget* buddy, const QString& nome = {});

    // The last code of the catalogue + 1, or 1 on an empty catalogue (moves the catalogue to its last row).
    static int proximoCodigo(Dataset& catalogo);
    // Deletes the current table of the catalogue and all its values in `tabelaValores`, in one transaction: a
    // table is never left without its row while its values stay behind, nor the other way round.
    static void excluiTabelaComValores(Dataset& catalogo, const QString& tabelaValores);
    // Before posting an edited catalogue row: a table that has values keeps its code, or they would be left behind
    // under the old one (and handed to whatever table took that code later). False after telling the user.
    static bool codigoPodeMudar(Dataset& catalogo, const QString& tabelaValores);
    // Leaving a value box while its table is being edited: the box's text, read by its number rule (LeCaixaNumero,
    // 6 decimals), goes to `campo` unless it is the stored value as shown; then ConfirmaGravacao. A text that is no
    // number is reported by that reader, and the field and the record stay as they were. A box left empty (or with
    // a lone sign) gives the field back the value its record had when the box was entered, with one message; a
    // record that had none (a new one) stays without, is not asked about, and is told it is not saved.
    void gravaValorDigitado(Dataset& valores, QLineEdit* caixa, const QString& campo);
    // The box's text to `campo` as gravaValorDigitado takes it, without settling the record. False (after the
    // box's message) when the text is not a number.
    bool aplicaValorDigitado(Dataset& valores, QLineEdit* caixa, const QString& campo);
    // The values' check before every post (the "Salvar" button, the question on leaving a box, a page or the
    // window): a row without its value is never saved, since a month without one reads as missing to every
    // calculation. False after saying so (naming the value box).
    bool valorInformado();
    // A focus lost to a message box or menu for a moment (the question that leaving the box asks, for one): the
    // box has not been left, and must not ask again.
    static bool saidaPassageira(const QEvent* e);
    // How the grids show a date ("dd/mm/yyyy"; nothing for none).
    static QString formataData(const QVariant& v);
    // How the value boxes and grids show a value ("###,##0.00####").
    static QString formataValor(const QVariant& v);

private:
    void focoMudou(QWidget* antes, QWidget* agora);

    struct Painel {
        QWidget* painel;
        Dataset* tabela;
        QList<QWidget*> seResolvem;
    };
    QList<Painel> m_paineis;
    bool m_primeiroShow = true;
    int m_proximoCodigo = 1;
    int m_paginaAtual = 0;
    bool m_voltandoPagina = false;
    // The value box was entered (not for a moment) and not yet left; it keeps what its record held then.
    bool m_caixaValorAtiva = false;
};

} // namespace quintara
