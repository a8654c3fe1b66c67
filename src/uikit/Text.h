// The one place where Windows-1252 text meets QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace uikit {

// Windows-1252 bytes as a QString.
QString ToQt(std::string_view cp1252);

// A QString as Windows-1252 bytes; a character that Windows-1252 lacks
// becomes '?'.
std::string FromQt(const QString& text);

}  // namespace uikit
