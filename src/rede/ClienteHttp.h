#pragma once
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <functional>

namespace quintara {

// The program's one HTTP client (index download, program update): a GET waited for synchronously (everything runs
// on the user-interface thread), with a limit on inactivity (no byte for that long ends the transfer; a slow but
// steady transfer runs as long as it needs) and a size limit, and a way to cancel. Any status other than 2xx is a
// failure.
// Only https:// addresses (certificates verified) are used; plain http:// only for this computer's own
// addresses, where the program's test servers run.
class ClienteHttp {
public:
    enum class Endereco { Valido, Invalido, HttpNaoLocal };
    // Whether an address may be used; *url receives it when it may.
    static Endereco verificaEndereco(const QString& texto, QUrl* url = nullptr);

    // nomeServidor names the server in the messages ("servidor de índices"); inatividadeMs is the longest wait for
    // the next byte.
    explicit ClienteHttp(QString nomeServidor, int inatividadeMs = 60000);

    // Called while data arrives: bytes received, bytes expected (-1 when unknown).
    using Progresso = std::function<void(qint64, qint64)>;

    // Fetches url into *dados. More than tamanhoMaximo bytes is a failure. Errors come back in Portuguese.
    bool baixa(const QUrl& url, qint64 tamanhoMaximo, QByteArray* dados, QString* erro,
               const Progresso& progresso = {});

    // Ends the transfer under way (from a progress window's cancel button or the progress callback) and any later
    // one of this client: baixa then answers false with a message saying it was cancelled, and cancelado() is true.
    void cancela();
    bool cancelado() const { return m_cancelado; }
    // While a transfer runs, user input is held back, unless the caller shows a modal progress window whose cancel
    // button must be heard.
    void setCancelavel(bool cancelavel) { m_cancelavel = cancelavel; }

private:
    QString m_nome;
    int m_inatividade;
    QNetworkAccessManager m_nam;
    QNetworkReply* m_atual = nullptr;
    bool m_cancelado = false;
    bool m_cancelavel = false;
};

} // namespace quintara
