// Reading a whole file that must be a regular file of bounded size. Opening
// never blocks: a FIFO, a folder or a device chosen by mistake is refused at
// once instead of hanging the program.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// Why a file could not be read.
enum class ReadFailure {
    kNone,        // read completely
    kCannotOpen,  // missing, or the user may not read it
    kNotRegular,  // a folder, FIFO, device or socket
    kTooBig,      // holds more than the caller's limit
    kReadError,   // opened, but reading failed
};

struct ReadResult {
    ReadFailure failure = ReadFailure::kNone;
    std::string bytes;  // the whole content; empty after a failure

    bool ok() const { return failure == ReadFailure::kNone; }
};

// Reads the whole regular file at path when it holds at most maxBytes.
[[nodiscard]] ReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace platform
