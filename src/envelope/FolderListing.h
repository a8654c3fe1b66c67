// The drives and folders the envelope dialog browses for request files.
//
// Folders are spelled with "/" and always end in it. In the folder list a
// sub-folder is its name followed by "/", the parent entry is "../" and a
// request file is its bare name.
#pragma once

#include <QString>
#include <QStringList>

namespace envelope {

// The parent entry of the folder list.
inline constexpr QLatin1StringView kParentEntry("../");

// The mounted volumes the user can read, plus the home folder, each ending
// in "/", without repetitions.
QStringList DriveRoots();

// The folder with exactly one "/" at its end.
QString AsFolder(const QString& path);

// The folder list of `folder`: the parent entry first (except at "/"), then
// the sub-folders and the files whose names end in ".req" in any letter
// case, hidden ones left out, in list order.
QStringList FolderEntries(const QString& folder);

// The folder above `folder`; "/" stays "/".
QString ParentFolder(const QString& folder);

// Whether an entry of the folder list names a folder (the parent entry
// included).
bool IsFolderEntry(const QString& entry);

// The order of both lists: letters compared without regard to case, then
// with it, so that the order is total.
bool ListsBefore(const QString& a, const QString& b);

}  // namespace envelope
