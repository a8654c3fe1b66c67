/*
 * Compares date-times field by field and reads a certificate's UTCTime text into a DateTime,
 * checking each field's range and the day against the length of its month.
 */
#include "platform/UtcTime.h"

#include <tuple>

namespace platform {
namespace {

// The number at the start of a two-character field: leading digits only,
// 0 when there are none.
int ReadPair(std::string_view text, std::size_t index) {
    int value = 0;
    for (std::size_t i = index;
         i < index + 2 && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

bool IsEarlier(const DateTime& a, const DateTime& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

UtcTime ParseUtcTime(std::string_view text) {
    UtcTime result;
    DateTime& t = result.dateTime;
    const int yy = ReadPair(text, 0);
    // Two-digit years pivot at 50: "50" reads as 2050 and "51" as 1951.
    t.year = yy <= 50 ? 2000 + yy : 1900 + yy;
    t.month = ReadPair(text, 2);
    t.day = ReadPair(text, 4);
    t.hour = ReadPair(text, 6);
    t.minute = ReadPair(text, 8);
    t.second = ReadPair(text, 10);
    // Missing or non-digit fields read as 0, so text that is too short fails the month or day
    // check; "000229" passes because 2000 is a leap year.
    result.valid = t.month >= 1 && t.month <= 12 && t.day >= 1 &&
                   t.day <= DaysInMonth(t.year, t.month) && t.hour <= 23 && t.minute <= 59 &&
                   t.second <= 59;
    return result;
}

}  // namespace platform
