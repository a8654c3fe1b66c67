// File selection behind every "?" button: shows the open or save file dialog
// for one kind of file and writes the chosen path into the owner's edit field.
#pragma once

#include <QStringList>
#include <string>
#include <string_view>

namespace uikit {

class Dialog;

enum class FileKind {
    kRequest = 1,
    kCertificate = 2,
    kPrivateKey = 3,
    kRenewal = 4,
    kEnvelope = 5,
};

// Which file dialog SelectFile shows.
enum class FileAccess {
    kOpen,  // an existing file to read
    kSave,  // a file to create or replace
};

enum class NamingMode {
    kFixedName = 1,  // save requests and renewal files under the base name
    kFree = 2,
};

// The kind's filter text: description|pattern pairs closed by "||"
// (Windows-1252), and its default extension without the dot.
std::string_view FilterText(FileKind kind);
std::string_view DefaultExtension(FileKind kind);

// The filter text as the file dialog's name filters. "*.*" means every file,
// with or without a dot in its name.
QStringList NameFilters(std::string_view filterText);

// Shows the dialog modally over owner. On confirmation writes the full chosen
// path into the edit field editId (for a request or renewal file saved in
// fixed-name mode: the chosen folder + baseName + ".req"/".ren", dropping the
// typed name), refreshes the owner's members from its controls and returns
// true. On cancel changes nothing and returns false. A request saved in
// fixed-name mode over an existing file other than the one confirmed in the
// save dialog is asked about ("Existe el archivo de requerimiento: ..."); No
// changes nothing and returns false. A path that the field
// cannot hold exactly (longer than its limit, or with characters outside
// Windows-1252) is refused with a message and also changes nothing (false).
// Never changes the process's current directory.
[[nodiscard]] bool SelectFile(uikit::Dialog& owner, FileAccess access, std::string_view initialName,
                              int editId, FileKind kind, std::string_view baseName,
                              NamingMode mode);

}  // namespace uikit
