// Replacing an output file atomically: the bytes go to a temporary file in
// the same folder, which is renamed over the target only when everything was
// written. After any failure no partial file exists and an earlier file of
// that name is untouched.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace platform {

class AtomicFile {
  public:
    // Creates the temporary file with the given permission bits (0600 for
    // private keys). Check IsOpen() afterwards.
    explicit AtomicFile(std::filesystem::path target, mode_t mode = 0644);
    ~AtomicFile();  // discards the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return stream_ != nullptr; }

    // The open stream of the temporary file, for writers that take a FILE*.
    std::FILE* Stream() const { return stream_; }

    // Appends bytes; false once any write failed.
    bool Write(std::string_view bytes);

    // Flushes, syncs and renames the temporary file over the target. False
    // (and the temporary file removed) when any step or earlier write failed.
    bool Commit();

    // Removes the temporary file; the target is left as it was.
    void Discard();

  private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
};

// Writes the whole file atomically; false on any failure.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         mode_t mode = 0644);

}  // namespace platform
