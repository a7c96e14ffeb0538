#pragma once
#include "JanelaIndiceBase.h"

namespace quintara {
class DbDateEdit;

// The savings index window: the daily savings yields of INDPOUP (date, yield and the purge rate of the day) that
// the savings correction reads. An MDI child under JanelaIndiceAberta, opened by the savings case register. It is
// the values page of the index windows with one table and one page: no catalogue, whole dates, and the value in
// `Valor`.
class TFormIndicePoupanca : public JanelaIndiceBase {
    Q_OBJECT
public:
    explicit TFormIndicePoupanca(QWidget* parent = nullptr);
    ~TFormIndicePoupanca() override;

    // Opens the window (one index window at a time; Top 0, Left 200). nullptr when another index window is open.
    static QWidget* abre();

    // Activation does nothing.
    void formActivate() override;

    bool tabelaAberta() const { return tabelasAbertas(); }
    DbGrid* grid() const { return m_gridIndices; }
    DbDateEdit* caixaData() const { return m_editDia; }
    DbLineEdit* caixaValor() const { return m_editValor; }
    QWidget* painel() const { return m_painel; }

protected:
    QList<Dataset*> tabelasAoFechar() const override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void montaTela();
    void botaoClicado(const QString& key);
    void novo();
    void salva();

    // The day is typed whole, through the date mask (the monthly box of the other windows does not fit).
    DbDateEdit* m_editDia = nullptr;
    QWidget* m_painel = nullptr;
};

// The savings register's "Índices" button.
QWidget* abreIndicePoupanca();

} // namespace quintara
