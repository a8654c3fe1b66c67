// Checking a taxpayer's files before they are handed in: a file is told by
// its content (request, certificate, private key, envelope or renewal file)
// and described in a report with the checks that apply to it.
//
// Every file comes from outside and is read whole, up to kMaxFileSize,
// without blocking; nothing here writes a file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "inspect/Report.h"

namespace inspect {

inline constexpr std::size_t kMaxFileSize = 8u << 20;

struct InspectOptions {
    // The private key's password (for a key file); none: not asked.
    std::optional<std::string_view> keyPassword;
    // The revocation password to compare with a request's revocation code.
    std::optional<std::string_view> revocationPassword;
    // A request or certificate that a key file should belong to.
    std::optional<std::filesystem::path> counterpart;
};

// The type of a file's bytes.
[[nodiscard]] FileType IdentifyBytes(std::string_view bytes);

// The type of a file's content; kUnknown as well when it cannot be read.
[[nodiscard]] FileType IdentifyFile(const std::filesystem::path& path);

// Reads and checks one file.
[[nodiscard]] Report InspectFile(const std::filesystem::path& path, const InspectOptions& options);

// Checks bytes already read; fileName only names them in the report.
[[nodiscard]] Report InspectBytes(std::string_view bytes, std::string_view fileName,
                                  const InspectOptions& options);

}  // namespace inspect
