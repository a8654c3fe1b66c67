// The application object: registers the library's algorithm tables, runs the
// main window modally and releases the tables when it has closed.
#pragma once

namespace app {

// Sets up the running QApplication as the program needs it: its names, its
// compiled-in resources and window icon, and Qt's own texts (file dialogs,
// standard buttons) in Spanish when the system has Qt's Spanish translation.
void PrepareApplication();

// Process-wide objects that must exist before the application runs, in their
// construction order (destroyed in reverse at exit).
void ConstructProcessObjects();

class Application {
  public:
    // Runs the program; returns when the main window has closed.
    int Run();
    // The help command (F1 in any of the program's top-level windows).
    static void OnHelp();
};

}  // namespace app
