#pragma once
// The FGTS revision window: the user chooses an account (or several for a summary), the index table, the final
// date, the interest rate and the fees, and runs the revision; the run fills and shows its report. The arithmetic
// is MotorFgts's; this window gathers the parameters and loads the data once per account.

#include "calculo/JanelaCalculoBase.h"

#include "report/Relatorio.h"
#include "fgts/CarregaDadosFgts.h"
#include "fgts/MemoriaFgts.h"
#include "fgts/MotorFgts.h"
#include "fgts/RelatoriosFgts.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace quintara {

class Dataset;
class DbGrid;


class TFormAtualizaFGTS : public JanelaCalculoBase {
    Q_OBJECT
public:
    explicit TFormAtualizaFGTS(QWidget* parent = nullptr);
    ~TFormAtualizaFGTS() override;

    // The last report the run filled (the account's own, or the summary) and the last account run.
    const Relatorio& ultimoRelatorio() const { return m_relatorio; }
    const ResultadoFgts& ultimoResultado() const { return m_resultado; }
    const QList<LinhaResumoFgts>& ultimoResumo() const { return m_resumo; }
    // What the unit keeps for the next opening, as this window holds it now.
    const MemoriaFgts& Memoria() const { return m_memoria; }

public Q_SLOTS:
    void BitBtnProcessarClick();
    void BitBtnexportarClick();
    void BitBtnNovaClick();
    void SpeedButtonProcessoClick();

protected:
    void carregaPreferencias() override;
    void guardaUltimo() override;
    void aoFechar() override;

private:
    void montaJanela();
    void montaBotoes(QVBoxLayout* v);
    void montaConta(QVBoxLayout* v);
    void montaSelecaoResumo(QVBoxLayout* v);
    void montaHonorarios(QVBoxLayout* v);
    void montaTabela(QVBoxLayout* v);
    void montaJuros(QVBoxLayout* v);
    void montaCaixasNumero();
    void ligaSinais();
    void mostraSaldoFinalCEF(int incidencia);
    void roda();
    ParametrosFgts parametros(const QDate& T, const TabelasFgts& tabelas) const;
    void estadoAposCalculo(bool calculado);
    void resumoMudou(bool marcado);
    TituloFgts titulo() const;
    QString nomeTipoCalculo(int codigo) const;
    void emite();

    Dataset* m_tabela = nullptr;
    Dataset* m_indice = nullptr;
    Dataset* m_moeda = nullptr;
    Dataset* m_processo = nullptr;
    Dataset* m_parcela = nullptr;
    Dataset* m_preferencia = nullptr;

    QPushButton* BitBtnProcessar = nullptr;
    QPushButton* BitBtnNova = nullptr;
    QPushButton* BitBtnexportar = nullptr;
    QPushButton* BitBtnSair = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* LabelIdentificacao = nullptr;
    QPushButton* SpeedButtonProcesso = nullptr;
    QCheckBox* ChkResumo = nullptr;
    QLineEdit* EditHonorarios = nullptr;
    QLineEdit* EditHonorariosv = nullptr;
    QComboBox* IncidenciaHonAdvocacitosComboBox = nullptr;
    QLabel* LabelSaldoFinalCEF = nullptr;
    QLineEdit* EditSaldoFinalCEF = nullptr;
    QPushButton* BitBtnTabela = nullptr;
    QLineEdit* MaskEditUltima = nullptr;
    QGroupBox* GroupBoxJuros = nullptr;
    QLineEdit* EditJuros = nullptr;
    QComboBox* cbxtaxajuros = nullptr;
    QLabel* WaitPnl = nullptr;
    DbGrid* DBGridProcessoFiltro1 = nullptr;
    DbGrid* DBGridTabela = nullptr;
    QWidget* SelectProcessPnl = nullptr;
    QListWidget* ProcessosCheckListBox = nullptr;

    MemoriaFgts m_memoria;
    Relatorio m_relatorio;
    QString m_nomePdf;   // the PDF name proposed for m_relatorio: its case and target date
    ResultadoFgts m_resultado;
    QList<LinhaResumoFgts> m_resumo;
};

} // namespace quintara
