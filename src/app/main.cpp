#include <QApplication>

#include "app/Application.h"

int main(int argc, char* argv[]) {
    QApplication framework(argc, argv);
    app::PrepareApplication();
    app::ConstructProcessObjects();
    app::Application application;
    return application.Run();
}
