#include "app/TaskDialogs.h"

#include "app/Commands.h"
#include "request/TaxpayerDataDialog.h"

namespace app {

std::map<int, TaskFactory> DefaultTaskFactories() {
    std::map<int, TaskFactory> factories;
    // One line per task dialog, such as
    //   factories[kCmdEnvelope] = [] { return std::make_unique<EnvelopeDialog>(); };
    // A command with no factory does nothing.
    factories[kCmdTaxpayerRequest] = [] { return std::make_unique<request::TaxpayerDataDialog>(); };
    return factories;
}

}  // namespace app
