/*
 * Checks the helpers that copy Windows-1252 subject text into limited fields. CopyAllowedPrefix
 * copies the leading run of allowed characters, SplitSlashPair splits "principal / representative"
 * text at the first slash, and CopyTruncated cuts plain text to a size.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/Cp1252.h"
#include "text/SubjectText.h"

namespace {

TEST(CopyAllowedPrefix, CopiesUpToLimitPlusOneAllowedCharacters) {
    std::string destination = "untouched";
    // A missing or empty source returns false and leaves the destination as it was.
    EXPECT_FALSE(text::CopyAllowedPrefix(std::nullopt, destination, 30));
    EXPECT_EQ(destination, "untouched");
    EXPECT_FALSE(text::CopyAllowedPrefix(std::string_view(), destination, 30));
    EXPECT_EQ(destination, "untouched");

    EXPECT_TRUE(text::CopyAllowedPrefix("ABC~DEF", destination, 30));
    EXPECT_EQ(destination, "ABC");
    // When the first character is not allowed, the destination is cleared and the result is false,
    // so true means at least one character was copied.
    EXPECT_FALSE(text::CopyAllowedPrefix("~ABC", destination, 30));
    EXPECT_EQ(destination, "");

    const std::string forty(40, 'Q');
    // With a limit of 30, the copy keeps 31 characters: the limit plus one.
    EXPECT_TRUE(text::CopyAllowedPrefix(forty, destination, 30));
    EXPECT_EQ(destination, std::string(31, 'Q'));

    // The whole free-text set passes, blank and Spanish letters included;
    // a NUL byte ends the copy.
    const std::string freeText = std::string("ÑñáéíóúÁÉÍÓÚ @.,;:/+&-_*#%$!¿?()={}[]<>"_w) + "Zz09";
    EXPECT_TRUE(text::CopyAllowedPrefix(freeText + '\0' + "X", destination, 1000));
    EXPECT_EQ(destination, freeText);
    EXPECT_TRUE(text::CopyAllowedPrefix("AB\"C", destination, 1000));
    EXPECT_EQ(destination, "AB");
}

TEST(SplitSlashPair, SeparatesPrincipalAndRepresentative) {
    const struct {
        const char* text;
        int principalSize;
        const char* principal;
        const char* representative;
    } cases[] = {
        {"RFCX / RFCY", 14, "RFCX", "RFCY"},
        {"RFCX", 14, "RFCX", ""},
        {"  RFCX   /   RFCY  ", 14, "RFCX", "RFCY"},
        // Only blanks around the slash are dropped: an RFC written right
        // before it keeps its last character.
        {"AB/C", 14, "AB", "C"},
        {"ABC010101AB1/XYZ010101AB1", 14, "ABC010101AB1", "XYZ010101AB1"},
        {"ABC010101AB1\t/ XYZ010101AB1", 14, "ABC010101AB1", "XYZ010101AB1"},
        {"/RFCY", 14, "", "RFCY"},
        {"RFCX /", 14, "RFCX", ""},
        {"ABCDEFGHIJKLMNOP / Q", 14, "ABCDEFGHIJKLM", "Q"},
        {"ABCDEFGHIJKLMNOP", 5, "ABCD", ""},
        {"A / B / C", 14, "A", "B / C"},
        {"", 14, "", ""},
        {"   ", 14, "", ""},
    };
    for (const auto& c : cases) {
        std::string principal = "old";
        std::string representative = "old";
        // Every case gives the representative a size of 14. A principal that is too long keeps
        // size minus one characters: size 14 keeps 13 letters and size 5 keeps "ABCD".
        text::SplitSlashPair(c.text, principal, c.principalSize, &representative, 14);
        EXPECT_EQ(principal, c.principal) << c.text;
        EXPECT_EQ(representative, c.representative) << c.text;
    }
    std::string principal;
    // The representative pointer may be null; then only the principal is filled.
    text::SplitSlashPair("RFCX / RFCY", principal, 14, nullptr, 0);
    EXPECT_EQ(principal, "RFCX");

    std::string destination = "old";
    // Size 4 keeps three characters, and size 0 gives an empty string.
    text::CopyTruncated("ABCDEF", destination, 4);
    EXPECT_EQ(destination, "ABC");
    text::CopyTruncated("ABCDEF", destination, 0);
    EXPECT_EQ(destination, "");
}

}  // namespace
