// Any byte anywhere, and the longest names and values the fields allow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValidationFixture.h"
#include "platform/UtcTime.h"
#include "text/Cp1252.h"
#include "text/SubjectText.h"
#include "validation/FieldValidator.h"

namespace {

using validation::FieldValidator;
using validation::RfcKind;
using validation::RfcRole;
using validationtest::PinnedClockTest;
using validationtest::ScriptedQuestion;

// Copies a _w literal into a std::string so it can be joined with other text.
std::string W(std::string_view cp1252) {
    return std::string(cp1252);
}

// Every variant of `base` with one position replaced by one byte, then with
// one byte inserted at each position.
template <typename Visit>
void ForEachOneByteVariant(const std::string& base, Visit visit) {
    // Replacements report the replaced index as pos. Insertions report npos, because the inserted
    // byte shifts every later one. A 13-byte base gives 13 × 256 = 3328 replacements and 14 × 256
    // = 3584 insertions, 6912 visits in all. A replacement with the byte already there gives back
    // the base itself.
    for (std::size_t pos = 0; pos < base.size(); ++pos) {
        for (int b = 0; b < 256; ++b) {
            std::string s = base;
            s[pos] = static_cast<char>(b);
            visit(s, pos, static_cast<char>(b));
        }
    }
    for (std::size_t pos = 0; pos <= base.size(); ++pos) {
        for (int b = 0; b < 256; ++b) {
            std::string s = base;
            s.insert(pos, 1, static_cast<char>(b));
            visit(s, std::string::npos, static_cast<char>(b));
        }
    }
}

// Only ASCII capitals. The sweeps add any other accepted letter byte by hand.
bool IsAz(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class ByteSweep : public PinnedClockTest {};

// Bases of 13 bytes are persona fisica and the others persona moral. Every insertion breaks the
// length. The leading letters accept only capitals, Ñ and &, and the bytes from the homoclave on
// accept only capitals and digits. A date byte must be a digit, but a digit there can still fail
// on month, day or the 040229 leap day, so only the non-digit direction is asserted.
TEST_F(ByteSweep, Rfc) {
    ScriptedQuestion question;
    for (const std::string base : {"ABCD561231XY1", "ABC010101AB1", "ABCD040229XY1"}) {
        ForEachOneByteVariant(base, [&](const std::string& s, std::size_t pos, char b) {
            std::string message;
            const auto kind = validator.ClassifyRfc("RFC", s, message);
            bool minor = false;
            const bool fisica = base.size() == 13;
            // ClassifyRfc may have written a message, so it is cleared before ValidateRfc is
            // judged by whether it writes one.
            message.clear();
            const bool ok = validator.ValidateRfc(
                question, "RFC", s, fisica ? RfcKind::kPersonaFisica : RfcKind::kPersonaMoral,
                minor, RfcRole::kHolder, message);
            EXPECT_EQ(ok, message.empty()) << s;
            if (pos == std::string::npos) {
                EXPECT_FALSE(ok) << "one byte too many: " << s;
                return;
            }
            const std::size_t letters = fisica ? 4 : 3;
            if (pos < letters) {
                const bool letter = IsAz(b) || b == '\xD1' || b == '&';
                EXPECT_EQ(ok, letter) << s;
                // Only the first three bytes can make the kind invalid. A non-letter at index 3
                // turns a persona fisica into a persona moral instead.
                if (pos < 3) {
                    EXPECT_EQ(kind == validation::RfcKind::kInvalid, !letter) << s;
                }
            } else if (pos >= letters + 6) {
                EXPECT_EQ(ok, IsAz(b) || IsDigit(b)) << s;
            } else if (!IsDigit(b)) {
                EXPECT_FALSE(ok) << s;
            }
        });
    }
}

// Positions are asserted only where one byte settles the result. The month and day bytes at 7 to
// 10, the letters at 12 and 13, and insertions are checked only for ok matching an empty message.
TEST_F(ByteSweep, Curp) {
    for (const std::string base : {"ABCD561231HDFXYZ01", "ABCD040229MNEBCD99"}) {
        ForEachOneByteVariant(base, [&](const std::string& s, std::size_t pos, char b) {
            std::string message;
            const bool ok = validator.ValidateCurp("CURP", s, message);
            EXPECT_EQ(ok, message.empty()) << s;
            const bool letter = IsAz(b) || b == '\xD1';
            // For an insertion pos is npos, so p wraps to 0 through unsigned arithmetic. The
            // branch below returns before p is used.
            const std::size_t p = pos + 1;  // 1-based
            if (pos == std::string::npos) {
                return;
            } else if (p <= 4) {
                EXPECT_EQ(ok, letter) << s;
            } else if (p <= 6) {
                EXPECT_EQ(ok, IsDigit(b)) << s;
            } else if (p == 11) {
                EXPECT_EQ(ok, b == 'H' || b == 'M') << s;
            } else if (p >= 14 && p <= 16) {
                EXPECT_EQ(ok, letter && std::string_view("AEIOU").find(b) == std::string::npos)
                    << s;
            } else if (p == 17) {
                EXPECT_EQ(ok, letter || IsDigit(b)) << s;
            } else if (p == 18) {
                EXPECT_EQ(ok, IsDigit(b)) << s;
            }
        });
    }
}

// Checks the one invariant every rule shares: it returns true exactly when it writes no message,
// for every variant of two addresses. ConfirmMatch is compared with the unchanged base, so it
// passes only for a replacement that puts back the byte already there.
TEST_F(ByteSweep, EmailAndGenericRules) {
    for (const std::string base : {"user@example.com", "a.b@c.d"}) {
        ForEachOneByteVariant(base, [&](const std::string& s, std::size_t, char) {
            std::string message;
            const bool ok = validator.ValidateEmail("Correo", s, message);
            EXPECT_EQ(ok, message.empty()) << s;

            std::string value = s;
            message.clear();
            const bool required = validator.RequiredField("Campo", value, message);
            EXPECT_EQ(required, message.empty());
            message.clear();
            const bool mixed = validator.LettersAndDigits("Campo", s, message);
            EXPECT_EQ(mixed, message.empty());
            int which = 0;
            message.clear();
            const bool same = validator.ConfirmMatch("A", s, "B", base, which, message);
            EXPECT_EQ(same, s == base);
            EXPECT_EQ(same, message.empty());
        });
    }
}

// Over variants of a slash pair and a UTC time text, each utility must stay within its bounds.
// Split halves are at most 13 bytes with a limit of 14 each, and a copied prefix is at most 6
// bytes when 5 is passed. A parse reported valid has a month from 1 to 12. Every index from -1 to
// one past the end yields a non-empty message.
TEST_F(ByteSweep, TextUtilities) {
    for (const std::string base : {"RFCX / RFCY", "041123043900Z"}) {
        ForEachOneByteVariant(base, [&](const std::string& s, std::size_t, char) {
            std::string principal;
            std::string representative;
            text::SplitSlashPair(s, principal, 14, &representative, 14);
            EXPECT_LE(principal.size(), 13u);
            EXPECT_LE(representative.size(), 13u);

            std::string copy;
            if (text::CopyAllowedPrefix(s, copy, 5)) {
                EXPECT_EQ(s.compare(0, copy.size(), copy), 0);
                EXPECT_LE(copy.size(), 6u);
            }

            const platform::UtcTime t = platform::ParseUtcTime(s);
            if (t.valid) {
                EXPECT_TRUE(t.dateTime.month >= 1 && t.dateTime.month <= 12) << s;
            }
            for (int index = -1; index <= static_cast<int>(s.size()); ++index) {
                std::string target;
                validator.FormatCharMessage(index, s, "Campo", target);
                EXPECT_FALSE(target.empty());
            }
        });
    }
}

// A 255-character name (the longest an edit field holds) must come out
// whole, and so must the program's text around it.
TEST_F(ByteSweep, LongestNamesFitWithTheWholeText) {
    // Each message below must hold the whole 255-byte name followed by the full fixed text.
    const std::string name(255, '\xD1');
    const std::string name2(255, 'z');
    const std::string value(255, '9');
    std::string message;

    std::string blanks(255, ' ');
    EXPECT_FALSE(validator.RequiredField(name, blanks, message));
    EXPECT_EQ(message, "El campo " + name + W(" debe contener información"_w));

    EXPECT_FALSE(validator.MinimumLength(name, "abc", 255, message));
    EXPECT_EQ(message, "El campo " + name + W(" debe tener un tamaño mínimo de: 255 caracteres"_w));

    EXPECT_FALSE(validator.LettersAndDigits(name, value, message));
    EXPECT_EQ(message,
              "El campo de " + name +
                  W("  debe contener \npor lo menos, una combinación de letras y números"_w));

    int which = 0;
    EXPECT_FALSE(validator.ConfirmMatch(name, value, name2, value + "x", which, message));
    EXPECT_EQ(message, "El campo de " + name + " \n y el campo de " + name2 +
                           W(" no coinciden, \nhay diferencia entre los espacios en blanco \no en "
                             "la posición de mayúsculas y minúsculas"_w));

    EXPECT_EQ(validator.ClassifyRfc(name, "ABC", message), validation::RfcKind::kInvalid);
    EXPECT_EQ(message, "Verifique la longitud del campo de " + name);

    ScriptedQuestion question;
    bool minor = false;
    // 561231 is read as 1956 without a question, so this fails only on the homoclave byte at
    // position 12.
    EXPECT_FALSE(validator.ValidateRfc(question, name,
                                       "ABCD561231X\xD1"
                                       "1",
                                       RfcKind::kPersonaFisica, minor, RfcRole::kHolder, message));
    EXPECT_EQ(message, "Verifique el formato de " + name +
                           W(". \n\nEl caracter 'Ñ' de la posición 12 es incorrecto. \nno es "
                             "válido para la homoclave"_w));
    // Year 02 is below the pinned 04, so this call asks the question, and its text must hold the
    // whole name too.
    EXPECT_TRUE(validator.ValidateRfc(question, name, "ABCD020315XY1", RfcKind::kPersonaFisica,
                                      minor, RfcRole::kHolder, message));
    EXPECT_EQ(question.lastQuestion,
              W("El año del campo "_w) + name +
                  W(" es: \n2002\n\nPara referirse a un año del siglo pasado responda NO"_w));

    // A 255-byte value fails on length alone.
    EXPECT_FALSE(validator.ValidateCurp(name, value, message));
    EXPECT_EQ(message, "Verifique la longitud de la " + name);

    // 254 letters followed by a tilde put the rejected character at position 255.
    EXPECT_FALSE(validator.ValidateEmail(name, std::string(254, 'a') + "~", message));
    EXPECT_EQ(message, "Verifique el formato de " + name +
                           W(". \n\nEl caracter '~' de la posición 255 es incorrecto. \nNO está "
                             "considerado para formar parte del correo"_w));
}

}  // namespace
