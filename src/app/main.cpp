#include <QApplication>

#include "app/Application.h"

int main(int argc, char* argv[]) {
    app::Application application;  // first: its font warm-up overlaps the toolkit's start
    QApplication framework(argc, argv);
    app::PrepareApplication();
    app::ConstructProcessObjects();
    return application.Run();
}
