#pragma once
#include "calculo/RegistroBase.h"
#include "financiamento/RelatoriosFinanciamento.h"

#include <QHash>

class QComboBox;
class QPushButton;

namespace quintara {
class DbGrid;
class EditorParcela;

// "Cadastro de Processos de Revisão de Cálculo de Leasing": leasing contracts (PROCESSOLEASING) and the schedule
// each one generates (PARCELALEASING), with its report and workbook export.
class TFormProcessoLEASING : public RegistroBase {
    Q_OBJECT
public:
    enum { PaginaParcelas = 2 };

    explicit TFormProcessoLEASING(QWidget* parent = nullptr);
    ~TFormProcessoLEASING() override;

    static ConfigRegistro configuracao();

    Dataset* TableProcesso() const { return caso(); }
    Dataset* TableParcela() const { return m_parcela; }
    EditorParcela* editorParcela() const { return m_editor; }
    DbGrid* gradeParcelas() const { return m_grade; }
    QComboBox* ComboBoxPeriodo = nullptr;
    QPushButton* BtnGerarParcelas = nullptr;

    // "Gerar Parcelas": CalculaValores, then GeraParcelas.
    void BtnGerarParcelasClick();
    // The contract row as it stands.
    ContratoLeasingRelatorio contratoAtual() const;
    // What the report of this contract's stored schedule states (see geracoes).
    GeracaoLeasing geracaoImpressa(const QString& identificacao, const QVector<LinhaLeasing>& linhas) const;

protected:
    void acaoNovo(int pagina) override;
    void botaoModulo(const QString& key) override;
    void paginaMudou(int pagina) override;

private:
    void montaPaginaDados();
    void imprime();
    void exportaExcel();
    // Makes the contract with this key current, whatever the order shown.
    bool vaiParaContrato(const QString& identificacao);

    Dataset* m_parcela = nullptr;
    EditorParcela* m_editor = nullptr;
    DbGrid* m_grade = nullptr;
    // The generations made in this window, by contract. A schedule stored before (or by another window) has none:
    // its report takes the period its rows show.
    QHash<QString, GeracaoLeasing> m_geracoes;
};

// Puts the window in the main window's menu.
void registraLeasing();

} // namespace quintara
