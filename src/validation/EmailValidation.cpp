// E-mail: user@example.com, checked in one pass over the characters.
#include "text/Format.h"
#include "validation/FieldValidator.h"

namespace validation {
namespace {

constexpr std::string_view kSpecialText = "%s NO es válido"_w;
constexpr std::string_view kOtherText = "%s \nNO está considerado para formar parte del correo"_w;
constexpr std::string_view kEndsWithDotText =
    "Es incorrecto que el Correo Electrónico termine con punto"_w;
constexpr std::string_view kAfterSeparatorText =
    "%s \nNO es válido que se coloque después de un punto o @"_w;
constexpr std::string_view kStartsWithAtText =
    "Es incorrecto iniciar el Correo Electrónico con '@'"_w;
constexpr std::string_view kEndsWithAtText =
    "Es incorrecto terminar el Correo Electrónico con '@'"_w;
constexpr std::string_view kNoAtText = "El Correo Electrónico debe llevar al menos una '@'"_w;
constexpr std::string_view kSeveralAtText =
    "Es incorrecto que el Correo Electrónico lleve mas de un '@'"_w;
// The back-slash before "user" is part of the text.
constexpr std::string_view kNoDotAfterAtText =
    "El Correo Electrónico no tiene la estructura:\\user@example.com,\n no hay punto despues de '@'"_w;
constexpr std::string_view kTooManyDotsText = "El Correo electrónico lleva demasiados '.'"_w;

// Letters a-z, digits, "-" and "_" make up the words between separators.
// A-Z is allowed but is no word character.
bool IsWordClass(CharClass cls) {
    return cls == CharClass::kLower || cls == CharClass::kDigit || cls == CharClass::kJoiner;
}

}  // namespace

bool FieldValidator::ValidateEmail(std::string_view fieldName, std::string_view email,
                                   std::string& message) const {
    int words = 0;
    int dots = 0;
    int dotsAfterAt = 0;
    int atSigns = 0;
    bool previousIsWord = false;

    const auto failAt = [&](std::string_view pattern, std::size_t i) {
        std::string position;
        FormatCharMessage(static_cast<int>(i), email, fieldName, position);
        message = text::Format(pattern, {position});
        return false;
    };
    const auto fail = [&message](std::string_view text) {
        message = std::string(text);
        return false;
    };

    for (std::size_t i = 0; i < email.size(); ++i) {
        const bool last = i + 1 == email.size();
        const CharClass cls = ClassifyChar(email[i]);
        if (cls == CharClass::kSpecial) {
            return failAt(kSpecialText, i);
        }
        if (cls == CharClass::kOther) {
            return failAt(kOtherText, i);
        }
        if (cls == CharClass::kDot) {
            if (last) {
                return fail(kEndsWithDotText);
            }
            if (!previousIsWord) {
                return failAt(kAfterSeparatorText, i);
            }
            ++words;
            if (atSigns > 0) {
                ++dotsAfterAt;
            }
            ++dots;
        }
        if (cls == CharClass::kAtSign) {
            if (previousIsWord) {
                ++words;
            }
            if (i == 0) {
                return fail(kStartsWithAtText);
            }
            if (last) {
                return fail(kEndsWithAtText);
            }
            ++atSigns;  // a second one is refused after the pass
        }
        previousIsWord = IsWordClass(cls);
        if (last && previousIsWord) {
            ++words;
        }
    }

    if (atSigns == 0) {
        return fail(kNoAtText);
    }
    if (atSigns > 1) {
        return fail(kSeveralAtText);
    }
    if (dotsAfterAt == 0) {
        return fail(kNoDotAfterAtText);
    }
    // A well-formed address has one word before each separator and one at
    // the end; fewer means a separator followed a dot or the end is no word.
    if (words - 1 <= dots) {
        return fail(kTooManyDotsText);
    }
    return true;
}

}  // namespace validation
