// The program's command line. It takes options only:
//   --help, -h    prints the usage and ends the program
//   --version     prints the version and ends the program
//   --renovacion  switches renewal files (*.ren) on
// An unknown option or an argument prints the error and ends the program
// with code 1.
#pragma once

#include <QStringList>

namespace app {

// Reads the arguments (the first is the program's name) and sets the
// process-wide switches they name. Call before the first window opens.
void ApplyCommandLine(const QStringList& arguments);

}  // namespace app
