// What both renewal dialogs share: the renewal path proposed for a request,
// the files the renewal file must never replace, and their layout rule.
#pragma once

#include <QSize>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "text/Cp1252.h"

class QGroupBox;

namespace uikit {
class Dialog;
}

namespace renewal {

// Refusal of a renewal path that names the request, the certificate or the
// key: signing would replace that file with the package.
inline constexpr std::string_view kOutputIsAnInput =
    "El archivo de renovación debe ser distinto del requerimiento, del certificado\n"
    "y de la clave privada. Elija otra ruta para el archivo de renovación (*.ren)."_w;

// The renewal file proposed for a request file: a final ".req", in any letter
// case, becomes ".ren"; any other name gets ".ren" appended.
std::string ProposedRenewalPath(std::string_view requestPath);

// A path held as Windows-1252 text, as the file system spells it.
std::filesystem::path FileSystemPath(std::string_view path);

// Whether the file can be opened for reading.
bool CanBeOpened(std::string_view path);

// Whether output is the same file as one of the inputs (a link or a second
// name of the same file counts). A missing output names no input.
bool NamesAnyOf(std::string_view output, std::initializer_list<std::string_view> inputs);

// Fits a dialog around texts wider in this font than in its template: the
// frame widens to the widest label, each path row (edit, "?" button) and the
// bottom buttons keep to its right edge, and the dialog is sized to hold
// every control, never smaller than its template.
void FitToTexts(uikit::Dialog& dialog, QGroupBox* frame,
                std::initializer_list<std::pair<int, int>> pathRows,
                std::initializer_list<int> bottomButtons, QSize templateSize);

}  // namespace renewal
