/*
 * Puts the platform file dialog behind FileDialogs and lets a scoped replacement take its place
 * for tests; CurrentFileDialogs returns the replacement when one is installed, else a static
 * QtFileDialogs. Replacements nest: each ScopedFileDialogs restores the one before it, so they
 * must be destroyed in reverse order.
 */
#include "uikit/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace uikit {
namespace {
FileDialogs* g_replacement = nullptr;
}

std::optional<QString> QtFileDialogs::Choose(const FileDialogRequest& request) {
    const QString currentDir = QDir::currentPath();
    QFileDialog dialog(request.owner);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwrite confirmation is off only for open dialogs; save dialogs ask before replacing.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, request.open);
    dialog.setNameFilters(request.nameFilters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.startName.isEmpty()) {
        const QFileInfo start(request.startName);
        // A bare file name only preselects the name; a path with a directory also sets the
        // starting directory.
        if (start.isAbsolute() || request.startName.contains(QLatin1Char('/'))) {
            dialog.setDirectory(start.absolutePath());
        }
        dialog.selectFile(start.fileName());
    }
    std::optional<QString> chosen;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        // Returned with the platform's native separators.
        chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    }
    // Whatever the platform dialog did, the process keeps its directory.
    if (QDir::currentPath() != currentDir) {
        QDir::setCurrent(currentDir);
    }
    return chosen;
}

FileDialogs& CurrentFileDialogs() {
    static QtFileDialogs real;
    return g_replacement != nullptr ? *g_replacement : real;
}

ScopedFileDialogs::ScopedFileDialogs(FileDialogs& replacement) : previous_(g_replacement) {
    g_replacement = &replacement;
}

ScopedFileDialogs::~ScopedFileDialogs() {
    g_replacement = previous_;
}

}  // namespace uikit
