#include <QApplication>
#include <QIcon>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "uikit/Resources.h"

int main(int argc, char* argv[]) {
    QApplication framework(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VARNOKE"));
    QApplication::setDesktopFileName(QStringLiteral("varnoke"));
    app::ApplyCommandLine(QApplication::arguments());
    uikit::EnsureResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/varnoke.svg")));
    app::ConstructProcessObjects();
    app::Application application;
    return application.Run();
}
