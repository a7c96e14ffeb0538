// The data packets of the index download (XML from the server).
#include "FuzzApoio.h"
#include "indices/DownloadIndices.h"

using namespace quintara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    QList<DownloadIndices::LinhaPacote> linhas;
    QString erro;
    if (DownloadIndices::lePacote(bytes, &linhas, &erro))
        for (const auto& l : linhas) {
            (void)DownloadIndices::converteData(l.data);
            (void)DownloadIndices::converteMoeda(DownloadIndices::TiraCaracteres(l.valor));
        }
    return 0;
}
