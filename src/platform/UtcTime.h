// Calendar helpers and the reading of a certificate's UTCTime text.
#pragma once

#include <string_view>

#include "platform/Clock.h"

namespace platform {

constexpr bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// 0 for a month outside 1..12.
constexpr int DaysInMonth(int year, int month) {
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// True when a is strictly earlier than b (field by field, year first).
bool IsEarlier(const DateTime& a, const DateTime& b);

// A date-time read from a certificate's UTCTime text. `valid` is false when
// a field is out of range (the fields then hold what was read).
struct UtcTime {
    DateTime dateTime;
    bool valid = false;
};

// Reads YYMMDDhhmmss (anything after the twelfth character is ignored);
// YY up to 50 is 20YY, above it 19YY. Each field is its leading digits.
UtcTime ParseUtcTime(std::string_view text);

}  // namespace platform
