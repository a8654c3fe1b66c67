#include "app/TaskDialogs.h"

#include "app/Commands.h"
#include "renewal/RenewalRequestDialog.h"
#include "request/TaxpayerDataDialog.h"

namespace app {

std::map<int, TaskFactory> DefaultTaskFactories() {
    std::map<int, TaskFactory> factories;
    // One line per task dialog, such as
    //   factories[kCmdEnvelope] = [] { return std::make_unique<EnvelopeDialog>(); };
    // A command with no factory does nothing.
    factories[kCmdTaxpayerRequest] = [] { return std::make_unique<request::TaxpayerDataDialog>(); };
    factories[kCmdRenewal] = [] { return std::make_unique<renewal::RenewalRequestDialog>(); };
    return factories;
}

}  // namespace app
