/*
 * A modal dialog gathers the current certificate, its private key, the key's password and an
 * output path, then signs the request file into a renewal file. The string members are bound to
 * the controls, so handlers call ReadControls before they use them. A key can be picked only after
 * a certificate has been chosen. Generar runs InputsPass, reports the output path through the
 * callback, checks the key again, keeps the input files from being overwritten and then signs.
 * Only a successful signature accepts the dialog.
 */
#include "renewal/RenewalDialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <optional>
#include <string_view>

#include "crypto/CryptoServices.h"
#include "crypto/CryptoSession.h"
#include "renewal/RenewalFiles.h"
#include "text/Captions.h"
#include "text/Cp1252.h"
#include "text/Format.h"
#include "text/Limits.h"
#include "uikit/SelectFile.h"
#include "uikit/Text.h"
#include "uikit/WaitCursor.h"
#include "validation/FieldValidator.h"

namespace renewal {

// The binding must come before WriteControls, which fills the renewal path field with the proposed
// path.
RenewalDialog::RenewalDialog(QWidget* parent, std::string requestRfc, std::string requestPath,
                             std::string proposedRenewalPath, RenewalPathUsed renewalPathUsed)
    : uikit::Dialog(parent),
      requestRfc_(std::move(requestRfc)),
      requestPath_(std::move(requestPath)),
      renewalPathUsed_(std::move(renewalPathUsed)),
      renewalFile_(std::move(proposedRenewalPath)) {
    setWindowTitle(uikit::ToQt("Formato de Renovación para Certificados de FEA"_w));
    CreateControls();
    BindText(kIdCertificatePath, certificateFile_);
    BindText(kIdPassword, enteredPassword_);
    BindText(kIdKeyPath, keyFile_);
    BindText(kIdRenewalPath, renewalFile_);
    OnClicked(kIdChooseCertificate, [this] { OnChooseCertificate(); });
    OnClicked(kIdChooseKey, [this] { OnChooseKey(); });
    OnClicked(kIdChooseRenewal, [this] { OnChooseRenewalPath(); });
    OnClicked(kIdGenerate, [this] { OnGenerate(); });
    OnClicked(kIdCancel, [this] { reject(); });
    WriteControls();
    // Until a certificate and a key are chosen their fields stay disabled.
    EnableControl(kIdCertificatePath, false);
    EnableControl(kIdKeyPath, false);
    FocusControl(kIdChooseCertificate);
}

// The password is wiped from memory when the dialog goes away, whether or not signing took place.
RenewalDialog::~RenewalDialog() {
    text::Wipe(enteredPassword_);
}

// Coordinates are in dialog units. FitToTexts later widens the frame to fit the labels and moves
// the path buttons and the bottom buttons, so several x values here are only starting points.
void RenewalDialog::CreateControls() {
    const uikit::DialogUnits units = Units();
    using uikit::MakeLabel;

    QGroupBox* frame = uikit::MakeGroup(this);
    units.Place(frame, 7, 3, 345, 112);
    units.Place(uikit::MakePicture(this, QStringLiteral(":/pictures/renewal.svg")), 14, 12, 30, 34);
    constexpr std::string_view kBeside[] = {
        "En el caso de Renovación, además de los archivos de Requerimiento (*.req) y de Clave Privada"_w,
        "(*.key), puede generar un archivo especial con extensión (*.ren)  para ser enviado por Internet,"_w,
        "a través, de una liga que estará disponible en la página del QTA. Para crear este archivo debe"_w,
        "proporcionar:"_w,
    };
    constexpr std::string_view kBelow[] = {
        "1. La localización del archivo de su Certificado Digital de FEA vigente; 2. La ubicación  del "_w,
        "archivo de clave privada de su FEA vigente y la contraseña respectiva, lo anterior  para firmar "_w,
        "y finalmente, la Contraseña de la clave privada para firmar su requerimiento."_w,
        ""_w,
        "Si no desea generar este archivo oprima Cancelar y para concluir el trámite deberá presentarse"_w,
        "en la Administración Local de Asistencia al Contribuyente con los documentos requeridos para su"_w,
        "acreditación y el archivo de requerimiento (*.req)."_w,
    };
    // Each line advances 9 units and an empty line only 4. The four lines beside the picture end
    // at y 48, or 52 after the gap. The seven lines below end at 110, inside the frame, which
    // reaches 115.
    int y = 12;
    for (const std::string_view line : kBeside) {
        units.Place(MakeLabel(this, line), 50, y, 296, 8);
        y += 9;
    }
    y += 4;
    for (const std::string_view line : kBelow) {
        if (!line.empty()) {
            units.Place(MakeLabel(this, line), 14, y, 332, 8);
        }
        y += line.empty() ? 4 : 9;
    }

    // The path fields are read-only, so the user does not type paths; the "?" buttons beside them
    // choose the files.
    const uikit::EditStyle pathStyle{.limit = limits::kPathFieldLength, .readOnly = true};
    units.Place(MakeLabel(this, "Certificado Digital:"_w), 14, 121, 200, 8);
    units.Place(uikit::MakeEdit(this, kIdCertificatePath, pathStyle), 14, 131, 312, 12);
    units.Place(uikit::MakeButton(this, kIdChooseCertificate, "?"_w), 330, 131, 16, 12);
    units.Place(MakeLabel(this, "Clave Privada:"_w), 14, 148, 200, 8);
    units.Place(uikit::MakeEdit(this, kIdKeyPath, pathStyle), 14, 158, 312, 12);
    units.Place(uikit::MakeButton(this, kIdChooseKey, "?"_w), 330, 158, 16, 12);
    units.Place(MakeLabel(this, "Contraseña de la clave privada:"_w), 14, 177, 120, 8);
    units.Place(uikit::MakeEdit(this, kIdPassword,
                                {.limit = limits::kPasswordFieldLength, .password = true}),
                136, 175, 120, 12);
    units.Place(MakeLabel(this, "Elija una ruta para almacenar el archivo renovación (*.ren) :"_w),
                14, 193, 300, 8);
    units.Place(uikit::MakeEdit(this, kIdRenewalPath, pathStyle), 14, 203, 312, 12);
    units.Place(uikit::MakeButton(this, kIdChooseRenewal, "?"_w), 330, 203, 16, 12);

    // Both bottom buttons start at x 0 and overlap until FitToTexts lines them up from the frame's
    // right edge.
    auto* generate = uikit::MakeButton(this, kIdGenerate, "Generar"_w);
    generate->setDefault(true);
    units.Place(generate, 0, 224, 50, 14);
    units.Place(uikit::MakeButton(this, kIdCancel, "Cancelar"_w), 0, 224, 50, 14);
    // Enter presses the button that has the focus, "Generar" otherwise.
    for (const int id :
         {kIdChooseCertificate, kIdChooseKey, kIdChooseRenewal, kIdGenerate, kIdCancel}) {
        ControlAs<QPushButton>(id)->setAutoDefault(true);
    }
    FitToTexts(*this, frame,
               {{kIdCertificatePath, kIdChooseCertificate},
                {kIdKeyPath, kIdChooseKey},
                {kIdRenewalPath, kIdChooseRenewal}},
               {kIdGenerate, kIdCancel}, units.Size(359, 244));
}

// Focus moves to the key chooser and the path field is enabled only when the chosen certificate is
// accepted; after a rejection the certificate path field stays disabled.
void RenewalDialog::OnChooseCertificate() {
    lastSelectionConfirmed_ =
        uikit::SelectFile(*this, uikit::FileAccess::kOpen, certificateFile_, kIdCertificatePath,
                          uikit::FileKind::kCertificate, {}, uikit::NamingMode::kFixedName);
    if (!lastSelectionConfirmed_) {
        return;
    }
    if (CertificateAccepted()) {
        FocusControl(kIdChooseKey);
        EnableControl(kIdCertificatePath, !certificateFile_.empty());
    }
}

// Three checks run in turn and the first failure wins: the certificate must be read as an
// advanced-signature certificate, its RFC element must be read from the subject, and the request's
// RFC must occur in it.
bool RenewalDialog::CertificateAccepted() {
    crypto::CryptoServices& services = crypto::CryptoServices::Instance();
    std::string& message = validation::MessageArea();
    std::string refusal;
    {
        // The wait cursor lives only in this block, so it is gone before the error box appears.
        const uikit::WaitCursor busy;
        crypto::SubjectElements subject{};
        std::string serial;
        std::string certificateRfc;
        if (!services.ReadCertificate(crypto::kAdvancedSignatureCertificate,
                                      FileSystemPath(certificateFile_), &subject, nullptr,
                                      std::nullopt, std::nullopt, serial, message)) {
            refusal = text::Format("%s,\npor ello, no es posible generar el archivo (*.ren)"_w,
                                   {message});
        } else if (!services.ReadSubjectElement(subject, crypto::kRfcElement, certificateRfc,
                                                crypto::kRfcSize, nullptr, 0, crypto::kRfcLimit,
                                                message)) {
            refusal = message;
        } else if (certificateRfc.find(requestRfc_) == std::string::npos) {
            refusal = "El RFC del Certificado no corresponde al RFC del requerimiento"_w;
        }
    }
    if (refusal.empty()) {
        return true;
    }
    uikit::ShowFieldError(this, text::kErrorCaption, refusal, uikit::Icon::kStop,
                          kIdChooseCertificate);
    return false;
}

// The fields are read back first so the check sees the current certificate path; with no
// certificate chosen, no key can be picked.
void RenewalDialog::OnChooseKey() {
    ReadControls();
    if (certificateFile_.empty()) {
        uikit::ShowFieldError(this, text::kErrorCaption,
                              "Debe seleccionar primero el certificado"_w, uikit::Icon::kStop,
                              kIdChooseCertificate);
        return;
    }
    lastSelectionConfirmed_ =
        uikit::SelectFile(*this, uikit::FileAccess::kOpen, keyFile_, kIdKeyPath,
                          uikit::FileKind::kPrivateKey, {}, uikit::NamingMode::kFixedName);
    if (lastSelectionConfirmed_) {
        FocusControl(kIdPassword);
        EnableControl(kIdKeyPath, !keyFile_.empty());
    }
}

void RenewalDialog::OnChooseRenewalPath() {
    ReadControls();
    lastSelectionConfirmed_ =
        uikit::SelectFile(*this, uikit::FileAccess::kSave, renewalFile_, kIdRenewalPath,
                          uikit::FileKind::kRenewal, requestRfc_, uikit::NamingMode::kFixedName);
    // The confirmation is recorded on every choice, so a cancelled save dialog brings back the
    // overwrite question in OnGenerate.
    outputChosenInDialog_ = lastSelectionConfirmed_;
    if (lastSelectionConfirmed_) {
        FocusControl(kIdPassword);
        EnableControl(kIdRenewalPath, !renewalFile_.empty());
        ReadControls();
    }
}

// Checks the four required fields in table order, then the password text, then that the key opens
// with the certificate; each failure is reported against the matching control.
bool RenewalDialog::InputsPass() {
    const validation::FieldValidator& validator = validation::FieldValidator::Instance();
    std::string& message = validation::MessageArea();
    const struct {
        std::string_view name;
        const std::string& value;
        int focus;
    } required[] = {
        {"Certificado Dígital Actual"_w, certificateFile_, kIdChooseCertificate},
        {"Clave Privada del Certificado"_w, keyFile_, kIdChooseKey},
        {"Contraseña de la Clave Privada"_w, enteredPassword_, kIdPassword},
        {"Ruta de almacenamiento para el archivo de Renovación"_w, renewalFile_, kIdRenewalPath},
    };
    for (const auto& field : required) {
        // A copy is checked: paths and the password are used exactly as
        // they are, blanks at their ends included.
        std::string copy = field.value;
        const bool hasText = validator.RequiredField(field.name, copy, message);
        // The copy is wiped on every pass because one of the values is the password.
        text::Wipe(copy);
        if (!hasText) {
            FieldError(message, field.focus);
            return false;
        }
    }
    if (!CheckPasswordText(kIdPassword, "Contraseña de la Clave Privada"_w)) {
        return false;
    }
    if (!KeyOpensWithCertificate()) {
        // KeyOpensWithCertificate leaves its reason in the shared message area, and that reason is
        // shown against the certificate chooser.
        FieldError(message, kIdChooseCertificate);
        return false;
    }
    return true;
}

// Reads the certificate again, this time passing the key path and password in the slots that
// CertificateAccepted leaves empty.
bool RenewalDialog::KeyOpensWithCertificate() {
    const uikit::WaitCursor busy;
    std::string serial;
    return crypto::CryptoServices::Instance().ReadCertificate(
        crypto::kAdvancedSignatureCertificate, FileSystemPath(certificateFile_), nullptr, nullptr,
        FileSystemPath(keyFile_), std::string_view(enteredPassword_), serial,
        validation::MessageArea());
}

void RenewalDialog::OnGenerate() {
    // ReadControls must run first, because every check and the signature use the bound strings.
    ReadControls();
    if (!InputsPass()) {
        return;
    }
    // The caller learns the path as soon as the inputs pass, even if a later step stops the
    // signing.
    if (renewalPathUsed_) {
        renewalPathUsed_(renewalFile_);
    }
    // The key and certificate are checked again just before signing; a failure shows the message
    // area with no icon.
    if (!KeyOpensWithCertificate()) {
        uikit::ShowFieldError(this, text::kErrorCaption, validation::MessageArea(),
                              uikit::Icon::kNone, kIdCertificatePath);
        return;
    }
    // Only an output that already exists can name an input. This check stops the signature from
    // overwriting the request, certificate or key file.
    if (NamesAnyOf(renewalFile_, {requestPath_, certificateFile_, keyFile_})) {
        FieldError(kOutputIsAnInput, kIdChooseRenewal);
        return;
    }
    // The save dialog has already asked about overwriting. A proposed path that opens for reading
    // gets the question here, and any answer but Yes stops.
    if (!outputChosenInDialog_ && CanBeOpened(renewalFile_)) {
        const std::string question = text::Format(
            "Existe el archivo de renovación: \n %s \n¿Desea sobreescribirlo?"_w, {renewalFile_});
        if (Message(question, text::kProgramCaption, uikit::Icon::kQuestion,
                    uikit::Buttons::kYesNo) != uikit::Answer::kYes) {
            return;
        }
    }
    crypto::CryptoStatus status = crypto::status::kOk;
    {
        // The session and the wait cursor end with this block, before any error box is shown.
        const uikit::WaitCursor busy;
        const crypto::CryptoSession session;
        status = session.SignFile(FileSystemPath(certificateFile_), FileSystemPath(keyFile_),
                                  enteredPassword_, FileSystemPath(requestPath_),
                                  FileSystemPath(renewalFile_));
    }
    if (status != crypto::status::kOk) {
        Message(text::Format(
                    "Se presento el error: %d, '%s'\nPor lo que no se generó el archivo (*.ren)"_w,
                    {status, crypto::DescribeStatus(status)}),
                text::kErrorCaption, uikit::Icon::kStop);
        return;
    }
    // The RFC is cleared only after a successful signature, and then the dialog closes with the OK
    // result.
    requestRfc_.clear();
    accept();
}

}  // namespace renewal
