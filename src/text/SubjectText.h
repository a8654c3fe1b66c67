// Text utilities of the request and certificate readers: copying the
// allowed part of a subject field, cutting it to a buffer's size and
// splitting "principal / representative" pairs. Texts are Windows-1252 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text without blanks at either end.
constexpr std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Copies the leading characters of source that belong to the free-text
// set, examining indices 0 to limit (so at most limit + 1 characters).
// Absent or empty source: false, destination untouched. Otherwise
// destination receives the copy and the result tells whether it has at
// least one character.
[[nodiscard]] bool CopyAllowedPrefix(std::optional<std::string_view> source,
                                     std::string& destination, int limit);

// destination = text cut to size - 1 characters (empty when size < 2).
void CopyTruncated(std::string_view text, std::string& destination, int size);

// Splits "principal / representative" at the first "/" into its two parts,
// trimmed and cut with CopyTruncated. Blanks around the "/" belong to
// neither part; every other character is kept ("ABC010101AB1/XYZ" keeps
// the principal's last character). representative may be null.
void SplitSlashPair(std::string_view text, std::string& principal, int principalSize,
                    std::string* representative, int representativeSize);

}  // namespace text
