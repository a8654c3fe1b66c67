#include "app/TaskDialogs.h"

#include "app/Commands.h"

namespace app {

std::map<int, TaskFactory> DefaultTaskFactories() {
    std::map<int, TaskFactory> factories;
    // One line per task dialog, for example:
    // factories[kCmdTaxpayerRequest] = [] { return std::make_unique<request::TaxpayerDataDialog>();
    // }; Commands with no factory do nothing.
    return factories;
}

}  // namespace app
