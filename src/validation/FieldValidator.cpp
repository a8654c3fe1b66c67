#include "validation/FieldValidator.h"

#include <array>
#include <tuple>

#include "text/Format.h"
#include "validation/Characters.h"

namespace validation {
namespace {

using detail::IsBlank;
using detail::TrimBlanks;

constexpr std::string_view kSpecialChars = "ñ,;+*¡!¿?'/:><|°¬#$%&()=[]{}áéíóúÑÁÉÍÓÚ"_w;

// Characters a subject field read from a certificate or request may hold.
constexpr std::string_view kFreeTextChars =
    "ABCDEFGHIJKLMNÑOPQRSTUVWXYZabcdefghijklmnñopqrstuvwxyzáéíóúÁÉÍÓÚ0123456789 @.,;:/+&-_*#%$!¿?()={}[]<>"_w;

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

constexpr std::array<bool, 256> kFreeTextTable = [] {
    std::array<bool, 256> table{};
    for (const char c : kFreeTextChars) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

constexpr std::string_view kRequiredText = "El campo %s debe contener información"_w;
constexpr std::string_view kConfirmEmptyText = "ERROR: El campo %s debe contener información"_w;
constexpr std::string_view kConfirmDifferText =
    "El campo de %s \n y el campo de %s no coinciden, \nhay diferencia entre los espacios en "
    "blanco \no en la posición de mayúsculas y minúsculas"_w;
constexpr std::string_view kMinimumLengthText =
    "El campo %s debe tener un tamaño mínimo de: %d caracteres"_w;
constexpr std::string_view kCharPositionText =
    "Verifique el formato de %s. \n\nEl caracter '%c' de la posición %d es incorrecto."_w;
constexpr std::string_view kLettersAndDigitsText =
    "El campo de %s  debe contener \npor lo menos, una combinación de letras y números"_w;

// The number at the start of a two-character field: leading digits only,
// 0 when there are none.
int ReadPair(std::string_view text, std::size_t index) {
    int value = 0;
    for (std::size_t i = index; i < index + 2 && i < text.size() && detail::IsDigit(text[i]); ++i) {
        value = value * 10 + detail::DigitValue(text[i]);
    }
    return value;
}

}  // namespace

bool IsEarlier(const platform::DateTime& a, const platform::DateTime& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

bool& HolderIsMinor() {
    static bool holderIsMinor = false;
    return holderIsMinor;
}

std::string& MessageArea() {
    static std::string area;
    return area;
}

FieldValidator::FieldValidator() {
    scratch_.reserve(1024);
}

FieldValidator::~FieldValidator() {
    text::Wipe(scratch_);
}

FieldValidator& FieldValidator::Instance() {
    static FieldValidator instance;
    return instance;
}

CharClass FieldValidator::ClassifyChar(char c) {
    return kClassTable[static_cast<unsigned char>(c)];
}

bool FieldValidator::HasText(std::string_view text) {
    return !text.empty();
}

bool FieldValidator::RequiredField(std::string_view fieldName, std::string& value,
                                   std::string& message) const {
    std::size_t end = value.size();
    while (end > 0 && IsBlank(value[end - 1])) {
        --end;
    }
    std::size_t begin = 0;
    while (begin < end && IsBlank(value[begin])) {
        ++begin;
    }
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
    if (minimum > 0 && value.size() < static_cast<std::size_t>(minimum)) {
        message = text::Format(kMinimumLengthText, {fieldName, minimum});
        return false;
    }
    return true;
}

void FieldValidator::FormatCharMessage(int index, std::string_view text, std::string_view fieldName,
                                       std::string& target) const {
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < text.size();
    const char c = inside ? text[static_cast<std::size_t>(index)] : ' ';
    // Widened so that the position of any index, INT_MAX included, is exact.
    target = text::Format(kCharPositionText, {fieldName, c, static_cast<long long>(index) + 1});
}

bool FieldValidator::ConfirmMatch(std::string_view fieldName1, std::string_view value1,
                                  std::string_view fieldName2, std::string_view value2, int& which,
                                  std::string& message) const {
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
        letter = letter || cls == CharClass::kLower || cls == CharClass::kUpper;
        digit = digit || cls == CharClass::kDigit;
    }
    if (letter && digit) {
        return true;
    }
    message = text::Format(kLettersAndDigitsText, {fieldName});
    return false;
}

bool FieldValidator::CopyAllowedPrefix(std::optional<std::string_view> source,
                                       std::string& destination, int limit) const {
    if (!source || source->empty()) {
        return false;
    }
    std::size_t count = 0;
    while (count < source->size() && static_cast<long long>(count) <= limit &&
           kFreeTextTable[static_cast<unsigned char>((*source)[count])]) {
        ++count;
    }
    destination.assign(source->substr(0, count));
    return count > 0;
}

void FieldValidator::CopyTruncated(std::string_view text, std::string& destination,
                                   int size) const {
    const std::size_t room = size < 1 ? 0 : static_cast<std::size_t>(size) - 1;
    destination.assign(text.substr(0, room));
}

void FieldValidator::SplitSlashPair(std::string_view text, std::string& principal,
                                    int principalSize, std::string* representative,
                                    int representativeSize) const {
    principal.clear();
    if (representative != nullptr) {
        representative->clear();
    }
    if (text.empty()) {
        return;
    }
    const std::string_view trimmed = TrimBlanks(text);
    const std::size_t slash = trimmed.find('/');
    if (slash == std::string_view::npos) {
        CopyTruncated(trimmed, principal, principalSize);
        return;
    }
    // The character just before the slash is the blank of " / "; with the
    // slash first there is no principal part at all.
    const std::string_view principalPart = trimmed.substr(0, slash == 0 ? 0 : slash - 1);
    if (!principalPart.empty()) {
        CopyTruncated(TrimBlanks(principalPart), principal, principalSize);
    }
    if (representative != nullptr) {
        const std::string_view representativePart = trimmed.substr(slash + 1);
        if (!representativePart.empty()) {
            CopyTruncated(TrimBlanks(representativePart), *representative, representativeSize);
        }
    }
}

UtcTime FieldValidator::ParseUtcTime(std::string_view text) const {
    UtcTime result;
    platform::DateTime& t = result.dateTime;
    const int yy = ReadPair(text, 0);
    t.year = yy <= 50 ? 2000 + yy : 1900 + yy;
    t.month = ReadPair(text, 2);
    t.day = ReadPair(text, 4);
    t.hour = ReadPair(text, 6);
    t.minute = ReadPair(text, 8);
    t.second = ReadPair(text, 10);
    result.valid = t.month >= 1 && t.month <= 12 && t.day >= 1 &&
                   t.day <= detail::DaysInMonth(t.year, t.month) && t.hour <= 23 &&
                   t.minute <= 59 && t.second <= 59;
    return result;
}

}  // namespace validation
