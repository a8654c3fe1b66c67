#include "archive/CompressFiles.h"

#include <fcntl.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "text/Cp1252.h"

namespace archive {
namespace {

// Creates or truncates the archive file. A symbolic link at the path is
// never followed (it could name any file of the user), and anything but a
// regular file (a FIFO, a device) is refused without blocking.
voidpf ZCALLBACK OpenArchiveFile(voidpf /*opaque*/, const void* filename, int /*mode*/) {
    const int fd = open(static_cast<const char*>(filename),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
    }
    return file;
}

zlib_filefunc64_def ArchiveFileFunctions() {
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = OpenArchiveFile;
    return functions;
}

// The archive handle; closing it without a comment finishes the central
// directory.
class Archive {
  public:
    explicit Archive(const std::filesystem::path& path) {
        zlib_filefunc64_def functions = ArchiveFileFunctions();
        zip_ = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    }
    ~Archive() {
        if (zip_ != nullptr) {
            zipClose(zip_, nullptr);
        }
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    zipFile Get() const { return zip_; }

    // Closes the archive; false when the central directory could not be
    // written.
    bool Close() {
        const int result = zipClose(zip_, nullptr);
        zip_ = nullptr;
        return result == ZIP_OK;
    }

  private:
    zipFile zip_ = nullptr;
};

// The name of an entry: the bare file name, or the whole path when folders
// are kept. Names that are plain UTF-8 become Windows-1252; names that are
// not (or that hold characters Windows-1252 lacks) keep their bytes.
std::string EntryName(const std::string& path, bool keepFolders) {
    std::string name = path;
    if (!keepFolders) {
        const auto slash = path.find_last_of('/');
        if (slash != std::string::npos) {
            name = path.substr(slash + 1);
        }
    }
    const std::string converted = text::Utf8ToCp1252(name);
    if (text::Cp1252ToUtf8(converted) == name) {
        return converted;
    }
    return name;
}

// Whether the archive may be written over the list: a ZIP without the 64-bit
// extensions holds at most 65,535 entries, and the archive must not replace
// a file it is to pack (under any name or link).
bool ArchiveFitsList(std::string_view list, const std::filesystem::path& archivePath) {
    const auto entries = static_cast<std::size_t>(std::count(list.begin(), list.end(), '|')) + 1;
    if (entries > kMaxEntries) {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(archivePath, error))) {
        return true;
    }
    std::size_t begin = 0;
    while (begin <= list.size()) {
        const std::size_t bar = std::min(list.find('|', begin), list.size());
        const std::filesystem::path listed(list.substr(begin, bar - begin));
        if (std::filesystem::equivalent(listed, archivePath, error)) {
            return false;
        }
        begin = bar + 1;
    }
    return true;
}

}  // namespace

int CompressFiles(std::string_view list, const std::filesystem::path& archivePath,
                  bool keepFolders) {
    if (list.empty()) {
        return kCompressNoList;
    }
    if (!ArchiveFitsList(list, archivePath)) {
        return kCompressCannotCreate;
    }
    Archive archive(archivePath);
    if (archive.Get() == nullptr) {
        return kCompressCannotCreate;
    }

    std::string working;
    try {
        working.assign(list);
    } catch (const std::bad_alloc&) {
        return kCompressOutOfMemory;
    }

    while (!working.empty()) {
        const auto bar = working.rfind('|');
        const std::string path = bar == std::string::npos ? working : working.substr(bar + 1);

        const platform::DateTime now = platform::CurrentClock().LocalNow();
        zip_fileinfo info{};
        info.tmz_date.tm_sec = static_cast<uInt>(now.second);
        info.tmz_date.tm_min = static_cast<uInt>(now.minute);
        info.tmz_date.tm_hour = static_cast<uInt>(now.hour);
        info.tmz_date.tm_mday = static_cast<uInt>(now.day);
        info.tmz_date.tm_mon = static_cast<uInt>(now.month - 1);
        info.tmz_date.tm_year = static_cast<uInt>(now.year);
        info.dosDate = 0;
        info.internal_fa = 0;
        info.external_fa = 0;

        const std::string name = EntryName(path, keepFolders);
        if (zipOpenNewFileInZip(archive.Get(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION) != ZIP_OK) {
            return kCompressCannotStartEntry;
        }
        // Only a regular file is read, never blocking on a FIFO and never
        // past the limit (a device such as /dev/zero has no end).
        platform::ReadResult content;
        try {
            content = platform::ReadRegularFile(path, kMaxFileBytes);
        } catch (const std::bad_alloc&) {
            return kCompressOutOfMemory;
        }
        if (!content.ok()) {
            return kCompressCannotOpenFile;
        }
        // A write that fails leaves a damaged archive: never reported as packed.
        const int written = zipWriteInFileInZip(archive.Get(), content.bytes.data(),
                                                static_cast<unsigned>(content.bytes.size()));
        if (written != ZIP_OK || zipCloseFileInZip(archive.Get()) != ZIP_OK) {
            return kCompressCannotCreate;
        }

        working.resize(bar == std::string::npos ? 0 : bar);
    }
    if (!archive.Close()) {
        return kCompressCannotCreate;
    }
    return kCompressOk;
}

}  // namespace archive
