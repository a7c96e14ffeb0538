/*
 * Tests MigraIndices, which copies the local INDICE rows into the indice table of a MariaDB
 * database, along with its window and its menu entry. A single server is started for the whole
 * suite. Each test gets a fresh local data folder, a server database recreated by recriaBanco, and
 * settings that point at that server. Tests seed INDICE with gravaIndices and read the server back
 * through linhasNoServidor in arrival order, so both the values and the copy order are checked.
 * The failure cases also check what the server kept.
 */
#include <gtest/gtest.h>

#include "core/Money.h"
#include "MigraMysqlServidor.h"
#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "indices/UMigraMysql.h"
#include "ui/Dialogs.h"

#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QHostAddress>
#include <QSqlQuery>
#include <QTcpServer>

using namespace quintara;
using namespace testsupport;

namespace {

using Kind = ScriptedDialogs::Kind;

// Shared by every test in the suite. falhaServidor keeps the reason the server could not start,
// and SetUp reports it.
ServidorMariaDb* servidor = nullptr;
QString falhaServidor;

const QString kBanco = QStringLiteral("quintaraweb");

// The local values the copy reads, written straight into INDICE (percentual null = no value).
void gravaIndices(const QList<std::tuple<int, QDate, QVariant>>& linhas)
{
    // The rows shipped in the fresh data folder are removed first, so only the given rows are
    // copied.
    executaSql(QStringLiteral("DELETE FROM INDICE"));
    // inTransaction gets false from the first insert that fails, and that fails the assertion.
    ASSERT_TRUE(inTransaction([&] {
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (?, ?, ?)"));
        for (const auto& [tabela, data, percentual] : linhas) {
            q.addBindValue(tabela);
            q.addBindValue(data.toString(Qt::ISODate));
            // A null percentual is bound as a typed null double, not as an untyped invalid
            // QVariant.
            q.addBindValue(percentual.isNull() ? QVariant(QMetaType::fromType<double>()) : percentual);
            if (!q.exec())
                return false;
        }
        return true;
    }));
}

// The server's database as the copy expects it. ID records the order in which rows arrived; the copy never
// names it. `chave`: whether a table and date may appear only once.
// `percentual` and `mecanismo`: the server column's type and the table's engine.
void recriaBanco(bool chave = true, const QString& percentual = QStringLiteral("DECIMAL(11,4)"),
                 const QString& mecanismo = QStringLiteral("InnoDB"))
{
    bool ok = false;
    // The arguments fill %1 with the optional unique key, %2 with the column type and %3 with the
    // engine. With the defaults, the line reads "PERCENTUAL DECIMAL(11,4), UNIQUE KEY chave
    // (TABELA, DATATABELA)) ENGINE=InnoDB".
    const QString saida = servidor->sql(
        QStringLiteral("DROP DATABASE IF EXISTS quintaraweb; CREATE DATABASE quintaraweb; USE quintaraweb;"
                       "CREATE TABLE tabela (CODIGO SMALLINT NOT NULL AUTO_INCREMENT PRIMARY KEY, NOME VARCHAR(32),"
                       " TIPO CHAR(1), COMPOSICAO TEXT) ENGINE=InnoDB;"
                       "CREATE TABLE indice (ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, TABELA SMALLINT NOT NULL,"
                       " DATATABELA DATE, PERCENTUAL %2%1) ENGINE=%3;")
            .arg(chave ? QStringLiteral(", UNIQUE KEY chave (TABELA, DATATABELA)") : QString(), percentual, mecanismo),
        &ok);
    ASSERT_TRUE(ok) << saida.toStdString();
}

// The server's rows in arrival order: "tabela|data|percentual" ("NULL" for no value).
QStringList linhasNoServidor()
{
    bool ok = false;
    const QString saida = servidor->sql(
        QStringLiteral("SELECT TABELA, DATATABELA, IFNULL(PERCENTUAL, 'NULL') FROM indice ORDER BY ID"), &ok, kBanco);
    EXPECT_TRUE(ok) << saida.toStdString();
    QStringList r;
    for (const QString& l : saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        r << l.split(QLatin1Char('\t')).join(QLatin1Char('|'));
    return r;
}

ConexaoMysql conexaoDoTeste()
{
    ConexaoMysql c;
    // The numeric address forces TCP with the program's account. Only the tests' own client uses
    // the root socket.
    c.servidor = QStringLiteral("127.0.0.1");
    c.porta = servidor->porta();
    c.usuario = ServidorMariaDb::usuario();
    c.banco = kBanco;
    return c;
}

void configuraServidor(const ConexaoMysql& c)
{
    // The keys read back by ConexaoMysql::dasConfiguracoes, so the window and the menu reach the
    // test server.
    Settings::setValue(QStringLiteral("MySQL/Host"), c.servidor);
    Settings::setValue(QStringLiteral("MySQL/Porta"), c.porta);
    Settings::setValue(QStringLiteral("MySQL/Usuario"), c.usuario);
    Settings::setValue(QStringLiteral("MySQL/Banco"), c.banco);
}

// Everything the program logs while it runs (the password must never be there).
QMutex mutexLog;
QStringList logCapturado;
// Guarded by a mutex because a message handler can be called from any thread.
void capturaLog(QtMsgType, const QMessageLogContext&, const QString& m)
{
    QMutexLocker l(&mutexLog);
    logCapturado << m;
}

struct SemVariavelDeSenha {
    QByteArray antes;
    bool tinha;
    // Remembers whether the variable was set and what it held, then removes it for the guard's
    // lifetime. The destructor puts the value back, or leaves the variable unset.
    SemVariavelDeSenha() : antes(qgetenv(VariavelSenhaMysql)), tinha(qEnvironmentVariableIsSet(VariavelSenhaMysql))
    {
        qunsetenv(VariavelSenhaMysql);
    }
    ~SemVariavelDeSenha()
    {
        if (tinha)
            qputenv(VariavelSenhaMysql, antes);
        else
            qunsetenv(VariavelSenhaMysql);
    }
};

const QList<std::tuple<int, QDate, QVariant>> kIndices{
    // Written out of key order on purpose: the copy goes by table, then date.
    {24, QDate(2020, 2, 1), 0.17},
    {9, QDate(2020, 1, 1), 0.123456},      // four decimals: 0.1235
    {24, QDate(2020, 1, 1), -0.19},
    {9, QDate(2020, 3, 1), 1234567.89},
    {9, QDate(2020, 2, 1), QVariant()},    // no value
    {1, QDate(1994, 7, 1), -1.23455},      // -1.2346 (halves away from zero, as the currency fields)
};
// Ordered by table and then by date. The values are rounded to four decimals: 0.123456 becomes
// 0.1235, -1.23455 becomes -1.2346, and 1234567.89 is printed as 1234567.8900 by DECIMAL(11,4).
const QStringList kEsperado{"1|1994-07-01|-1.2346",   "9|2020-01-01|0.1235", "9|2020-02-01|NULL",
                            "9|2020-03-01|1234567.8900", "24|2020-01-01|-0.1900", "24|2020-02-01|0.1700"};

} // namespace

class MigraMysqlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        servidor = new ServidorMariaDb;
        // A start failure is recorded, not asserted. Each test's SetUp then fails with the reason.
        if (!servidor->inicia(&falhaServidor))
            falhaServidor = falhaServidor.isEmpty() ? QStringLiteral("unknown failure") : falhaServidor;
    }
    static void TearDownTestSuite()
    {
        servidor->para();
        delete servidor;
        servidor = nullptr;
    }
    void SetUp() override
    {
        // No MariaDB server is a failure of the test, never a skip.
        ASSERT_TRUE(falhaServidor.isEmpty()) << "The MariaDB test server could not start: " << falhaServidor.toStdString();
        ASSERT_TRUE(servidor->ativo()) << "The MariaDB test server stopped";
        testsupport::freshDatabase();
        recriaBanco();
        configuraServidor(conexaoDoTeste());
    }
};

TEST_F(MigraMysqlTest, CopiesEveryIndexRowInKeyOrderWithFourDecimals)
{
    gravaIndices(kIndices);
    // Six records, one for each row of kIndices.
    const ResultadoMigracao r = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.registros, 6);
    EXPECT_EQ(linhasNoServidor(), kEsperado);
    // The catalogue table on the server is only checked, never written.
    EXPECT_EQ(servidor->sql(QStringLiteral("SELECT COUNT(*) FROM tabela"), nullptr, kBanco).trimmed(), "0");
}

TEST_F(MigraMysqlTest, TheShippedIndexTablesArriveWhole)
{
    // Every reference row of a fresh data folder, compared by count and by the sum of ten-thousandths.
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Percentual FROM INDICE")));
    qint64 soma = 0;
    int n = 0;
    while (q.next()) {
        ++n;
        if (!q.value(0).isNull())
            soma += DezMilesimos(q.value(0).toDouble());
    }
    // More than 100 rows shows that the shipped tables are present before the copy.
    ASSERT_GT(n, 100);
    const ResultadoMigracao r = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.registros, n);
    const QStringList s = servidor->sql(QStringLiteral("SELECT COUNT(*), CAST(IFNULL(SUM(PERCENTUAL * 10000), 0) AS SIGNED)"
                                                       " FROM indice"),
                                        nullptr, kBanco)
                              .trimmed()
                              .split(QLatin1Char('\t'));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].toInt(), n);
    EXPECT_EQ(s[1].toLongLong(), soma);
}

TEST_F(MigraMysqlTest, ARefusedRowUndoesTheWholeCopy)
{
    gravaIndices(kIndices);
    // The server already holds the fourth row in key order: the three before it must not stay behind.
    bool ok = false;
    // Under the unique key, this row collides with the fourth row in key order, table 9's March
    // value. That row comes after table 1's row and table 9's January and February rows.
    servidor->sql(QStringLiteral("INSERT INTO indice (TABELA, DATATABELA, PERCENTUAL) VALUES (9, '2020-03-01', 5)"), &ok, kBanco);
    ASSERT_TRUE(ok);
    const ResultadoMigracao r = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.registros, 0);
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("O servidor MySQL recusou o índice da tabela 9 de 01/03/2020: ")))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.endsWith(QStringLiteral("\nNenhum registro foi copiado."))) << r.erro.toStdString();
    // Only the row inserted beforehand is left, printed with four decimals as 5.0000.
    EXPECT_EQ(linhasNoServidor(), QStringList{"9|2020-03-01|5.0000"});

    // A value the server's column cannot hold is refused the same way, however large.
    for (double enorme : {1.0e12, 1.0e16, 1.0e300}) {
        recriaBanco();
        gravaIndices({{1, QDate(2020, 1, 1), 1.0}, {1, QDate(2020, 2, 1), enorme}});
        const ResultadoMigracao grande = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
        EXPECT_FALSE(grande.ok) << enorme;
        EXPECT_TRUE(grande.erro.startsWith(QStringLiteral("O servidor MySQL recusou o índice da tabela 1 de 01/02/2020: ")))
            << grande.erro.toStdString();
        EXPECT_TRUE(linhasNoServidor().isEmpty()) << enorme;
    }
}

TEST_F(MigraMysqlTest, RunningTwiceStopsAtTheKeyOrAddsEveryRowAgain)
{
    gravaIndices(kIndices);
    // The first run fills the server. The second is refused at the first row in key order, table
    // 1, and leaves the server rows exactly as they were.
    ASSERT_TRUE(MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha()).ok);
    const ResultadoMigracao segunda = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
    EXPECT_FALSE(segunda.ok);
    EXPECT_TRUE(segunda.erro.startsWith(QStringLiteral("O servidor MySQL recusou o índice da tabela 1 de 01/07/1994: ")))
        << segunda.erro.toStdString();
    EXPECT_EQ(linhasNoServidor(), kEsperado);

    // Without a key on table and date the server takes every row again.
    recriaBanco(false);
    ASSERT_TRUE(MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha()).ok);
    ASSERT_TRUE(MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha()).ok);
    // With no unique key, both runs succeed and the rows appear twice, in the same order.
    EXPECT_EQ(linhasNoServidor(), kEsperado + kEsperado);
}

TEST_F(MigraMysqlTest, ServerTablesThatAreMissingAreNamed)
{
    gravaIndices(kIndices);
    struct Caso {
        QString remove;
        QString mensagem;
    };
    for (const Caso& c : {Caso{"DROP TABLE tabela", "A tabela \"tabela\" não existe no banco \"quintaraweb\" do servidor MySQL."},
                          Caso{"DROP TABLE indice", "A tabela \"indice\" não existe no banco \"quintaraweb\" do servidor MySQL."}}) {
        // Each case starts from a complete database and drops one table. The message must name the
        // table that is missing.
        recriaBanco();
        bool ok = false;
        servidor->sql(c.remove, &ok, kBanco);
        ASSERT_TRUE(ok);
        const ResultadoMigracao r = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.erro, c.mensagem);
    }
}

TEST_F(MigraMysqlTest, ConnectionFailuresAreReportedAndThePasswordNeverShows)
{
    gravaIndices(kIndices);
    const QString senha = QStringLiteral("Segredo-Kx93!");
    logCapturado.clear();
    // Everything logged during both failed runs is captured. The previous handler is restored
    // before the checks.
    QtMessageHandler anterior = qInstallMessageHandler(capturaLog);

    ConexaoMysql semServidor = conexaoDoTeste();
    {
        // A port nobody listens on any more.
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
        semServidor.porta = livre.serverPort();
    }
    const ResultadoMigracao r1 = MigraIndices(semServidor, senha);
    ConexaoMysql semBanco = conexaoDoTeste();
    semBanco.banco = QStringLiteral("naoexiste");
    const ResultadoMigracao r2 = MigraIndices(semBanco, senha);
    qInstallMessageHandler(anterior);

    EXPECT_FALSE(r1.ok);
    EXPECT_TRUE(r1.erro.startsWith(QStringLiteral("Não foi possível conectar ao banco \"quintaraweb\" do servidor MySQL 127.0.0.1:%1.\n")
                                       .arg(semServidor.porta)))
        << r1.erro.toStdString();
    EXPECT_FALSE(r2.ok);
    EXPECT_TRUE(r2.erro.startsWith(QStringLiteral("Não foi possível conectar ao banco \"naoexiste\" do servidor MySQL 127.0.0.1:%1.\n")
                                       .arg(servidor->porta())))
        << r2.erro.toStdString();
    // Neither error text nor any captured log line may contain the password.
    for (const QString& texto : QStringList{r1.erro, r2.erro} + logCapturado)
        EXPECT_FALSE(texto.contains(senha)) << texto.toStdString();
    EXPECT_TRUE(linhasNoServidor().isEmpty());
}

TEST_F(MigraMysqlTest, WindowAsksThePasswordOrTakesItFromTheEnvironment)
{
    gravaIndices(kIndices);
    SemVariavelDeSenha semVariavel;
    ScriptedDialogsGuard dialogs;
    JanelaMigraMysql janela;
    EXPECT_EQ(janela.windowTitle(), "Form2");
    EXPECT_EQ(janela.botaoMigrar()->text(), "Migrar");
    janela.layout()->activate();
    EXPECT_TRUE(testsupport::textoInteiro(janela.botaoMigrar(), "Migrar"));
    EXPECT_TRUE(testsupport::dentroDe(janela.botaoMigrar(), &janela));

    // Cancelled question: nothing happens.
    dialogs->inputs.enqueue(std::nullopt);
    janela.botaoMigrar()->click();
    EXPECT_EQ(dialogs->texts(Kind::Input), QStringList{"Senha do usuário quintara no servidor MySQL 127.0.0.1:"});
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(linhasNoServidor().isEmpty());

    // Answered: the copy runs and nothing is shown in a box at the end.
    dialogs->clear();
    dialogs->inputs.enqueue(ServidorMariaDb::senha());
    janela.botaoMigrar()->click();
    EXPECT_TRUE(janela.ultimoResultado().ok) << janela.ultimoResultado().erro.toStdString();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // A successful copy is reported only in the status label, as a count of records, with no
    // message box.
    EXPECT_EQ(janela.situacao()->text(), "6 registros copiados para o banco \"quintaraweb\".");
    EXPECT_EQ(linhasNoServidor(), kEsperado);

    // A failure is shown in a message box; with the password in the environment nothing is asked.
    qputenv(VariavelSenhaMysql, ServidorMariaDb::senha().toUtf8());
    dialogs->clear();
    janela.botaoMigrar()->click();
    EXPECT_TRUE(dialogs->texts(Kind::Input).isEmpty());
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().startsWith("O servidor MySQL recusou o índice da tabela 1 de 01/07/1994: "));
    EXPECT_EQ(janela.situacao()->text(), "Cópia não realizada.");
    EXPECT_EQ(linhasNoServidor(), kEsperado);
}

TEST_F(MigraMysqlTest, SettingsGiveTheServerAndTheHiddenButtonOpensTheTool)
{
    Settings::setValue(QStringLiteral("MySQL/Host"), QStringLiteral("db.escritorio.local"));
    Settings::setValue(QStringLiteral("MySQL/Porta"), 3307);
    Settings::setValue(QStringLiteral("MySQL/Usuario"), QStringLiteral("indices"));
    Settings::setValue(QStringLiteral("MySQL/Banco"), QStringLiteral("copia"));
    // Reads the four keys written just above.
    const ConexaoMysql c = ConexaoMysql::dasConfiguracoes();
    EXPECT_EQ(c.servidor, "db.escritorio.local");
    EXPECT_EQ(c.porta, 3307);
    EXPECT_EQ(c.usuario, "indices");
    EXPECT_EQ(c.banco, "copia");
    // The settings file never holds a password.
    QFile f(Settings::filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("senha"), Qt::CaseInsensitive));

    registerModules();
    EXPECT_TRUE(MenuRegistry::has(QStringLiteral("#MigraMysql")));
    const QString programa = testsupport::pastaComSkin();
    ScriptedDialogsGuard dialogs;
    TFormMenu menu(programa);
    menu.show();
    menu.formActivate();   // the main window is enabled at its first activation
    auto* button1 = menu.findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(button1, nullptr);
    // Button1 is hidden, but a programmatic click still reaches its handler.
    EXPECT_FALSE(button1->isVisible());
    int chamadas = 0;
    const auto original = MenuRegistry::modal(QStringLiteral("#MigraMysql"));
    // The modal is replaced with a call counter and the original is put back afterwards, so the
    // click is counted without opening the tool.
    MenuRegistry::registerModal(QStringLiteral("#MigraMysql"), [&chamadas] { ++chamadas; });
    button1->click();
    EXPECT_EQ(chamadas, 1);
    MenuRegistry::registerModal(QStringLiteral("#MigraMysql"), original);
}

TEST_F(MigraMysqlTest, AColumnWithTwoDecimalsIsRefusedBeforeAnyRowIsCopied)
{
    // The server column as first laid out, decimal(11,2), against the shipped tables: values such as 0,0985 would
    // arrive as 0,10 without an error.
    recriaBanco(true, QStringLiteral("DECIMAL(11,2)"));
    const ResultadoMigracao r = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.registros, 0);
    EXPECT_TRUE(r.erro.startsWith("A coluna PERCENTUAL da tabela \"indice\" do servidor MySQL (decimal(11,2)) guarda 2 "
                                  "casa(s) decimal(is): "))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(" índice(s) seriam arredondados, o primeiro o índice da tabela ")) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.endsWith("\nNenhum registro foi copiado.")) << r.erro.toStdString();
    EXPECT_TRUE(linhasNoServidor().isEmpty());

    // Named with the first value that would change and how many would.
    gravaIndices(kIndices);
    const ResultadoMigracao k = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
    // In kIndices, 0.1235 and -1.2346 would change with two decimals, while the other values fit.
    // The first of the two in key order is table 1's -1.2346.
    EXPECT_TRUE(k.erro.contains("2 índice(s) seriam arredondados, o primeiro o índice da tabela 1 de 01/07/1994 (-1,2346)"))
        << k.erro.toStdString();

    // Values that fit in two decimals lose nothing and are copied; so is everything into an integer column of whole
    // numbers.
    gravaIndices({{24, QDate(2020, 1, 1), 0.17}, {24, QDate(2020, 2, 1), -12.5}, {9, QDate(2020, 1, 1), QVariant()}});
    const ResultadoMigracao cabe = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
    ASSERT_TRUE(cabe.ok) << cabe.erro.toStdString();
    EXPECT_EQ(linhasNoServidor(), QStringList({"9|2020-01-01|NULL", "24|2020-01-01|0.17", "24|2020-02-01|-12.50"}));

    // FLOAT and INT columns are refused too, because kIndices holds values such as 0.1235 that
    // would not arrive intact.
    for (const char* tipo : {"FLOAT", "INT"}) {
        recriaBanco(true, QString::fromLatin1(tipo));
        gravaIndices(kIndices);
        const ResultadoMigracao t = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
        EXPECT_FALSE(t.ok) << tipo;
        EXPECT_TRUE(t.erro.startsWith("A coluna PERCENTUAL da tabela \"indice\" do servidor MySQL (")) << t.erro.toStdString();
        EXPECT_TRUE(linhasNoServidor().isEmpty()) << tipo;
    }
}

TEST_F(MigraMysqlTest, ATableThatCannotUndoACopyIsRefusedAndNothingIsCopied)
{
    // MyISAM keeps every row written before a failure: the copy does not start. The row the server already holds
    // would make a copy fail halfway.
    recriaBanco(true, QStringLiteral("DECIMAL(11,4)"), QStringLiteral("MyISAM"));
    gravaIndices(kIndices);
    bool ok = false;
    servidor->sql(QStringLiteral("INSERT INTO indice (TABELA, DATATABELA, PERCENTUAL) VALUES (9, '2020-03-01', 5)"), &ok, kBanco);
    ASSERT_TRUE(ok);
    const ResultadoMigracao r = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, "A tabela \"indice\" do servidor MySQL usa o mecanismo MyISAM, que não desfaz uma cópia "
                      "interrompida: uma falha deixaria parte dos índices no servidor. Converta-a para InnoDB "
                      "(ALTER TABLE indice ENGINE=InnoDB) e copie novamente.\nNenhum registro foi copiado.");
    EXPECT_EQ(linhasNoServidor(), QStringList{"9|2020-03-01|5.0000"});
}

TEST_F(MigraMysqlTest, AValueTheServerChangesWithAWarningUndoesTheCopy)
{
    // A server that is not strict clips a value too large for its column and only warns.
    bool ok = false;
    // The global mode is saved, emptied for the copy's connection and put back afterwards. A
    // global setting applies to connections opened after it changes.
    const QString modo = servidor->sql(QStringLiteral("SELECT @@GLOBAL.sql_mode"), &ok).trimmed();
    ASSERT_TRUE(ok);
    servidor->sql(QStringLiteral("SET GLOBAL sql_mode = ''"), &ok);
    ASSERT_TRUE(ok);
    // The 1e12 value is clipped with warning 1264. The copy treats that warning as a failure and
    // undoes the rows before and after it.
    gravaIndices({{1, QDate(2020, 1, 1), 1.0}, {1, QDate(2020, 2, 1), 1.0e12}, {1, QDate(2020, 3, 1), 2.0}});
    const ResultadoMigracao r = MigraIndices(conexaoDoTeste(), ServidorMariaDb::senha());
    servidor->sql(QStringLiteral("SET GLOBAL sql_mode = '%1'").arg(modo), &ok);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.startsWith("O servidor MySQL alterou o índice da tabela 1 de 01/02/2020 ao gravá-lo: Warning 1264: "))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.endsWith("\nNenhum registro foi copiado."));
    EXPECT_TRUE(linhasNoServidor().isEmpty());
}

TEST_F(MigraMysqlTest, AWrongPasswordIsRefusedByTheServer)
{
    gravaIndices(kIndices);
    // The server rejects the wrong password. The connection error includes the server's "Access
    // denied" text.
    const ResultadoMigracao r = MigraIndices(conexaoDoTeste(), QStringLiteral("errada"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.startsWith("Não foi possível conectar ao banco \"quintaraweb\" do servidor MySQL 127.0.0.1:"))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains("Access denied")) << r.erro.toStdString();
    EXPECT_TRUE(linhasNoServidor().isEmpty());
}
