/*
 * Tests FieldValidator::ClassifyRfc and ValidateRfc under a clock pinned by PinnedClockTest,
 * covering the shape of the text, the birth date, the century question and the minor flag.
 * ClassifyRfc picks the kind from the leading letters. ValidateRfc then checks length, letters,
 * date digits, month, day, the age of a representative and the homoclave, and stops at the first
 * rule broken. ScriptedQuestion answers the century question with a fixed reply and counts how
 * often it is asked. The cases read as if today were 23 November 2004, except where a test pins
 * its own date.
 */
#include <gtest/gtest.h>

#include <string>

#include "ValidationFixture.h"
#include "text/Cp1252.h"
#include "validation/FieldValidator.h"

namespace {

using validation::RfcKind;
using validation::RfcRole;
using validationtest::PinnedClockTest;
using validationtest::ScriptedQuestion;

const std::string kHolder = "Registro Federal de Contribuyente";
const std::string kRepresentative = "RFC del Representante Legal";

std::string W(std::string_view cp1252) {
    return std::string(cp1252);
}

class ClassifyRfcTest : public PinnedClockTest {};

// A letter as the fourth byte (A-Z, Ñ or &) gives a persona fisica, and anything else there gives
// a persona moral, as "ABCd" shows. A non-letter among the first three bytes, including a
// lowercase letter or a blank, is invalid. Texts too short to hold a date get the length message
// instead. For any valid kind the message is left as it was.
TEST_F(ClassifyRfcTest, KindFromTheFirstFourCharacters) {
    const std::string shortText = "Verifique la longitud del campo de " + kHolder;
    const std::string wrong = "Verifique el RFC, el dato es incorrecto";
    const struct {
        std::string rfc;
        RfcKind kind;
        std::string message;  // "sentinel": left untouched
    } cases[] = {
        {"ABCD561231XY1", RfcKind::kPersonaFisica, "sentinel"},
        {"ABCD010101AB", RfcKind::kPersonaFisica, "sentinel"},  // the length is ValidateRfc's
        {"ABC010101AB1", RfcKind::kPersonaMoral, "sentinel"},
        {"ABCd561231XY1", RfcKind::kPersonaMoral, "sentinel"},
        {W("ÑAND561231XY1"_w), RfcKind::kPersonaFisica, "sentinel"},
        {"A&CD561231XY1", RfcKind::kPersonaFisica, "sentinel"},
        {"ABC&561231XY1", RfcKind::kPersonaFisica, "sentinel"},
        {"ABCD56123XY", RfcKind::kInvalid, shortText},
        {"", RfcKind::kInvalid, shortText},
        {"A1CD561231XY1", RfcKind::kInvalid, wrong},
        {"AB1D561231XY1", RfcKind::kInvalid, wrong},
        {"aBCD561231XY1", RfcKind::kInvalid, wrong},
        {" ABC561231XY1", RfcKind::kInvalid, wrong},
    };
    for (const auto& c : cases) {
        std::string message = "sentinel";
        EXPECT_EQ(validator.ClassifyRfc(kHolder, c.rfc, message), c.kind) << c.rfc;
        EXPECT_EQ(message, c.message) << c.rfc;
    }
}

// Expected effect on the minor flag: left as it was, set true, or set false.
enum class Minor { kUnchanged, kYes, kNo };

// One ValidateRfc case. personaFisica picks the kind passed in, representative picks both the
// field name and the role, and answerYes is the scripted reply to the century question.
struct RfcCase {
    std::string rfc;
    bool personaFisica;
    bool representative;
    bool answerYes;
    bool ok;
    std::string message;  // expected when !ok
    int questions;        // times the century question is asked
    Minor minor;
};

class ValidateRfcTest : public PinnedClockTest {
  protected:
    // Runs the case twice, with the minor flag first false and then true, so
    // that "unchanged" is told apart from a written value.
    void Check(const RfcCase& c) {
        for (const bool initial : {false, true}) {
            ScriptedQuestion question(c.answerYes);
            bool minor = initial;
            std::string message = "sentinel";
            const std::string& field = c.representative ? kRepresentative : kHolder;
            const bool ok = validator.ValidateRfc(
                question, field, c.rfc,
                c.personaFisica ? RfcKind::kPersonaFisica : RfcKind::kPersonaMoral, minor,
                c.representative ? RfcRole::kRepresentative : RfcRole::kHolder, message);
            SCOPED_TRACE(c.rfc + (initial ? " (minor true before)" : " (minor false before)"));
            EXPECT_EQ(ok, c.ok);
            if (!c.ok) {
                EXPECT_EQ(message, c.message);
            }
            // The count is checked even on failure, since a rule broken before the date is read
            // must not ask the question.
            EXPECT_EQ(question.timesAsked, c.questions);
            // kUnchanged means the flag keeps the value it had before the call, so the two runs
            // expect false and then true.
            const bool expectedMinor =
                c.minor == Minor::kUnchanged ? initial : c.minor == Minor::kYes;
            EXPECT_EQ(minor, expectedMinor);
        }
    }
};

// Uses a 1-based position, as the other character messages do. The suffixes below tell a date
// digit apart from a homoclave character.
std::string PositionText(const std::string& field, char c, int position) {
    return "Verifique el formato de " + field + ". \n\nEl caracter '" + c +
           W("' de la posición "_w) + std::to_string(position) + " es incorrecto.";
}

std::string DigitsOnly(const std::string& field, char c, int position) {
    return PositionText(field, c, position) + W(" Solo se aceptan NUMEROS en esta posición"_w);
}

std::string Homoclave(const std::string& field, char c, int position) {
    return PositionText(field, c, position) + W(" \nno es válido para la homoclave"_w);
}

std::string Month(const std::string& mm) {
    return "Fecha incorrecta en el mes '" + mm + ". \nSolo se aceptan del 01 al 12";
}

const std::string kDay = W("Dia inválido"_w);
const std::string kNotFisica =
    W("Verifique el formato del RFC, no corresponde a una persona física"_w);
const std::string kNotMoral = "Verifique el formato del RFC, no corresponde a una persona moral";
const std::string kNotRepresentative =
    "Verifique el formato del RFC, no corresponde a un representante legal";
const std::string kMinorRepresentative =
    "Verifique el RFC del Representante Legal.\nNo puede ser un menor de edad.";

// A failed length, letter, digit, month or day check leaves the minor flag unchanged. A homoclave
// failure comes after the age has been worked out, so it still writes the flag: 561231 reads as
// 1956, an adult, hence kNo.
TEST_F(ValidateRfcTest, ShapeLettersDigitsAndHomoclave) {
    // A persona fisica text has 13 bytes and a persona moral text 12. Any other length fails first
    // with the length message, before the flag or the question is touched.
    const RfcCase cases[] = {
        {"ABCD561231XY1", true, false, true, true, "", 0, Minor::kNo},
        {W("ÑAND561231XY1"_w), true, false, true, true, "", 0, Minor::kNo},
        {"A&CD561231XY1", true, false, true, true, "", 0, Minor::kNo},
        {"ABC010101AB1", false, false, true, true, "", 0, Minor::kNo},
        {"&\xD1"
         "C991231AB1",
         false, false, true, true, "", 0, Minor::kNo},
        {"ABCD561231999", true, false, true, true, "", 0, Minor::kNo},
        // Length first.
        {"ABCD010101AB", true, false, true, false, "Verifique la longitud del " + kHolder, 0,
         Minor::kUnchanged},
        {"ABCD561231XY12", true, false, true, false, "Verifique la longitud del " + kHolder, 0,
         Minor::kUnchanged},
        {"ABCD561231XY1", false, false, true, false, "Verifique la longitud del " + kHolder, 0,
         Minor::kUnchanged},
        {"", true, false, true, false, "Verifique la longitud del " + kHolder, 0,
         Minor::kUnchanged},
        // Letters, with the message of the shape asked for.
        {"ABC1561231XY1", true, false, true, false, kNotFisica, 0, Minor::kUnchanged},
        {"aBCD561231XY1", true, false, true, false, kNotFisica, 0, Minor::kUnchanged},
        {"A1C010101AB1", false, false, true, false, kNotMoral, 0, Minor::kUnchanged},
        {"ABC1561231XY1", true, true, true, false, kNotRepresentative, 0, Minor::kUnchanged},
        // Digits: the first non-digit of the date is named.
        {"ABCD5A1231XY1", true, false, true, false, DigitsOnly(kHolder, 'A', 6), 0,
         Minor::kUnchanged},
        {"ABCD56123 XY1", true, false, true, false, DigitsOnly(kHolder, ' ', 10), 0,
         Minor::kUnchanged},
        {"ABC01010XAB1", false, false, true, false, DigitsOnly(kHolder, 'X', 9), 0,
         Minor::kUnchanged},
        // Month and day.
        {"ABCD561331XY1", true, false, true, false, Month("13"), 0, Minor::kUnchanged},
        {"ABCD560031XY1", true, false, true, false, Month("00"), 0, Minor::kUnchanged},
        {"ABCD560230XY1", true, false, true, false, kDay, 0, Minor::kUnchanged},
        {"ABCD561200XY1", true, false, true, false, kDay, 0, Minor::kUnchanged},
        {"ABCD560431XY1", true, false, true, false, kDay, 0, Minor::kUnchanged},
        {"ABC010230AB1", false, false, true, false, kDay, 0, Minor::kUnchanged},
        // Homoclave: A-Z and 0-9 only; Ñ and & are letters elsewhere but not here.
        {"ABCD561231X\xD1"
         "1",
         true, false, true, false, Homoclave(kHolder, '\xD1', 12), 0, Minor::kNo},
        {"ABCD561231XY&", true, false, true, false, Homoclave(kHolder, '&', 13), 0, Minor::kNo},
        {"ABCD561231xY1", true, false, true, false, Homoclave(kHolder, 'x', 11), 0, Minor::kNo},
        {"ABC010101A-1", false, false, true, false, Homoclave(kHolder, '-', 11), 0, Minor::kNo},
        // The first broken rule wins: letters, digits, month, day, minor
        // representative, homoclave.
        {"1BCD5A1331X\xD1"
         "1",
         true, false, true, false, kNotFisica, 0, Minor::kUnchanged},
        {"ABCD5A1331X\xD1"
         "1",
         true, false, true, false, DigitsOnly(kHolder, 'A', 6), 0, Minor::kUnchanged},
        {"ABCD561300X\xD1"
         "1",
         true, false, true, false, Month("13"), 0, Minor::kUnchanged},
        {"ABCD560230X\xD1"
         "1",
         true, false, true, false, kDay, 0, Minor::kUnchanged},
        {"ABCD861124X\xD1"
         "1",
         true, true, true, false, kMinorRepresentative, 0, Minor::kYes},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

// The day is settled before the century question: 030229 fails with no question asked, and 960229
// passes without one because 96 is above the current 04.
TEST_F(ValidateRfcTest, CenturyLeapYearsAndMinors) {
    // YY above the current year reads as 19YY without a question. YY equal to the current year
    // asks only when the date is not later than today, and YY below it always asks. Yes means this
    // century, and on the pinned date any such birth is under 18, so Yes marks a minor and No does
    // not. A minor representative fails, but the flag is still written true.
    const RfcCase cases[] = {
        // 29 February: 2004 is a leap year, 2003 is not; 2096 is, 2097 is not.
        {"ABCD040229XY1", true, false, true, true, "", 1, Minor::kYes},
        {"ABCD030229XY1", true, false, true, false, kDay, 0, Minor::kUnchanged},
        {"ABCD960229XY1", true, false, true, true, "", 0, Minor::kYes},
        {"ABCD970229XY1", true, false, true, false, kDay, 0, Minor::kUnchanged},
        {"ABCD000229XY1", true, false, false, true, "", 1, Minor::kNo},
        // YY above the current year is last century, no question.
        {"ABCD990101XY1", true, false, true, true, "", 0, Minor::kYes},
        {"ABCD050101XY1", true, false, true, true, "", 0, Minor::kNo},
        // Later this year is last century; today is this century.
        {"ABCD041124XY1", true, false, true, true, "", 0, Minor::kNo},
        {"ABCD041123XY1", true, false, true, true, "", 1, Minor::kYes},
        {"ABCD041123XY1", true, false, false, true, "", 1, Minor::kNo},
        // YY below the current year asks; the answer decides.
        {"ABCD020315XY1", true, false, true, true, "", 1, Minor::kYes},
        {"ABCD020315XY1", true, false, false, true, "", 1, Minor::kNo},
        // The 18th birthday to the day.
        {"ABCD861123XY1", true, false, true, true, "", 0, Minor::kNo},
        {"ABCD861124XY1", true, false, true, true, "", 0, Minor::kYes},
        {"ABCD861122XY1", true, false, true, true, "", 0, Minor::kNo},
        // Legal entities are never asked and never minors.
        {"ABC010101AB1", false, false, true, true, "", 0, Minor::kNo},
        {"ABC041123AB1", false, false, true, true, "", 0, Minor::kNo},
        // A representative must be of age.
        {"ABCD861124XY1", true, true, true, false, kMinorRepresentative, 0, Minor::kYes},
        {"ABCD861123XY1", true, true, true, true, "", 0, Minor::kNo},
        {"ABCD020315XY1", true, true, true, false, kMinorRepresentative, 1, Minor::kYes},
        {"ABCD020315XY1", true, true, false, true, "", 1, Minor::kNo},
        // A legal-entity text given as a representative's fails the length.
        {"ABC010101AB1", true, true, true, false, "Verifique la longitud del " + kRepresentative, 0,
         Minor::kUnchanged},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

// Age is counted in calendar years: of age from the 18th birthday itself,
// whatever the leap years between. Someone born on 29 February comes of age
// on 1 March when the 18th year has no 29 February.
TEST_F(ValidateRfcTest, AgeIsTheCalendarAge) {
    // Each iteration pins c.now with a FixedClock through a ScopedClock declared in the loop body.
    // For example, someone born 880229 is still 17 on 2006-02-28 and of age on 2006-03-01, because
    // 2006 has no 29 February.
    struct AgeCase {
        platform::DateTime now;
        const char* rfc;
        bool minor;
    };
    const AgeCase cases[] = {
        {{2004, 11, 23, 10, 30, 0}, "ABCD861123XY1", false},
        {{2004, 11, 23, 10, 30, 0}, "ABCD861124XY1", true},
        // The 18th birthday in a year with no leap day since the last one.
        {{2005, 11, 23, 0, 0, 0}, "ABCD871123XY1", false},
        {{2005, 11, 22, 23, 59, 59}, "ABCD871123XY1", true},
        // Born 1 March of a leap year: of age on 1 March, and the day after.
        {{2006, 3, 1, 0, 0, 0}, "ABCD880301XY1", false},
        {{2006, 3, 2, 0, 0, 0}, "ABCD880301XY1", false},
        {{2006, 2, 28, 0, 0, 0}, "ABCD880301XY1", true},
        // Born 29 February.
        {{2006, 2, 28, 0, 0, 0}, "ABCD880229XY1", true},
        {{2006, 3, 1, 0, 0, 0}, "ABCD880229XY1", false},
        {{2010, 2, 28, 0, 0, 0}, "ABCD920229XY1", true},
        {{2010, 3, 1, 0, 0, 0}, "ABCD920229XY1", false},
        // Dates across the turn of the year.
        {{2005, 1, 1, 0, 0, 0}, "ABCD870102XY1", true},
        {{2005, 1, 1, 0, 0, 0}, "ABCD870101XY1", false},
    };
    for (const AgeCase& c : cases) {
        const platform::FixedClock clock(c.now);
        const platform::ScopedClock pinned(clock);
        SCOPED_TRACE(std::to_string(c.now.year) + "-" + std::to_string(c.now.month) + "-" +
                     std::to_string(c.now.day));
        const Minor minor = c.minor ? Minor::kYes : Minor::kNo;
        // Each date is checked twice. As a holder it always passes. As a representative it fails
        // exactly when the person is a minor. The flag is written in both runs.
        Check({c.rfc, true, false, true, true, "", 0, minor});
        Check({c.rfc, true, true, true, !c.minor, c.minor ? kMinorRepresentative : "", 0, minor});
    }
}

// The question quotes the field and the year read as this century. Each call asks again rather
// than keeping the earlier answer.
TEST_F(ValidateRfcTest, CenturyQuestionText) {
    ScriptedQuestion question(false);
    bool minor = true;
    std::string message;
    ASSERT_TRUE(validator.ValidateRfc(question, kHolder, "ABCD020315XY1", RfcKind::kPersonaFisica,
                                      minor, RfcRole::kHolder, message));
    EXPECT_EQ(question.lastCaption, "Validaci\xF3n");
    EXPECT_EQ(question.lastQuestion,
              "El a\xF1o del campo Registro Federal de Contribuyente es: \n2002\n\nPara referirse "
              "a un a\xF1o del siglo pasado responda NO");

    // Every validation asks again.
    ASSERT_TRUE(validator.ValidateRfc(question, kHolder, "ABCD020315XY1", RfcKind::kPersonaFisica,
                                      minor, RfcRole::kHolder, message));
    EXPECT_EQ(question.timesAsked, 2);
}

// HolderIsMinor returns a reference to one process-wide flag, so passing it as the minor argument
// lets ValidateRfc write it directly. A 1999 birth is a minor on the pinned date, so the flag
// turns true. Month 13 fails before the age is worked out, so the flag stays true. A persona moral
// then clears it.
TEST_F(ValidateRfcTest, HolderFlagIsTheProcessWideOne) {
    ScriptedQuestion question;
    std::string message;
    bool& holderIsMinor = validation::HolderIsMinor();
    EXPECT_FALSE(holderIsMinor);
    ASSERT_TRUE(validator.ValidateRfc(question, kHolder, "ABCD990101XY1", RfcKind::kPersonaFisica,
                                      holderIsMinor, RfcRole::kHolder, message));
    EXPECT_TRUE(validation::HolderIsMinor());
    ASSERT_FALSE(validator.ValidateRfc(question, kHolder, "ABCD991301XY1", RfcKind::kPersonaFisica,
                                       holderIsMinor, RfcRole::kHolder, message));
    EXPECT_TRUE(validation::HolderIsMinor()) << "a failed date leaves the flag as it was";
    ASSERT_TRUE(validator.ValidateRfc(question, kHolder, "ABC991231AB1", RfcKind::kPersonaMoral,
                                      holderIsMinor, RfcRole::kHolder, message));
    EXPECT_FALSE(validation::HolderIsMinor());
}

// Years of this century stop meaning "minor" once the century is 18 years
// old: a Yes answer goes through the age like any other birth date.
class ValidateRfcLaterTest : public PinnedClockTest {
  protected:
    // Pins 15 June 2025 instead of the default date, so that births of this century can be of age.
    ValidateRfcLaterTest() : PinnedClockTest({2025, 6, 15, 9, 0, 0}) {}
};

TEST_F(ValidateRfcLaterTest, YesAnswerComputesTheAge) {
    // Age counts from the 18th birthday itself. 070614 turned 18 on 14 June 2025, the day before
    // today, while 250615 was born today. Every case asks the question once because each YY is at
    // most 25.
    const struct {
        const char* rfc;
        bool minor;
    } cases[] = {
        {"ABCD020101XY1", false},
        {"ABCD070614XY1", false},
        {"ABCD080101XY1", true},
        {"ABCD250615XY1", true},
    };
    for (const auto& c : cases) {
        ScriptedQuestion question(true);
        // The flag starts opposite to the expected value, so the call must write it.
        bool minor = !c.minor;
        std::string message;
        EXPECT_TRUE(validator.ValidateRfc(question, kHolder, c.rfc, RfcKind::kPersonaFisica, minor,
                                          RfcRole::kHolder, message))
            << c.rfc;
        EXPECT_EQ(question.timesAsked, 1) << c.rfc;
        EXPECT_EQ(minor, c.minor) << c.rfc;
    }
}

}  // namespace
