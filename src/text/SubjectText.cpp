/*
 * A table built at compile time from the allowed characters lets CopyAllowedPrefix test each byte
 * with one lookup. CopyTruncated cuts a text to a buffer size that keeps room for a terminator,
 * and SplitSlashPair trims and splits at the first slash before cutting each part with it.
 */
#include "text/SubjectText.h"

#include <array>

#include "text/Cp1252.h"

namespace text {
namespace {

// Characters a subject field read from a certificate or request may hold.
constexpr std::string_view kFreeTextChars =
    "ABCDEFGHIJKLMNÑOPQRSTUVWXYZabcdefghijklmnñopqrstuvwxyzáéíóúÁÉÍÓÚ0123456789 @.,;:/+&-_*#%$!¿?()={}[]<>"_w;

// Because the character set is Windows-1252 text, each accented letter and 'ñ' is a single byte
// and marks a single entry.
constexpr std::array<bool, 256> kFreeTextTable = [] {
    std::array<bool, 256> table{};
    for (const char c : kFreeTextChars) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

}  // namespace

bool CopyAllowedPrefix(std::optional<std::string_view> source, std::string& destination,
                       int limit) {
    if (!source || source->empty()) {
        return false;
    }
    std::size_t count = 0;
    // The test is count <= limit, so limit + 1 characters may be copied: limit 2 on "ABCD" copies
    // "ABC". A negative limit copies nothing, empties destination and returns false.
    while (count < source->size() && static_cast<long long>(count) <= limit &&
           kFreeTextTable[static_cast<unsigned char>((*source)[count])]) {
        ++count;
    }
    destination.assign(source->substr(0, count));
    return count > 0;
}

void CopyTruncated(std::string_view text, std::string& destination, int size) {
    // Size 14 leaves room for 13 characters; a size of 0 or 1 gives an empty text.
    const std::size_t room = size < 1 ? 0 : static_cast<std::size_t>(size) - 1;
    destination.assign(text.substr(0, room));
}

void SplitSlashPair(std::string_view text, std::string& principal, int principalSize,
                    std::string* representative, int representativeSize) {
    // Both outputs are cleared first, so a text without a slash leaves the representative empty
    // rather than holding an earlier value.
    principal.clear();
    if (representative != nullptr) {
        representative->clear();
    }
    const std::string_view trimmed = TrimBlanks(text);
    const std::size_t slash = trimmed.find('/');
    // Without a slash, the whole trimmed text is the principal.
    if (slash == std::string_view::npos) {
        CopyTruncated(trimmed, principal, principalSize);
        return;
    }
    CopyTruncated(TrimBlanks(trimmed.substr(0, slash)), principal, principalSize);
    if (representative != nullptr) {
        CopyTruncated(TrimBlanks(trimmed.substr(slash + 1)), *representative, representativeSize);
    }
}

}  // namespace text
