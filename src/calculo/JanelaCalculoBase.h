#pragma once
// What the calculation windows share: the first activation that loads the preferences once per opening, the
// close that remembers the case in section "Ultimo", the exit button, the number boxes (format, typing limit, exit
// rule, check before a run) and the pieces of layout they have in common. What differs between windows is handed in
// as data: the buttons of the top row, the preferences the controls start from, the pick lists and the number boxes.
// Each window keeps its own run and results.

#include <QBoxLayout>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QValidator>
#include <QWidget>
#include <functional>
#include <initializer_list>

#include "calculo/ExecucaoGuardada.h"
#include "ui/DbControls.h"

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace quintara {

class Dataset;

// A pick list over a table (the case or the index table): what it shows and how it opens.
struct GradeEscolha {
    const char* nome;              // objectName
    QList<GridColumn> colunas;
    int altura = 0;                // fixed height in pixels, or
    int linhas = 0;                // room for this many rows; the last column then takes the grid's width and
                                   // widens to its longest text when the list opens
    bool recarrega = false;        // the table is read again each time the list opens
    bool fechaAoSair = true;       // leaving the list closes it
    bool alterna = false;          // its button shows or hides it and leaves the focus where it is (otherwise the
                                   // button opens it raised, with the focus)
};

// A button of a window's top row: the window's member that keeps it, its objectName, caption, hint (none: the
// tooltip is left alone) and the slot it runs (nullptr: nothing yet).
template <class Janela>
struct BotaoDaFila {
    QPushButton* Janela::*botao;
    const char* nome;
    QString texto;
    QString dica = {};
    void (Janela::*acao)() = nullptr;
};

// A preference (a field of the PREFER row) that a control starts from when the window opens: a number box shows it
// in its own format and its parameter takes what the box then reads; a check box is ticked by it.
struct Preferencia {
    QWidget* controle;
    const char* campo;
};

// What a window starts from when it opens, each step only when given: the case of the last run (its key in section
// "Ultimo"), today as the final date, the preferred index table and the preferences of the controls.
struct PadroesJanela {
    Dataset* preferencia = nullptr;
    Dataset* processo = nullptr;
    const char* ultimo = nullptr;
    QLineEdit* dataFinal = nullptr;
    Dataset* tabela = nullptr;
    const char* tabelaPadrao = nullptr;
    QList<Preferencia> controles;
};

class JanelaCalculoBase : public QWidget {
    Q_OBJECT
public:
    // quadroFixo: inside the MDI area the window gets a fixed dialog frame without border icons.
    explicit JanelaCalculoBase(QWidget* parent = nullptr, bool quadroFixo = true);

    bool TabelasAbertas() const { return m_tabelasAbertas; }

    // Loads the preferences the first time the window shows after an opening (the flag lives in the unit's
    // state, so a reopened window loads them again). A window whose tables did not open closes itself instead.
    void FormActivate();

public Q_SLOTS:
    void BitBtnSairClick();

protected:
    // The display formats of the number boxes: rates, percentages and amounts.
    static inline const QString MascaraTaxa = QStringLiteral("##0.00##");
    static inline const QString MascaraPercentual = QStringLiteral("##0.00");
    static inline const QString MascaraQuantia = QStringLiteral("###########0.00");

    // A right-aligned number box, short (`maximo` 6: a rate, a percentage or the fixed fine, six integer digits) or
    // long (an amount a currency field holds), with the number key rule and this window's exit rule. Its width
    // fits the longest text its rule takes; an empty box is a parameter not used (the run counts it as 0).
    QLineEdit* novaCaixaNumero(QWidget* pai, const char* nome, int maximo);

    // The top row of buttons, left to right, then a stretch: each made, kept in its member and connected.
    template <class Janela>
    void montaFilaBotoes(Janela* janela, QBoxLayout* raiz, std::initializer_list<BotaoDaFila<Janela>> botoes)
    {
        QBoxLayout* fila = novaFilaBotoes(raiz);
        for (const BotaoDaFila<Janela>& b : botoes) {
            QPushButton* botao = botaoDaFila(janela, fila, b.nome, b.texto, b.dica);
            janela->*b.botao = botao;
            if (b.acao)
                connect(botao, &QPushButton::clicked, janela, b.acao);
        }
        fila->addStretch();
    }

    // Sets the controls to what the window starts from (see PadroesJanela).
    void carregaPadroes(const PadroesJanela& padroes);

    // "Outros valores": two described amounts, each a description ("Descricao") and its value box ("Valor") on a
    // row of the returned group's grid; a window adds its own columns from the fifth on.
    QGroupBox* montaOutrosValores(QWidget* pai, QLineEdit*& descricao1, QLineEdit*& descricao2, QLineEdit*& valor1,
                                  QLineEdit*& valor2);
    // "Tipo de Juros": simple interest (ticked) or compound, in a group box for the caller to place.
    static QGroupBox* montaTipoJuros(QWidget* pai, QRadioButton*& simples, QRadioButton*& compostos);
    // A fee row on `linha` of `grade`: its caption, the percentage box, " %  ou" and the fixed-amount box.
    void linhaHonorarios(QGridLayout* grade, int linha, QWidget* pai, const QString& caption, QLineEdit*& percentual,
                         const char* nomePercentual, QLineEdit*& valor, const char* nomeValor);

    // Fills the grid of a case box: the case identification and its "..." button on the first row, the case's
    // six captions below. Returns the next free row.
    int montaQuadroCaso(QWidget* caixa, QGridLayout* grade, Dataset* processo, QPushButton*& botaoProcesso);

    // The case and index-table pick lists as most windows show them.
    static GradeEscolha gradeCasos();
    static GradeEscolha gradeTabelas();
    // The first row of a table box: the index table's code and name and its "..." button (returned).
    static QPushButton* montaLinhaTabela(QWidget* caixa, QGridLayout* grade, Dataset* tabela);

    // Shows a pick list over the parameters (raised, with the focus) or hides it.
    static void mostraGrade(QWidget* grade, bool mostra);
    // The case and index-table pick lists, stacked hidden over `area` (cell 0,0 of `sobreposta`) and opened by
    // their "..." buttons; one closes the other, a double click or leaving closes it.
    void montaGradesEscolha(QGridLayout* sobreposta, QWidget* area, Dataset* processo, Dataset* tabela,
                            DbGrid*& gradeProcesso, DbGrid*& gradeTabela, QPushButton* botaoProcesso,
                            QPushButton* botaoTabela);
    // The pick lists as described, hidden, children of `pai`; the caller places them. Each is opened by its button
    // (nullptr: the window opens it with mostraGrade) and closed by a double click. sobrepostas: they share one
    // spot, so opening one closes the other.
    void montaGradesEscolha(QWidget* pai, Dataset* processo, const GradeEscolha& descricaoProcesso,
                            QPushButton* botaoProcesso, Dataset* tabela, const GradeEscolha& descricaoTabela,
                            QPushButton* botaoTabela, bool sobrepostas, DbGrid*& gradeProcesso, DbGrid*& gradeTabela);

    // One pick list as described, hidden, a child of `pai`; the caller places it. Its button (nullptr: the window
    // opens it with mostraGrade) opens it and first closes the lists in `fecha`; a double click closes it.
    DbGrid* montaGradeEscolha(QWidget* pai, Dataset* ds, const GradeEscolha& descricao, QPushButton* botao,
                              QList<QWidget*> fecha = {});
    // The same for a list the window made itself (named, sized and hidden here); ds: the table read again, if any.
    void ligaGradeEscolha(QTableView* grade, const GradeEscolha& descricao, QPushButton* botao,
                          Dataset* ds = nullptr, QList<QWidget*> fecha = {});

    // Before a run the parameters can be changed and the run started; after it, only what uses its results.
    static void estadoDosControles(bool calculado, std::initializer_list<QWidget*> antes,
                                   std::initializer_list<QWidget*> depois);

    // The run a report prints (see ExecucaoGuardada): guardaExecucao after a run that succeeded, execucaoVigente
    // before every report or export of it.
    void guardaExecucao();
    // "&Novo Calculo": no run any more.
    void descartaExecucao();
    bool execucaoAlterada() const;
    // A run was kept (since the last "&Novo Calculo"), whether or not its inputs changed since.
    bool execucaoGuardada() const { return m_execucao.existe(); }
    // True when the last run still stands; otherwise says why (in a message) and returns false.
    bool execucaoVigente();
    // An input that is no control (the chosen case or table).
    void vigia(std::function<QString()> valor);
    // Controls that are no input of the run (the PDF choice panel).
    void naoVigia(QWidget* area) { m_execucao.naoVigia(area); }

    // The fixed-pitch font of the dotted captions, so that they line up.
    static QFont fonteFixa();

    // True until the window's first activation has loaded the preferences: each window loads them once.
    virtual bool& primeiraAtivacao() const { return m_primeiraAtivacao; }
    virtual void carregaPreferencias() = 0;
    // Called once on closing, only when the tables opened.
    virtual void guardaUltimo() {}
    // Called once on closing, whatever happened to the tables.
    virtual void aoFechar() {}

    // Makes a box a number box: the parameter it edits and the mask it is shown with (whose decimals are the ones
    // the box takes). The parameters live in the unit's state, which outlives the window.
    void caixaNumero(QLineEdit* caixa, double& variavel, const QString& mascara);
    // caixaNumero for each box of a table, in its order (the order numerosValidos checks them in).
    struct CaixaDoParametro {
        QLineEdit* caixa;
        double* variavel;
        QString mascara;
    };
    void caixasNumero(std::initializer_list<CaixaDoParametro> caixas);
    // The parameter a number box edits; nullptr for any other box.
    double* variavelDa(QLineEdit* caixa) const;
    QString formatoDa(QLineEdit* caixa) const;
    // The box's exit rule (JulgaSaidaNumero): a number read sets its parameter and is shown in the box's format; an
    // emptied box stays empty (the run counts it as 0, the user is told); anything else is refused with a message,
    // the box shows its earlier text and keeps the focus. False when refused.
    bool saiCaixaNumero(QLineEdit* caixa, Qt::FocusReason razao = Qt::OtherFocusReason);
    // What a box showed when the focus entered it (what a refused text gives way to).
    QString textoAoEntrar(QLineEdit* caixa) const;
    // A button pressed from the keyboard leaves the focus in the box being typed: its exit rule runs first, so
    // the run uses what the box shows (soSeAlterada: only when its text was edited).
    bool saiCaixaEmFoco(bool soSeAlterada);
    // A box left with something that is not a number would run with the parameter's older value, which the box
    // does not show: the first such box, in the order they were listed, is reported and focused, and the run
    // waits. ignora: boxes that do not count for this run.
    bool numerosValidos(const std::function<bool(QLineEdit*)>& ignora = {});
    // Both of the above, for a box whose text was edited.
    bool caixasNumericasValidas(const std::function<bool(QLineEdit*)>& ignora = {});
    // An emptied box counts as 0: its parameter becomes 0 for the run and keeps it afterwards.
    void zeraParametrosDasCaixasVazias();

    // Runs the opening of the tables under the hourglass and keeps whether it succeeded.
    void abreSobAmpulheta(const std::function<bool()>& abre);
    // A button of the top row, found by its objectName; no hint leaves the tooltip untouched.
    static QPushButton* botaoDaFila(QWidget* janela, QBoxLayout* fila, const char* nome, const QString& texto,
                                    const QString& dica = {});
    // An empty row for the buttons, added to `raiz`.
    static QBoxLayout* novaFilaBotoes(QBoxLayout* raiz);
    // Shows a preference in its box's format; the parameter takes what the box then reads, so both agree.
    static void mostraPadrao(QLineEdit* caixa, const QString& mascara, double valor, double& variavel);

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Leaving a number box applies its exit rule. A window that filters more calls this for what it leaves alone.
    bool eventFilter(QObject* alvo, QEvent* e) override;

    bool m_tabelasAbertas = false;

private:
    struct CaixaNumero {
        double* variavel;
        QString mascara;
    };
    QHash<QLineEdit*, CaixaNumero> m_caixas;
    QList<QLineEdit*> m_ordemCaixas;
    QHash<QLineEdit*, QString> m_textoAoEntrar;
    QList<QObject*> m_gradesFechamAoSair;
    bool m_quadroFixo;
    bool m_fechando = false;
    bool m_novoLigado = false;
    mutable bool m_primeiraAtivacao = true;
    ExecucaoGuardada m_execucao;
};

} // namespace quintara
