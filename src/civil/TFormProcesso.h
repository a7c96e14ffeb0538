#pragma once
#include "calculo/RegistroBase.h"

#include <functional>

namespace quintara {
class DbGrid;
class EditorParcela;
class PaginaExpurgos;

// "Cadastro de Processos": the civil cases with their entries (PARCELA) and inflation purges (EXPURGOS).
class TFormProcesso : public RegistroBase {
    Q_OBJECT
public:
    enum { PaginaParcelas = 2, PaginaExpurgosIndice = 3 };

    explicit TFormProcesso(QWidget* parent = nullptr);
    ~TFormProcesso() override;

    Dataset* TableProcesso() const { return caso(); }
    Dataset* Tableparcela() const { return m_parcela; }
    Dataset* TableExpurgos() const { return m_expurgos; }
    Dataset* TableMoeda() const { return moeda(); }
    EditorParcela* editorParcela() const { return m_editor; }
    PaginaExpurgos* paginaExpurgos() const { return m_paginaExpurgos; }
    DbGrid* gradeParcelas() const { return m_gradeParcelas; }

    // The windows the register opens are built by other units, which plug them in here (before the register
    // is created). Without one (or after defineJanela(j, {})), its button stays disabled. Each runs modally and
    // is gone when it returns; the register refreshes its entries afterwards.
    enum class Janela { Imprimir, Pensao, Duplicar, GerarParcelas };
    using AbreJanela = std::function<void(TFormProcesso&)>;
    static void defineJanela(Janela j, AbreJanela abre);

    static ConfigRegistro configuracao();

protected:
    void acaoNovo(int pagina) override;
    void botaoModulo(const QString& key) override;

private:
    void gerarParcelas();

    Dataset* m_parcela = nullptr;
    Dataset* m_expurgos = nullptr;
    EditorParcela* m_editor = nullptr;
    PaginaExpurgos* m_paginaExpurgos = nullptr;
    DbGrid* m_gradeParcelas = nullptr;
};

// Puts the window in the main window's menu.
void registraProcessos();

} // namespace quintara
