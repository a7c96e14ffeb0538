/*
 * Keeps one process-wide MemoriaFgts: reading returns a copy, storing overwrites it whole.
 */
#include "MemoriaFgts.h"

namespace quintara {

namespace {
MemoriaFgts& memoria()
{
    static MemoriaFgts m;
    return m;
}
} // namespace

MemoriaFgts MemoriaGuardadaFgts() { return memoria(); }
void GuardaMemoriaFgts(const MemoriaFgts& m) { memoria() = m; }

} // namespace quintara
