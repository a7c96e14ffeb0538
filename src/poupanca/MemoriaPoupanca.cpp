/*
 * Keeps one MemoriaPoupanca in a function-local static that is read back by copy and overwritten
 * as a whole.
 */
#include "MemoriaPoupanca.h"

namespace quintara {

namespace {
MemoriaPoupanca& memoria()
{
    static MemoriaPoupanca m;
    return m;
}
} // namespace

MemoriaPoupanca MemoriaGuardadaPoupanca() { return memoria(); }
void GuardaMemoriaPoupanca(const MemoriaPoupanca& m) { memoria() = m; }

} // namespace quintara
