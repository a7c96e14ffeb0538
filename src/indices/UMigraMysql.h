#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QPushButton;

namespace quintara {

// The MySQL server the index copy writes to. Address and account come from the settings file (section "MySQL":
// Host, Porta, Usuario, Banco); the password is never kept there.
struct ConexaoMysql {
    QString servidor = QStringLiteral("localhost");
    int porta = 3306;
    QString usuario = QStringLiteral("root");
    QString banco = QStringLiteral("quintaraweb");

    static ConexaoMysql dasConfiguracoes();
};

struct ResultadoMigracao {
    bool ok = false;
    int registros = 0;   // rows the server holds from this copy (0 when it was undone)
    QString erro;        // what went wrong, in Portuguese
};

// Copies every row of the local INDICE, in key order, into the server's table "indice" (TABELA, DATATABELA,
// PERCENTUAL with four decimals). The copy is one transaction: a row the server refuses, or one it stores changed
// (any warning it gives), undoes the whole copy, so a failed run never leaves half a table behind. Refused before
// anything is written: a server table that cannot undo (MyISAM and the like) and a PERCENTUAL column that would
// round the values (fewer than four decimals, float). Every value travels as a bound parameter.
ResultadoMigracao MigraIndices(const ConexaoMysql& conexao, const QString& senha);

// Name of the environment variable that may hold the server password (it is asked for otherwise).
inline const char* const VariavelSenhaMysql = "QUINTARA_MYSQL_SENHA";
// The password of the connection: the environment variable when it is set, otherwise typed by the user;
// nullopt when the user cancelled.
std::optional<QString> SenhaMysql(const ConexaoMysql& conexao);

// The small tool window behind the main window's hidden button (object name "Form2"): one button, "Migrar".
class JanelaMigraMysql : public QDialog {
    Q_OBJECT
public:
    explicit JanelaMigraMysql(QWidget* parent = nullptr);

    // "Migrar": asks for the password, copies, and reports a failure in a message box.
    void migrar();

    QPushButton* botaoMigrar() const { return m_migrar; }
    QLabel* situacao() const { return m_situacao; }
    const ResultadoMigracao& ultimoResultado() const { return m_resultado; }

private:
    QPushButton* m_migrar = nullptr;
    QLabel* m_situacao = nullptr;
    ResultadoMigracao m_resultado;
};

// Wires the tool to the main window's hidden button.
void registraMigraMysql();

} // namespace quintara
