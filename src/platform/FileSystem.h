// The file-system seam: what the core asks the operating system about
// volumes. Tests install a fake to simulate a full or unreadable volume.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Bytes available to the user on the volume of the folder; none when
    // the volume cannot be queried.
    virtual std::optional<std::uint64_t> AvailableBytes(
        const std::filesystem::path& folder) const = 0;
};

// The machine's file system.
class SystemFileSystem final : public FileSystem {
  public:
    std::optional<std::uint64_t> AvailableBytes(const std::filesystem::path& folder) const override;
};

// The process-wide file system; the machine's unless a test installed another.
const FileSystem& CurrentFileSystem();

// Installs a file system for the scope of the object (tests).
class ScopedFileSystem {
  public:
    explicit ScopedFileSystem(const FileSystem& fileSystem);
    ~ScopedFileSystem();
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

  private:
    const FileSystem* previous_;
};

}  // namespace platform
