#pragma once
#include "JanelaIndiceBase.h"
#include "VariacaoIndice.h"
#include "report/Relatorio.h"

#include <QDate>

class QAbstractTableModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace quintara {
class CaixaExportacaoExcel;
class DbLabel;
class DbDateEdit;
class DbRadioGroup;
class ModeloVariacao;

// The index tables window: the catalogue of index tables (TABELA), the values of the current table (INDICE), the
// currency changes (MOEDA), the accumulated variation of a table over a period as a grid and a line chart, and the
// listing of a table's values. An MDI child under JanelaIndiceAberta.
class TFormIndice : public JanelaIndiceBase {
    Q_OBJECT
public:
    enum Pagina { PaginaTabelas = 0, PaginaIndices = 1, PaginaMoedas = 2, PaginaVariacao = 3 };

    explicit TFormIndice(QWidget* parent = nullptr);
    ~TFormIndice() override;

    // Opens the window from the main menu or a module's "Índices" button (one at a time; Top 0, Left 200).
    static QWidget* abre();

    // What the activation handler does (also called by tests).
    void formActivate() override;

    CaixaExportacaoExcel* caixaExportacao() const { return m_exportacao; }

    // The in-memory variation rows shown by the grid and the chart of the variation page.
    const QVector<LinhaVariacao>& linhasVariacao() const { return m_linhasVariacao; }
    QLineSeries* serieVariacao() const { return m_serie; }
    // The listing "Imprimir" prints: the current table in the variation filter of the moment.
    Relatorio montaListagem() const;

protected:
    QList<Dataset*> tabelasAoFechar() const override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    // Layout.
    void montaTela();
    QWidget* montaPaginaTabelas();
    QWidget* montaPaginaIndices();
    QWidget* montaPaginaMoedas();
    QWidget* montaPaginaVariacao();

    // Behaviour.
    void abreTabelas();
    void botaoClicado(const QString& key);
    void novo();
    void exclui();
    void excluiTabela();
    void imprime();
    void paginaMudou(int nova);
    Dataset* tabelaDaPagina(int pagina) const;
    void tabelaMudou();               // DataSourceTabelaDataChange
    void adaptaAoTipo(const QString& tipo);
    void procuraAno();
    void tipoClicado(int item);       // DBRadioGroup1Click
    bool antesDeGravarTabela();
    bool antesDeGravarMoeda();        // TableMoedaBeforePost
    bool antesDeExcluirMoeda();       // TableMoedaBeforeDelete
    QDate dataMoedaGravada() const;
    void mostraPaginaVariacao();      // TabSheet1Show
    void mostraVariacao();            // Button1Click
    void preencheVariacao(const ResultadoVariacao& r);
    void atualizaGrafico();
    QString tipoAtual() const;
    QVector<ValorIndice> valoresDoFiltro() const;

    // The variation filter: the whole current table, or the period of the last "Mostrar Variação".
    bool m_filtroPeriodo = false;
    QDate m_periodoInicio, m_periodoFim;
    QVector<LinhaVariacao> m_linhasVariacao;

    DbLabel* m_labelNome = nullptr;
    // Tabelas
    DbRadioGroup* m_radioTipo = nullptr;
    CaixaExportacaoExcel* m_exportacao = nullptr;
    // Indices
    QLineEdit* m_editAno = nullptr;
    QLineEdit* m_editTabela = nullptr;
    QLabel* m_labelData = nullptr;
    QLabel* m_labelValor = nullptr;
    DbLineEdit* m_editVariacao = nullptr;
    QVariant m_variacaoAoEntrar;   // what the variation held when its box was entered
    // Mudancas de Moeda
    DbGrid* m_gridMoedas = nullptr;
    DbDateEdit* m_editDataMoeda = nullptr;
    DbLineEdit* m_editDivisor = nullptr;
    // Variação do índice
    QLineEdit* m_dataInicial = nullptr;
    QLineEdit* m_dataFinal = nullptr;
    QPushButton* m_botaoVariacao = nullptr;
    QLabel* m_labelDias = nullptr;
    QTableView* m_gridVariacao = nullptr;
    ModeloVariacao* m_modeloVariacao = nullptr;
    QChartView* m_chartView = nullptr;
    QLineSeries* m_serie = nullptr;
    QDateTimeAxis* m_eixoX = nullptr;
    QValueAxis* m_eixoY = nullptr;
};

// Wires the window to the main menu item "Índices".
void registraJanelaIndices();

} // namespace quintara
