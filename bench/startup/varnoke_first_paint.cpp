// Start-up of the real main window to its first paint, along the same path
// as main(); prints what FirstPaint.h describes.
#include <QApplication>
#include <QCoreApplication>

#include "FirstPaint.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/MainDialog.h"
#include "crypto/Algorithms.h"

int main(int argc, char* argv[]) {
    {
        QCoreApplication commandLine(argc, argv);
        app::ApplyCommandLine(QCoreApplication::arguments());
    }
    app::FontWarmUp fonts;
    QApplication framework(argc, argv);
    app::PrepareApplication();
    app::ConstructProcessObjects();
    (void)crypto::RegisterAlgorithmTables();
    fonts.Wait();
    app::MainDialog window;
    FirstPaintWatch watch;
    window.installEventFilter(&watch);
    window.exec();
    crypto::ReleaseAlgorithmTables();
}
