/*
 * Tests the single-rule helpers of FieldValidator one at a time: the byte classifier, trimming of
 * required fields, confirmation matching, the letters-and-digits and minimum-length rules, the
 * range search FindClassMismatch and the per-character message formatter. Each test drives a table
 * of inputs. Where a helper writes a message, the message starts as "sentinel" so that success is
 * seen to leave it untouched. The expected messages give the exact bytes the validator must
 * produce.
 */
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <utility>

#include "text/Cp1252.h"
#include "validation/FieldValidator.h"

namespace {

using validation::CharClass;
using validation::FieldValidator;

// Pins the class of each border byte, ASCII and high bytes alike. It then sweeps all 256 byte
// values, so no byte may give a class number outside the set the second loop allows.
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
        // b runs from 0 to 255, so where char is signed the high bytes reach ClassifyChar as
        // negative values.
        const int cls = static_cast<int>(FieldValidator::ClassifyChar(static_cast<char>(b)));
        EXPECT_TRUE(cls >= 1 && cls <= 9 && cls != 4) << b;
    }
}

// RequiredField trims space, tab, CR, LF, VT and FF from both ends of value in place, and fails
// when nothing is left. HasText below is true for "   ", so it tests only that the string is not
// empty, not that it holds something other than blanks.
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

// ConfirmMatch names the field at fault through which. It is 1 when the first value is empty, even
// if both are, and 2 when only the second is empty. It is 1 again when both are filled but differ
// in any byte. On success which stays 0 and the message keeps its old text. Two single blanks
// count as filled and equal.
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

// LettersAndDigits needs at least one ASCII letter and one digit. The high bytes in the third and
// sixth cases do not count as letters. Blanks and joiners next to a letter and a digit are
// allowed, as "B-7" and the padded "z9" show.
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

    // MinimumLength passes at exactly the minimum: 8 bytes against a minimum of 8 pass, and 7
    // fail.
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

// The start and end arguments are 1-based and inclusive, while the result is the 0-based index of
// the first byte outside the class, or -1. For (5, 11) the bytes at indexes 4 to 10 are all
// digits, so the result is -1. Moving the start to 4 reaches the X at index 3, and an end of 12
// reaches the Y at index 11.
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

// The position in the message is index + 1, so index 2 names the third byte as position 3. The
// target's old text is replaced, not appended to.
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
    // The position is worked out without int overflow: INT_MAX gives 2147483648, INT_MIN gives
    // -2147483647 and -1 gives 0. None of these indexes lies inside "ABC", so the quoted character
    // is a blank.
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

}  // namespace
