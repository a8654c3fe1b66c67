// Field checks of every dialog: character classes, the generic rules, the RFC,
// CURP and e-mail validators.
//
// All texts are Windows-1252 bytes (one byte is one character; positions in
// messages count bytes). A check returns true when the value passes; when it
// fails it leaves one Spanish message in the caller's `message` (the message
// area) and returns false. The field's display name and every value reach
// the messages as arguments only, never as a format, and messages grow as
// needed: a 255-character name or value never cuts the program's own text.
#pragma once

#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "text/Cp1252.h"

namespace validation {

// Class of one character; the first set that contains it wins. There is no
// class 4.
enum class CharClass : int {
    kLower = 1,   // a-z
    kUpper = 2,   // A-Z
    kDigit = 3,   // 0-9
    kJoiner = 5,  // - _
    kAtSign = 6,  // @
    kDot = 7,     // .
    kSpecial = 8,  // ñ , ; + * ¡ ! ¿ ? ' / : > < | ° ¬ # $ % & ( ) = [ ] { } accented vowels, Ñ
    kOther = 9,    // everything else: blank, tilde, quotes, controls, ü, à, ...
};

// Shape of an RFC as told by ClassifyRfc.
enum class RfcKind : int {
    kPersonaFisica = 11,  // natural person: 4 letters, 13 characters
    kPersonaMoral = 12,   // legal entity: 3 letters, 12 characters
    kInvalid = 13,        // not an RFC; a message has been written
};

// Whose RFC is checked: a legal representative may not be a minor.
enum class RfcRole {
    kHolder,
    kRepresentative,
};

// The century question about a natural person's RFC whose year falls in the
// current century: "is it this century (Yes) or the last one (No)?". The
// dialog that validates provides it and shows a modal Yes/No box it owns,
// with the question icon, the caption and the text given unchanged
// (Windows-1252). Tests provide a scripted answer.
class CenturyQuestion {
  public:
    virtual ~CenturyQuestion() = default;
    // True when the user answers Yes.
    virtual bool AskYesNo(std::string_view caption, std::string_view question) = 0;
};

// Process-wide flag: whether the holder's RFC, as last validated, belongs to
// a natural person under 18. False at start; the dialogs pass it to
// ValidateRfc for the holder's RFC, read it afterwards and clear it (the
// seal dialog clears it when it opens; tests clear it between cases).
bool& HolderIsMinor();

// Process-wide message area that the dialogs pass to the checks and the
// readers; it keeps the last text until the next writer.
std::string& MessageArea();

class FieldValidator {
  public:
    FieldValidator();
    ~FieldValidator();
    FieldValidator(const FieldValidator&) = delete;
    FieldValidator& operator=(const FieldValidator&) = delete;

    // The instance shared by all dialogs. Other components may keep their own.
    static FieldValidator& Instance();

    // ---- character classes and generic rules

    static CharClass ClassifyChar(char c);

    // True when text is not empty; blanks count as text.
    static bool HasText(std::string_view text);

    // Trims blanks (space, tab, line feed, vertical tab, form feed, carriage
    // return) at both ends of value in place; fails when nothing is left.
    [[nodiscard]] bool RequiredField(std::string_view fieldName, std::string& value,
                                     std::string& message) const;

    // First index in [firstPosition - 1, endIndex) whose character is not of
    // class `expected`, or -1 when all are (also for an empty range). The
    // range is clipped to the text.
    static int FindClassMismatch(std::string_view text, int firstPosition, int endIndex,
                                 CharClass expected);

    // Fails when value has fewer than `minimum` characters.
    [[nodiscard]] bool MinimumLength(std::string_view fieldName, std::string_view value,
                                     int minimum, std::string& message) const;

    // Writes into target the message that names the character at `index`
    // (0-based) of text and its 1-based position. Never fails; an index
    // outside the text names a blank.
    void FormatCharMessage(int index, std::string_view text, std::string_view fieldName,
                           std::string& target) const;

    // A value and its confirmation must both have text and be byte-for-byte
    // equal. On failure `which` tells the field that gets the focus (1 or 2);
    // on success it is left as it was.
    [[nodiscard]] bool ConfirmMatch(std::string_view fieldName1, std::string_view value1,
                                    std::string_view fieldName2, std::string_view value2,
                                    int& which, std::string& message) const;

    // The value needs at least one ASCII letter and one digit; any other
    // character is allowed and not counted.
    [[nodiscard]] bool LettersAndDigits(std::string_view fieldName, std::string_view value,
                                        std::string& message) const;

    // ---- RFC

    // Quick test of the first four characters: natural person, legal entity,
    // or not an RFC (with a message). The exact length is left to ValidateRfc.
    RfcKind ClassifyRfc(std::string_view fieldName, std::string_view rfc,
                        std::string& message) const;

    // Full check of an RFC in the 13-character shape (shape kPersonaFisica)
    // or, for any other shape, the 12-character one. `owner` asks the century question when a
    // natural person's year falls in the current century. `minor` is written only once the date has
    // been checked: true when a natural person is under 18, false for a legal entity; earlier
    // failures leave it unchanged. A minor is refused as a legal representative.
    [[nodiscard]] bool ValidateRfc(CenturyQuestion& owner, std::string_view fieldName,
                                   std::string_view rfc, RfcKind shape, bool& minor, RfcRole role,
                                   std::string& message);

    // ---- CURP

    // Structural check of an 18-character CURP (blanks around it are
    // ignored; the caller's text is not changed).
    [[nodiscard]] bool ValidateCurp(std::string_view fieldName, std::string_view curp,
                                    std::string& message) const;

    // True when the two characters form one of the 33 entity codes.
    static bool IsEntityCode(char first, char second);

    // ---- e-mail

    // Checks the shape user@example.com in one pass over the characters.
    [[nodiscard]] bool ValidateEmail(std::string_view fieldName, std::string_view email,
                                     std::string& message) const;

  private:
    [[nodiscard]] bool CheckRfcFormat(CenturyQuestion& owner, std::string_view rfc, int letters,
                                      std::string_view fieldName, bool& minor, RfcRole role);
    [[nodiscard]] bool CheckHomoclave(std::string_view rfc, int letters, std::string_view fieldName,
                                      std::string& message) const;

    // Where CheckRfcFormat composes its message; wiped at both ends of life.
    std::string scratch_;
};

}  // namespace validation
