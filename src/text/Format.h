// Message formatting.
//
// Messages are built from the program's own printf-style templates. The
// template is always one of the program's constants; whatever the user typed
// only ever arrives as an argument, so it is never read as a format.
// Supported conversions: %s (text), %d and %i (signed integer), %u
// (unsigned integer), %c (one byte) and %%. Anything else is copied as it
// stands. A missing argument formats as nothing; extra arguments are ignored.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace text {

class FormatArg {
  public:
    FormatArg(std::string_view s) : value_(s) {}
    FormatArg(const std::string& s) : value_(std::string_view(s)) {}
    FormatArg(const char* s) : value_(std::string_view(s)) {}
    FormatArg(char c) : value_(c) {}
    FormatArg(int v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(long long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned long long v) : value_(static_cast<std::int64_t>(v)) {}

    void AppendTo(std::string& out, char conversion) const;

  private:
    std::variant<std::string_view, char, std::int64_t> value_;
};

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace text
