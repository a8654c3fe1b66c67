// Reading the entries of a ZIP archive held in memory, as the envelope
// carries it. The archive comes from outside: every size is bounded before
// anything is allocated, and the stored checksums are verified.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

struct ArchiveEntry {
    std::string name;  // the stored name bytes (Windows-1252 for our archives)
    std::string data;  // the uncompressed bytes
};

enum class ReadArchiveResult {
    kOk,
    kNotAnArchive,    // no central directory could be found
    kTooManyEntries,  // more entries than the limit
    kEntryTooLarge,   // an entry, or all of them, larger than the limits
    kDamaged,         // an entry that cannot be inflated or fails its checksum
};

struct ArchiveLimits {
    std::size_t maxEntries = 65535;
    std::size_t maxEntrySize = 1 << 20;
    std::size_t maxTotalSize = 16 << 20;  // all entries together, uncompressed
};

// Reads every entry in the archive's order. On failure `entries` holds the
// entries read before the failing one.
[[nodiscard]] ReadArchiveResult ReadArchive(std::string_view bytes,
                                            std::vector<ArchiveEntry>& entries,
                                            const ArchiveLimits& limits = {});

}  // namespace archive
