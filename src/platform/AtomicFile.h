// Replacing an output file atomically, as a careful editor saves: the bytes
// go to a temporary file in the same folder, which is renamed over the
// target only when everything was written and synced. After any failure no
// partial file exists and an earlier file of that name is untouched.
//
// - A target that is a symbolic link is followed: the file it names is
//   replaced (or created) and the link stays as it is.
// - An existing target that the user may not write, or that has no write
//   permission for anyone, is refused as if it could not be opened. Root
//   bypasses permission checks, so for root only the second rule applies.
// - An existing file keeps its permission bits; a new one gets 0644 less the
//   process's umask. Private keys are always 0600.
// - The process's umask is never changed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace platform {

// Who may read the file once written.
enum class FileAccess {
    kShared,     // an existing file's bits, or 0644 less the umask
    kOwnerOnly,  // always 0600 (private keys)
};

class AtomicFile {
  public:
    // Creates the temporary file. Check IsOpen() afterwards.
    explicit AtomicFile(std::filesystem::path target, FileAccess access = FileAccess::kShared);
    ~AtomicFile();  // discards the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    [[nodiscard]] bool IsOpen() const { return stream_ != nullptr; }

    // The open stream of the temporary file, for writers that take a FILE*.
    std::FILE* Stream() const { return stream_; }

    // Appends bytes; false once any write failed.
    [[nodiscard]] bool Write(std::string_view bytes);

    // Flushes, syncs and renames the temporary file over the target, then
    // syncs the folder. False (and the temporary file removed) when any step
    // or earlier write failed. False also when the folder cannot be synced:
    // the new file is then in place but might not survive a crash.
    [[nodiscard]] bool Commit();

    // Removes the temporary file; the target is left as it was.
    void Discard();

  private:
    std::filesystem::path target_;  // the file itself, links resolved
    std::filesystem::path temporary_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
};

// Writes the whole file atomically; false on any failure.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                       FileAccess access = FileAccess::kShared);

}  // namespace platform
