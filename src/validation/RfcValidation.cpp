// RFC: leading letters (4 for a natural person, 3 for a legal entity), a
// YYMMDD date (birth or constitution) and a three-character homoclave.
#include "text/Captions.h"
#include "text/Format.h"
#include "validation/Characters.h"
#include "validation/FieldValidator.h"

namespace validation {
namespace {

using detail::IsDigit;
using detail::IsUpperAscii;

constexpr std::string_view kClassifyLengthText = "Verifique la longitud del campo de %s"_w;
constexpr std::string_view kClassifyWrongText = "Verifique el RFC, el dato es incorrecto"_w;
constexpr std::string_view kLengthText = "Verifique la longitud del %s"_w;
constexpr std::string_view kNotRepresentativeText =
    "Verifique el formato del RFC, no corresponde a un representante legal"_w;
constexpr std::string_view kNotPersonaFisicaText =
    "Verifique el formato del RFC, no corresponde a una persona física"_w;
constexpr std::string_view kNotPersonaMoralText =
    "Verifique el formato del RFC, no corresponde a una persona moral"_w;
constexpr std::string_view kDigitsOnlyText = "%s Solo se aceptan NUMEROS en esta posición"_w;
// The opening quote before the month has no closing one.
constexpr std::string_view kMonthText =
    "Fecha incorrecta en el mes '%s. \nSolo se aceptan del 01 al 12"_w;
constexpr std::string_view kDayText = "Dia inválido"_w;
constexpr std::string_view kCenturyQuestionText =
    "El año del campo %s es: \n%d\n\nPara referirse a un año del siglo pasado responda NO"_w;
constexpr std::string_view kMinorRepresentativeText =
    "Verifique el RFC del Representante Legal.\nNo puede ser un menor de edad."_w;
constexpr std::string_view kHomoclaveText = "%s \nno es válido para la homoclave"_w;

// Letter positions take A-Z, Ñ and &.
constexpr bool IsRfcLetter(char c) {
    return IsUpperAscii(c) || c == detail::kEnye || c == '&';
}

// Age below which a natural person's RFC sets minor. It is compared with AgeInYears, so someone
// turning 18 today is of age.
constexpr int kAgeOfMajority = 18;

// Value of the two digit characters at index and index+1, so "05" gives 5. Callers check that both
// are digits before calling.
int TwoDigits(std::string_view s, std::size_t index) {
    return detail::DigitValue(s[index]) * 10 + detail::DigitValue(s[index + 1]);
}

// Whole years of age on the given day: a year is complete on the birthday
// itself. Someone born on 29 February completes the year on 1 March when the
// year has no 29 February.
int AgeInYears(const platform::DateTime& now, int year, int month, int day) {
    // Worked example: on 10 March 2024, for someone born 11 March 2006, the month is the same and
    // 10 < 11. The birthday is not reached, so the age is 2024 - 2006 - 1 = 17.
    const bool birthdayReached = now.month > month || (now.month == month && now.day >= day);
    return now.year - year - (birthdayReached ? 0 : 1);
}

}  // namespace

// Tells a natural from a legal person by the fourth character alone. Letters in the first three
// positions plus a letter in the fourth give kPersonaFisica; a non-letter in the fourth gives
// kPersonaMoral. The length check guarantees four characters can be read but only demands at least
// 12; exact length is left to ValidateRfc.
RfcKind FieldValidator::ClassifyRfc(std::string_view fieldName, std::string_view rfc,
                                    std::string& message) const {
    if (rfc.size() < 12) {
        message = text::Format(kClassifyLengthText, {fieldName});
        return RfcKind::kInvalid;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (IsRfcLetter(rfc[i])) {
            continue;
        }
        // A non-letter among the first three characters fits neither shape.
        if (i < 3) {
            message = std::string(kClassifyWrongText);
            return RfcKind::kInvalid;
        }
        return RfcKind::kPersonaMoral;
    }
    return RfcKind::kPersonaFisica;
}

bool FieldValidator::ValidateRfc(CenturyQuestion& owner, std::string_view fieldName,
                                 std::string_view rfc, RfcKind shape, bool& minor, RfcRole role,
                                 std::string& message) {
    // kInvalid also lands here and is treated like a legal person's three letters. The expected
    // total is the letters, six date digits and three homoclave characters: 13 for a natural
    // person and 12 for a legal entity.
    const int letters = shape == RfcKind::kPersonaFisica ? 4 : 3;
    if (rfc.size() != static_cast<std::size_t>(letters + 9)) {
        message = text::Format(kLengthText, {fieldName});
        return false;
    }
    // CheckRfcFormat reports through scratch_ instead of message. scratch_ is emptied first and
    // copied out only on failure, so a passing check leaves message untouched.
    scratch_.clear();
    const bool formatOk = CheckRfcFormat(owner, rfc, letters, fieldName, minor, role);
    if (!formatOk) {
        message = scratch_;
    }
    // scratch_ is wiped on both paths, after its text has been copied.
    text::Wipe(scratch_);
    if (!formatOk) {
        return false;
    }
    // The homoclave is checked only after the letters and date pass, so message carries at most
    // one complaint.
    return CheckHomoclave(rfc, letters, fieldName, message);
}

bool FieldValidator::CheckRfcFormat(CenturyQuestion& owner, std::string_view rfc, int letters,
                                    std::string_view fieldName, bool& minor, RfcRole role) {
    // Traced for "ABCD900115XY1" with four letters: positions 0-3 are letters, 4-9 are the date
    // 90/01/15 and 10-12 are the homoclave.
    const auto l = static_cast<std::size_t>(letters);
    for (std::size_t i = 0; i < l; ++i) {
        if (!IsRfcLetter(rfc[i])) {
            // The representative message takes priority over the shape-specific ones.
            scratch_ = role == RfcRole::kRepresentative ? kNotRepresentativeText
                       : letters == 4                   ? kNotPersonaFisicaText
                                                        : kNotPersonaMoralText;
            return false;
        }
    }
    for (std::size_t i = l; i < l + 6; ++i) {
        if (!IsDigit(rfc[i])) {
            std::string position;
            // FormatCharMessage builds the text naming position i, which fills the placeholder of
            // kDigitsOnlyText.
            FormatCharMessage(static_cast<int>(i), rfc, fieldName, position);
            scratch_ = text::Format(kDigitsOnlyText, {position});
            return false;
        }
    }
    const int yy = TwoDigits(rfc, l);
    const int month = TwoDigits(rfc, l + 2);
    const int day = TwoDigits(rfc, l + 4);
    if (month < 1 || month > 12) {
        // The month placeholder gets the two raw characters, for example "13".
        scratch_ = text::Format(kMonthText, {rfc.substr(l + 2, 2)});
        return false;
    }

    // The year is first put in the current century, so in 2024 yy 95 gives 2095.
    const platform::DateTime now = platform::CurrentClock().LocalNow();
    const int century = now.year / 100;
    int year = century * 100 + yy;
    // The day range is checked against the month length of the current-century year, before any
    // move back a century.
    if (day < 1 || day > detail::DaysInMonth(year, month)) {
        scratch_ = std::string(kDayText);
        return false;
    }
    // A date after now cannot be a birth or constitution date, so it moves back a century. In
    // 2024, 2095 becomes 1995. In March 2024, an RFC dated 240501 gives 1 May 2024, which becomes
    // 1924.
    if (platform::IsEarlier(now, platform::DateTime{year, month, day, 0, 0, 0})) {
        year -= 100;
    }

    // Only natural persons have an age here; a legal entity's date never makes minor true.
    if (letters == 4) {
        // A year in this century up to the current one is ambiguous: in 2024, yy 10 could be 2010
        // or 1910. The user is asked through owner. Answering NO moves the year to the previous
        // century, where the person is taken as of age.
        if (year >= century * 100 && year <= now.year) {
            const std::string question = text::Format(kCenturyQuestionText, {fieldName, year});
            if (owner.AskYesNo(text::kValidationCaption, question)) {
                // A year of this century is not by itself a minor's: once the
                // century is old enough, someone born in it may be of age.
                minor = AgeInYears(now, year, month, day) < kAgeOfMajority;
            } else {
                year -= 100;
                minor = false;
            }
        } else {
            // Years outside that range have already been moved back, so the age follows directly.
            minor = AgeInYears(now, year, month, day) < kAgeOfMajority;
        }
    } else {
        minor = false;
    }

    // A minor is rejected only when the RFC belongs to a representative; otherwise minor is just
    // reported to the caller.
    if (minor && role == RfcRole::kRepresentative) {
        scratch_ = std::string(kMinorRepresentativeText);
        return false;
    }
    return true;
}

// Checks the three homoclave characters at positions letters+6 to letters+8. Each must pass
// IsUpperAscii or IsDigit; the extra characters IsRfcLetter allows are not added here.
bool FieldValidator::CheckHomoclave(std::string_view rfc, int letters, std::string_view fieldName,
                                    std::string& message) const {
    const auto first = static_cast<std::size_t>(letters) + 6;
    for (std::size_t i = first; i < first + 3; ++i) {
        if (!IsUpperAscii(rfc[i]) && !IsDigit(rfc[i])) {
            std::string position;
            FormatCharMessage(static_cast<int>(i), rfc, fieldName, position);
            message = text::Format(kHomoclaveText, {position});
            return false;
        }
    }
    return true;
}

}  // namespace validation
