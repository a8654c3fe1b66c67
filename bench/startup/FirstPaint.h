// Watches a window for its first paint, then prints one line and closes the
// window: the milliseconds since the launcher's timestamp (env START_NS), the
// peak resident memory so far in KiB, and the processor time used so far in
// milliseconds (user and system, loading the libraries included).
// With FIRST_PAINT_EXIT=1 the process ends right there, so that a profiler
// (valgrind --tool=callgrind) sees start-up alone.
#pragma once

#include <sys/resource.h>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

class FirstPaintWatch : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            const long long nowNs = NowNs();
            const char* start = std::getenv("START_NS");
            const long long startNs = start != nullptr ? std::atoll(start) : nowNs;
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const double cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
            std::printf("%.1f %ld %.1f\n", static_cast<double>(nowNs - startNs) / 1e6,
                        usage.ru_maxrss, cpuMs);
            std::fflush(stdout);
            if (const char* exitNow = std::getenv("FIRST_PAINT_EXIT");
                exitNow != nullptr && exitNow == std::string_view("1")) {
                std::_Exit(0);
            }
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
    static double Milliseconds(const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    }

    bool done_ = false;
};
