// The clock seam: the core asks this for "now", tests pin it.
#pragma once

#include <ctime>

namespace platform {

struct DateTime {
    int year = 0;    // four digits
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime LocalNow() const = 0;
    virtual DateTime UtcNow() const = 0;
};

// The machine's clock.
class SystemClock final : public Clock {
  public:
    DateTime LocalNow() const override;
    DateTime UtcNow() const override;
};

// A clock that always tells the same time (local and universal alike unless
// set apart).
class FixedClock final : public Clock {
  public:
    explicit FixedClock(DateTime local) : local_(local), utc_(local) {}
    FixedClock(DateTime local, DateTime utc) : local_(local), utc_(utc) {}
    DateTime LocalNow() const override { return local_; }
    DateTime UtcNow() const override { return utc_; }

  private:
    DateTime local_;
    DateTime utc_;
};

// The process-wide clock; the system clock unless a test installed another.
const Clock& CurrentClock();

// Installs a clock for the scope of the object (tests).
class ScopedClock {
  public:
    explicit ScopedClock(const Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

  private:
    const Clock* previous_;
};

}  // namespace platform
