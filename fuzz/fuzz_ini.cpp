// The settings file, which the user (or another program) may have edited by hand.
#include "FuzzApoio.h"
#include "db/Settings.h"

using namespace quintara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    fuzzapoio::iniciaQt();
    static const bool pronto = [] {
        Settings::setFolder(fuzzapoio::pasta().path());
        return true;
    }();
    (void)pronto;
    fuzzapoio::gravaArquivo(QFileInfo(Settings::filePath()).fileName(), dados, tamanho);
    (void)Settings::ultimo(QStringLiteral("Processo"));
    (void)Settings::dadosUsuario();
    (void)Settings::value(QStringLiteral("Servidor/Indices"));
    return 0;
}
