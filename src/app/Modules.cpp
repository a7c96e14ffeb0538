#include "Modules.h"

namespace quintara {

void registerModules()
{
    // Each module adds its own registration here as it is built.
}

} // namespace quintara
