#include <QApplication>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char* argv[]) {
    QApplication framework(argc, argv);
    app::PrepareApplication();
    app::ApplyCommandLine(QApplication::arguments());
    app::ConstructProcessObjects();
    app::Application application;
    return application.Run();
}
