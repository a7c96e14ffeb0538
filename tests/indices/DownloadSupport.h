#pragma once
// Test helpers of the index download: fixture data packets and a real HTTP server on this computer.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <memory>
#include <utility>

namespace downloadtest {

using Linha = std::pair<QString, QString>;   // data, valor

inline QString escapa(const QString& s) { return s.toHtmlEscaped(); }

// A client-dataset XML data packet with the two text fields of the index files.
inline QByteArray pacote(const QList<Linha>& linhas)
{
    QString x = QStringLiteral(
        "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"data\" fieldtype=\"string\" WIDTH=\"10\"/>"
        "<FIELD attrname=\"valor\" fieldtype=\"string\" WIDTH=\"20\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>\n");
    for (const auto& [data, valor] : linhas)
        x += QStringLiteral("<ROW data=\"%1\" valor=\"%2\"/>\n").arg(escapa(data), escapa(valor));
    x += QStringLiteral("</ROWDATA></DATAPACKET>\n");
    return x.toUtf8();
}

inline bool grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// Python's http.server bound to 127.0.0.1 on a free port, serving a folder; stopped when destroyed.
class ServidorLocal {
public:
    explicit ServidorLocal(const QString& raiz)
        : m_raiz(raiz)
    {
        QDir().mkpath(pasta());
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        m_porta = livre.serverPort();
        livre.close();
        m_processo = std::make_unique<QProcess>();
        m_processo->setStandardOutputFile(QProcess::nullDevice());
        m_processo->setStandardErrorFile(QProcess::nullDevice());
        m_processo->start(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                           QStringLiteral("127.0.0.1"), QString::number(m_porta), QStringLiteral("--directory"), raiz});
        if (!m_processo->waitForStarted(10000))
            return;
        // Ready once it accepts a connection.
        for (int i = 0; i < 200 && !m_pronto; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_porta);
            m_pronto = s.waitForConnected(100);
            if (!m_pronto)
                QThread::msleep(25);
        }
    }
    ~ServidorLocal()
    {
        if (m_processo && m_processo->state() != QProcess::NotRunning) {
            m_processo->terminate();
            if (!m_processo->waitForFinished(5000)) {
                m_processo->kill();
                m_processo->waitForFinished(5000);
            }
        }
    }
    bool pronto() const { return m_pronto; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_porta); }
    // Where the files the download asks for are served from.
    QString pasta() const { return m_raiz + QStringLiteral("/quintaratabelas"); }
    QString arquivo(const QString& nome) const { return pasta() + QLatin1Char('/') + nome; }

private:
    QString m_raiz;
    quint16 m_porta = 0;
    bool m_pronto = false;
    std::unique_ptr<QProcess> m_processo;
};

} // namespace downloadtest
