#include "uikit/Help.h"

#include "text/Cp1252.h"
#include "uikit/MessageBoxes.h"

namespace uikit {
namespace {
// The authority's web site, where the user manual is published.
constexpr std::string_view kAuthoritySite = "www.qta.gob.mx";
}  // namespace

std::string HelpMessageText() {
    std::string message("Consulte el manual. Lo puede obtener en:\n\n"_w);
    message += kAuthoritySite;
    message += "\n\nen la liga correspondiente a Firma Electrónica Avanzada"_w;
    return message;
}

void ShowHelpMessage() {
    ShowMessage(nullptr, HelpMessageText(), "VARNOKE-HELP"_w, Icon::kInformation, Buttons::kOk);
}

}  // namespace uikit
