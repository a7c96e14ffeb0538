#pragma once
#include <QDialog>

class QListWidget;
class QProgressBar;
class QPushButton;

namespace quintara {
class Dataset;

// "Reindexação de Tabelas": rebuilds the indexes of the chosen shared tables. The tables keep the names the
// users of earlier versions know ("INDICE.DB"); the work is done on the tables of the data folder.
class TFormReindex : public QDialog {
    Q_OBJECT
public:
    explicit TFormReindex(QWidget* parent = nullptr);

    QListWidget* ListaDisponiveis() const { return m_origem; }
    QListWidget* ListaReindexar() const { return m_destino; }
    QPushButton* BtnIncluir() const { return m_incluir; }
    QPushButton* BtnIncluirTodas() const { return m_incluirTodas; }
    QPushButton* BtnExcluir() const { return m_excluir; }
    QPushButton* BtnExcluirTodas() const { return m_excluirTodas; }
    QPushButton* BitBtnProcessar() const { return m_processar; }
    QPushButton* BitBtnSair() const { return m_sair; }
    QPushButton* BitBtnAjuda() const { return m_ajuda; }
    QProgressBar* Gauge() const { return m_gauge; }
    Dataset* TableGenerica() const { return m_tabela; }

    // The tables offered, as listed.
    static QStringList tabelasDisponiveis();

    void IncluirClick();
    void IncluirTodasClick();
    void ExcluirClick();
    void ExcluirTodasClick();
    void BitBtnProcessarClick();
    void BitBtnAjudaClick();

    // The menu's hidden "Reparar Tabelas" item.
    static void executa(QWidget* parent = nullptr);

private:
    void moveItens(QListWidget* de, QListWidget* para, bool todas);
    void atualizaBotoes();

    QListWidget* m_origem = nullptr;
    QListWidget* m_destino = nullptr;
    QPushButton* m_incluir = nullptr;
    QPushButton* m_incluirTodas = nullptr;
    QPushButton* m_excluir = nullptr;
    QPushButton* m_excluirTodas = nullptr;
    QPushButton* m_processar = nullptr;
    QPushButton* m_sair = nullptr;
    QPushButton* m_ajuda = nullptr;
    QProgressBar* m_gauge = nullptr;
    Dataset* m_tabela = nullptr;
};

// Rebuilds every index of one table of the data folder: an index of the table's layout that has gone
// missing is created again, then all its indexes (the primary key's included) are rebuilt from the rows.
// One transaction; false with the reason in *erro.
bool ReindexaTabela(const QString& tabela, QString* erro = nullptr);

// Wires the menu's hidden "Reparar Tabelas" item to the window.
void registraReparaTabelas();

} // namespace quintara
