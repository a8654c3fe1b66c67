// Windows-1252 text.
//
// Every text in the core is a std::string of Windows-1252 bytes: one byte is
// one character. Sources stay readable UTF-8; the literal operator _w turns a
// UTF-8 literal into its Windows-1252 bytes at compile time and refuses to
// compile a character that Windows-1252 lacks.
//
//     std::string_view t = "Asignación"_w;   // 'ó' is the single byte 0xF3
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Unicode code points of the bytes 0x80 to 0x9F. The five bytes that
// Windows-1252 leaves undefined stand for the C1 controls of their value.
inline constexpr char32_t kHighCodePoints[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a Unicode code point, or -1 when there is none.
constexpr int Cp1252FromCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighCodePoints[i] == cp) {
            return 0x80 + i;
        }
    }
    return -1;
}

// The Unicode code point of a Windows-1252 byte.
constexpr char32_t CodePointFromCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kHighCodePoints[byte - 0x80];
    }
    return byte;
}

// What DecodeUtf8 gives for a malformed or truncated sequence; no
// Windows-1252 byte stands for it.
inline constexpr char32_t kBadSequence = 0xFFFFFFFF;

// Decodes the UTF-8 sequence at position i of s and advances i past it. A
// malformed or truncated sequence gives kBadSequence and advances one byte.
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = b0;
    if (b0 >= 0x80) {
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            ++i;
            return kBadSequence;
        }
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return kBadSequence;
    }
    for (std::size_t k = 1; k <= static_cast<std::size_t>(extra); ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kBadSequence;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

namespace detail {

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            bytes[i] = s[i];
        }
    }
};

template <Utf8Literal S>
consteval std::size_t Cp1252Length() {
    constexpr std::string_view utf8(S.bytes, sizeof(S.bytes) - 1);  // no terminator
    std::size_t i = 0;
    std::size_t count = 0;
    while (i < utf8.size()) {
        // Throwing makes the constant expression ill-formed: such a literal
        // does not compile.
        if (Cp1252FromCodePoint(DecodeUtf8(utf8, i)) < 0) {
            throw "malformed UTF-8 or a character not in Windows-1252";
        }
        ++count;
    }
    return count;
}

template <Utf8Literal S>
consteval auto ToCp1252() {
    constexpr std::string_view utf8(S.bytes, sizeof(S.bytes) - 1);
    std::array<char, Cp1252Length<S>() + 1> out{};
    std::size_t i = 0;
    std::size_t o = 0;
    while (i < utf8.size()) {
        out[o++] = static_cast<char>(Cp1252FromCodePoint(DecodeUtf8(utf8, i)));
    }
    out[o] = '\0';
    return out;
}

template <Utf8Literal S>
inline constexpr auto kCp1252 = ToCp1252<S>();

}  // namespace detail

// Windows-1252 bytes of a UTF-8 literal; the view is NUL-terminated.
template <detail::Utf8Literal S>
constexpr std::string_view operator""_w() {
    return {detail::kCp1252<S>.data(), detail::kCp1252<S>.size() - 1};
}

// Run-time conversions for the user-interface edge and for tests.
// A character that Windows-1252 lacks becomes '?'. Malformed UTF-8 bytes
// become '?' too.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view cp1252);

// Overwrites the bytes of a string that held a secret, then empties it.
void Wipe(std::string& secret);

}  // namespace text

using text::operator""_w;
