#pragma once
#include "core/DadosUsuario.h"

#include <QDialog>
#include <QHash>
#include <QVariant>
#include <optional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace quintara {
class Dataset;
class DbComboBox;
class DbDateEdit;
class DbLineEdit;
class RecordToolbar;

// The preferences: the single PREFER row (report titles, default tables, rates, fine and fees with their change
// dates, the bank-slip account, the condominium and FGTS defaults) and the user's identification, which is kept
// in the settings file and saved together with the row.
class TFormPreferencia : public QDialog {
    Q_OBJECT
public:
    explicit TFormPreferencia(QWidget* parent = nullptr);
    ~TFormPreferencia() override;

    // False when a table could not be opened: the window is not to be used.
    bool tabelasAbertas() const { return m_abertas; }
    Dataset* tablePreferencia() const { return m_prefer; }
    RecordToolbar* toolbar() const { return m_toolbar; }

    // The main menu's item: hourglass, create, show modally, free.
    static void executa(QWidget* parent = nullptr);

    // The bank button: the picker, then the chosen bank into the row.
    void SpeedButtonBancoClick();

    // The step of a number box when it is left: cleaned, converted and stored. False (with a message, the field
    // keeping its previous value) when the text is not a number or a refused negative.
    // `razao`: how the focus left the box (none: applied before a toolbar action).
    bool saiDaCaixaNumero(QLineEdit* caixa, std::optional<Qt::FocusReason> razao = std::nullopt);

protected:
    void done(int r) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    struct CaixaNumero {
        QString campo;
        bool recusaNegativo = false;
    };
    struct CaixaUsuario {
        QLineEdit* caixa;
        QString DadosUsuario::*campo;
    };

    void montaJanela();
    void montaBarra(QVBoxLayout* raiz);
    QGroupBox* montaPrincipal();
    int montaJurosPrincipal(QWidget* principal, QGridLayout* g, int r);
    QGroupBox* montaConta();
    QGroupBox* montaCondominio();
    QGroupBox* montaFgts();
    QGroupBox* montaUsuario();
    void ligaSinais();
    DbComboBox* escolhaTabela(const QString& label, const QString& nome, const QString& campo, QWidget* grupo,
                              QGridLayout* grade, int linha, QList<DbComboBox*>& lista);
    void abreTabelas();
    void preencheEscolhasTabela();
    DbLineEdit* caixaNumero(const QString& nome, const QString& campo, bool recusaNegativo);
    DbLineEdit* caixaInteiro(const QString& nome, const QString& campo);
    QLineEdit* caixaUsuario(const QString& nome, QString DadosUsuario::*campo, int largura);
    void ligaCaixaUsuario(QLineEdit* caixa, QString DadosUsuario::*campo);
    bool aplicaCaixaComFoco();
    void toolbarClicked(const QString& key);
    void atualizaRotuloData(QLabel* rotulo, const QString& textoData);
    void mostraUsuario();
    bool validaUsuario();
    void gravaUsuario();

    Dataset* m_prefer = nullptr;
    Dataset* m_tabela = nullptr;
    Dataset* m_tabelaCondominio = nullptr;
    Dataset* m_banco = nullptr;
    bool m_abertas = false;

    RecordToolbar* m_toolbar = nullptr;
    QHash<QLineEdit*, CaixaNumero> m_numeros;
    QHash<QLineEdit*, QVariant> m_valorAoEntrar;
    QList<DbComboBox*> m_escolhasTabela;
    QList<DbComboBox*> m_escolhasTabelaCondominio;
    DbDateEdit* m_data1 = nullptr;
    DbDateEdit* m_data2 = nullptr;
    QLabel* m_rotuloJuros2 = nullptr;
    QLabel* m_rotuloJuros3 = nullptr;

    DadosUsuario m_usuario;
    QList<CaixaUsuario> m_caixasUsuario;
    bool m_mostrandoUsuario = false;
};

// Puts the window in the main window's menu.
void registraPreferencias();

} // namespace quintara
