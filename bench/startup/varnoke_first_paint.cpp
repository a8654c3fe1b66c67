// Start-up of the real main window to its first paint; prints milliseconds
// since the launcher's timestamp (env START_NS).
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "app/Application.h"
#include "app/MainDialog.h"
#include "crypto/Algorithms.h"
#include "uikit/Resources.h"

static long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
struct PaintWatch : QObject {
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done) {
            done = true;
            const char* start = std::getenv("START_NS");
            const long long startNs = start != nullptr ? std::atoll(start) : NowNs();
            std::printf("%.1f\n", static_cast<double>(NowNs() - startNs) / 1e6);
            QTimer::singleShot(0, static_cast<QWidget*>(o), &QWidget::close);
        }
        return QObject::eventFilter(o, e);
    }
    bool done = false;
};
int main(int argc, char* argv[]) {
    QApplication framework(argc, argv);
    uikit::EnsureResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/varnoke.svg")));
    app::ConstructProcessObjects();
    crypto::RegisterAlgorithmTables();
    app::MainDialog window;
    PaintWatch watch;
    window.installEventFilter(&watch);
    window.exec();
    crypto::ReleaseAlgorithmTables();
}
