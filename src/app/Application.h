// The application object: registers the library's algorithm tables, runs the
// main window modally and releases the tables when it has closed.
#pragma once

#include <QIcon>
#include <thread>

namespace app {

// The program's window icon, drawn from icons/varnoke.svg at the sizes a
// window manager asks for and kept as pictures, so that showing a window
// does not draw the SVG again.
QIcon ProgramIcon();

// Sets up the running QApplication as the program needs it: its names, its
// compiled-in resources and window icon, and Qt's own texts (file dialogs,
// standard buttons) in Spanish when the system has Qt's Spanish translation.
void PrepareApplication();

// Process-wide objects that must exist before the application runs, in their
// construction order (destroyed in reverse at exit).
void ConstructProcessObjects();

// Reads the system's font configuration on a second thread. Started before
// the toolkit, it overlaps the toolkit's own start; Wait() before the first
// window measures text, so that the work is never done twice.
class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;
    void Wait();

  private:
    std::thread thread_;
};

// Construct it before QApplication: it starts the font warm-up.
class Application {
  public:
    // Runs the program; returns when the main window has closed.
    int Run();
    // The help command (F1 in any of the program's top-level windows).
    static void OnHelp();

  private:
    FontWarmUp fonts_;
};

}  // namespace app
