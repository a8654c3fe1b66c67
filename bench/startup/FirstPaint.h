// Watches a window for its first paint, prints the milliseconds since the
// launcher's timestamp (env START_NS) and closes the window.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

class FirstPaintWatch : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            const char* start = std::getenv("START_NS");
            const long long startNs = start != nullptr ? std::atoll(start) : NowNs();
            std::printf("%.1f\n", static_cast<double>(NowNs() - startNs) / 1e6);
            QTimer::singleShot(0, static_cast<QWidget*>(watched), &QWidget::close);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    static long long NowNs() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    bool done_ = false;
};
