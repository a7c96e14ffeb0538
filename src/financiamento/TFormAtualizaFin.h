/*
 * Declares the editable schedule model and the window that runs the financing calculation for a
 * process. ModeloParcelasFin owns a QVector<LinhaFin>: defineLinhas replaces it, and limpa empties
 * it through that same call. The window's MemDataParcelas reads those rows straight from the
 * model, so it returns whatever the grid holds at that moment. The window keeps its datasets and
 * run parameters as plain members and exposes its controls as public pointers. It also owns the
 * last run's statement data, which stays null until a run fills it.
 */
#pragma once
#include "CronogramaFinanciamento.h"
#include "calculo/ExecucaoGuardada.h"

#include <QAbstractTableModel>
#include <QVector>
#include <QWidget>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace quintara {
class Dataset;
class DbGrid;
struct DadosDemonstrativoFin;

// The in-memory schedule (MemDataParcelas) as an editable grid: amounts typed in pt-BR, "Pago (S/N)" chosen
// between "Sim" and "Não".
class ModeloParcelasFin : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column order of the grid; NumColunas is 7, one past ColPago (6), so it equals the count of
    // the seven real columns ColMes (0) to ColPago.
    enum Coluna { ColMes, ColData, ColSaldo, ColPrestacao, ColAmortizacao, ColJuros, ColPago, NumColunas };
    explicit ModeloParcelasFin(QObject* pai = nullptr) : QAbstractTableModel(pai) {}

    // Returns a reference to the model's own vector, so a later defineLinhas or limpa changes what
    // a held reference sees.
    const QVector<LinhaFin>& linhas() const { return m_linhas; }
    void defineLinhas(const QVector<LinhaFin>& linhas);
    // Clearing loads an empty vector, so it takes the same path as defineLinhas.
    void limpa() { defineLinhas({}); }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int papel) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;

private:
    QVector<LinhaFin> m_linhas;
};

// "Execução dos cálculos de financamento": the schedule of the current process's contracts of one system, its
// statement, and its exports to a civil case and to a workbook.
class TFormAtualizaFin : public QWidget {
    Q_OBJECT
public:
    explicit TFormAtualizaFin(QWidget* parent = nullptr);
    ~TFormAtualizaFin() override;

    Dataset* TableProcesso() const { return m_processo; }
    Dataset* TableParcela() const { return m_parcela; }
    // Reads the rows held by m_modelo without a null check, so the model must exist before this is
    // called.
    const QVector<LinhaFin>& MemDataParcelas() const { return m_modelo->linhas(); }
    ModeloParcelasFin* modelo() const { return m_modelo; }
    double TaxaJuros1() const { return m_taxaJuros1; }
    int NumeroPeriodos() const { return m_numeroPeriodos; }
    double IndicePrestacao() const { return m_indicePrestacao; }
    bool tabelasAbertas() const { return m_tabelasAbertas; }
    // The statement's data as the window stands.
    DadosDemonstrativoFin dadosDemonstrativo() const;
    // The last run's statement data (its contract, system and parameters) with the schedule on screen; nullptr
    // before a run.
    const DadosDemonstrativoFin* DemonstrativoDoCalculo() const { return m_demonstrativo.get(); }

    void formActivate();
    void BitBtnProcessarClick();
    void BitBtnNovaClick();
    void BitBtnexportarClick();
    void BitBtnExportarCorrecaoClick();
    void Button3Click();
    void Button4Click();
    void BitBtnExpExcelClick();

    // Controls, by the names tests find them.
    QLineEdit* EditProcesso = nullptr;
    QToolButton* SpeedButtonProcesso = nullptr;
    DbGrid* DBGridProcesso = nullptr;
    QComboBox* cbxPlano = nullptr;
    QLineEdit* EditPeriodos = nullptr;
    QLineEdit* EditJuros = nullptr;
    QLabel* LabelInflacao = nullptr;
    QLineEdit* EditInflacao = nullptr;
    QGroupBox* GroupBoxCarencia = nullptr;
    QLineEdit* EditMeses = nullptr;
    QComboBox* CarenciaTipoComboBox = nullptr;
    QPushButton* BitBtnProcessar = nullptr;
    QPushButton* BitBtnNova = nullptr;
    QPushButton* BitBtnexportar = nullptr;
    QPushButton* BitBtnExportarCorrecao = nullptr;
    QPushButton* BitBtnExpExcel = nullptr;
    QPushButton* BitBtnSair = nullptr;
    QTableView* DBGridParcelas = nullptr;
    QFrame* PanelExportar = nullptr;
    QLineEdit* EditNomeProcesso = nullptr;
    QCheckBox* CheckBoxExpPagas = nullptr;
    QCheckBox* CheckBoxExpNaoPagas = nullptr;
    QRadioButton* RadioExportaSaldo = nullptr;
    QRadioButton* RadioExportaPrestacao = nullptr;
    QCheckBox* CheckBoxDeducao = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QWidget* PanelProcesso = nullptr;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montaTela();
    void montaProcesso(QVBoxLayout* v);
    void montaDadosProcesso(QVBoxLayout* v);
    void montaParametros(QVBoxLayout* v);
    QGroupBox* montaCarencia();
    void montaBotoes(QVBoxLayout* v);
    void montaGradeParcelas(QVBoxLayout* v);
    void montaExportar(QVBoxLayout* v);
    void montaGradeProcessos();
    void ligaSinais();
    void cbxPlanoChange();
    void CarenciaTipoComboBoxChange();
    void limpaTaxa();
    void estadoAntesDoCalculo();
    void estadoAposCalculo();
    void imprimeDemonstrativo(bool pdf);
    void mostraGradeProcessos(bool mostra);
    void fecha();
    SistemaFin sistemaEscolhido() const;

    // Datasets held as plain pointers, null until set; TableProcesso and TableParcela return
    // m_processo and m_parcela as they stand.
    Dataset* m_indpoup = nullptr;
    Dataset* m_moeda = nullptr;
    Dataset* m_processo = nullptr;
    Dataset* m_parcela = nullptr;
    Dataset* m_prefer = nullptr;
    ModeloParcelasFin* m_modelo = nullptr;
    // Zero until set; TaxaJuros1, NumeroPeriodos and IndicePrestacao return these three as they
    // are.
    double m_taxaJuros1 = 0;
    int m_numeroPeriodos = 0;
    double m_indicePrestacao = 0;
    // Reported by tabelasAbertas; false until set.
    bool m_tabelasAbertas = false;
    bool m_primeiraAtivacao = true;
    bool m_fechado = false;
    // The run the statement and the exports state.
    ExecucaoGuardada m_execucao{this};
    // Owns the statement data; DemonstrativoDoCalculo hands out its raw pointer, which becomes
    // invalid when this is reset or the window is destroyed.
    std::unique_ptr<DadosDemonstrativoFin> m_demonstrativo;
};

} // namespace quintara
