#include "ClienteIndices.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace quintara {

namespace {
bool enderecoLocal(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress a;
    return a.setAddress(host) && a.isLoopback();
}
} // namespace

bool ClienteIndices::validaEndereco(const QString& enderecoBase, QUrl* url, QString* erro)
{
    const QString texto = enderecoBase.trimmed();
    const QUrl u(texto, QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (esquema != QLatin1String("https") && esquema != QLatin1String("http")) ||
        u.hasQuery() || u.hasFragment()) {
        *erro = QStringLiteral("O endereço do servidor de índices \"%1\" é inválido. Informe um endereço https:// "
                               "na chave Indices da seção [Servidor] do arquivo QUINTARA.INI.")
                    .arg(texto);
        return false;
    }
    if (esquema == QLatin1String("http") && !enderecoLocal(u.host())) {
        *erro = QStringLiteral("O endereço do servidor de índices \"%1\" usa http://, sem proteção nem verificação "
                               "do servidor. Os índices só são baixados por https://; corrija a chave Indices da "
                               "seção [Servidor] do arquivo QUINTARA.INI.")
                    .arg(texto);
        return false;
    }
    if (url)
        *url = u;
    return true;
}

ClienteIndices::ClienteIndices(const QString& enderecoBase, int tempoLimiteMs)
    : m_tempoLimite(tempoLimiteMs)
{
    if (validaEndereco(enderecoBase, &m_base, &m_erroEndereco)) {
        m_https = m_base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        // The program's own test server on this computer is reached directly, never through a proxy.
        if (!m_https)
            m_nam.setProxy(QNetworkProxy::NoProxy);
    }
}

bool ClienteIndices::valido(QString* erro) const
{
    if (m_erroEndereco.isEmpty())
        return true;
    if (erro)
        *erro = m_erroEndereco;
    return false;
}

QUrl ClienteIndices::urlArquivo(const QString& arquivo) const
{
    QUrl u = m_base;
    QString caminho = u.path();
    if (!caminho.endsWith(QLatin1Char('/')))
        caminho += QLatin1Char('/');
    u.setPath(caminho + QStringLiteral("quintaratabelas/") + arquivo);
    return u;
}

bool ClienteIndices::baixa(const QString& arquivo, QByteArray* dados, QString* erro)
{
    dados->clear();
    if (!valido(erro))
        return false;
    const QUrl url = urlArquivo(arquivo);
    const QString endereco = url.toDisplayString();
    QNetworkRequest req(url);
    req.setTransferTimeout(m_tempoLimite);
    // Redirects never leave https, and never leave this computer for the local test server.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     m_https ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::SameOriginRedirectPolicy);
    if (m_https) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        req.setSslConfiguration(ssl);
    }

    QNetworkReply* reply = m_nam.get(req);
    bool esgotado = false, grandeDemais = false;
    QEventLoop loop;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, reply, [&] {
        esgotado = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 recebidos, qint64) {
        if (recebidos > TamanhoMaximo && !grandeDemais) {
            grandeDemais = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        limite.start(m_tempoLimite);
        // User input waits: the progress window is the only thing the user sees during the run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    limite.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString frase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    bool ok = false;
    if (esgotado)
        *erro = QStringLiteral("Tempo esgotado ao baixar \"%1\" do servidor de índices.").arg(endereco);
    else if (grandeDemais)
        *erro = QStringLiteral("O arquivo \"%1\" do servidor de índices é grande demais.").arg(endereco);
    else if (status != 0 && (status < 200 || status > 299))
        *erro = QStringLiteral("O servidor de índices respondeu \"HTTP %1%2\" ao pedido de \"%3\".")
                    .arg(status)
                    .arg(frase.isEmpty() ? QString() : QLatin1Char(' ') + frase, endereco);
    else if (reply->error() != QNetworkReply::NoError)
        *erro = QStringLiteral("Falha ao baixar \"%1\": %2").arg(endereco, reply->errorString());
    else if (status == 0)
        *erro = QStringLiteral("O servidor de índices não deu resposta HTTP ao pedido de \"%1\".").arg(endereco);
    else {
        *dados = reply->readAll();
        ok = true;
    }
    delete reply;
    return ok;
}

} // namespace quintara
