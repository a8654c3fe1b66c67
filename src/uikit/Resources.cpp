/*
 * Registers the compiled-in resources with Qt, but only on the first call to EnsureResources.
 */
#include "uikit/Resources.h"

#include <QtGlobal>

// Kept outside the namespace because Q_INIT_RESOURCE must be used at global scope.
static void RegisterProgramResources() {
    Q_INIT_RESOURCE(varnoke);
}

namespace uikit {

void EnsureResources() {
    static const bool registered = [] {
        RegisterProgramResources();
        return true;
    }();
    (void)registered;
}

}  // namespace uikit
