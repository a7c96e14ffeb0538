#pragma once
#include "calculo/RegistroBase.h"

#include <QList>

class QLabel;

namespace quintara {
class DbDateEdit;
class DbGrid;
class DbLineEdit;

// "Cadastro de Processos" of the financing module: financing processes (PROCESSOFIN) and their contracts
// (PARCELAFIN), one page per amortisation system, each showing only the contracts of its system.
class TFormFinanciamento : public RegistroBase {
    Q_OBJECT
public:
    enum { PaginaPrice = 2, PaginaSAC = 3, PaginaGAUSS = 4 };

    explicit TFormFinanciamento(QWidget* parent = nullptr);
    ~TFormFinanciamento() override;

    static ConfigRegistro configuracao();

    Dataset* TableProcesso() const { return caso(); }
    Dataset* TableParcela() const { return m_parcela; }

    // The controls of one system page.
    struct PaginaSistema {
        QString tipoSistema;   // "PRICE", "SAC", "GAUSS"
        DbGrid* grade = nullptr;
        DbLineEdit* EditValorBem = nullptr;
        DbLineEdit* EditValorEntrada = nullptr;
        DbLineEdit* EditValorFinanciado = nullptr;
        DbDateEdit* EditDataInicial = nullptr;
        QLabel* descricao = nullptr;
    };
    const PaginaSistema& pagina(int indice) const { return m_sistemas.at(indice - PaginaPrice); }
    // TipoSistema of a page ("" on the search and case pages).
    static QString tipoDaPagina(int pagina);

    static QString descricaoPrice();
    static QString descricaoSAC();
    static QString descricaoGAUSS();

protected:
    void acaoNovo(int pagina) override;
    void acaoSalvar(int pagina) override;
    void botaoModulo(const QString& key) override;
    void paginaMudou(int pagina) override;

private:
    PaginaSistema montaPagina(const QString& tipo, const QString& descricao, int indice);

    Dataset* m_parcela = nullptr;
    QList<PaginaSistema> m_sistemas;
    int m_paginaCorrente = PaginaDados;
    bool m_voltandoPagina = false;
};

// Puts the window in the main window's menu.
void registraFinanciamento();

} // namespace quintara
