#pragma once
#include <QWidget>

namespace quintara {
class Dataset;
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class RecordToolbar;

// The savings index window: the daily savings yields of INDPOUP (date, yield and the purge rate of the day) that
// the savings correction reads. An MDI child under JanelaIndiceAberta, opened by the savings case register.
class TFormIndicePoupanca : public QWidget {
    Q_OBJECT
public:
    explicit TFormIndicePoupanca(QWidget* parent = nullptr);
    ~TFormIndicePoupanca() override;

    // Opens the window (one index window at a time; Top 0, Left 200). nullptr when another index window is open.
    static QWidget* abre();

    bool tabelaAberta() const { return m_aberta; }
    Dataset* tableIndice() const { return m_indice; }
    RecordToolbar* toolbar() const { return m_toolbar; }
    DbGrid* grid() const { return m_grid; }
    DbDateEdit* caixaData() const { return m_editData; }
    DbLineEdit* caixaValor() const { return m_editValor; }
    QWidget* painel() const { return m_painel; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void montaTela();
    void botaoClicado(const QString& key);
    void novo();
    void fecha();
    bool aplicaCaixaValor();
    void saiCaixaValor();
    void focoMudou(QWidget* antes, QWidget* agora);

    bool m_aberta = false;
    Dataset* m_indice = nullptr;
    RecordToolbar* m_toolbar = nullptr;
    DbGrid* m_grid = nullptr;
    QWidget* m_painel = nullptr;
    DbDateEdit* m_editData = nullptr;
    DbLineEdit* m_editValor = nullptr;
};

// The savings register's "Índices" button.
QWidget* abreIndicePoupanca();

} // namespace quintara
