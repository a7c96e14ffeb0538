#pragma once
#include "calculo/RegistroBase.h"
#include "poupanca/CorrecaoPoupanca.h"

#include <QList>

class QLabel;
class QPlainTextEdit;

namespace quintara {
class DbCheckBox;
class DbDateEdit;
class DbGrid;
class DbLineEdit;


// The controls of one plan page.
struct PaginaPlano {
    QWidget* pagina = nullptr;
    QWidget* caixas = nullptr;     // every box of the row, closed until the row has a valid anniversary date
    DbGrid* grade = nullptr;
    DbDateEdit* dataInicial = nullptr;
    QLabel* moeda = nullptr;
    DbLineEdit* valor = nullptr;
    DbLineEdit* porcentagem = nullptr;
    QPlainTextEdit* nota = nullptr;
    DbLineEdit* baseCalc = nullptr;
    DbLineEdit* historico = nullptr;
    DbCheckBox* juros = nullptr;
    DbDateEdit* dataJuros = nullptr;
    QWidget* quadroDataJuros = nullptr;   // enabled while the row's interest flag is on
    DbCheckBox* correcao = nullptr;
};

// "Cadastro de Processos" of the savings cases (PROCESSOPOUP) with one page per economic plan, each holding at
// most one balance row (PARCPOUP) of the case.
class TFormCardenetaPoupanca : public RegistroBase {
    Q_OBJECT
public:
    enum { PrimeiraPaginaPlano = 2 };

    explicit TFormCardenetaPoupanca(QWidget* parent = nullptr);
    ~TFormCardenetaPoupanca() override;

    static ConfigRegistro configuracao();

    Dataset* TableProcesso() const { return caso(); }
    Dataset* TableParcela() const { return m_parcela; }
    const PaginaPlano& paginaPlano(int i) const { return m_planos[i]; }
    // The plan letter of a page ("" on the search and case pages).
    QString letraDaPagina(int pagina) const;

protected:
    void acaoNovo(int pagina) override;
    void botaoModulo(const QString& key) override;
    void paginaMudou(int pagina) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void montaPagina(int i);
    void aplicaFiltro();
    void calculaBase(int i);
    void atualizaDataJuros();

    Dataset* m_parcela = nullptr;
    QList<PaginaPlano> m_planos;
    QString m_letraEmEdicao;   // plan of the row being edited or inserted
};

// Puts the window in the main window's menu.
void registraPoupanca();

} // namespace quintara
