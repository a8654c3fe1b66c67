#include <gtest/gtest.h>

#include <climits>

#include <optional>
#include <string>
#include <utility>

#include "text/Cp1252.h"
#include "validation/FieldValidator.h"

namespace {

using validation::CharClass;
using validation::FieldValidator;

TEST(ClassifyChar, EveryClassAndItsBorders) {
    const struct {
        char c;
        CharClass expected;
    } cases[] = {
        {'a', CharClass::kLower},
        {'z', CharClass::kLower},
        {'A', CharClass::kUpper},
        {'Z', CharClass::kUpper},
        {'0', CharClass::kDigit},
        {'9', CharClass::kDigit},
        {'-', CharClass::kJoiner},
        {'_', CharClass::kJoiner},
        {'@', CharClass::kAtSign},
        {'.', CharClass::kDot},
        {'\xF1', CharClass::kSpecial} /* ñ */,
        {'\xD1', CharClass::kSpecial} /* Ñ */,
        {'\xE1', CharClass::kSpecial} /* á */,
        {'\xDA', CharClass::kSpecial} /* Ú */,
        {'\xA1', CharClass::kSpecial} /* ¡ */,
        {'\xBF', CharClass::kSpecial} /* ¿ */,
        {'\xB0', CharClass::kSpecial} /* ° */,
        {'\xAC', CharClass::kSpecial} /* ¬ */,
        {'&', CharClass::kSpecial},
        {'\'', CharClass::kSpecial},
        {'|', CharClass::kSpecial},
        {'}', CharClass::kSpecial},
        {' ', CharClass::kOther},
        {'~', CharClass::kOther},
        {'"', CharClass::kOther},
        {'\\', CharClass::kOther},
        {'^', CharClass::kOther},
        {'`', CharClass::kOther},
        {'\xFC', CharClass::kOther} /* ü */,
        {'\xE0', CharClass::kOther} /* à */,
        {'\0', CharClass::kOther},
        {'\t', CharClass::kOther},
        {'\xFF', CharClass::kOther},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldValidator::ClassifyChar(c.c), c.expected)
            << "byte " << static_cast<int>(static_cast<unsigned char>(c.c));
    }
    // No byte falls in the missing class 4 or outside 1..9.
    for (int b = 0; b < 256; ++b) {
        const int cls = static_cast<int>(FieldValidator::ClassifyChar(static_cast<char>(b)));
        EXPECT_TRUE(cls >= 1 && cls <= 9 && cls != 4) << b;
    }
}

TEST(RequiredField, TrimsInPlaceAndRefusesNothingLeft) {
    const FieldValidator v;
    const struct {
        const char* in;
        bool ok;
        const char* after;
    } cases[] = {
        {"  ABC  ", true, "ABC"}, {"\t\r\n\v\fA B\n", true, "A B"}, {"   ", false, ""},
        {"", false, ""},          {"\xA0x\xA0", true, "\xA0x\xA0"},  // a no-break space is no blank
    };
    for (const auto& c : cases) {
        std::string value = c.in;
        std::string message = "sentinel";
        EXPECT_EQ(v.RequiredField("Correo electrónico"_w, value, message), c.ok) << c.in;
        EXPECT_EQ(value, c.after);
        EXPECT_EQ(message, c.ok ? "sentinel"
                                : "El campo Correo electr\xF3nico debe contener informaci\xF3n");
    }
    EXPECT_TRUE(FieldValidator::HasText("   "));
    EXPECT_FALSE(FieldValidator::HasText(""));
}

TEST(ConfirmMatch, EmptyFieldsAndExactComparison) {
    const FieldValidator v;
    const std::string differ = std::string(
        "El campo de Contraseña \n y el campo de Confirmación no coinciden, \nhay "
        "diferencia entre los espacios en blanco \no en la posición de mayúsculas y "
        "minúsculas"_w);
    const struct {
        const char* value1;
        const char* value2;
        bool ok;
        int which;  // 0: left as it was
        std::string message;
    } cases[] = {
        {"", "abc", false, 1,
         std::string("ERROR: El campo Contraseña debe contener información"_w)},
        {"", "", false, 1, std::string("ERROR: El campo Contraseña debe contener información"_w)},
        {"a", "", false, 2,
         std::string("ERROR: El campo Confirmación debe contener información"_w)},
        {"Secreto12", "secreto12", false, 1, differ},
        {"Secreto12", "Secreto12 ", false, 1, differ},
        {"  Secreto12", "Secreto12", false, 1, differ},
        {"Secreto12", "Secreto12", true, 0, "sentinel"},
        {" ", " ", true, 0, "sentinel"},
    };
    for (const auto& c : cases) {
        int which = 0;
        std::string message = "sentinel";
        EXPECT_EQ(
            v.ConfirmMatch("Contraseña"_w, c.value1, "Confirmación"_w, c.value2, which, message),
            c.ok)
            << c.value1 << "|" << c.value2;
        EXPECT_EQ(which, c.which);
        EXPECT_EQ(message, c.message);
    }
}

TEST(PasswordRules, LettersDigitsAndMinimumLength) {
    const FieldValidator v;
    const std::string lettersMessage =
        "El campo de Clave de Revocaci\xF3n  debe contener \npor lo menos, una combinaci\xF3n de "
        "letras y n\xFAmeros";
    const struct {
        const char* value;
        bool ok;
    } letterCases[] = {
        {"12345678", false},
        {"abcdefgh", false},
        {"\xF1\xF1\xF1"
         "1",
         false},
        {"a1", true},
        {"B-7", true},
        {"\xC1\xC9\xCD"
         "1",
         false},
        {"", false},
        {"        z9", true},
    };
    for (const auto& c : letterCases) {
        std::string message = "sentinel";
        EXPECT_EQ(v.LettersAndDigits("Clave de Revocación"_w, c.value, message), c.ok) << c.value;
        EXPECT_EQ(message, c.ok ? "sentinel" : lettersMessage);
    }

    std::string message = "sentinel";
    EXPECT_TRUE(v.MinimumLength("Contraseña"_w, "abcd1234", 8, message));
    EXPECT_EQ(message, "sentinel");
    EXPECT_FALSE(v.MinimumLength("Contraseña"_w, "abcd123", 8, message));
    EXPECT_EQ(message,
              "El campo Contrase\xF1"
              "a debe tener un tama\xF1o m\xEDnimo de: 8 caracteres");
    // Length counts bytes: seven ñ are seven characters.
    EXPECT_FALSE(v.MinimumLength("Contraseña"_w, "\xF1\xF1\xF1\xF1\xF1\xF1\xF1", 8, message));
}

TEST(FindClassMismatch, ExaminesOnlyTheRange) {
    // Index 3 and index 11 are letters, outside the range 4..10.
    const std::string text = "123X5678901Y";
    EXPECT_EQ(FieldValidator::FindClassMismatch(text, 5, 11, CharClass::kDigit), -1);
    EXPECT_EQ(FieldValidator::FindClassMismatch(text, 4, 11, CharClass::kDigit), 3);
    EXPECT_EQ(FieldValidator::FindClassMismatch(text, 5, 12, CharClass::kDigit), 11);
    EXPECT_EQ(FieldValidator::FindClassMismatch(text, 8, 7, CharClass::kUpper), -1);  // empty range
    EXPECT_EQ(FieldValidator::FindClassMismatch("ab.d", 1, 4, CharClass::kLower), 2);
    // A range past the end of the text stops at the end.
    EXPECT_EQ(FieldValidator::FindClassMismatch("12", 1, 50, CharClass::kDigit), -1);
    EXPECT_EQ(FieldValidator::FindClassMismatch("", 0, 3, CharClass::kDigit), -1);
}

TEST(FormatCharMessage, QuotesCharacterAndOneBasedPosition) {
    const FieldValidator v;
    std::string target = "old text";
    v.FormatCharMessage(2,
                        "AB\xD1"
                        "C",
                        "RFC", target);
    EXPECT_EQ(target,
              "Verifique el formato de RFC. \n\nEl caracter '\xD1' de la posici\xF3n 3 es "
              "incorrecto.");
}

// Any index is named without overflow; outside the text it names a blank.
TEST(FormatCharMessage, ExtremeIndexesNameABlankAtTheirPosition) {
    const FieldValidator v;
    const std::pair<int, const char*> cases[] = {
        {INT_MAX, "2147483648"},
        {INT_MIN, "-2147483647"},
        {-1, "0"},
    };
    for (const auto& [index, position] : cases) {
        std::string target;
        v.FormatCharMessage(index, "ABC", "RFC", target);
        EXPECT_EQ(target, std::string("Verifique el formato de RFC. \n\nEl caracter ' ' de la "
                                      "posici\xF3n ") +
                              position + " es incorrecto.");
    }
}

TEST(CopyAllowedPrefix, CopiesUpToLimitPlusOneAllowedCharacters) {
    const FieldValidator v;
    std::string destination = "untouched";
    EXPECT_FALSE(v.CopyAllowedPrefix(std::nullopt, destination, 30));
    EXPECT_EQ(destination, "untouched");
    EXPECT_FALSE(v.CopyAllowedPrefix(std::string_view(), destination, 30));
    EXPECT_EQ(destination, "untouched");

    EXPECT_TRUE(v.CopyAllowedPrefix("ABC~DEF", destination, 30));
    EXPECT_EQ(destination, "ABC");
    EXPECT_FALSE(v.CopyAllowedPrefix("~ABC", destination, 30));
    EXPECT_EQ(destination, "");

    const std::string forty(40, 'Q');
    EXPECT_TRUE(v.CopyAllowedPrefix(forty, destination, 30));
    EXPECT_EQ(destination, std::string(31, 'Q'));

    // The whole free-text set passes, blank and Spanish letters included;
    // a NUL byte ends the copy.
    const std::string freeText = std::string("ÑñáéíóúÁÉÍÓÚ @.,;:/+&-_*#%$!¿?()={}[]<>"_w) + "Zz09";
    EXPECT_TRUE(v.CopyAllowedPrefix(freeText + '\0' + "X", destination, 1000));
    EXPECT_EQ(destination, freeText);
    EXPECT_TRUE(v.CopyAllowedPrefix("AB\"C", destination, 1000));
    EXPECT_EQ(destination, "AB");
}

TEST(SplitSlashPair, SeparatesPrincipalAndRepresentative) {
    const FieldValidator v;
    const struct {
        const char* text;
        int principalSize;
        const char* principal;
        const char* representative;
    } cases[] = {
        {"RFCX / RFCY", 14, "RFCX", "RFCY"},
        {"RFCX", 14, "RFCX", ""},
        {"  RFCX   /   RFCY  ", 14, "RFCX", "RFCY"},
        {"AB/C", 14, "A", "C"},  // the character before the slash is dropped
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
        v.SplitSlashPair(c.text, principal, c.principalSize, &representative, 14);
        EXPECT_EQ(principal, c.principal) << c.text;
        EXPECT_EQ(representative, c.representative) << c.text;
    }
    std::string principal;
    v.SplitSlashPair("RFCX / RFCY", principal, 14, nullptr, 0);
    EXPECT_EQ(principal, "RFCX");

    std::string destination = "old";
    v.CopyTruncated("ABCDEF", destination, 4);
    EXPECT_EQ(destination, "ABC");
    v.CopyTruncated("ABCDEF", destination, 0);
    EXPECT_EQ(destination, "");
}

TEST(ParseUtcTime, FieldsCenturyAndValidity) {
    const FieldValidator v;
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
    for (const auto& c : cases) {
        const validation::UtcTime t = v.ParseUtcTime(c.text);
        EXPECT_EQ(t.valid, c.valid) << c.text;
        EXPECT_EQ(t.dateTime.year, c.expected.year) << c.text;
        EXPECT_EQ(t.dateTime.month, c.expected.month) << c.text;
        EXPECT_EQ(t.dateTime.day, c.expected.day) << c.text;
        EXPECT_EQ(t.dateTime.hour, c.expected.hour) << c.text;
        EXPECT_EQ(t.dateTime.minute, c.expected.minute) << c.text;
        EXPECT_EQ(t.dateTime.second, c.expected.second) << c.text;
    }
    EXPECT_TRUE(validation::IsEarlier({2004, 11, 23, 4, 39, 0}, {2004, 11, 23, 4, 39, 1}));
    EXPECT_FALSE(validation::IsEarlier({2004, 11, 23, 4, 39, 1}, {2004, 11, 23, 4, 39, 1}));
    EXPECT_FALSE(validation::IsEarlier({2005, 1, 1, 0, 0, 0}, {2004, 12, 31, 23, 59, 59}));
}

}  // namespace
