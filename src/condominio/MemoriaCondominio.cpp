/*
 * Holds one MemoriaCondominio for the whole program run: reading returns a copy, and storing
 * replaces it whole.
 */
#include "MemoriaCondominio.h"

namespace quintara {

namespace {
MemoriaCondominio& memoria()
{
    static MemoriaCondominio m;
    return m;
}
} // namespace

MemoriaCondominio MemoriaGuardadaCondominio() { return memoria(); }
void GuardaMemoriaCondominio(const MemoriaCondominio& m) { memoria() = m; }

} // namespace quintara
