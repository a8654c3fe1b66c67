#include "uikit/Text.h"

#include <algorithm>

#include "text/Cp1252.h"

namespace uikit {

QString ToQt(std::string_view cp1252) {
    const std::string utf8 = text::Cp1252ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return text::Utf8ToCp1252(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

bool FitsWindows1252(const QString& text) {
    // A character beyond the 16-bit range arrives as a surrogate pair, and no
    // surrogate has a Windows-1252 byte, so one code unit at a time suffices.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar unit) { return text::Cp1252FromCodePoint(unit.unicode()) >= 0; });
}

std::optional<std::string> FromQtExact(const QString& text) {
    if (!FitsWindows1252(text)) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar unit : text) {
        bytes.push_back(static_cast<char>(text::Cp1252FromCodePoint(unit.unicode())));
    }
    return bytes;
}

}  // namespace uikit
