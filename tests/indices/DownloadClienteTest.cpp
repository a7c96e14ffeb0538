/*
 * Tests the index client's download against servers started on this computer. These are a small
 * TCP server that writes one fixed HTTP reply, a port nobody listens on, and a python3 https
 * server whose certificate is self-signed. Each test builds a ClienteIndices on the server's base
 * address, asks baixa for one file name, and checks the bytes returned and how the error text
 * begins. The https test first expects a refusal. It then adds the certificate to the default TLS
 * configuration and expects the same request to succeed, which ties the refusal to certificate
 * verification.
 */
#include <gtest/gtest.h>

#include "DownloadSupport.h"
#include "TestSupport.h"
#include "indices/ClienteIndices.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

using namespace quintara;

namespace {
// A server on this computer that answers every request with a fixed text, or never answers.
class RespostaFixa : public QObject {
public:
    explicit RespostaFixa(QByteArray resposta)
        : m_resposta(std::move(resposta))
    {
        // Port 0 lets the system pick a free port, which base() reads back after listen.
        m_servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                // Each request is drained with readAll. A non-empty reply is written and the
                // socket closed; an empty reply leaves the client waiting with no answer, which
                // the time-out test relies on.
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    if (!m_resposta.isEmpty()) {
                        s->write(m_resposta);
                        s->disconnectFromHost();
                    }
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort()); }

private:
    QByteArray m_resposta;
    QTcpServer m_servidor;
};
} // namespace

TEST(DownloadCliente, SuccessReturnsTheBody)
{
    // Content-Length 5 matches the five body bytes "abcde", and "Connection: close" ends the
    // exchange after the body.
    RespostaFixa s("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nabcde");
    ClienteIndices c(s.base());
    QByteArray dados;
    QString erro;
    ASSERT_TRUE(c.baixa("igpm.xml", &dados, &erro)) << erro.toStdString();
    EXPECT_EQ(dados, "abcde");
}

TEST(DownloadCliente, AnyOtherStatusIsAFailure)
{
    // A 500, a 404 and a 301 must each fail with empty data, so a 301 is not followed. The error
    // must hold "HTTP " plus the status's first three characters, e.g. "HTTP 404".
    for (const char* status : {"500 Internal Server Error", "404 Not Found", "301 Moved Permanently"}) {
        RespostaFixa s(QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        ClienteIndices c(s.base());
        QByteArray dados;
        QString erro;
        EXPECT_FALSE(c.baixa("CDI.xml", &dados, &erro)) << status;
        EXPECT_TRUE(erro.contains(QString("HTTP ") + QString(status).left(3))) << erro.toStdString();
        EXPECT_TRUE(dados.isEmpty());
    }
}

TEST(DownloadCliente, ServerThatNeverAnswersRunsOutOfTime)
{
    RespostaFixa s{QByteArray()};
    // The second argument is the client's time limit, kept small so this test ends quickly once
    // the server stays silent.
    ClienteIndices c(s.base(), 300);
    QByteArray dados;
    QString erro;
    EXPECT_FALSE(c.baixa("TBF.xml", &dados, &erro));
    EXPECT_TRUE(erro.startsWith("Tempo esgotado ao baixar")) << erro.toStdString();
}

TEST(DownloadCliente, NobodyListeningIsAFailure)
{
    // Binding a free port and closing it at once leaves a port that is very likely unused, so the
    // client gets a connection failure rather than a time-out.
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = livre.serverPort();
    livre.close();
    ClienteIndices c(QStringLiteral("http://127.0.0.1:%1").arg(porta));
    QByteArray dados;
    QString erro;
    EXPECT_FALSE(c.baixa("UPC.xml", &dados, &erro));
    EXPECT_TRUE(erro.startsWith("Falha ao baixar")) << erro.toStdString();
}

TEST(DownloadCliente, RefusedAddressRequestsNothing)
{
    // Plain http to an address that is not this computer. valido must refuse it, and baixa must
    // fail with exactly the same error text.
    ClienteIndices c("http://192.0.2.10");
    QString erro;
    EXPECT_FALSE(c.valido(&erro));
    QByteArray dados;
    QString erroBaixa;
    EXPECT_FALSE(c.baixa("igpm.xml", &dados, &erroBaixa));
    EXPECT_EQ(erroBaixa, erro);
}

// An https server whose certificate nobody signed: the download must refuse it.
TEST(DownloadCliente, HttpsCertificateIsVerified)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    const QString pasta = testsupport::newFolder("tls");
    int rc = -1;
    // The certificate is valid for one day and names IP 127.0.0.1. A name mismatch therefore
    // cannot explain a refusal; only the missing trust can.
    testsupport::run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-days", "1",
                                 "-keyout", pasta + "/chave.pem", "-out", pasta + "/cert.pem"},
                     &rc);
    ASSERT_EQ(rc, 0);
    QDir().mkpath(pasta + "/www/quintaratabelas");
    ASSERT_TRUE(downloadtest::grava(pasta + "/www/quintaratabelas/igpm.xml", downloadtest::pacote({{"01/01/2020", "1"}})));
    // The same free-port trick as above picks the port for the python server.
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = livre.serverPort();
    livre.close();
    // The server's root is pasta/www, so the request for "/quintaratabelas/igpm.xml" reaches the
    // packet written above.
    const QString script = QStringLiteral(
        "import functools, http.server, ssl\n"
        "h = functools.partial(http.server.SimpleHTTPRequestHandler, directory=r'%1/www')\n"
        "s = http.server.HTTPServer(('127.0.0.1', %2), h)\n"
        "c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
        "c.load_cert_chain(r'%1/cert.pem', r'%1/chave.pem')\n"
        "s.socket = c.wrap_socket(s.socket, server_side=True)\n"
        "s.serve_forever()\n")
                               .arg(pasta)
                               .arg(porta);
    QProcess py;
    py.setStandardOutputFile(QProcess::nullDevice());
    py.setStandardErrorFile(QProcess::nullDevice());
    py.start("/usr/bin/python3", {"-c", script});
    ASSERT_TRUE(py.waitForStarted(10000));
    bool pronto = false;
    // This polls up to 200 times (a 100 ms connect plus a 25 ms pause each), about 25 s at most,
    // until python3 accepts connections.
    for (int i = 0; i < 200 && !pronto; ++i) {
        QTcpSocket t;
        t.connectToHost(QHostAddress::LocalHost, porta);
        pronto = t.waitForConnected(100);
        if (!pronto)
            QThread::msleep(25);
    }
    ASSERT_TRUE(pronto);

    ClienteIndices c(QStringLiteral("https://127.0.0.1:%1").arg(porta), 10000);
    QByteArray dados;
    QString erro;
    EXPECT_FALSE(c.baixa("igpm.xml", &dados, &erro));
    EXPECT_TRUE(erro.startsWith("Falha ao baixar")) << erro.toStdString();
    EXPECT_TRUE(dados.isEmpty());

    // Once its certificate is trusted, the same server is read: the refusal above was the verification's.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration confiando = original;
    confiando.addCaCertificates(pasta + "/cert.pem");
    // The trusting configuration becomes the default only around this one request. It is put back
    // before any check, so a failing expectation cannot leave later tests trusting this
    // certificate.
    QSslConfiguration::setDefaultConfiguration(confiando);
    ClienteIndices confiado(QStringLiteral("https://127.0.0.1:%1").arg(porta), 10000);
    const bool lido = confiado.baixa("igpm.xml", &dados, &erro);
    QSslConfiguration::setDefaultConfiguration(original);
    EXPECT_TRUE(lido) << erro.toStdString();
    EXPECT_TRUE(dados.startsWith("<?xml"));

    // The server is asked to stop, and killed if it has not ended within 5 s.
    py.terminate();
    if (!py.waitForFinished(5000)) {
        py.kill();
        py.waitForFinished(5000);
    }
}
