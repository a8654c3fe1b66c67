/*
 * Keeps the renewal switch in a function-local static that stays false until SetRenewalEnabled
 * changes it.
 */
#include "uikit/Switches.h"

namespace uikit {

namespace {

bool& RenewalSwitch() {
    static bool enabled = false;
    return enabled;
}

}  // namespace

bool RenewalEnabled() {
    return RenewalSwitch();
}

void SetRenewalEnabled(bool enabled) {
    RenewalSwitch() = enabled;
}

}  // namespace uikit
