#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace platform {
namespace {

// As many links as the kernel itself follows before giving up.
constexpr int kMaxLinks = 40;

// How often a fresh temporary name is tried when one is taken.
constexpr int kNameAttempts = 64;

// The file that path names once symbolic links in its last component are
// followed; a relative link is read from the link's own folder. Nothing for
// a loop of links.
std::optional<std::filesystem::path> ResolveLinks(std::filesystem::path path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) {
            return path;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) {
            return std::nullopt;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

// The folder of a file, "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A short name that never approaches the 255-byte limit, however long the
// target's name is: ".vk" and twelve random letters and digits.
std::string TemporaryName() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[12] = {};
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = getrandom(random + got, sizeof random - got, 0);
        if (n <= 0) {
            break;  // O_EXCL still keeps a taken name from being reused
        }
        got += static_cast<std::size_t>(n);
    }
    std::string name = ".vk";
    for (const unsigned char r : random) {
        name.push_back(kAlphabet[r % (sizeof kAlphabet - 1)]);
    }
    return name;
}

// Creates the temporary file next to target with O_EXCL; the kernel applies
// the umask to the bits given, so the process-wide umask is never touched.
int CreateTemporary(const std::filesystem::path& folder, mode_t bits,
                    std::filesystem::path& created) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::filesystem::path candidate = folder / TemporaryName();
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bits);
        if (fd >= 0) {
            created = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

// False for an existing file that the user may not write, or that has no
// write permission for anyone: a read-only file is a statement that it is
// not to be replaced, and root, whom permission checks let through, must
// honour it too.
bool MayReplace(const std::filesystem::path& file, const struct stat& existing) {
    return (existing.st_mode & 0222) != 0 &&
           faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

// Syncs the folder so that the rename itself is on disk. A folder the user
// may not open (write and search permission only) or a file system that
// cannot sync folders (EINVAL) is not a failure; a failed sync is.
bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return synced;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, FileAccess access) {
    const std::optional<std::filesystem::path> resolved = ResolveLinks(std::move(target));
    if (!resolved) {
        return;
    }
    target_ = *resolved;
    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    if (exists && !MayReplace(target_, existing)) {
        return;
    }
    const bool ownerOnly = access == FileAccess::kOwnerOnly;
    const int fd = CreateTemporary(FolderOf(target_), ownerOnly ? 0600 : 0644, temporary_);
    if (fd < 0) {
        return;
    }
    // A private key is 0600 whatever the umask says; an existing file keeps
    // its bits; a new shared file has the umask applied already.
    if (ownerOnly) {
        failed_ = fchmod(fd, 0600) != 0;
    } else if (exists) {
        failed_ = fchmod(fd, existing.st_mode & 0777) != 0;
    }
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        close(fd);
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Write(std::string_view bytes) {
    if (stream_ == nullptr) {
        return false;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        failed_ = true;
    }
    return !failed_;
}

bool AtomicFile::Commit() {
    if (stream_ == nullptr) {
        return false;
    }
    bool ok = !failed_ && std::ferror(stream_) == 0 && std::fflush(stream_) == 0 &&
              fsync(fileno(stream_)) == 0;
    ok = (std::fclose(stream_) == 0) && ok;
    stream_ = nullptr;
    if (!ok || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    temporary_.clear();
    // Without the folder on disk the new name may not survive a crash.
    return SyncFolder(FolderOf(target_));
}

void AtomicFile::Discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         FileAccess access) {
    AtomicFile file(target, access);
    return file.IsOpen() && file.Write(bytes) && file.Commit();
}

}  // namespace platform
