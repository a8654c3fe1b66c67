/*
 * Tables two-digit-year time strings against the fields and validity that ParseUtcTime reports,
 * then checks that IsEarlier is strict. The fields are compared even for invalid rows, so a bad
 * date still shows what was read.
 */
#include <gtest/gtest.h>

#include "platform/UtcTime.h"

namespace {

TEST(ParseUtcTime, FieldsCenturyAndValidity) {
    // Years 00 to 50 map to 20xx and 51 to 99 to 19xx: 50 gives 2050 and 51 gives 1951. 2000 is a
    // leap year, so 29 February passes there but not in 2001. A missing Z is accepted.
    const struct {
        const char* text;
        platform::DateTime expected;
        bool valid;
    } cases[] = {
        {"041123043900Z", {2004, 11, 23, 4, 39, 0}, true},
        {"501231235959Z", {2050, 12, 31, 23, 59, 59}, true},
        {"510101000000Z", {1951, 1, 1, 0, 0, 0}, true},
        {"000229000000Z", {2000, 2, 29, 0, 0, 0}, true},
        {"990101000000", {1999, 1, 1, 0, 0, 0}, true},
        {"010229000000Z", {2001, 2, 29, 0, 0, 0}, false},
        {"041323000000Z", {2004, 13, 23, 0, 0, 0}, false},
        {"041100000000Z", {2004, 11, 0, 0, 0, 0}, false},
        {"041123240000Z", {2004, 11, 23, 24, 0, 0}, false},
        {"041123006000Z", {2004, 11, 23, 0, 60, 0}, false},
        {"041123000060Z", {2004, 11, 23, 0, 0, 60}, false},
        {"0411230000", {2004, 11, 23, 0, 0, 0}, true},    // short text: missing seconds are 0
        {"04112X 1-2+3Z", {2004, 11, 2, 0, 0, 0}, true},  // leading digits only, no sign
        {"", {2000, 0, 0, 0, 0, 0}, false},
    };
    // In the mixed row each two-character field keeps its leading digits: "2X" gives day 2, while
    // " 1", "-2" and "+3" start with no digit and give 0. Empty text reads every field as 0, which
    // the century rule makes 2000.
    for (const auto& c : cases) {
        const platform::UtcTime t = platform::ParseUtcTime(c.text);
        EXPECT_EQ(t.valid, c.valid) << c.text;
        EXPECT_EQ(t.dateTime.year, c.expected.year) << c.text;
        EXPECT_EQ(t.dateTime.month, c.expected.month) << c.text;
        EXPECT_EQ(t.dateTime.day, c.expected.day) << c.text;
        EXPECT_EQ(t.dateTime.hour, c.expected.hour) << c.text;
        EXPECT_EQ(t.dateTime.minute, c.expected.minute) << c.text;
        EXPECT_EQ(t.dateTime.second, c.expected.second) << c.text;
    }
    // Equal times are not earlier, and a later year outweighs every smaller field.
    EXPECT_TRUE(platform::IsEarlier({2004, 11, 23, 4, 39, 0}, {2004, 11, 23, 4, 39, 1}));
    EXPECT_FALSE(platform::IsEarlier({2004, 11, 23, 4, 39, 1}, {2004, 11, 23, 4, 39, 1}));
    EXPECT_FALSE(platform::IsEarlier({2005, 1, 1, 0, 0, 0}, {2004, 12, 31, 23, 59, 59}));
}

}  // namespace
