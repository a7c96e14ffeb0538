#pragma once
#include "calculo/RegistroBase.h"

namespace quintara {
class DbGrid;
class EditorParcela;

// "Cadastro de Apartamentos/Lojas Condomínio": the units of condominiums (PROCESSOCONDO) with their overdue fees
// (PARCELACONDO). From it the user opens the condominium calculation and the index tables.
class TFormProcessoCONDO : public RegistroBase {
    Q_OBJECT
public:
    enum { PaginaParcelas = 2 };

    explicit TFormProcessoCONDO(QWidget* parent = nullptr);
    ~TFormProcessoCONDO() override;

    static ConfigRegistro configuracao();

    Dataset* TableProcesso() const { return caso(); }
    Dataset* TableParcela() const { return m_parcela; }
    EditorParcela* editorParcela() const { return m_editor; }
    DbGrid* gradeParcelas() const { return m_gradeParcelas; }

protected:
    void acaoNovo(int pagina) override;
    void botaoModulo(const QString& key) override;
    void paginaMudou(int pagina) override;

private:
    Dataset* m_parcela = nullptr;
    EditorParcela* m_editor = nullptr;
    DbGrid* m_gradeParcelas = nullptr;
};

// Registers "Condomínio" in the main menu.
void registraCondominio();

} // namespace quintara
