#pragma once
#include "calculo/RegistroBase.h"

class QComboBox;
class QPushButton;

namespace quintara {
class DbCheckBox;
class DbComboBox;
class DbDateEdit;
class DbGrid;
class EditorParcela;
class PaginaExpurgos;

// "Cadastro Cálculo de F. G. T. S": the FGTS accounts (PROCESSOFGTS) with their statement entries (PARCELAFGTS),
// the statement import from a worksheet and the revision window.
class TFormCalculoFGTS : public RegistroBase {
    Q_OBJECT
public:
    enum { PaginaLancamentos = 2, PaginaExpurgosIndice = 3 };

    explicit TFormCalculoFGTS(QWidget* parent = nullptr);
    ~TFormCalculoFGTS() override;

    static ConfigRegistro configuracao();

    Dataset* TableProcesso() const { return caso(); }
    Dataset* Tableparcela() const { return m_parcela; }
    Dataset* TableExpurgos() const { return m_expurgos; }

    // The statement import of "Capturar Extrato" (sheet from 1).
    void IMPORTAEXCEL(const QString& caminho, int SheetIndex);
    // Sum of credits minus sum of debits of the current account, as the totals line shows it.
    double totalLancado() const;

public Q_SLOTS:
    void BtnGerarParcelasClick();
    void BtnExemploExtratoClick();

protected:
    void acaoNovo(int pagina) override;
    void botaoModulo(const QString& key) override;
    Dataset* tabelaDoBotao(const QString& key, int pagina) const override;
    void paginaMudou(int pagina) override;

private:
    void montaDados();
    void atualizaTotais();

    Dataset* m_parcela = nullptr;
    Dataset* m_expurgos = nullptr;
    EditorParcela* m_editor = nullptr;
    PaginaExpurgos* m_paginaExpurgos = nullptr;
    DbGrid* m_grade = nullptr;
    QComboBox* PlanilhaComboBox = nullptr;
    QLabel* lbltotallancado = nullptr;
    QLabel* lblqtdparcelas = nullptr;
};

// Registers "F. G. T. S" in the main menu.
void registraFgts();

} // namespace quintara
