/*
 * Checks which addresses may be used and performs one blocking GET per call through the member
 * QNetworkAccessManager, running a local event loop until the reply finishes. verificaEndereco
 * decides which URLs baixa accepts; baixa then picks proxy, redirect policy and certificate
 * checking from the scheme, enforces a time limit and a byte limit while data arrives, and turns
 * the outcome into one Portuguese message chosen in a fixed order.
 */
#include "ClienteHttp.h"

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

ClienteHttp::Endereco ClienteHttp::verificaEndereco(const QString& texto, QUrl* url)
{
    const QUrl u(texto.trimmed(), QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (esquema != QLatin1String("https") && esquema != QLatin1String("http")) ||
        u.hasQuery() || u.hasFragment())
        return Endereco::Invalido;
    if (esquema == QLatin1String("http") && !enderecoLocal(u.host()))
        return Endereco::HttpNaoLocal;
    if (url)
        *url = u;
    return Endereco::Valido;
}

ClienteHttp::ClienteHttp(QString nomeServidor, int tempoLimiteMs)
    : m_nome(std::move(nomeServidor)), m_tempoLimite(tempoLimiteMs)
{
}

bool ClienteHttp::baixa(const QUrl& url, qint64 tamanhoMaximo, QByteArray* dados, QString* erro,
                        const Progresso& progresso)
{
    dados->clear();
    const QString endereco = url.toDisplayString(QUrl::RemoveUserInfo);
    // The URL is checked again because a caller may build a QUrl without verificaEndereco;
    // HttpNaoLocal stops here too, before any request is made.
    if (verificaEndereco(url.toString()) != Endereco::Valido) {
        *erro = QStringLiteral("O endereço \"%1\" do %2 não pode ser usado: só https:// é aceito.").arg(endereco, m_nome);
        return false;
    }
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // The program's own test server on this computer is reached directly, never through a proxy.
    m_nam.setProxy(https ? QNetworkProxy(QNetworkProxy::DefaultProxy) : QNetworkProxy(QNetworkProxy::NoProxy));

    QNetworkRequest req(url);
    req.setTransferTimeout(m_tempoLimite);
    // Redirects never leave https, and never leave this computer for the local test server.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     https ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::SameOriginRedirectPolicy);
    if (https) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        req.setSslConfiguration(ssl);
    }

    QNetworkReply* reply = m_nam.get(req);
    // Set by the lambdas below, which capture these locals by reference; that holds because the
    // loop that runs them ends inside this call.
    bool esgotado = false, grandeDemais = false;
    QEventLoop loop;
    QTimer limite;
    limite.setSingleShot(true);
    // setTransferTimeout only stops a transfer that stalls; this single-shot timer bounds the
    // whole download to the same milliseconds and records that the abort was a timeout.
    QObject::connect(&limite, &QTimer::timeout, reply, [&] {
        esgotado = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 recebidos, qint64 total) {
        // The first count above the limit aborts; the flag keeps later progress signals from
        // aborting again or reaching the caller's callback.
        if (recebidos > tamanhoMaximo && !grandeDemais) {
            grandeDemais = true;
            reply->abort();
            return;
        }
        if (progresso && !grandeDemais)
            progresso(recebidos, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply already finished would not emit finished again, so the loop is entered only for one
    // still running.
    if (!reply->isFinished()) {
        limite.start(m_tempoLimite);
        // User input waits: the progress window is the only thing the user sees meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    limite.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString frase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    bool ok = false;
    // The order matters: a timeout or size abort also leaves an error on the reply, so those are
    // tested first; a status outside 2xx is reported before the transport error it brings; status
    // 0 without an error means no HTTP answer came.
    if (esgotado)
        *erro = QStringLiteral("Tempo esgotado ao baixar \"%1\" do %2.").arg(endereco, m_nome);
    else if (grandeDemais)
        *erro = QStringLiteral("O arquivo \"%1\" do %2 é grande demais.").arg(endereco, m_nome);
    else if (status != 0 && (status < 200 || status > 299))
        *erro = QStringLiteral("O %1 respondeu \"HTTP %2%3\" ao pedido de \"%4\".")
                    .arg(m_nome)
                    .arg(status)
                    .arg(frase.isEmpty() ? QString() : QLatin1Char(' ') + frase, endereco);
    else if (reply->error() != QNetworkReply::NoError)
        *erro = QStringLiteral("Falha ao baixar \"%1\": %2").arg(endereco, reply->errorString());
    else if (status == 0)
        *erro = QStringLiteral("O %1 não deu resposta HTTP ao pedido de \"%2\".").arg(m_nome, endereco);
    else {
        *dados = reply->readAll();
        // The body is measured again in full, e.g. with a limit of 1000 and 1200 bytes read, the
        // data is cleared and the call fails.
        if (dados->size() > tamanhoMaximo) {
            dados->clear();
            *erro = QStringLiteral("O arquivo \"%1\" do %2 é grande demais.").arg(endereco, m_nome);
        } else {
            ok = true;
        }
    }
    // Deleting the reply here also drops the connections made to it above.
    delete reply;
    return ok;
}

} // namespace quintara
