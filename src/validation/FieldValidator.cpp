/*
 * Implements the shared character classes and the generic field checks. A 256-entry table built at
 * compile time maps every byte to a CharClass. ClassifyChar is a single lookup in that table, and
 * the e-mail validator and the checks here all rely on it. Each check writes one formatted message
 * into the caller's string only when it fails, then returns false; on success the message is left
 * alone. HolderIsMinor, MessageArea and Instance each hand out a function-local static that lives
 * for the rest of the process.
 */
#include "validation/FieldValidator.h"

#include <array>

#include "text/Format.h"
#include "validation/Characters.h"

namespace validation {
namespace {

using detail::IsBlank;

// Each byte of this text is marked kSpecial in the table below.
constexpr std::string_view kSpecialChars = "ñ,;+*¡!¿?'/:><|°¬#$%&()=[]{}áéíóúÑÁÉÍÓÚ"_w;

// Every entry starts as kOther, and later assignments win. The ASCII sets assigned after the
// special list ('.', '@', '-', '_', digits and letters) do not appear in that list, so each of
// them ends in its own class.
constexpr std::array<CharClass, 256> kClassTable = [] {
    std::array<CharClass, 256> table{};
    for (auto& entry : table) {
        entry = CharClass::kOther;
    }
    for (const char c : kSpecialChars) {
        table[static_cast<unsigned char>(c)] = CharClass::kSpecial;
    }
    table['.'] = CharClass::kDot;
    table['@'] = CharClass::kAtSign;
    table['-'] = CharClass::kJoiner;
    table['_'] = CharClass::kJoiner;
    for (char c = '0'; c <= '9'; ++c) {
        table[static_cast<unsigned char>(c)] = CharClass::kDigit;
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        table[static_cast<unsigned char>(c)] = CharClass::kUpper;
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        table[static_cast<unsigned char>(c)] = CharClass::kLower;
    }
    return table;
}();

// kConfirmEmptyText differs only by its "ERROR:" prefix and is used by ConfirmMatch.
constexpr std::string_view kRequiredText = "El campo %s debe contener información"_w;
constexpr std::string_view kConfirmEmptyText = "ERROR: El campo %s debe contener información"_w;
constexpr std::string_view kConfirmDifferText =
    "El campo de %s \n y el campo de %s no coinciden, \nhay diferencia entre los espacios en "
    "blanco \no en la posición de mayúsculas y minúsculas"_w;
constexpr std::string_view kMinimumLengthText =
    "El campo %s debe tener un tamaño mínimo de: %d caracteres"_w;
// %c receives the character and %d its 1-based position, which is passed as long long.
constexpr std::string_view kCharPositionText =
    "Verifique el formato de %s. \n\nEl caracter '%c' de la posición %d es incorrecto."_w;
constexpr std::string_view kLettersAndDigitsText =
    "El campo de %s  debe contener \npor lo menos, una combinación de letras y números"_w;

}  // namespace

bool& HolderIsMinor() {
    static bool holderIsMinor = false;
    return holderIsMinor;
}

std::string& MessageArea() {
    static std::string area;
    return area;
}

// Reserving 1024 bytes up front lets messages of up to that size stay in one buffer, so the Wipe
// in the destructor covers the storage they were written to.
FieldValidator::FieldValidator() {
    scratch_.reserve(1024);
}

FieldValidator::~FieldValidator() {
    text::Wipe(scratch_);
}

// Constructed on the first call and destroyed at exit; that is when its destructor wipes scratch_.
FieldValidator& FieldValidator::Instance() {
    static FieldValidator instance;
    return instance;
}

// Casting to unsigned char first maps bytes 0x80-0xFF, which are negative as a signed char, into
// 0-255.
CharClass FieldValidator::ClassifyChar(char c) {
    return kClassTable[static_cast<unsigned char>(c)];
}

bool FieldValidator::HasText(std::string_view text) {
    return !text.empty();
}

bool FieldValidator::RequiredField(std::string_view fieldName, std::string& value,
                                   std::string& message) const {
    // Trimming from the end first, then from the start up to that end, handles an all-blank value:
    // end reaches 0, begin stays 0, and the result is empty.
    std::size_t end = value.size();
    while (end > 0 && IsBlank(value[end - 1])) {
        --end;
    }
    std::size_t begin = 0;
    while (begin < end && IsBlank(value[begin])) {
        ++begin;
    }
    // For example, "  AB " gives begin 2 and end 4, so value becomes "AB".
    value = value.substr(begin, end - begin);
    if (value.empty()) {
        message = text::Format(kRequiredText, {fieldName});
        return false;
    }
    return true;
}

int FieldValidator::FindClassMismatch(std::string_view text, int firstPosition, int endIndex,
                                      CharClass expected) {
    const int size = static_cast<int>(text.size());
    // firstPosition is 1-based and endIndex is an exclusive 0-based bound. For example, ("AB1", 1,
    // 3, kUpper) scans indices 0 to 2 and returns 2 for the digit. A negative endIndex scans
    // nothing and gives -1.
    const int begin = firstPosition < 1 ? 0 : firstPosition - 1;
    const int end = endIndex > size ? size : endIndex;
    for (int i = begin; i < end; ++i) {
        if (ClassifyChar(text[static_cast<std::size_t>(i)]) != expected) {
            return i;
        }
    }
    return -1;
}

bool FieldValidator::MinimumLength(std::string_view fieldName, std::string_view value, int minimum,
                                   std::string& message) const {
    // A minimum of zero or less always passes. The cast to size_t happens only once minimum is
    // known to be positive.
    if (minimum > 0 && value.size() < static_cast<std::size_t>(minimum)) {
        message = text::Format(kMinimumLengthText, {fieldName, minimum});
        return false;
    }
    return true;
}

void FieldValidator::FormatCharMessage(int index, std::string_view text, std::string_view fieldName,
                                       std::string& target) const {
    // An index that is negative or past the end shows a blank. An index of -1 reports position 0.
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < text.size();
    const char c = inside ? text[static_cast<std::size_t>(index)] : ' ';
    // Widened so that the position of any index, INT_MAX included, is exact.
    target = text::Format(kCharPositionText, {fieldName, c, static_cast<long long>(index) + 1});
}

bool FieldValidator::ConfirmMatch(std::string_view fieldName1, std::string_view value1,
                                  std::string_view fieldName2, std::string_view value2, int& which,
                                  std::string& message) const {
    // Emptiness is checked before equality, so two empty values fail on the first field instead of
    // matching.
    if (!HasText(value1)) {
        message = text::Format(kConfirmEmptyText, {fieldName1});
        which = 1;
        return false;
    }
    if (!HasText(value2)) {
        message = text::Format(kConfirmEmptyText, {fieldName2});
        which = 2;
        return false;
    }
    if (value1 == value2) {
        return true;
    }
    message = text::Format(kConfirmDifferText, {fieldName1, fieldName2});
    which = 1;
    return false;
}

bool FieldValidator::LettersAndDigits(std::string_view fieldName, std::string_view value,
                                      std::string& message) const {
    bool letter = false;
    bool digit = false;
    for (const char c : value) {
        const CharClass cls = ClassifyChar(c);
        // Only ASCII letters count. Ñ and accented vowels are kSpecial, and other bytes such as ü
        // are kOther; none of them count as a letter or a digit.
        letter = letter || cls == CharClass::kLower || cls == CharClass::kUpper;
        digit = digit || cls == CharClass::kDigit;
    }
    if (letter && digit) {
        return true;
    }
    message = text::Format(kLettersAndDigitsText, {fieldName});
    return false;
}

}  // namespace validation
