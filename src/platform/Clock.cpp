/*
 * Serves "now" through a swappable pointer: CurrentClock returns the system clock until a
 * ScopedClock installs another, and each ScopedClock puts back the clock it replaced when
 * destroyed.
 */
#include "platform/Clock.h"

namespace platform {
namespace {

DateTime FromTm(const std::tm& tm) {
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

const SystemClock systemClock;
const Clock* current = &systemClock;

}  // namespace

DateTime SystemClock::LocalNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return FromTm(tm);
}

DateTime SystemClock::UtcNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    return FromTm(tm);
}

const Clock& CurrentClock() {
    return *current;
}

// Scopes must end in reverse order of creation, because each destructor restores only the pointer
// its constructor saw.
ScopedClock::ScopedClock(const Clock& clock) : previous_(current) {
    current = &clock;
}

ScopedClock::~ScopedClock() {
    current = previous_;
}

}  // namespace platform
