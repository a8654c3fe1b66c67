// The help message that F1 shows in every top-level window of the program.
#pragma once

#include <string>

namespace uikit {

// "Consulte el manual. ..." as Windows-1252 bytes.
std::string HelpMessageText();

// Shows the help message in a box with no owner: information icon, OK button,
// caption "VARNOKE-HELP".
void ShowHelpMessage();

}  // namespace uikit
