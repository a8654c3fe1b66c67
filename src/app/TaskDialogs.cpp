#include "app/TaskDialogs.h"

#include "app/Commands.h"

namespace app {

std::map<int, TaskFactory> DefaultTaskFactories() {
    std::map<int, TaskFactory> factories;
    // One line per task dialog, such as
    //   factories[kCmdEnvelope] = [] { return std::make_unique<EnvelopeDialog>(); };
    // A command with no factory does nothing.
    return factories;
}

}  // namespace app
