/*
 * Format walks the pattern once, copying bytes and replacing each recognised conversion with the
 * next argument in order. FormatArg decides how its stored value is written under the conversion
 * that consumes it.
 */
#include "text/Format.h"

namespace text {

void FormatArg::AppendTo(std::string& out, char conversion) const {
    // Text is written as it stands under any conversion, so %d with a string argument prints the
    // string.
    if (const auto* s = std::get_if<std::string_view>(&value_)) {
        out.append(*s);
    } else if (const auto* c = std::get_if<char>(&value_)) {
        if (conversion == 'c' || conversion == 's') {
            out.push_back(*c);
        } else {
            // A char under a numeric conversion prints its unsigned byte value: 'A' with %d gives
            // "65", byte 0xF3 gives "243".
            out.append(std::to_string(static_cast<int>(static_cast<unsigned char>(*c))));
        }
    } else {
        const std::int64_t v = std::get<std::int64_t>(value_);
        if (conversion == 'c') {
            // An integer under %c is cut to a single byte.
            out.push_back(static_cast<char>(v));
        } else {
            out.append(std::to_string(v));
        }
    }
}

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A '%' as the pattern's last character is copied as it stands.
        if (c != '%' || i + 1 == pattern.size()) {
            out.push_back(c);
            continue;
        }
        const char conversion = pattern[i + 1];
        switch (conversion) {
            case '%':
                out.push_back('%');
                ++i;
                break;
            case 's':
            case 'd':
            case 'i':
            case 'u':
            case 'c':
                // A conversion with no argument left is consumed and writes nothing.
                if (next != args.end()) {
                    next->AppendTo(out, conversion);
                    ++next;
                }
                ++i;
                break;
            default:
                // Only the '%' is copied here; the following character is copied on the next pass,
                // so "%x" stays "%x".
                out.push_back(c);
                break;
        }
    }
    return out;
}

}  // namespace text
