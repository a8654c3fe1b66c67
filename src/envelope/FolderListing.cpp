/*
 * Builds the lists the envelope dialog browses. DriveRoots gathers readable mounted volumes and
 * the home folder. FolderEntries lists the sub-folders and the request files of one folder, and
 * ParentFolder moves up one level. Every folder goes through AsFolder, so it ends in exactly one
 * "/", and entries can be joined to their folder and compared as plain strings. Both lists are
 * sorted by ListsBefore.
 */
#include "envelope/FolderListing.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace envelope {

namespace {

// Listing a folder needs read permission and entering it needs execute permission, so a folder
// missing either is left out of the drive list.
bool CanBrowse(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

void SortForList(QStringList& entries) {
    std::sort(entries.begin(), entries.end(), ListsBefore);
}

}  // namespace

// Strips every trailing "/" before adding one, so "a//" becomes "a/". Both "" and "/" become "/".
QString AsFolder(const QString& path) {
    QString folder = path;
    while (folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    return folder + QLatin1Char('/');
}

QStringList DriveRoots() {
    QStringList roots;
    const auto add = [&roots](const QString& path) {
        if (path.isEmpty() || !CanBrowse(path)) {
            return;
        }
        const QString folder = AsFolder(path);
        // The home folder can also be a mount point, and the same volume can be reported twice;
        // the check keeps one copy.
        if (!roots.contains(folder)) {
            roots << folder;
        }
    };
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) {
            add(volume.rootPath());
        }
    }
    add(QDir::homePath());
    SortForList(roots);
    return roots;
}

QStringList FolderEntries(const QString& folder) {
    QStringList entries;
    const QDir dir(folder);
    // NoSort because SortForList orders the merged list. Hidden entries are left out because the
    // filters do not include QDir::Hidden.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)) {
        entries << name + QLatin1Char('/');
    }
    // QDir matches name filters without regard to case unless told otherwise.
    for (const QString& name :
         dir.entryList({QStringLiteral("*.req")}, QDir::Files, QDir::NoSort)) {
        entries << name;
    }
    SortForList(entries);
    // The parent entry is prepended after sorting so that it always stays first; the root has
    // nothing above it.
    if (folder != QLatin1String("/")) {
        entries.prepend(QString(kParentEntry));
    }
    return entries;
}

QString ParentFolder(const QString& folder) {
    const QString normal = AsFolder(folder);
    if (normal == QLatin1String("/")) {
        return normal;
    }
    // The search starts before the trailing "/". For "/a/b/" (size 5) it starts at index 3 and
    // finds "/" at 2, giving "/a/".
    const qsizetype slash = normal.lastIndexOf(QLatin1Char('/'), normal.size() - 2);
    return slash < 0 ? normal : normal.left(slash + 1);
}

bool IsFolderEntry(const QString& entry) {
    return entry.endsWith(QLatin1Char('/'));
}

bool ListsBefore(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    // Names that differ only in case fold equal and are then ordered by code units, so "A.req"
    // comes before "a.req" and the sort is stable.
    return folded != 0 ? folded < 0 : a < b;
}

}  // namespace envelope
