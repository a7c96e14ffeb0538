#include "Modules.h"

#include "frame/MenuRegistry.h"
#include "frame/TFormPreferencia.h"
#include "indices/TAtualizaQuintara.h"

namespace quintara {

void registerModules()
{
    // Each module adds its own registration here as it is built.
    registraAtualizaIndices();
    MenuRegistry::registerModal(QStringLiteral("Preferências"), [] { TFormPreferencia::executa(); });
}

} // namespace quintara
