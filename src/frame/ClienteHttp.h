#pragma once
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <functional>

namespace quintara {

// The program's one HTTP client (index download, program update): a GET waited for synchronously (everything runs
// on the user-interface thread), with a time limit and a size limit. Any status other than 2xx is a failure.
// Only https:// addresses (certificates verified) are used; plain http:// only for this computer's own
// addresses, where the program's test servers run.
class ClienteHttp {
public:
    enum class Endereco { Valido, Invalido, HttpNaoLocal };
    // Whether an address may be used; *url receives it when it may.
    static Endereco verificaEndereco(const QString& texto, QUrl* url = nullptr);

    // nomeServidor names the server in the messages ("servidor de índices").
    explicit ClienteHttp(QString nomeServidor, int tempoLimiteMs = 60000);

    // Called while data arrives: bytes received, bytes expected (-1 when unknown).
    using Progresso = std::function<void(qint64, qint64)>;

    // Fetches url into *dados. More than tamanhoMaximo bytes is a failure. Errors come back in Portuguese.
    bool baixa(const QUrl& url, qint64 tamanhoMaximo, QByteArray* dados, QString* erro,
               const Progresso& progresso = {});

private:
    QString m_nome;
    int m_tempoLimite;
    QNetworkAccessManager m_nam;
};

} // namespace quintara
