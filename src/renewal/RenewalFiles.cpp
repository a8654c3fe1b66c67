/*
 * Helpers for the renewal dialog. They derive the output path from the request path, turn
 * Windows-1252 paths into file-system paths through Qt, test whether a file opens or is the same
 * file as another, and lay the dialog out around its texts.
 */
#include "renewal/RenewalFiles.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <system_error>

#include "uikit/Dialog.h"
#include "uikit/Text.h"

namespace renewal {

std::string ProposedRenewalPath(std::string_view requestPath) {
    constexpr std::string_view kRequestExtension = ".req";
    std::string proposed(requestPath);
    // The match ignores ASCII case: "a.REQ" becomes "a.ren", while "a.txt" becomes "a.txt.ren".
    const bool endsInReq =
        proposed.size() >= kRequestExtension.size() &&
        std::equal(kRequestExtension.begin(), kRequestExtension.end(),
                   proposed.end() - static_cast<std::ptrdiff_t>(kRequestExtension.size()),
                   [](char expected, char c) {
                       return expected ==
                              (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
                   });
    if (endsInReq) {
        proposed.resize(proposed.size() - kRequestExtension.size());
    }
    return proposed + ".ren";
}

std::filesystem::path FileSystemPath(std::string_view path) {
    // The text goes through QString and QFile::encodeName, so the path carries the bytes the local
    // file system expects.
    return std::filesystem::path(QFile::encodeName(uikit::ToQt(path)).toStdString());
}

bool CanBeOpened(std::string_view path) {
    QFile file(uikit::ToQt(path));
    return !path.empty() && file.open(QIODevice::ReadOnly);
}

bool NamesAnyOf(std::string_view output, std::initializer_list<std::string_view> inputs) {
    const std::filesystem::path target = FileSystemPath(output);
    std::error_code error;
    // An output that is missing, or whose existence cannot be checked, names no input. Empty
    // inputs are skipped, and a failed comparison counts as a different file.
    if (output.empty() || !std::filesystem::exists(target, error)) {
        return false;
    }
    return std::any_of(inputs.begin(), inputs.end(), [&target](std::string_view input) {
        std::error_code e;
        return !input.empty() && std::filesystem::equivalent(target, FileSystemPath(input), e);
    });
}

void FitToTexts(uikit::Dialog& dialog, QGroupBox* frame,
                std::initializer_list<std::pair<int, int>> pathRows,
                std::initializer_list<int> bottomButtons, QSize templateSize) {
    const uikit::DialogUnits units = dialog.Units();
    // The frame never shrinks: its inner right edge starts at its own and only grows to reach the
    // widest direct label, keeping a 7-unit margin.
    int textRight = frame->geometry().right() - units.X(7);
    for (const QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        textRight = std::max(textRight, label->geometry().right());
    }
    frame->resize(textRight + units.X(7) - frame->x() + 1, frame->height());
    const int inner = frame->geometry().right() - units.X(7);
    for (const auto& [edit, button] : pathRows) {
        QWidget* choose = dialog.Control(button);
        // geometry().right() is the last pixel column, hence the +1 when right edges are aligned;
        // each field then stretches to 4 units short of its button.
        choose->move(inner - choose->width() + 1, choose->y());
        QWidget* field = dialog.Control(edit);
        field->resize(choose->x() - units.X(4) - field->x(), field->height());
    }
    // The bottom buttons, right to left from the frame's edge.
    int right = frame->geometry().right() + 1;
    // With Generar and Cancelar, Cancelar ends at the frame's right edge and Generar sits 6 units
    // to its left.
    for (auto it = std::rbegin(bottomButtons); it != std::rend(bottomButtons); ++it) {
        QWidget* button = dialog.Control(*it);
        button->move(right - button->width(), button->y());
        right = button->x() - units.X(6);
    }
    // The dialog is at least the template size and grows to hold every child plus a 7-unit right
    // margin.
    QSize size = templateSize;
    for (const QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            size = size.expandedTo(
                QSize(child->geometry().right() + units.X(7), child->geometry().bottom() + 1));
        }
    }
    dialog.setFixedSize(size);
}

}  // namespace renewal
