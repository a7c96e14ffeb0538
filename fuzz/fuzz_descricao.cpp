// The self-update description file downloaded from the update server.
#include "FuzzApoio.h"
#include "manutencao/AtualizacaoPrograma.h"

using namespace quintara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    QString erro;
    if (const auto d = AtualizacaoPrograma::leDescricao(bytes, &erro)) {
        (void)AtualizacaoPrograma::textoAssinado(*d);
        (void)AtualizacaoPrograma::comparaVersoes(d->versao, QStringLiteral("1.0.0"));
    }
    return 0;
}
