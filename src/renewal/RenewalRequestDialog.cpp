/*
 * Signs an existing request file into a renewal file (*.ren). The constructor builds the controls,
 * binds the string members to their fields and wires each button. Choosing a request reads it
 * through CryptoServices, keeps its RFC in requestRfc_ and proposes an output path next to it.
 * "Generar" runs a fixed sequence: FieldsFilled, the check that the output names no input, an
 * overwrite question, and ContentsPass (the request read again, the certificate opened with its
 * key and password, and the RFC match). It then calls CryptoSession::SignFile and accepts.
 * ReadControls and WriteControls move text between the bound members and the fields, so each
 * handler reads the fields first.
 */
#include "renewal/RenewalRequestDialog.h"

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

namespace {

// The field name used in the required-field message, both when a request is chosen and in
// FieldsFilled.
constexpr std::string_view kRequestName = "Requerimiento Digital"_w;

// The file name of a path, cut at its first ".".
std::string BaseNameOf(std::string_view path) {
    // Only '/' separates folders here, so "/d/x.y.req" yields the name "x.y.req", and a path
    // ending in '/' yields an empty name.
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // With no '.' in the name, find returns npos and the whole name is kept: "x.y.req" gives "x"
    // and "base" gives "base".
    return std::string(name.substr(0, name.find('.')));
}

}  // namespace

// The controls must exist before BindText and OnClicked refer to them by identifier. The first
// WriteControls shows the still-empty members in the fields.
RenewalRequestDialog::RenewalRequestDialog(QWidget* parent) : uikit::Dialog(parent) {
    setWindowTitle(uikit::ToQt("Generación del Formato de Renovación para un Certificados FEA"_w));
    CreateControls();
    BindText(kIdCertificatePath, certificatePath_);
    BindText(kIdPassword, password_);
    BindText(kIdKeyPath, keyPath_);
    BindText(kIdRequestPath, requestPath_);
    BindText(kIdRenewalPath, outputPath_);
    OnClicked(kIdChooseRequest, [this] { OnChooseRequest(); });
    OnClicked(kIdChooseCertificate, [this] { OnChooseCertificate(); });
    OnClicked(kIdChooseKey, [this] { OnChooseKey(); });
    OnClicked(kIdChooseRenewal, [this] { OnChooseRenewalPath(); });
    OnClicked(kIdGenerate, [this] { OnGenerate(); });
    OnClicked(kIdExit, [this] { reject(); });
    WriteControls();
    // The read-only path fields start disabled. Each chooser enables its field once the field
    // holds text, and the renewal chooser waits for a request.
    for (const int id :
         {kIdRequestPath, kIdCertificatePath, kIdKeyPath, kIdRenewalPath, kIdChooseRenewal}) {
        EnableControl(id, false);
    }
    FocusControl(kIdChooseRequest);
}

RenewalRequestDialog::~RenewalRequestDialog() {
    // The password stays in memory only while the dialog lives.
    text::Wipe(password_);
}

// Positions are in dialog units, converted by units.Place. FitToTexts adjusts them afterwards to
// the widths of the texts in the actual font.
void RenewalRequestDialog::CreateControls() {
    const uikit::DialogUnits units = Units();
    using uikit::MakeLabel;

    QGroupBox* frame = uikit::MakeGroup(this);
    units.Place(frame, 7, 2, 361, 201);
    constexpr std::string_view kAbove[] = {
        "Si en la opción \"Requerimiento FEA\" del menú \"Sistema\" generó su archivo de requerimiento (*.req)"_w,
        "con su respectiva clave privada (*.key) para un trámite de Renovación y no generó el archivo de"_w,
        "renovación (*.ren), en este apartado puede obtenerlo proporcionando:"_w,
    };
    constexpr std::string_view kBeside[] = {
        "1. El archivo de requerimiento (*.req) que se desea enviar; 2. La ubicación de su certificado digital"_w,
        "de su FEA vigente; 3. La ubicación y contraseña de su clave privada del certificado de FEA vigente."_w,
        "Lo anterior para firmar electrónicamente su archivo de requerimiento. Una vez generado su archivo "_w,
        "(*.req), para concluir con el trámite, el archivo deberá enviarse a través de la página de Internet "_w,
        "del QTA."_w,
    };
    // The label lines are 9 units apart, starting at y 10.
    int y = 10;
    for (const std::string_view line : kAbove) {
        units.Place(MakeLabel(this, line), 14, y, 348, 8);
        y += 9;
    }
    units.Place(uikit::MakePicture(this, QStringLiteral(":/pictures/renewal.svg")), 18, 41, 26, 30);
    y = 41;
    for (const std::string_view line : kBeside) {
        units.Place(MakeLabel(this, line), 52, y, 310, 8);
        y += 9;
    }

    // The path fields are read-only, so paths reach them only through the "?" choosers.
    const uikit::EditStyle pathStyle{.limit = limits::kPathFieldLength, .readOnly = true};
    const struct {
        std::string_view label;
        int edit;
        int button;
        int top;
    } rows[] = {
        {"Requerimiento a enviar:"_w, kIdRequestPath, kIdChooseRequest, 91},
        {"Certificado Digital:"_w, kIdCertificatePath, kIdChooseCertificate, 115},
        {"Clave Privada:"_w, kIdKeyPath, kIdChooseKey, 139},
    };
    // In each row the label sits at the row's top and the edit sits 9 units lower. The "?" button
    // starts at x 346, just past the edit's right edge at 342.
    for (const auto& row : rows) {
        units.Place(MakeLabel(this, row.label), 14, row.top, 200, 8);
        units.Place(uikit::MakeEdit(this, row.edit, pathStyle), 14, row.top + 9, 328, 12);
        units.Place(uikit::MakeButton(this, row.button, "?"_w), 346, row.top + 9, 16, 12);
    }
    units.Place(MakeLabel(this, "Contraseña de la Clave Privada:"_w), 14, 167, 120, 8);
    units.Place(uikit::MakeEdit(this, kIdPassword,
                                {.limit = limits::kPasswordFieldLength, .password = true}),
                136, 165, 120, 12);
    units.Place(
        MakeLabel(this, "Elija una ruta para almacenar el archivo de renovación (*.ren) :"_w), 14,
        179, 300, 8);
    units.Place(uikit::MakeEdit(this, kIdRenewalPath, pathStyle), 14, 188, 328, 12);
    units.Place(uikit::MakeButton(this, kIdChooseRenewal, "?"_w), 346, 188, 16, 12);

    auto* generate = uikit::MakeButton(this, kIdGenerate, "Generar"_w);
    generate->setDefault(true);
    // Both bottom buttons are placed at x 0. FitToTexts then moves them against the frame's right
    // edge.
    units.Place(generate, 0, 209, 50, 14);
    units.Place(uikit::MakeButton(this, kIdExit, "Salir"_w), 0, 209, 50, 14);
    // Enter presses the button that has the focus, "Generar" otherwise.
    for (const int id : {kIdChooseRequest, kIdChooseCertificate, kIdChooseKey, kIdChooseRenewal,
                         kIdGenerate, kIdExit}) {
        ControlAs<QPushButton>(id)->setAutoDefault(true);
    }
    // The template size, 375 by 228 units, is the smallest size the dialog may take.
    FitToTexts(*this, frame,
               {{kIdRequestPath, kIdChooseRequest},
                {kIdCertificatePath, kIdChooseCertificate},
                {kIdKeyPath, kIdChooseKey},
                {kIdRenewalPath, kIdChooseRenewal}},
               {kIdGenerate, kIdExit}, units.Size(375, 228));
}

void RenewalRequestDialog::OnChooseRequest() {
    // A cancelled choice leaves every field and member as it was.
    if (!uikit::SelectFile(*this, uikit::FileAccess::kOpen, requestPath_, kIdRequestPath,
                           uikit::FileKind::kRequest, {}, uikit::NamingMode::kFixedName)) {
        return;
    }
    EnableControl(kIdRequestPath, !requestPath_.empty());
    EnableControl(kIdChooseRenewal, !requestPath_.empty());
    // MessageArea is a shared buffer that receives the validator's and the reader's message text.
    std::string& message = validation::MessageArea();
    // The check runs on a copy, so requestPath_ keeps the path exactly as chosen.
    std::string copy = requestPath_;
    const bool hasText =
        validation::FieldValidator::Instance().RequiredField(kRequestName, copy, message);
    // The chosen path is shown before any error is reported on it.
    WriteControls();
    if (!hasText) {
        FieldError(message, kIdChooseRequest);
        return;
    }
    bool read = false;
    {
        const uikit::WaitCursor busy;
        // On success, ReadRequest fills requestRfc_ with the RFC found in the request. The wait
        // cursor lasts only for this read.
        read = crypto::CryptoServices::Instance().ReadRequest(
            crypto::kAdvancedSignatureRequest, FileSystemPath(requestPath_), requestRfc_, message);
    }
    // Clearing requestRfc_ makes OnChooseRenewalPath refuse until another request is accepted.
    if (!read) {
        // Not accepted: no RFC is kept from it.
        requestRfc_.clear();
        requestPath_.clear();
        outputPath_.clear();
        WriteControls();
        FieldError(message, kIdChooseRequest);
        return;
    }
    // For example, "/d/Base.REQ" is proposed as "/d/Base.ren". proposedOutput_ also supplies the
    // base name for the save dialog in OnChooseRenewalPath.
    proposedOutput_ = ProposedRenewalPath(requestPath_);
    outputPath_ = proposedOutput_;
    // The proposal was not confirmed in the save dialog: an existing file
    // there is asked about.
    outputChosenByDialog_ = false;
    // After this round trip the members hold exactly what the fields show.
    WriteControls();
    ReadControls();
    EnableControl(kIdRenewalPath, !outputPath_.empty());
    FocusControl(kIdChooseCertificate);
}

void RenewalRequestDialog::OnChooseCertificate() {
    // Reading the fields first brings the members up to date before SelectFile starts from
    // certificatePath_.
    ReadControls();
    if (!uikit::SelectFile(*this, uikit::FileAccess::kOpen, certificatePath_, kIdCertificatePath,
                           uikit::FileKind::kCertificate, {}, uikit::NamingMode::kFixedName)) {
        return;
    }
    EnableControl(kIdCertificatePath, !certificatePath_.empty());
    FocusControl(kIdChooseKey);
    std::string& message = validation::MessageArea();
    std::string copy = certificatePath_;
    // The focus already moved to the key chooser. A failed check reports the error with the
    // certificate chooser as its control.
    if (!validation::FieldValidator::Instance().RequiredField("Certificado Digital"_w, copy,
                                                              message)) {
        FieldError(message, kIdChooseCertificate);
    }
}

void RenewalRequestDialog::OnChooseKey() {
    ReadControls();
    // A key is chosen only after a certificate.
    if (certificatePath_.empty()) {
        uikit::ShowFieldError(
            this, text::kErrorCaption,
            "Antes debe seleccionar el certificado de Firma Electrónica Avanzada"_w,
            uikit::Icon::kStop, kIdChooseCertificate);
        return;
    }
    if (uikit::SelectFile(*this, uikit::FileAccess::kOpen, keyPath_, kIdKeyPath,
                          uikit::FileKind::kPrivateKey, {}, uikit::NamingMode::kFixedName)) {
        FocusControl(kIdPassword);
        EnableControl(kIdKeyPath, !keyPath_.empty());
    }
}

void RenewalRequestDialog::OnChooseRenewalPath() {
    ReadControls();
    // requestRfc_ is non-empty only after a request has been read successfully.
    if (requestRfc_.empty()) {
        FieldError("Debe seleccionar un requerimiento antes"_w, kIdChooseRequest);
        return;
    }
    // The user picks the folder; the name is always the request's.
    outputChosenByDialog_ = uikit::SelectFile(
        *this, uikit::FileAccess::kSave, outputPath_, kIdRenewalPath, uikit::FileKind::kRenewal,
        BaseNameOf(proposedOutput_), uikit::NamingMode::kFixedName);
    EnableControl(kIdRenewalPath, !outputPath_.empty());
    ReadControls();
}

bool RenewalRequestDialog::FieldsFilled() {
    const validation::FieldValidator& validator = validation::FieldValidator::Instance();
    std::string& message = validation::MessageArea();
    const struct {
        std::string_view name;
        const std::string& value;
        int focus;
    } required[] = {
        {kRequestName, requestPath_, kIdChooseRequest},
        {"Certificado Dígital"_w, certificatePath_, kIdChooseCertificate},
        {"Clave Privada del Certificado"_w, keyPath_, kIdChooseKey},
        {"Contraseña de la Clave Privada"_w, password_, kIdPassword},
        {"Path para archivo de Renovación"_w, outputPath_, kIdRenewalPath},
    };
    // The checks run in the table's order, and only the first failure is reported and focused.
    for (const auto& field : required) {
        // A copy is checked: paths and the password are used exactly as
        // they are, blanks at their ends included.
        std::string copy = field.value;
        const bool hasText = validator.RequiredField(field.name, copy, message);
        // The copy may hold the password, so it is wiped whatever the result.
        text::Wipe(copy);
        if (!hasText) {
            FieldError(message, field.focus);
            return false;
        }
    }
    // Runs only when every field has text.
    return CheckPasswordText(kIdPassword, "Contraseña de la Clave Privada"_w);
}

bool RenewalRequestDialog::ContentsPass() {
    crypto::CryptoServices& services = crypto::CryptoServices::Instance();
    std::string& message = validation::MessageArea();
    // The cursor is optional so that refuse can drop it before any message box appears.
    std::optional<uikit::WaitCursor> cursor(std::in_place);
    const auto refuse = [&](std::string_view text, int focus) {
        cursor.reset();
        FieldError(text, focus);
        return false;
    };
    // The request is read again here, so requestRfc_ reflects the file as it is at generation
    // time.
    if (!services.ReadRequest(crypto::kAdvancedSignatureRequest, FileSystemPath(requestPath_),
                              requestRfc_, message)) {
        return refuse(
            text::Format("%s ,\npor ello, no es posible generar el archivo (*.ren)"_w, {message}),
            kIdChooseRequest);
    }
    crypto::SubjectElements subject{};
    std::string serial;
    // ReadCertificate fills subject from the certificate, using the key and password together with
    // it; serial is not used afterwards.
    if (!services.ReadCertificate(
            crypto::kAdvancedSignatureCertificate, FileSystemPath(certificatePath_), &subject,
            nullptr, FileSystemPath(keyPath_), std::string_view(password_), serial, message)) {
        return refuse(message, kIdChooseCertificate);
    }
    if (!services.ReadSubjectElement(subject, crypto::kRfcElement, certificateRfc_,
                                     crypto::kRfcSize, nullptr, 0, crypto::kRfcLimit, message)) {
        return refuse(message, kIdChooseCertificate);
    }
    // A substring test. The certificate's RFC only has to occur somewhere in the request's RFC, so
    // "ABC123" passes inside "X ABC123 Y".
    if (requestRfc_.find(certificateRfc_) == std::string::npos) {
        cursor.reset();
        Message("El RFC del Certificado Dígital no corresponde \nal RFC del requerimiento"_w,
                text::kValidationCaption, uikit::Icon::kStop);
        return false;
    }
    return true;
}

void RenewalRequestDialog::OnGenerate() {
    ReadControls();
    if (!FieldsFilled()) {
        return;
    }
    // This runs before the overwrite question, so none of the three inputs is ever offered for
    // overwriting.
    if (NamesAnyOf(outputPath_, {requestPath_, certificatePath_, keyPath_})) {
        FieldError(kOutputIsAnInput, kIdChooseRenewal);
        return;
    }
    // A path confirmed in the save dialog is not asked about again. A proposed or unconfirmed path
    // is asked about only when it can be opened for reading.
    if (!outputChosenByDialog_ && CanBeOpened(outputPath_)) {
        const std::string question = text::Format(
            "Existe el archivo de renovación: \n %s \n¿Desea sobreescribirlo?"_w, {outputPath_});
        if (Message(question, text::kProgramCaption, uikit::Icon::kQuestion,
                    uikit::Buttons::kYesNo) != uikit::Answer::kYes) {
            return;
        }
    }
    WriteControls();
    ReadControls();
    if (!ContentsPass()) {
        return;
    }
    // Set before signing, so even a failed signing makes the next save dialog start from this
    // output.
    proposedOutput_ = outputPath_;
    crypto::CryptoStatus status = crypto::status::kOk;
    {
        const uikit::WaitCursor busy;
        const crypto::CryptoSession session;
        // The session lives only for this call, inside the wait cursor's scope.
        status =
            session.SignFile(FileSystemPath(certificatePath_), FileSystemPath(keyPath_), password_,
                             FileSystemPath(requestPath_), FileSystemPath(outputPath_));
    }
    // On failure the dialog stays open with its fields intact, and the error number and its
    // description are shown.
    if (status != crypto::status::kOk) {
        Message(text::Format("Error: %d, %s\nPor lo que no se generó el archivo (*.ren)"_w,
                             {status, crypto::DescribeStatus(status)}),
                text::kErrorCaption, uikit::Icon::kStop);
        return;
    }
    // OK is the result only after SignFile reported success.
    accept();
}

}  // namespace renewal
