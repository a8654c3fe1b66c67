// Packing request files into the envelope's ZIP archive.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace archive {

// Result codes of CompressFiles.
inline constexpr int kCompressOk = 0;
inline constexpr int kCompressNoList = 1001;        // no list given
inline constexpr int kCompressCannotCreate = 1002;  // archive not created or not written
inline constexpr int kCompressCannotStartEntry = 1003;
inline constexpr int kCompressCannotOpenFile = 1004;  // a listed file cannot be read
inline constexpr int kCompressOutOfMemory = 1005;

// The most entries an archive holds (more would need the 64-bit extensions).
inline constexpr std::size_t kMaxEntries = 65535;
// The most bytes a listed file may hold: what a whole envelope may pack.
inline constexpr std::size_t kMaxFileBytes = 1048576;

// Writes a new ZIP archive at archivePath (replacing any file of that name)
// holding the files of `list`, a text of paths separated by "|". The paths
// are file-system paths as the operating system spells them. Entries are
// packed from the last path of the list to the first, deflated at the
// library's default level and stamped with the local time of packing. With
// keepFolders false an entry is named by the file's bare name (stored in
// Windows-1252, as the authority's systems read it); with keepFolders true
// by the path as given. No extra fields and no comments are written.
//
// Only regular files of at most kMaxFileBytes are packed; anything else in
// the list (a folder, a FIFO, a device, a bigger file) gives 1004 at once.
// The archive is never written through a symbolic link at its path, nor
// over a file of the list (1002 then, and nothing is touched), and a list of
// more than kMaxEntries paths is refused the same way.
//
// A partly written archive is closed before a failure code is returned; the
// caller deletes the archive file in any case.
int CompressFiles(std::string_view list, const std::filesystem::path& archivePath,
                  bool keepFolders);

}  // namespace archive
