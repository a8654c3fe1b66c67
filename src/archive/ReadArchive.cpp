/*
 * Reads a ZIP archive held in memory into a list of name/data entries by giving minizip file
 * callbacks over a MemoryStream instead of a real file. Reader owns the unzip handle opened
 * through those callbacks and closes it on every return. ReadArchive walks the central directory,
 * and ReadCurrent inflates one entry under a size limit. ReadArchive shrinks that limit by the
 * bytes already read, so the total limit holds across all entries. The stream is read-only:
 * opening for writing fails and writes report zero bytes.
 */
#include "archive/ReadArchive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

namespace archive {
namespace {

// A read-only stream over the bytes, for minizip's file callbacks.
struct MemoryStream {
    // Only a view is kept, so the caller's bytes must stay alive while the Reader reads them.
    std::string_view bytes;
    std::size_t position = 0;
};

// opaque is the MemoryStream set in the function table; each open rewinds it to the start, and
// write mode yields nullptr so minizip's open fails.
voidpf OpenStream(voidpf opaque, const void* /*filename*/, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_WRITE) != 0) {
        return nullptr;
    }
    auto* stream = static_cast<MemoryStream*>(opaque);
    stream->position = 0;
    return stream;
}

uLong ReadStream(voidpf /*opaque*/, voidpf handle, void* buffer, uLong size) {
    auto* stream = static_cast<MemoryStream*>(handle);
    // SeekStream and this function keep position within bytes.size(), so this cannot wrap; e.g.
    // 100 bytes at position 90 with size 16384 copies 10.
    const std::size_t left = stream->bytes.size() - stream->position;
    const std::size_t count = std::min<std::size_t>(left, size);
    std::memcpy(buffer, stream->bytes.data() + stream->position, count);
    stream->position += count;
    return static_cast<uLong>(count);
}

uLong WriteStream(voidpf /*opaque*/, voidpf /*handle*/, const void* /*buffer*/, uLong /*size*/) {
    return 0;
}

ZPOS64_T TellStream(voidpf /*opaque*/, voidpf handle) {
    return static_cast<MemoryStream*>(handle)->position;
}

long SeekStream(voidpf /*opaque*/, voidpf handle, ZPOS64_T offset, int origin) {
    auto* stream = static_cast<MemoryStream*>(handle);
    ZPOS64_T base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            base = 0;
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = stream->position;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = stream->bytes.size();
            break;
        default:
            return -1;
    }
    // Written so that base + offset cannot overflow: the offset is bounded first, then base
    // against what is left; with 100 bytes, SEEK_END and offset 0 gives position 100, while offset
    // 1 fails.
    if (offset > stream->bytes.size() || base > stream->bytes.size() - offset) {
        return -1;
    }
    stream->position = static_cast<std::size_t>(base + offset);
    return 0;
}

int CloseStream(voidpf /*opaque*/, voidpf /*handle*/) {
    return 0;
}

int StreamError(voidpf /*opaque*/, voidpf /*handle*/) {
    return 0;
}

// The archive handle, closed on every path.
class Reader {
  public:
    explicit Reader(MemoryStream& stream) {
        zlib_filefunc64_def functions{};
        functions.zopen64_file = OpenStream;
        functions.zread_file = ReadStream;
        functions.zwrite_file = WriteStream;
        functions.ztell64_file = TellStream;
        functions.zseek64_file = SeekStream;
        functions.zclose_file = CloseStream;
        functions.zerror_file = StreamError;
        functions.opaque = &stream;
        // OpenStream ignores the file name; the bytes come from the stream reached through opaque.
        unzip_ = unzOpen2_64("", &functions);
    }
    ~Reader() {
        if (unzip_ != nullptr) {
            unzClose(unzip_);
        }
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    unzFile Get() const { return unzip_; }

  private:
    unzFile unzip_ = nullptr;
};

// Reads the current entry, refusing more bytes than the limit whatever its
// header claims.
ReadArchiveResult ReadCurrent(unzFile unzip, const ArchiveLimits& limits, ArchiveEntry& entry) {
    unz_file_info64 info{};
    // A longer stored name is cut to fit, and the assign below clamps its length to sizeof name -
    // 1.
    char name[1024];
    if (unzGetCurrentFileInfo64(unzip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return ReadArchiveResult::kDamaged;
    }
    // The header's claimed size is checked before inflating; the loop checks again because the
    // header can understate the real size.
    if (info.uncompressed_size > limits.maxEntrySize) {
        return ReadArchiveResult::kEntryTooLarge;
    }
    entry.name.assign(name, std::min<std::size_t>(info.size_filename, sizeof name - 1));
    if (unzOpenCurrentFile(unzip) != UNZ_OK) {
        return ReadArchiveResult::kDamaged;
    }
    entry.data.clear();
    char buffer[16384];
    int read = 0;
    while ((read = unzReadCurrentFile(unzip, buffer, sizeof buffer)) > 0) {
        // Checked before appending, so data never grows past the limit.
        if (entry.data.size() + static_cast<std::size_t>(read) > limits.maxEntrySize) {
            unzCloseCurrentFile(unzip);
            return ReadArchiveResult::kEntryTooLarge;
        }
        entry.data.append(buffer, static_cast<std::size_t>(read));
    }
    // Closing checks the stored checksum of a completely read entry.
    const int closed = unzCloseCurrentFile(unzip);
    // A negative read is an inflate error; a size that differs from the header catches a header
    // claiming more than the data holds.
    if (read < 0 || closed != UNZ_OK || entry.data.size() != info.uncompressed_size) {
        return ReadArchiveResult::kDamaged;
    }
    return ReadArchiveResult::kOk;
}

}  // namespace

ReadArchiveResult ReadArchive(std::string_view bytes, std::vector<ArchiveEntry>& entries,
                              const ArchiveLimits& limits) {
    entries.clear();
    MemoryStream stream{bytes};
    Reader reader(stream);
    if (reader.Get() == nullptr) {
        return ReadArchiveResult::kNotAnArchive;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(reader.Get(), &global) != UNZ_OK) {
        return ReadArchiveResult::kNotAnArchive;
    }
    // The header count is checked up front, and again in the loop against the entries actually
    // walked, since the two can differ.
    if (global.number_entry > limits.maxEntries) {
        return ReadArchiveResult::kTooManyEntries;
    }
    std::size_t total = 0;
    int step = unzGoToFirstFile(reader.Get());
    while (step == UNZ_OK) {
        if (entries.size() >= limits.maxEntries) {
            return ReadArchiveResult::kTooManyEntries;
        }
        ArchiveLimits left = limits;
        // total never exceeds maxTotalSize, so this cannot wrap; e.g. with 16 MiB allowed and 15.5
        // MiB read, the next entry may hold at most 0.5 MiB.
        left.maxEntrySize = std::min(limits.maxEntrySize, limits.maxTotalSize - total);
        ArchiveEntry entry;
        if (const ReadArchiveResult r = ReadCurrent(reader.Get(), left, entry);
            r != ReadArchiveResult::kOk) {
            return r;
        }
        total += entry.data.size();
        entries.push_back(std::move(entry));
        step = unzGoToNextFile(reader.Get());
    }
    // Any other step result, such as an unreadable next header, counts as damage.
    return step == UNZ_END_OF_LIST_OF_FILE ? ReadArchiveResult::kOk : ReadArchiveResult::kDamaged;
}

}  // namespace archive
