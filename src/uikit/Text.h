// The one place where Windows-1252 text meets QString.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace uikit {

// Windows-1252 bytes as a QString.
QString ToQt(std::string_view cp1252);

// A QString as Windows-1252 bytes; a character that Windows-1252 lacks
// becomes '?'.
std::string FromQt(const QString& text);

// True when every character of the text has a Windows-1252 byte.
bool FitsWindows1252(const QString& text);

// A QString as Windows-1252 bytes, or nothing when a character has no byte
// there: for text that must arrive exactly as typed (a password, a path).
std::optional<std::string> FromQtExact(const QString& text);

}  // namespace uikit
