// The number and date readers: typed boxes, pasted text, imported cells and downloaded index files.
#include "FuzzApoio.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "indices/DownloadIndices.h"

#include <cmath>
#include <cstdlib>

using namespace quintara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QString t = fuzzapoio::texto(dados, tamanho);
    QString motivo;
    if (const auto v = LeNumeroDigitado(t, &motivo)) {
        if (!std::isfinite(*v))
            std::abort();
        // A number that was read has a canonical text that reads back to the same value.
        const auto outra = LeNumeroDigitado(LimpaNumero(t));
        if (!outra || *outra != *v)
            std::abort();
    } else if (motivo.isEmpty()) {
        std::abort();
    }
    // An imported cell is read or refused with a reason, never as a number that is not finite; a text the typed
    // reader also reads, and that has no "." (the one separator the two readings may take differently), reads alike.
    motivo.clear();
    int casas = -1;
    if (const auto c = LeNumeroDaCelula(t, &motivo, &casas)) {
        if (!std::isfinite(*c) || casas < 0)
            std::abort();
        if (!t.contains(u'.'))
            if (const auto digitado = LeNumeroDigitado(t); digitado && *digitado != *c)
                std::abort();
    } else if (motivo.isEmpty()) {
        std::abort();
    }
    (void)LeNumeroBR(t);
    (void)LeValorFormatado(t);
    (void)LeDataBR(t);
    (void)LeDataBR(t, 1990);
    (void)DownloadIndices::converteData(t);
    (void)DownloadIndices::converteMoeda(t);
    (void)DownloadIndices::converteDupla(t);
    return 0;
}
