/*
 * Fetches a single URL with an HTTP GET, waiting for it inside a local event loop, and turns every
 * way it can end into a yes or no plus a Portuguese message. verificaEndereco decides which
 * addresses are acceptable; baixa checks again, sets up proxy, redirect and certificate rules,
 * then runs the loop until the reply finishes. An inactivity timer and the progress signal both
 * watch the reply and may abort it. cancela reaches that reply through m_atual, which is set only
 * while baixa waits. Once a client is cancelled it stays cancelled for every later call.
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
// Only the name "localhost" (in any case) or a literal loopback address counts. Other host names
// are never resolved, so a name that points at this computer is still not local.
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
    // A query or fragment makes the address unusable even when everything else is right.
    // StrictMode also rejects text that Qt would otherwise repair.
    if (!u.isValid() || u.host().isEmpty() || (esquema != QLatin1String("https") && esquema != QLatin1String("http")) ||
        u.hasQuery() || u.hasFragment())
        return Endereco::Invalido;
    if (esquema == QLatin1String("http") && !enderecoLocal(u.host()))
        return Endereco::HttpNaoLocal;
    if (url)
        *url = u;
    return Endereco::Valido;
}

ClienteHttp::ClienteHttp(QString nomeServidor, int inatividadeMs)
    : m_nome(std::move(nomeServidor)), m_inatividade(inatividadeMs)
{
}

void ClienteHttp::cancela()
{
    m_cancelado = true;
    if (m_atual && !m_atual->isFinished())
        m_atual->abort();
}

bool ClienteHttp::baixa(const QUrl& url, qint64 tamanhoMaximo, QByteArray* dados, QString* erro,
                        const Progresso& progresso)
{
    dados->clear();
    const QString endereco = url.toDisplayString(QUrl::RemoveUserInfo);
    // Checked again here because a caller may pass a QUrl it never ran through verificaEndereco.
    if (verificaEndereco(url.toString()) != Endereco::Valido) {
        *erro = QStringLiteral("O endereço \"%1\" do %2 não pode ser usado: só https:// é aceito.").arg(endereco, m_nome);
        return false;
    }
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // The program's own test server on this computer is reached directly, never through a proxy.
    m_nam.setProxy(https ? QNetworkProxy(QNetworkProxy::DefaultProxy) : QNetworkProxy(QNetworkProxy::NoProxy));

    QNetworkRequest req(url);
    // Redirects never leave https, and never leave this computer for the local test server.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     https ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::SameOriginRedirectPolicy);
    if (https) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        req.setSslConfiguration(ssl);
    }

    QNetworkReply* reply = m_nam.get(req);
    m_atual = reply;
    bool esgotado = false, grandeDemais = false;
    QEventLoop loop;
    // The limit is on silence, not on the whole transfer: every byte that arrives starts it again.
    QTimer inatividade;
    inatividade.setSingleShot(true);
    // The reply is the context object, so this handler is dropped along with the reply.
    QObject::connect(&inatividade, &QTimer::timeout, reply, [&] {
        esgotado = true;
        reply->abort();
    });
    // The timer restarts when the headers arrive, so a slow first response is not counted as
    // silence once it starts.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &inatividade, [&] { inatividade.start(m_inatividade); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 recebidos, qint64 total) {
        inatividade.start(m_inatividade);
        // Uses the running count, so an oversized body is stopped as soon as it passes the limit
        // instead of being read in full. The flag keeps the abort from happening twice.
        if (recebidos > tamanhoMaximo && !grandeDemais) {
            grandeDemais = true;
            reply->abort();
            return;
        }
        if (progresso && !grandeDemais && !m_cancelado)
            progresso(recebidos, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If cancela ran before the request started, the loop is skipped and the reply is aborted just
    // below.
    if (!reply->isFinished() && !m_cancelado) {
        inatividade.start(m_inatividade);
        // User input waits unless a modal progress window offers the cancel button; it is all the user sees then.
        loop.exec(m_cancelavel ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    inatividade.stop();
    if (m_cancelado && !reply->isFinished())
        reply->abort();
    // Cleared before the reply is deleted, so a later cancela never touches a freed reply.
    m_atual = nullptr;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString frase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    bool ok = false;
    // The order of these tests sets which message wins. Cancellation, timeout and size come first,
    // because each of them aborts the reply, and that abort would otherwise show up as a network
    // error.
    if (m_cancelado)
        *erro = QStringLiteral("O download de \"%1\" do %2 foi cancelado.").arg(endereco, m_nome);
    else if (esgotado)
    {
        // Rounds to the nearest second, with at least 1. For example, 60000 ms gives 60, 1400 ms
        // gives 1, and 400 ms also gives 1.
        const int segundos = qMax(1, (m_inatividade + 500) / 1000);
        *erro = QStringLiteral("Tempo esgotado ao baixar \"%1\" do %2: nada chegou durante %3 %4.")
                    .arg(endereco, m_nome)
                    .arg(segundos)
                    .arg(segundos == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos"));
    }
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
        // The size is checked again after reading, in case no progress signal reported the final
        // count.
        if (dados->size() > tamanhoMaximo) {
            dados->clear();
            *erro = QStringLiteral("O arquivo \"%1\" do %2 é grande demais.").arg(endereco, m_nome);
        } else {
            ok = true;
        }
    }
    delete reply;
    return ok;
}

} // namespace quintara
