/*
 * Run-time conversions between UTF-8 and Windows-1252 use the same tables and decoder as the
 * compile-time literal, and Wipe clears a string that held a secret.
 */
#include "text/Cp1252.h"

#include <openssl/crypto.h>

namespace text {

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // DecodeUtf8 advances i itself; a bad sequence gives kBadSequence, which has no byte, so
        // it becomes '?' and consumes one byte.
        const int byte = Cp1252FromCodePoint(DecodeUtf8(utf8, i));
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() * 2);
    for (const char c : cp1252) {
        const char32_t cp = CodePointFromCp1252(static_cast<unsigned char>(c));
        // Every Windows-1252 code point is below 0x10000, so three UTF-8 bytes always suffice;
        // 0xF3 is U+00F3 and becomes C3 B3 in the two-byte branch.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

void Wipe(std::string& secret) {
    if (!secret.empty()) {
        // OPENSSL_cleanse overwrites the bytes in a way the compiler may not drop, which a plain
        // assignment does not ensure; clear then only sets the size to zero.
        OPENSSL_cleanse(secret.data(), secret.size());
    }
    secret.clear();
}

}  // namespace text
