/*
 * Copies the local INDICE table into a MySQL server's "indice" table and offers a small dialog
 * that starts the copy. MigraIndices reads all local rows first, then opens a uniquely named
 * temporary connection, checks that the server tables exist and that "indice" can undo a copy and
 * keep four decimals, and only then inserts row by row inside one transaction. After each insert
 * it asks for SHOW WARNINGS, so a value the server silently changed aborts and rolls back
 * everything. JanelaMigraMysql takes the connection from the settings and the password from the
 * environment or a prompt, runs the copy under a busy cursor and shows the outcome.
 */
#include "UMigraMysql.h"
#include "core/Money.h"

#include "core/Formato.h"
#include "db/Database.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <cmath>

namespace quintara {

namespace {

// One local INDICE row as it will be sent: percentual is the exact four-decimal text bound to the
// insert, and dezMilesimos is the integer used only by the scale check.
struct LinhaIndice {
    int tabela = 0;
    QDate data;
    QVariant percentual;                    // text with four decimals, or null
    std::optional<long long> dezMilesimos;  // the same in ten-thousandths, when it is a number the copy can count
};

// A float value in ten-thousandths; nullopt beyond what they count exactly, where no currency field holds it either.
std::optional<long long> emDezMilesimos(double v)
{
    // NaN and infinities are dropped here too, before any conversion to an integer.
    if (!std::isfinite(v) || std::fabs(v) >= 9.0e14)
        return std::nullopt;
    return DezMilesimos(v);
}

// A float value taken to four decimals as a currency amount, written out exactly ("-12.3456").
QString quatroDecimais(double v)
{
    // Beyond ten-thousandths the server's column decides (and refuses it), never an overflow here.
    const std::optional<long long> d = emDezMilesimos(v);
    // Out-of-range values fall back to Qt's own four-decimal formatting.
    if (!d)
        return QString::number(v, 'f', 4);
    const long long dezMilesimos = *d;
    // The sign is handled apart so that division and modulo work on a non-negative value: -12.3456
    // gives -123456, then a = 123456, and the text is "-" + "12" + "." + "3456". For -0.05 it
    // gives -500, and the text is "-0.0500", keeping the sign even though the integer part is
    // zero.
    const unsigned long long a = static_cast<unsigned long long>(dezMilesimos < 0 ? -dezMilesimos : dezMilesimos);
    return QStringLiteral("%1%2.%3")
        .arg(dezMilesimos < 0 ? QStringLiteral("-") : QString())
        .arg(a / 10000)
        .arg(a % 10000, 4, 10, QLatin1Char('0'));
}

// Reads the whole table in key order, forward-only. It fails only when the query cannot run, and
// then nothing is appended. A null Percentual leaves both percentual and dezMilesimos empty. A
// date that is not ISO text becomes an invalid QDate, which descreveLinha shows as "(sem data)".
bool leIndicesLocais(QVector<LinhaIndice>* linhas, QString* erro)
{
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Tabela, DataTabela, Percentual FROM INDICE ORDER BY Tabela, DataTabela"))) {
        *erro = QStringLiteral("Não Foi Possível abrir a tabela \"INDICE\"");
        return false;
    }
    while (q.next()) {
        LinhaIndice l;
        l.tabela = q.value(0).toInt();
        l.data = QDate::fromString(q.value(1).toString(), Qt::ISODate);
        if (!q.value(2).isNull()) {
            const double v = q.value(2).toDouble();
            l.percentual = quatroDecimais(v);
            l.dezMilesimos = emDezMilesimos(v);
        }
        linhas->append(l);
    }
    return true;
}

// The connection lives only while the copy runs; its name is unique so two copies never share one.
class ConexaoTemporaria {
public:
    // The function-static counter makes names MigraMysql1, MigraMysql2 and so on, one per
    // instance.
    ConexaoTemporaria()
    {
        static int contador = 0;
        m_nome = QStringLiteral("MigraMysql%1").arg(++contador);
    }
    ~ConexaoTemporaria()
    {
        {
            // The handle lives in its own block so it is destroyed before removeDatabase runs; Qt
            // warns when a connection is removed while a handle to it is still alive. Passing
            // false avoids reopening a connection that was closed. The password is also cleared
            // from the stored connection.
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            if (db.isValid()) {
                db.close();
                db.setPassword(QString());
            }
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    // Registers the QMYSQL connection under this instance's name. The caller sets the address and
    // the account on the handle it gets back.
    QSqlDatabase cria() { return QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_nome); }

private:
    QString m_nome;
};

// Names a row in error texts by its table number and date.
QString descreveLinha(const LinhaIndice& l)
{
    return QStringLiteral("o índice da tabela %1 de %2")
        .arg(l.tabela)
        .arg(l.data.isValid() ? DateToStr(l.data) : QStringLiteral("(sem data)"));
}

// A server table that cannot undo a copy (MyISAM and the like) would keep the rows written before a failure.
// Empty when the table of the copy is transactional, otherwise why not.
QString recusaMecanismo(const QSqlDatabase& db)
{
    // Reads the engine of the current schema's "indice" (the name is compared in lower case). The
    // LEFT JOIN keeps an engine missing from ENGINES, whose null TRANSACTIONS is then refused. A
    // failed query or a missing table also returns a refusal, never an empty string.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT t.ENGINE, e.TRANSACTIONS FROM information_schema.TABLES t "
                               "LEFT JOIN information_schema.ENGINES e ON e.ENGINE = t.ENGINE "
                               "WHERE t.TABLE_SCHEMA = DATABASE() AND LOWER(t.TABLE_NAME) = 'indice'")))
        return QStringLiteral("Não foi possível consultar a tabela \"indice\" do servidor MySQL: %1").arg(TextoErroSql(q.lastError()));
    if (!q.next())
        return QStringLiteral("Não foi possível consultar a tabela \"indice\" do servidor MySQL.");
    const QString mecanismo = q.value(0).toString();
    if (q.value(1).toString().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0)
        return {};
    return QStringLiteral("A tabela \"indice\" do servidor MySQL usa o mecanismo %1, que não desfaz uma cópia "
                          "interrompida: uma falha deixaria parte dos índices no servidor. Converta-a para InnoDB "
                          "(ALTER TABLE indice ENGINE=InnoDB) e copie novamente.")
        .arg(mecanismo.isEmpty() ? QStringLiteral("desconhecido") : mecanismo);
}

// The server's PERCENTUAL column must hold the four decimals of every value: a column with fewer would round them
// without an error. Empty when it does, otherwise why not.
QString recusaEscala(const QSqlDatabase& db, const QVector<LinhaIndice>& linhas)
{
    // float is refused outright. decimal and numeric use their declared scale, integer types count
    // as zero decimals, and any other type is taken as four and accepted. With scale 2 the step is
    // 100: 1.2345 is 12345, and 12345 % 100 = 45, so it is counted; 1.2300 is 12300 and passes.
    // Rows without dezMilesimos (null or out of range) are never counted. A column with too few
    // decimals is refused only when some row would actually lose digits.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT LOWER(DATA_TYPE), NUMERIC_SCALE, COLUMN_TYPE FROM information_schema.COLUMNS "
                               "WHERE TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = 'indice' "
                               "AND UPPER(COLUMN_NAME) = 'PERCENTUAL'")))
        return QStringLiteral("Não foi possível consultar a tabela \"indice\" do servidor MySQL: %1").arg(TextoErroSql(q.lastError()));
    if (!q.next())
        return QStringLiteral("A tabela \"indice\" do servidor MySQL não tem a coluna PERCENTUAL.");
    const QString tipo = q.value(0).toString();
    const QString declarado = q.value(2).toString();
    if (tipo == QLatin1String("float"))
        return QStringLiteral("A coluna PERCENTUAL da tabela \"indice\" do servidor MySQL (%1) guarda números aproximados, "
                              "que alterariam os índices. Altere-a para decimal(15,4) e copie novamente.")
            .arg(declarado);
    static const QStringList inteiros{QStringLiteral("tinyint"), QStringLiteral("smallint"), QStringLiteral("mediumint"),
                                      QStringLiteral("int"), QStringLiteral("integer"), QStringLiteral("bigint")};
    int casas = 4;
    if (tipo == QLatin1String("decimal") || tipo == QLatin1String("numeric"))
        casas = q.value(1).toInt();
    else if (inteiros.contains(tipo))
        casas = 0;
    if (casas >= 4)
        return {};
    long long passo = 1;
    for (int i = casas; i < 4; ++i)
        passo *= 10;
    int arredondados = 0;
    const LinhaIndice* primeiro = nullptr;
    for (const LinhaIndice& l : linhas) {
        if (l.dezMilesimos && *l.dezMilesimos % passo != 0) {
            ++arredondados;
            if (!primeiro)
                primeiro = &l;
        }
    }
    if (!primeiro)
        return {};
    return QStringLiteral("A coluna PERCENTUAL da tabela \"indice\" do servidor MySQL (%1) guarda %2 casa(s) decimal(is): "
                          "%3 índice(s) seriam arredondados, o primeiro %4 (%5). Altere a coluna para quatro casas "
                          "decimais (por exemplo decimal(15,4)) e copie novamente.")
        .arg(declarado)
        .arg(casas)
        .arg(arredondados)
        .arg(descreveLinha(*primeiro), FormatFloat(QStringLiteral("0.0000"), double(*primeiro->dezMilesimos) / 10000.0));
}

// What the server said about the last statement (SHOW WARNINGS): a value it changed to fit, a date it zeroed.
QStringList avisosDoServidor(const QSqlDatabase& db, bool* consultado)
{
    // consultado turns false when SHOW WARNINGS cannot run. Each warning becomes "Level Code:
    // Message".
    QStringList avisos;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    *consultado = q.exec(QStringLiteral("SHOW WARNINGS"));
    while (*consultado && q.next())
        avisos << QStringLiteral("%1 %2: %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return avisos;
}

// The comparison ignores case because the server may report table names in either case.
bool temTabela(const QSqlDatabase& db, const QString& nome)
{
    for (const QString& t : db.tables())
        if (t.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// A missing key keeps the default. A port that is not a number, or is outside 1–65535, keeps 3306.
ConexaoMysql ConexaoMysql::dasConfiguracoes()
{
    ConexaoMysql c;
    c.servidor = Settings::value(QStringLiteral("MySQL/Host"), c.servidor).toString();
    bool ok = false;
    const int porta = Settings::value(QStringLiteral("MySQL/Porta"), c.porta).toInt(&ok);
    if (ok && porta > 0 && porta < 65536)
        c.porta = porta;
    c.usuario = Settings::value(QStringLiteral("MySQL/Usuario"), c.usuario).toString();
    c.banco = Settings::value(QStringLiteral("MySQL/Banco"), c.banco).toString();
    return c;
}

// A set variable wins even when it is empty, and then no prompt appears.
std::optional<QString> SenhaMysql(const ConexaoMysql& conexao)
{
    if (qEnvironmentVariableIsSet(VariavelSenhaMysql))
        return qEnvironmentVariable(VariavelSenhaMysql);
    return Dialogs::instance().inputPassword(
        QStringLiteral("Migrar índices"),
        QStringLiteral("Senha do usuário %1 no servidor MySQL %2:").arg(conexao.usuario, conexao.servidor));
}

ResultadoMigracao MigraIndices(const ConexaoMysql& conexao, const QString& senha)
{
    ResultadoMigracao r;
    // The driver and the local table are checked before any server contact, so these failures
    // leave the server untouched.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
        r.erro = QStringLiteral("Não foi possível usar o MySQL: o driver QMYSQL do Qt não está instalado.");
        return r;
    }
    QVector<LinhaIndice> linhas;
    if (!leIndicesLocais(&linhas, &r.erro))
        return r;

    // temporaria is declared before db, so db is destroyed first and the destructor of temporaria
    // can remove the connection with no live handle left.
    ConexaoTemporaria temporaria;
    QSqlDatabase db = temporaria.cria();
    db.setHostName(conexao.servidor);
    db.setPort(conexao.porta);
    db.setUserName(conexao.usuario);
    db.setDatabaseName(conexao.banco);
    db.setPassword(senha);
    // Limits the connection attempt to ten seconds.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
    if (!db.open()) {
        // The driver's text names the user and the server, never the password.
        r.erro = QStringLiteral("Não foi possível conectar ao banco \"%1\" do servidor MySQL %2:%3.\n%4")
                     .arg(conexao.banco, conexao.servidor)
                     .arg(conexao.porta)
                     .arg(TextoErroSql(db.lastError()));
        return r;
    }
    // Both tables must exist, though only "indice" is written here.
    for (const QString& tabela : {QStringLiteral("indice"), QStringLiteral("tabela")}) {
        if (!temTabela(db, tabela)) {
            r.erro = QStringLiteral("A tabela \"%1\" não existe no banco \"%2\" do servidor MySQL.").arg(tabela, conexao.banco);
            return r;
        }
    }

    // Appended to every error from here on, because every later refusal happens before the commit
    // or undoes the copy.
    const QString desfeita = QStringLiteral("\nNenhum registro foi copiado.");
    // Checked before anything is written: a copy that could not be undone or that would round values never starts.
    for (const QString& recusa : {recusaMecanismo(db), recusaEscala(db, linhas)}) {
        if (!recusa.isEmpty()) {
            r.erro = recusa + desfeita;
            return r;
        }
    }

    if (!db.transaction()) {
        r.erro = QStringLiteral("O servidor MySQL não iniciou a cópia: %1").arg(TextoErroSql(db.lastError()));
        return r;
    }
    {
        QSqlQuery insere(db);
        // Any failure inside the copy undoes all of it.
        const auto desiste = [&](const QString& texto) {
            r.erro = texto + desfeita;
            insere.finish();
            db.rollback();
            return r;
        };
        if (!insere.prepare(QStringLiteral("INSERT INTO indice (TABELA, DATATABELA, PERCENTUAL) VALUES (?, ?, ?)")))
            return desiste(QStringLiteral("O servidor MySQL recusou a gravação na tabela \"indice\": %1")
                               .arg(TextoErroSql(insere.lastError())));
        for (const LinhaIndice& l : linhas) {
            insere.bindValue(0, l.tabela);
            insere.bindValue(1, l.data);
            // A null value is bound as a typed null string, so the column receives NULL. Values
            // travel as four-decimal text rather than as a double.
            insere.bindValue(2, l.percentual.isNull() ? QVariant(QMetaType::fromType<QString>()) : l.percentual);
            if (!insere.exec())
                return desiste(QStringLiteral("O servidor MySQL recusou %1: %2")
                                   .arg(descreveLinha(l), TextoErroSql(insere.lastError())));
            // A server that is not strict stores a value it had to change and only warns: that is a failure too.
            bool consultado = false;
            // SHOW WARNINGS covers only the last statement, so it is read after every insert.
            const QStringList avisos = avisosDoServidor(db, &consultado);
            if (!consultado)
                return desiste(QStringLiteral("Não foi possível ler os avisos do servidor MySQL sobre %1.")
                                   .arg(descreveLinha(l)));
            if (!avisos.isEmpty())
                return desiste(QStringLiteral("O servidor MySQL alterou %1 ao gravá-lo: %2")
                                   .arg(descreveLinha(l), avisos.join(QStringLiteral("; "))));
        }
    }
    // A failed commit is rolled back as well, and r.ok stays false.
    if (!db.commit()) {
        r.erro = QStringLiteral("O servidor MySQL não confirmou a cópia: %1").arg(TextoErroSql(db.lastError())) + desfeita;
        db.rollback();
        return r;
    }
    r.ok = true;
    // Every local row was inserted, so the count is the row count.
    r.registros = int(linhas.size());
    return r;
}

JanelaMigraMysql::JanelaMigraMysql(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    m_migrar = new QPushButton(QStringLiteral("Migrar"), this);
    m_migrar->setObjectName(QStringLiteral("ButtonMigrar"));
    m_situacao = new QLabel(this);
    m_situacao->setObjectName(QStringLiteral("LabelSituacao"));
    m_situacao->setWordWrap(true);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_migrar, 0, Qt::AlignLeft);
    lay->addWidget(m_situacao);
    lay->addStretch();
    resize(480, 276);
    connect(m_migrar, &QPushButton::clicked, this, &JanelaMigraMysql::migrar);
}

// When the password is cancelled nothing changes: the label and m_resultado keep what the previous
// run left.
void JanelaMigraMysql::migrar()
{
    const ConexaoMysql conexao = ConexaoMysql::dasConfiguracoes();
    const std::optional<QString> senha = SenhaMysql(conexao);
    if (!senha)
        return;
    m_situacao->clear();
    {
        // The guard's scope ends before the message box, so the busy state is over when the error
        // appears.
        BusyGuard busy(this);
        m_resultado = MigraIndices(conexao, *senha);
    }
    if (!m_resultado.ok) {
        m_situacao->setText(QStringLiteral("Cópia não realizada."));
        Dialogs::instance().message(m_resultado.erro, MsgIcon::Error);
        return;
    }
    m_situacao->setText(QStringLiteral("%1 registros copiados para o banco \"%2\".").arg(m_resultado.registros).arg(conexao.banco));
}

void registraMigraMysql()
{
    // The dialog lives on the stack, parented to the active window, and exec blocks until it
    // closes.
    MenuRegistry::registerModal(QStringLiteral("#MigraMysql"), [] {
        JanelaMigraMysql janela(QApplication::activeWindow());
        janela.exec();
    });
}

} // namespace quintara
