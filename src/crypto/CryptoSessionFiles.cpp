// The whole-file helpers shared by the cryptographic operations.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "crypto/CryptoSession.h"
#include "platform/AtomicFile.h"

namespace crypto {
namespace {

// An open descriptor closed on every path. Opening never blocks (a FIFO
// chosen by mistake is refused as not a regular file).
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

    // The size of the regular file behind the descriptor.
    bool Size(std::uint64_t& size) const {
        struct stat info {};
        if (fd_ < 0 || fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            return false;
        }
        size = static_cast<std::uint64_t>(info.st_size);
        return true;
    }

    // Reads exactly count bytes.
    bool ReadAll(unsigned char* out, std::size_t count) const {
        while (count > 0) {
            const ssize_t n = read(fd_, out, count);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            out += n;
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }

  private:
    int fd_;
};

}  // namespace

bool CryptoSession::WriteWholeFile(const std::filesystem::path& path,
                                   std::string_view bytes) const {
    return platform::WriteFileAtomically(path, bytes);
}

bool CryptoSession::GetFileSize(const std::filesystem::path& path, std::uint64_t& size) const {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool CryptoSession::ReadWholeFile(const std::filesystem::path& path,
                                  std::span<unsigned char> buffer, std::size_t& length) const {
    const Descriptor file(path);
    std::uint64_t size = 0;
    if (!file.Size(size) || size > std::min(length, buffer.size())) {
        return false;
    }
    if (!file.ReadAll(buffer.data(), static_cast<std::size_t>(size))) {
        return false;
    }
    length = static_cast<std::size_t>(size);
    return true;
}

bool CryptoSession::ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                                  std::size_t maxSize) const {
    const Descriptor file(path);
    std::uint64_t size = 0;
    if (!file.Size(size) || size > maxSize) {
        return false;
    }
    std::string content(static_cast<std::size_t>(size), '\0');
    if (!file.ReadAll(reinterpret_cast<unsigned char*>(content.data()), content.size())) {
        return false;
    }
    bytes = std::move(content);
    return true;
}

}  // namespace crypto
