/*
 * Holds one program-wide MemoriaCJF: reading returns a copy; saving replaces it whole.
 */
#include "MemoriaCJF.h"

namespace quintara {

namespace {
MemoriaCJF& memoria()
{
    static MemoriaCJF m;
    return m;
}
} // namespace

MemoriaCJF MemoriaGuardadaCJF() { return memoria(); }
void GuardaMemoriaCJF(const MemoriaCJF& m) { memoria() = m; }

} // namespace quintara
