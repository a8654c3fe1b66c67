// Start-up of the real main window to its first paint; prints milliseconds
// since the launcher's timestamp (env START_NS).
#include <QApplication>
#include <QIcon>

#include "FirstPaint.h"
#include "app/Application.h"
#include "app/MainDialog.h"
#include "crypto/Algorithms.h"
#include "uikit/Resources.h"

int main(int argc, char* argv[]) {
    QApplication framework(argc, argv);
    uikit::EnsureResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/varnoke.svg")));
    app::ConstructProcessObjects();
    crypto::RegisterAlgorithmTables();
    app::MainDialog window;
    FirstPaintWatch watch;
    window.installEventFilter(&watch);
    window.exec();
    crypto::ReleaseAlgorithmTables();
}
