/*
 * Starts a private MariaDB server for the tests and runs SQL on it through the command-line
 * client. inicia first finds the three programs and bootstraps a data folder inside a short
 * temporary directory. It then starts the server on a free local port and a socket, waits for the
 * socket file to appear, checks that the server answers, and creates the program's account. sql
 * reads m_cliente and m_socket, which inicia sets, so sql only works after inicia has got that
 * far. para can be called at any time: it does nothing when no process was started.
 */
#include "MigraMysqlServidor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Looks in the fixed sbin and bin folders first, because mariadbd is often installed outside the
// PATH, and only then falls back to a PATH lookup. The result is empty when neither search finds
// an executable, and inicia checks for that.
QString acha(const QString& nome)
{
    for (const QString& pasta : {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/sbin"),
                                 QStringLiteral("/usr/local/bin")}) {
        const QString p = pasta + QLatin1Char('/') + nome;
        if (QFileInfo(p).isExecutable())
            return p;
    }
    return QStandardPaths::findExecutable(nome);
}

// Listening on port 0 makes the system choose a free port. The listener closes when s goes out of
// scope, which leaves the port free for the server. 0 means no port could be had.
int portaLivre()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

QStringList comoRoot()
{
    // The server refuses to run as root unless told to.
    return geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

} // namespace

bool ServidorMariaDb::inicia(QString* erro)
{
    const QString servidor = acha(QStringLiteral("mariadbd"));
    const QString instalador = acha(QStringLiteral("mariadb-install-db"));
    m_cliente = acha(QStringLiteral("mariadb"));
    if (servidor.isEmpty() || instalador.isEmpty() || m_cliente.isEmpty()) {
        *erro = QStringLiteral("MariaDB not found (need mariadbd, mariadb-install-db and mariadb; package mariadb-server): "
                               "mariadbd='%1' mariadb-install-db='%2' mariadb='%3'")
                    .arg(servidor, instalador, m_cliente);
        return false;
    }
    // Short path: a Unix socket path must stay under about 100 characters.
    m_pasta = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/qmdb-XXXXXX"));
    if (!m_pasta->isValid()) {
        *erro = QStringLiteral("cannot create a temporary folder for the MariaDB data");
        return false;
    }
    const QString dados = m_pasta->path() + QStringLiteral("/dados");
    QDir().mkpath(dados);
    m_socket = m_pasta->path() + QStringLiteral("/s.sock");

    QProcess instala;
    instala.setProcessChannelMode(QProcess::MergedChannels);
    instala.start(instalador, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dados,
                                          QStringLiteral("--auth-root-authentication-method=normal"),
                                          QStringLiteral("--skip-test-db")} +
                                  comoRoot());
    // Waits up to 60 s. The channels are merged, so the last 2000 characters of the combined
    // output explain a failed bootstrap.
    if (!instala.waitForFinished(60000) || instala.exitStatus() != QProcess::NormalExit || instala.exitCode() != 0) {
        *erro = QStringLiteral("mariadb-install-db failed (exit %1): %2")
                    .arg(instala.exitCode())
                    .arg(QString::fromLocal8Bit(instala.readAll()).right(2000));
        return false;
    }

    m_porta = portaLivre();
    if (m_porta == 0) {
        *erro = QStringLiteral("no free local TCP port for MariaDB");
        return false;
    }
    m_processo = std::make_unique<QProcess>();
    m_processo->setProcessChannelMode(QProcess::MergedChannels);
    m_processo->setStandardOutputFile(m_pasta->path() + QStringLiteral("/servidor.log"));
    // Should the test program die without stopping it, the server goes too.
    m_processo->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_processo->start(servidor, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dados,
                                            QStringLiteral("--socket=") + m_socket,
                                            QStringLiteral("--port=%1").arg(m_porta),
                                            QStringLiteral("--bind-address=127.0.0.1"),
                                            QStringLiteral("--pid-file=") + m_pasta->path() + QStringLiteral("/m.pid")} +
                                    comoRoot());
    if (!m_processo->waitForStarted(10000)) {
        *erro = QStringLiteral("mariadbd did not start: %1").arg(m_processo->errorString());
        return false;
    }
    QElapsedTimer relogio;
    relogio.start();
    // Polls every 20 ms for the socket file. If the process exits, or 30 s pass, it reports the
    // tail of servidor.log and stops whatever is still running.
    while (!QFileInfo::exists(m_socket)) {
        if (m_processo->state() != QProcess::Running || relogio.elapsed() > 30000) {
            QFile log(m_pasta->path() + QStringLiteral("/servidor.log"));
            log.open(QIODevice::ReadOnly);
            *erro = QStringLiteral("mariadbd did not open its socket: %1").arg(QString::fromLocal8Bit(log.readAll()).right(2000));
            para();
            return false;
        }
        QThread::msleep(20);
    }
    bool ok = false;
    // The socket file can appear before the server accepts clients. A trivial query through the
    // client confirms that the server really answers.
    const QString v = sql(QStringLiteral("SELECT 1"), &ok);
    if (!ok) {
        *erro = QStringLiteral("MariaDB does not answer through its socket: %1").arg(v);
        para();
        return false;
    }
    // The program's account: a password, and rights on its database only.
    // Anonymous accounts, where the installer makes them, would be chosen before it for local connections.
    QString contas = QStringLiteral("DELETE FROM mysql.global_priv WHERE User = ''; FLUSH PRIVILEGES;");
    for (const char* maquina : {"localhost", "127.0.0.1", "%"})
        contas += QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY '%3'; GRANT ALL ON quintaraweb.* TO '%1'@'%2';")
                      .arg(usuario(), QLatin1String(maquina), senha());
    const QString c = sql(contas, &ok);
    if (!ok) {
        *erro = QStringLiteral("MariaDB did not create the test account: %1").arg(c);
        para();
        return false;
    }
    return true;
}

// Asks the server to stop and waits up to 20 s for it. If it is still running, it is killed and
// given 5 s more. The QProcess is released in every case, so ativo is false afterwards.
void ServidorMariaDb::para()
{
    if (!m_processo)
        return;
    if (m_processo->state() != QProcess::NotRunning) {
        m_processo->terminate();
        if (!m_processo->waitForFinished(20000)) {
            m_processo->kill();
            m_processo->waitForFinished(5000);
        }
    }
    m_processo.reset();
}

// Connects as root through the socket. -N drops column headings and -B gives tab-separated batch
// output. banco, when given, is passed as the database argument. On failure, or after 30 s without
// finishing, the text returned is stderr followed by stdout, so the caller sees the client's
// error.
QString ServidorMariaDb::sql(const QString& comandos, bool* ok, const QString& banco) const
{
    QProcess p;
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_socket, QStringLiteral("-uroot"),
                     QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), comandos};
    if (!banco.isEmpty())
        args << banco;
    p.start(m_cliente, args);
    const bool terminou = p.waitForFinished(30000);
    const bool certo = terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = certo;
    return QString::fromUtf8(certo ? p.readAllStandardOutput() : p.readAllStandardError() + p.readAllStandardOutput());
}
