#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {
namespace {

// An open descriptor closed on every path.
class Descriptor {
  public:
    explicit Descriptor(const std::filesystem::path& path)
        : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

  private:
    int fd_;
};

ReadResult Failed(ReadFailure failure) {
    ReadResult result;
    result.failure = failure;
    return result;
}

}  // namespace

ReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const Descriptor file(path);
    if (file.get() < 0) {
        return Failed(ReadFailure::kCannotOpen);
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return Failed(ReadFailure::kNotRegular);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return Failed(ReadFailure::kTooBig);
    }

    // Read to the end rather than trusting the size: the file may change
    // while it is read, and the limit must hold for what was actually read.
    constexpr std::size_t kChunk = 4096;
    ReadResult result;
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            if (filled > maxBytes) {
                return Failed(ReadFailure::kTooBig);
            }
            // Look one chunk further; one byte past the limit tells a grown file.
            const std::size_t headroom = maxBytes - filled;
            result.bytes.resize(filled + (headroom >= kChunk ? kChunk : headroom + 1));
        }
        const ssize_t n =
            read(file.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Failed(ReadFailure::kReadError);
        }
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    if (filled > maxBytes) {
        return Failed(ReadFailure::kTooBig);
    }
    result.bytes.resize(filled);
    return result;
}

}  // namespace platform
