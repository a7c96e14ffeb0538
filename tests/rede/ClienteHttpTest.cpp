#include <gtest/gtest.h>

#include "rede/ClienteHttp.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace quintara;

namespace {

// A local server that answers any request with `pedacos` pieces of 100 bytes, one every `intervaloMs`; with
// `para` it stops after the first piece and keeps the connection open without a word.
class ServidorLento : public QObject {
public:
    ServidorLento(int pedacos, int intervaloMs, bool para = false)
        : m_pedacos(pedacos), m_intervalo(intervaloMs), m_para(para)
    {
        m_servidor.listen(QHostAddress::LocalHost);
        QObject::connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = m_servidor.nextPendingConnection();
            auto* pedido = new QByteArray;
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, pedido] {
                *pedido += s->readAll();
                if (!pedido->contains("\r\n\r\n") || s->property("respondido").toBool())
                    return;
                s->setProperty("respondido", true);
                s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                         QByteArray::number(m_pedacos * 100) + "\r\nConnection: close\r\n\r\n");
                auto* t = new QTimer(s);
                auto* enviados = new int(0);
                QObject::connect(t, &QTimer::timeout, s, [this, s, t, enviados] {
                    if (m_para && *enviados == 1)
                        return;
                    s->write(QByteArray(100, char('a' + *enviados % 26)));
                    if (++*enviados == m_pedacos) {
                        t->stop();
                        s->disconnectFromHost();
                    }
                });
                t->start(m_intervalo);
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/pacote.zip").arg(m_servidor.serverPort())); }

private:
    QTcpServer m_servidor;
    int m_pedacos, m_intervalo;
    bool m_para;
};

} // namespace

// A transfer that arrives slowly but steadily runs as long as it needs: the limit is on silence only.
TEST(ClienteHttp, ASlowSteadyTransferOutlastsTheInactivityLimit)
{
    ServidorLento servidor(15, 200);   // 3 s in all, never 1 s without a byte
    ClienteHttp http(QStringLiteral("servidor de atualização"), 1000);
    QByteArray dados;
    QString erro;
    qint64 ultimo = 0;
    int chamadas = 0;
    EXPECT_TRUE(http.baixa(servidor.url(), 1 << 20, &dados, &erro, [&](qint64 recebidos, qint64 total) {
        EXPECT_GE(recebidos, ultimo);
        EXPECT_EQ(total, 1500);
        ultimo = recebidos;
        ++chamadas;
    })) << erro.toStdString();
    EXPECT_EQ(dados.size(), 1500);
    EXPECT_EQ(ultimo, 1500);
    EXPECT_GT(chamadas, 2);
    EXPECT_FALSE(http.cancelado());
}

TEST(ClienteHttp, AServerThatFallsSilentRunsOutOfTime)
{
    ServidorLento servidor(15, 100, true);
    ClienteHttp http(QStringLiteral("servidor de atualização"), 1000);
    QByteArray dados;
    QString erro;
    EXPECT_FALSE(http.baixa(servidor.url(), 1 << 20, &dados, &erro));
    EXPECT_EQ(erro, "Tempo esgotado ao baixar \"" + servidor.url().toString() +
                        "\" do servidor de atualização: nada chegou durante 1 segundo.");
    EXPECT_TRUE(dados.isEmpty());
}

// Cancelled part way: a failure that says it was cancelled, never the bytes received so far as a success.
TEST(ClienteHttp, CancellingEndsTheTransferAndSaysSo)
{
    ServidorLento servidor(15, 100);
    ClienteHttp http(QStringLiteral("servidor de atualização"), 5000);
    QByteArray dados;
    QString erro;
    EXPECT_FALSE(http.baixa(servidor.url(), 1 << 20, &dados, &erro, [&](qint64 recebidos, qint64) {
        if (recebidos >= 300)
            http.cancela();
    }));
    EXPECT_TRUE(http.cancelado());
    EXPECT_EQ(erro, "O download de \"" + servidor.url().toString() + "\" do servidor de atualização foi cancelado.");
    EXPECT_TRUE(dados.isEmpty());
    // And so is any later transfer of this client.
    EXPECT_FALSE(http.baixa(servidor.url(), 1 << 20, &dados, &erro));
    EXPECT_TRUE(erro.endsWith("foi cancelado."));
}
