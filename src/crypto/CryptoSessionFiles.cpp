// The whole-file helpers shared by the cryptographic operations.

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "crypto/CryptoSession.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

namespace crypto {

// Delegates wholly to the atomic writer, which carries the create-or-replace guarantee.
bool CryptoSession::WriteWholeFile(const std::filesystem::path& path,
                                   std::string_view bytes) const {
    return platform::WriteFileAtomically(path, bytes);
}

// stat follows symbolic links, so a link to a regular file reports the target's size; directories,
// devices and missing paths give false and leave size untouched.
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
    // The limit is the smaller of the stated capacity and the real buffer, so the copy below
    // cannot run past buffer even when length was larger.
    const platform::ReadResult file =
        platform::ReadRegularFile(path, std::min(length, buffer.size()));
    if (!file.ok()) {
        return false;
    }
    std::copy(file.bytes.begin(), file.bytes.end(), buffer.begin());
    // length becomes the byte count only on success; every failure returns before it is touched.
    length = file.bytes.size();
    return true;
}

bool CryptoSession::ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                                  std::size_t maxSize) const {
    platform::ReadResult file = platform::ReadRegularFile(path, maxSize);
    if (!file.ok()) {
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

}  // namespace crypto
