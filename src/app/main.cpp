#include <QApplication>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char* argv[]) {
    app::Application application;  // first: its font warm-up overlaps the toolkit's start
    QApplication framework(argc, argv);
    app::PrepareApplication();
    app::ApplyCommandLine(QApplication::arguments());
    app::ConstructProcessObjects();
    return application.Run();
}
