#include "Modules.h"

#include "indices/TAtualizaQuintara.h"

namespace quintara {

void registerModules()
{
    // Each module adds its own registration here as it is built.
    registraAtualizaIndices();
}

} // namespace quintara
