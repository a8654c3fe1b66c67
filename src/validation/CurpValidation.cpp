// CURP: a structural check, position by position. No check digit is
// computed and the CURP is not compared with the RFC.
#include <array>

#include "text/Format.h"
#include "validation/Characters.h"
#include "validation/FieldValidator.h"

namespace validation {
namespace {

using detail::IsDigit;
using detail::IsUpperAscii;

// Only kLengthText and kBadCharText take arguments: the field's display name and a 1-based
// position. The other texts are used as they stand.
constexpr std::string_view kLengthText = "Verifique la longitud de la %s"_w;
constexpr std::string_view kBadCharText = "Caracter no válido en posición %i"_w;
constexpr std::string_view kMonthText = "Mes inválido, digitos posición 7 y 8"_w;
constexpr std::string_view kDayText = "Día inválido, digitos posición 9 y 10"_w;
constexpr std::string_view kSexText = "Género inválido posición 11"_w;
constexpr std::string_view kEntityText = "Entidad no válida posiciones 12 y 13"_w;
constexpr std::string_view kPosition17Text = "Caracter no válido en posición 17"_w;
constexpr std::string_view kCheckDigitText = "Dígito verificador erróneo posición 18"_w;

// The federal entities, in the order of the registry's table.
constexpr std::array<std::string_view, 33> kEntityCodes = {
    "AS", "BC", "BS", "CC", "CL", "CM", "CS", "CH", "DF", "DG", "GT",
    "GR", "HG", "JC", "MC", "MN", "MS", "NE", "NL", "NT", "OC", "PL",
    "QT", "QR", "SP", "SL", "SR", "TC", "TS", "TL", "VZ", "YN", "ZS"};

// A-Z plus Ñ. Lowercase and accented letters fail.
constexpr bool IsCurpLetter(char c) {
    return IsUpperAscii(c) || c == detail::kEnye;
}

// Uppercase ASCII vowels only. It is used to demand consonants in positions 14 to 16.
constexpr bool IsVowel(char c) {
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

}  // namespace

// Linear search of the 33 codes, so their order does not affect the result; for example, 'D','F'
// matches "DF", while 'F','D' matches none.
bool FieldValidator::IsEntityCode(char first, char second) {
    for (const std::string_view code : kEntityCodes) {
        if (code[0] == first && code[1] == second) {
            return true;
        }
    }
    return false;
}

bool FieldValidator::ValidateCurp(std::string_view fieldName, std::string_view curp,
                                  std::string& message) const {
    // A copy, so that RequiredField can trim blanks without touching the caller's text.
    std::string value(curp);
    if (!RequiredField(fieldName, value, message)) {
        return false;
    }
    // The length is measured after trimming, so an 18-character CURP with blanks around it still
    // passes.
    if (value.size() != 18) {
        message = text::Format(kLengthText, {fieldName});
        return false;
    }
    // Positions below are 1-based, as the messages name them.
    const auto at = [&value](int position) {
        // Safe indexing, because the size is exactly 18 and every position used lies in 1 to 18.
        return value[static_cast<std::size_t>(position - 1)];
    };
    const auto fail = [&message](std::string_view text) {
        message = std::string(text);
        return false;
    };
    const auto failAt = [&message](int position) {
        message = text::Format(kBadCharText, {position});
        return false;
    };

    for (int p = 1; p <= 4; ++p) {
        if (!IsCurpLetter(at(p))) {
            return failAt(p);
        }
    }
    // Positions 5 to 10 must all be digits. Of these, 7-8 and 9-10 are then read as month and day.
    for (int p = 5; p <= 10; ++p) {
        if (!IsDigit(at(p))) {
            return failAt(p);
        }
    }
    // The digits are already checked, so "13" at positions 7-8 gives month 13 and fails, and "00"
    // gives 0 and fails.
    const int month = detail::DigitValue(at(7)) * 10 + detail::DigitValue(at(8));
    if (month < 1 || month > 12) {
        return fail(kMonthText);
    }
    // The day is not compared with the length of the month.
    const int day = detail::DigitValue(at(9)) * 10 + detail::DigitValue(at(10));
    if (day < 1 || day > 31) {
        return fail(kDayText);
    }
    if (at(11) != 'H' && at(11) != 'M') {
        return fail(kSexText);
    }
    if (!IsEntityCode(at(12), at(13))) {
        return fail(kEntityText);
    }
    // Consonants only: a letter (Ñ included) that is not A, E, I, O or U.
    for (int p = 14; p <= 16; ++p) {
        if (!IsCurpLetter(at(p)) || IsVowel(at(p))) {
            return failAt(p);
        }
    }
    // Position 17 may be a letter (Ñ included) or a digit.
    if (!IsCurpLetter(at(17)) && !IsDigit(at(17))) {
        return fail(kPosition17Text);
    }
    if (!IsDigit(at(18))) {
        return fail(kCheckDigitText);
    }
    // On success, message is left as the caller passed it.
    return true;
}

}  // namespace validation
