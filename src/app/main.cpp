#include <QApplication>
#include <QCoreApplication>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char* argv[]) {
    {
        // The command line is read before any display is needed, so --help
        // and --version answer on a text console too.
        QCoreApplication commandLine(argc, argv);
        app::ApplyCommandLine(QCoreApplication::arguments());
    }
    app::Application application;  // its font warm-up overlaps the toolkit's start
    QApplication framework(argc, argv);
    app::PrepareApplication();
    app::ConstructProcessObjects();
    return application.Run();
}
