#pragma once
#include "calculo/RegistroBase.h"

class QPushButton;

namespace quintara {
class DbGrid;
class EditorParcela;

// "Cadastro de Processos Cálculo Beneficio": the benefit cases (PROCESSOCJF) and their monthly instalments
// (PARCELACJF), with the buttons that open the benefit calculation, the Federal-Justice index window and the
// instalment generator.
class TFormProcessoCJF : public RegistroBase {
    Q_OBJECT
public:
    enum { PaginaParcelas = 2 };

    explicit TFormProcessoCJF(QWidget* parent = nullptr);
    ~TFormProcessoCJF() override;

    static ConfigRegistro configuracao();

    Dataset* TableProcesso() const { return caso(); }
    Dataset* TableParcela() const { return m_parcela; }
    EditorParcela* editorParcela() const { return m_editor; }
    DbGrid* gradeParcelas() const { return m_grade; }
    QPushButton* BtnExcluirTodas() const { return m_excluirTodas; }

    // "Gerar Parcelas" and "Excluir Todas".
    void gerarParcelas();
    void excluirTodas();

protected:
    void acaoNovo(int pagina) override;
    void botaoModulo(const QString& key) override;
    void paginaMudou(int pagina) override;

private:
    Dataset* m_parcela = nullptr;
    EditorParcela* m_editor = nullptr;
    DbGrid* m_grade = nullptr;
    QPushButton* m_excluirTodas = nullptr;
};

// Registers "Calc. Previdenciário" in the main menu.
void registraProcessoCJF();

} // namespace quintara
