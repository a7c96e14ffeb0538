// Zip archives from outside: backups chosen for a restore and update packages.
#include "FuzzApoio.h"
#include "office/ArquivoZip.h"

using namespace quintara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    fuzzapoio::iniciaQt();
    const QString arquivo = fuzzapoio::gravaArquivo(QStringLiteral("entrada.zip"), dados, tamanho);
    QString erro;
    if (ArquivoZip::lista(arquivo, &erro)) {
        QDir destino(fuzzapoio::pasta().filePath(QStringLiteral("saida")));
        destino.removeRecursively();
        QDir().mkpath(destino.path());
        QStringList extraidos;
        (void)ArquivoZip::extrai(arquivo, destino.path(), &extraidos, &erro);
        // Nothing may land outside the folder it is extracted to.
        for (const QString& rel : extraidos)
            if (!ArquivoZip::nomeSeguro(rel))
                std::abort();
        destino.removeRecursively();
    }
    return 0;
}
