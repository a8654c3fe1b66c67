/*
 * Checks the Windows-1252 text helpers. The _w suffix turns UTF-8 literals into single bytes, text
 * converts to UTF-8 and back, text that cannot be converted becomes '?', and Format fills
 * placeholders from a list of values.
 */
#include <gtest/gtest.h>

#include "text/Cp1252.h"
#include "text/Format.h"

namespace {

TEST(Cp1252, LiteralsBecomeSingleBytes) {
    constexpr std::string_view s = "Asignación"_w;
    EXPECT_EQ(s, std::string_view("Asignaci\xF3n", 10));
    EXPECT_EQ("ñÑ€ü"_w, std::string_view("\xF1\xD1\x80\xFC", 4));
    // The view stops just before a NUL byte, so data() can also serve as a C string.
    EXPECT_EQ(s.data()[s.size()], '\0');
}

TEST(Cp1252, RoundTripsEveryByteThroughUtf8) {
    std::string all;
    // Byte 0 is left out, so the round trip covers bytes 1 through 255.
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(text::Utf8ToCp1252(text::Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, UnknownAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(text::Utf8ToCp1252("a\xE4\xB8\x80z"), "a?z");  // U+4E00
    EXPECT_EQ(text::Utf8ToCp1252("a\xC3"), "a?");            // truncated
    EXPECT_EQ(text::Utf8ToCp1252("\xFF\x80"), "??");
}

TEST(Format, FillsPlaceholdersWithDataOnly) {
    const std::string typed = "%s%d%n%%";
    // Percent signs inside a value are copied as data and are never read as more placeholders.
    EXPECT_EQ(text::Format("Campo %s: %d, %c y 100%%", {typed, -83, 'x'}),
              "Campo %s%d%n%%: -83, x y 100%");
    EXPECT_EQ(text::Format("%i %s", {}), " ");
    const std::string longValue(255, '%');
    EXPECT_EQ(text::Format("[%s]", {longValue}), "[" + longValue + "]");
}

}  // namespace
