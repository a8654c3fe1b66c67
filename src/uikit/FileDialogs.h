// The platform's open and save file dialogs behind one interface, so that
// tests can script the user's choice.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace uikit {

struct FileDialogRequest {
    QWidget* owner = nullptr;
    bool open = true;         // false: a save dialog
    QString startName;        // file name (or path) the dialog starts with; may be empty
    QStringList nameFilters;  // "Description (*.ext)" entries, first one selected
    QString defaultSuffix;    // added to a typed name that has no extension
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // The full path the user confirmed, or nothing when cancelled.
    virtual std::optional<QString> Choose(const FileDialogRequest& request) = 0;
};

// QFileDialog. It never changes the process's current directory, does not
// require a typed file to exist, and a save dialog asks before replacing an
// existing file.
class QtFileDialogs : public FileDialogs {
  public:
    std::optional<QString> Choose(const FileDialogRequest& request) override;
};

FileDialogs& CurrentFileDialogs();

class ScopedFileDialogs {
  public:
    explicit ScopedFileDialogs(FileDialogs& replacement);
    ~ScopedFileDialogs();
    ScopedFileDialogs(const ScopedFileDialogs&) = delete;
    ScopedFileDialogs& operator=(const ScopedFileDialogs&) = delete;

  private:
    FileDialogs* previous_;
};

}  // namespace uikit
