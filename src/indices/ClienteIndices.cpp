/*
 * Resolves the index server's base address once, at construction, and builds each file's URL
 * beneath it. Downloads go through ClienteHttp only while that address was accepted, so a rejected
 * address makes every baixa fail with the same stored message.
 */
#include "ClienteIndices.h"

namespace quintara {

bool ClienteIndices::validaEndereco(const QString& enderecoBase, QUrl* url, QString* erro)
{
    // Blanks around the address are dropped before checking, and the trimmed text is what the
    // messages quote.
    const QString texto = enderecoBase.trimmed();
    switch (ClienteHttp::verificaEndereco(texto, url)) {
    case ClienteHttp::Endereco::Valido:
        return true;
    case ClienteHttp::Endereco::Invalido:
        *erro = QStringLiteral("O endereço do servidor de índices \"%1\" é inválido. Informe um endereço https:// "
                               "na chave Indices da seção [Servidor] do arquivo QUINTARA.INI.")
                    .arg(texto);
        return false;
    case ClienteHttp::Endereco::HttpNaoLocal:
        *erro = QStringLiteral("O endereço do servidor de índices \"%1\" usa http://, sem proteção nem verificação "
                               "do servidor. Os índices só são baixados por https://; corrija a chave Indices da "
                               "seção [Servidor] do arquivo QUINTARA.INI.")
                    .arg(texto);
        return false;
    }
    // Reached only for a value outside the three handled cases; it counts as a rejection but
    // leaves *erro as it was.
    return false;
}

ClienteIndices::ClienteIndices(const QString& enderecoBase, int tempoLimiteMs)
    : m_http(QStringLiteral("servidor de índices"), tempoLimiteMs)
{
    // The result is not kept: an empty m_erroEndereco is what later marks the address as usable.
    validaEndereco(enderecoBase, &m_base, &m_erroEndereco);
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
    // Example: base path "/api" becomes "/api/" and then "/api/quintaratabelas/igpm.xml"; an empty
    // base path gives "/quintaratabelas/igpm.xml".
    u.setPath(caminho + QStringLiteral("quintaratabelas/") + arquivo);
    return u;
}

bool ClienteIndices::baixa(const QString& arquivo, QByteArray* dados, QString* erro)
{
    // Cleared first, so every failure, an unusable address included, leaves *dados empty.
    dados->clear();
    if (!valido(erro))
        return false;
    return m_http.baixa(urlArquivo(arquivo), TamanhoMaximo, dados, erro);
}

} // namespace quintara
