// Byte-level helpers shared by the validators.
#pragma once

#include <string_view>

#include "platform/UtcTime.h"
#include "text/SubjectText.h"

namespace validation::detail {

// Ñ as its Windows-1252 byte; the CURP letter test accepts it besides A-Z.
inline constexpr char kEnye = '\xD1';  // Ñ

// ASCII only, so Ñ and accented capitals fail.
constexpr bool IsUpperAscii(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

using text::IsBlank;
using text::TrimBlanks;

// Meaningful only for a character that IsDigit accepts; '7' gives 7.
constexpr int DigitValue(char c) {
    return c - '0';
}

using platform::DaysInMonth;
using platform::IsLeapYear;

}  // namespace validation::detail
