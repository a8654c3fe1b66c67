#include "uikit/SelectFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>

#include "text/Captions.h"
#include "text/Cp1252.h"
#include "text/Format.h"
#include "uikit/Dialog.h"
#include "uikit/FileDialogs.h"
#include "uikit/MessageBoxes.h"
#include "uikit/Text.h"

namespace uikit {

namespace {

constexpr std::string_view kUnusablePath =
    "No es posible usar el archivo elegido: su ruta es demasiado larga o contiene\n"
    "caracteres no permitidos. Elija otra carpeta u otro nombre."_w;

// The folder of a path including its final separator ("" when there is none).
QString FolderWithSeparator(const QString& path) {
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QDir::separator()));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// Asks before a request file under the produced name is replaced; true when
// there is none or the user agrees.
bool MayReplaceRequest(uikit::Dialog& owner, const QString& path) {
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink()) {
        return true;
    }
    const std::string question =
        text::Format("Existe el archivo de requerimiento: \n %s \n¿Desea sobreescribirlo?"_w,
                     {uikit::FromQt(path)});
    return uikit::ShowMessage(&owner, question, text::kProgramCaption, uikit::Icon::kQuestion,
                              uikit::Buttons::kYesNo) == uikit::Answer::kYes;
}

}  // namespace

std::string_view FilterText(FileKind kind) {
    switch (kind) {
        case FileKind::kRequest:
            return "Archivos de Requerimiento (*.req)|*.req|All Files (*.*)|*.*||"_w;
        case FileKind::kCertificate:
            return "Archivos de Certificado (*.cer)|*.cer|All Files (*.*)|*.*||"_w;
        case FileKind::kPrivateKey:
            return "Archivos de Clave Privada (*.key)|*.key|All Files (*.*)|*.*||"_w;
        case FileKind::kRenewal:
            return "Archivos de Renovación (*.ren)|*.ren|All Files (*.*)|*.*||"_w;
        case FileKind::kEnvelope:
            return "Archivos para Sellos Digitales (*.sdg)|*.sdg|All Files (*.*)|*.*||"_w;
    }
    return {};
}

std::string_view DefaultExtension(FileKind kind) {
    switch (kind) {
        case FileKind::kRequest:
            return "req";
        case FileKind::kCertificate:
            return "cer";
        case FileKind::kPrivateKey:
            return "key";
        case FileKind::kRenewal:
            return "ren";
        case FileKind::kEnvelope:
            return "sdg";
    }
    return {};
}

QStringList NameFilters(std::string_view filterText) {
    const QStringList parts = uikit::ToQt(filterText).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString pattern = parts[i + 1];
        if (description.isEmpty() && pattern.isEmpty()) {
            break;  // the closing "||"
        }
        if (pattern == QLatin1String("*.*")) {
            // Every file: on this platform a name need not contain a dot.
            pattern = QStringLiteral("*");
        }
        // The dialog takes its patterns from the filter's final parentheses.
        QString label = description;
        const QString shown = QLatin1Char('(') + parts[i + 1] + QLatin1Char(')');
        if (label.endsWith(shown)) {
            label.chop(shown.size());
            label = label.trimmed();
        }
        filters << QStringLiteral("%1 (%2)").arg(label, pattern);
    }
    return filters;
}

bool SelectFile(uikit::Dialog& owner, FileAccess access, std::string_view initialName, int editId,
                FileKind kind, std::string_view baseName, NamingMode mode) {
    const bool open = access == FileAccess::kOpen;
    uikit::FileDialogRequest request;
    request.owner = &owner;
    request.open = open;
    if (open) {
        request.startName = uikit::ToQt(initialName);
    } else {
        // A save dialog offers the base name, in the folder of the current path.
        request.startName = FolderWithSeparator(uikit::ToQt(initialName)) + uikit::ToQt(baseName);
    }
    request.nameFilters = NameFilters(FilterText(kind));
    request.defaultSuffix = uikit::ToQt(DefaultExtension(kind));

    const std::optional<QString> chosen = uikit::CurrentFileDialogs().Choose(request);
    if (!chosen.has_value()) {
        return false;
    }
    auto* edit = owner.ControlAs<QLineEdit>(editId);
    if (edit == nullptr) {
        return false;
    }
    QString path = *chosen;
    const bool namesFixed = mode == NamingMode::kFixedName && !open &&
                            (kind == FileKind::kRequest || kind == FileKind::kRenewal);
    if (namesFixed) {
        path = FolderWithSeparator(path) + uikit::ToQt(baseName) +
               (kind == FileKind::kRequest ? QStringLiteral(".req") : QStringLiteral(".ren"));
    }
    // The field must hold the path exactly: a path cut at the field's limit,
    // or with characters that Windows-1252 lacks, would name another file.
    const bool fits = edit->maxLength() >= path.size() && uikit::ToQt(uikit::FromQt(path)) == path;
    if (!fits) {
        uikit::ShowMessage(&owner, kUnusablePath, text::kValidationCaption, uikit::Icon::kStop);
        return false;
    }
    // The save dialog asked only about the name the user typed.
    if (namesFixed && kind == FileKind::kRequest && path != *chosen &&
        !MayReplaceRequest(owner, path)) {
        return false;
    }
    edit->setText(path);
    owner.ReadControls();
    return true;
}

}  // namespace uikit
