// Start-up of a minimal Qt Widgets program (an empty dialog) to its first
// paint; prints milliseconds since the launcher's timestamp (env START_NS).
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    QDialog window;
    PaintWatch watch;
    window.installEventFilter(&watch);
    window.exec();
}
