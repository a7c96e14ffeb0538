#pragma once
#include "DownloadIndices.h"

#include "rede/ClienteHttp.h"

#include <QUrl>

namespace quintara {

// The index download's source: one GET per file under "<base>/quintaratabelas/" through the program's HTTP client
// (ClienteHttp: limit on inactivity, any status other than 2xx a failure). The base address must be https:// (certificates
// verified); plain http:// is accepted only for this computer's own addresses.
class ClienteIndices : public DownloadIndices::Fonte {
public:
    explicit ClienteIndices(const QString& enderecoBase, int tempoLimiteMs = 60000);

    // False, with the reason in Portuguese, when the address is not one the download may use.
    static bool validaEndereco(const QString& enderecoBase, QUrl* url, QString* erro);
    bool valido(QString* erro) const;
    QUrl urlArquivo(const QString& arquivo) const;

    bool baixa(const QString& arquivo, QByteArray* dados, QString* erro) override;
    bool cancelado() const override { return m_http.cancelado(); }
    // Stops the transfer under way and every later one.
    void cancela() { m_http.cancela(); }
    // The caller's window is modal and has a cancel button: user input is heard during the transfers.
    void setCancelavel(bool c) { m_http.setCancelavel(c); }

    static constexpr qint64 TamanhoMaximo = 64LL * 1024 * 1024;   // no index file comes near this

private:
    QUrl m_base;
    QString m_erroEndereco;
    ClienteHttp m_http;
};

} // namespace quintara
