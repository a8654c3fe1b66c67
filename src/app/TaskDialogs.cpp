#include "app/TaskDialogs.h"

#include "app/Commands.h"
#include "envelope/EnvelopeDialog.h"
#include "renewal/RenewalRequestDialog.h"
#include "request/TaxpayerDataDialog.h"
#include "seals/SealRequestDialog.h"
#include "verifier/VerifyDialog.h"

namespace app {

std::map<int, TaskFactory> DefaultTaskFactories() {
    std::map<int, TaskFactory> factories;
    // One line per task dialog, such as
    //   factories[kCmdEnvelope] = [] { return std::make_unique<EnvelopeDialog>(); };
    // A command with no factory does nothing.
    factories[kCmdTaxpayerRequest] = [] { return std::make_unique<request::TaxpayerDataDialog>(); };
    factories[kCmdSealRequests] = [] { return std::make_unique<seals::SealRequestDialog>(); };
    factories[kCmdRenewal] = [] { return std::make_unique<renewal::RenewalRequestDialog>(); };
    factories[kCmdEnvelope] = [] { return std::make_unique<envelope::EnvelopeDialog>(); };
    factories[kCmdVerify] = [] { return std::make_unique<verifier::VerifyDialog>(); };
    return factories;
}

}  // namespace app
