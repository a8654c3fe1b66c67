// The help message that F1 shows in every top-level window of the program.
#pragma once

#include <string>

namespace uikit {

// "Consulte el manual. ..." as Windows-1252 bytes.
std::string HelpMessageText();

// Shows the help message in a box with no owner: information icon, OK button,
// caption "VARNOKE-HELP". While it is up, a further request shows no second
// box.
void ShowHelpMessage();

// Makes F1 (with no Shift, Ctrl or Alt) show the help message in every
// top-level window of the program: dialogs, message boxes, file dialogs and
// open menus, which are closed first. Installed once, at start-up; calling it
// again does nothing.
void InstallHelpKey();

}  // namespace uikit
