#include "seals/SealRequestDialog.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "crypto/CryptoServices.h"
#include "crypto/CryptoSession.h"
#include "request/KeyRequestDialog.h"
#include "text/Captions.h"
#include "text/Cp1252.h"
#include "text/Format.h"
#include "text/Limits.h"
#include "uikit/ControlId.h"
#include "uikit/SelectFile.h"
#include "uikit/Text.h"
#include "uikit/WaitCursor.h"

namespace seals {

namespace {

using validation::RfcKind;

constexpr std::string_view kRfcName = "Registro Federal de Contribuyente"_w;
constexpr std::string_view kRepresentativeRfcName = "RFC del Representante Legal"_w;
constexpr std::string_view kCurpName = "CURP del Contribuyente"_w;
constexpr std::string_view kRepresentativeCurpName = "CURP del Representante Legal"_w;
constexpr std::string_view kPasswordName = "Contraseña de Revocación"_w;
constexpr std::string_view kConfirmationName = "Confirmación de Contraseña"_w;
constexpr std::string_view kUnitName = "Unidad o Sucursal"_w;
constexpr std::string_view kUnitNameMissing =
    "Debe proporcionar el nombre de la Unidad o Sucursal."_w;
constexpr std::string_view kCompanyNameLabel = "Nombre de la Empresa:"_w;
constexpr std::string_view kPersonNameLabel = "Nombre:"_w;

// Most characters of the members bound to the controls.
constexpr int kNameMaximum = 64;
constexpr int kPasswordMaximum = 25;
constexpr int kUnitMaximum = 100;

// The certificate profile this dialog accepts.
constexpr int kExpectedCertificate = crypto::kAdvancedSignatureCertificate;

// Sets a flag for the life of the scope and clears it on every way out.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

// Typing stops at the limit, but a longer text that the program put into the
// field (a unit name read from a certificate) stays there until the user
// shortens it.
class TypingLimit : public QValidator {
  public:
    TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), limit_(limit) {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { accepted_ = text.size(); });
    }
    State validate(QString& input, int& /*position*/) const override {
        return input.size() > limit_ && input.size() > accepted_ ? Invalid : Acceptable;
    }

  private:
    qsizetype limit_;
    qsizetype accepted_ = 0;
};

// "_", two-digit year, month, day, hour and minute of the local time, "S".
std::string SealSuffix() {
    return request::LocalTimeSuffix() + 'S';
}

// A path as the file system spells it (the field's own text).
std::filesystem::path FileSystemPath(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

std::string TooLongMessage(int maximum) {
    std::string message("No introduzca más de "_w);
    message += std::to_string(maximum);
    message += " caracteres.";
    return message;
}

}  // namespace

SealRequestDialog::SealRequestDialog(QWidget* parent)
    : uikit::Dialog(parent),
      validator_(validation::FieldValidator::Instance()),
      message_(validation::MessageArea()) {
    setWindowTitle(uikit::ToQt("Solicitud de Certificados Sellos Digitales"_w));
    CreateControls();

    // In the order the members are read.
    fields_ = {{kIdCertificateFile, &certificateFile_, 0},
               {kIdRfc, &rfc_, limits::kRfcFieldLength},
               {kIdCurp, &curp_, 0},
               {kIdRepresentativeCurp, &representativeCurp_, limits::kCurpFieldLength},
               {kIdHolderName, &holderName_, kNameMaximum},
               {kIdRepresentativeRfc, &representativeRfc_, limits::kRfcFieldLength},
               {kIdRevocationPassword, &revocationPassword_, kPasswordMaximum},
               {kIdConfirmation, &passwordConfirmation_, kPasswordMaximum},
               {kIdUnitName, &unitName_, kUnitMaximum}};

    OnClicked(kIdChooseCertificate, [this] { OnChooseCertificate(); });
    OnClicked(kIdContinue, [this] { OnContinue(); });
    OnClicked(kIdExit, [this] { reject(); });
    OnFocusLeave(kIdUnitName, [this](const uikit::FocusTarget& to) { OnUnitNameLeave(to); });

    // Each opening starts with an adult holder.
    validation::HolderIsMinor() = false;
    WriteFields();
}

SealRequestDialog::~SealRequestDialog() {
    text::Wipe(revocationPassword_);
    text::Wipe(passwordConfirmation_);
    crypto::ResetSubjectData(subject_);
}

void SealRequestDialog::CreateControls() {
    const uikit::DialogUnits units = Units();
    using uikit::MakeEdit;
    using uikit::MakeLabel;
    const uikit::EditStyle shown{.readOnly = true};

    // Frames first, so that they lie beneath the controls.
    units.Place(uikit::MakeGroup(this), 7, 3, 348, 36);
    units.Place(uikit::MakeGroup(this, "Datos del Certificado de Firma Electrónica Avanzada"_w), 7,
                74, 348, 68);
    units.Place(
        uikit::MakeGroup(this, "Datos del Requerimiento de Certificado de Sellos Digitales"_w), 7,
        146, 348, 62);

    // Created in tab order.
    units.Place(
        MakeLabel(
            this,
            "Para la generación de Requerimientos de Certificados de Sellos Digitales, es necesario, contar con un"_w),
        14, 12, 334, 8);
    units.Place(
        MakeLabel(
            this,
            "Certificado de Firma Electrónica Avanzada, proporcione la ruta de acceso a su Certificado."_w),
        14, 23, 334, 8);
    units.Place(MakeLabel(this, "Certificado de Firma Electrónica Avanzada :"_w), 9, 46, 200, 8);
    units.Place(MakeEdit(this, kIdCertificateFile, shown), 9, 56, 322, 12);
    units.Place(uikit::MakeButton(this, kIdChooseCertificate, "?"_w), 336, 56, 19, 12);

    units.Place(MakeLabel(this, "Registro Federal de Contribuyente:"_w), 14, 88, 126, 8);
    units.Place(MakeEdit(this, kIdRfc, shown), 144, 86, 76, 12);
    units.Place(MakeLabel(this, "CURP:"_w), 228, 88, 24, 8);
    units.Place(MakeEdit(this, kIdCurp, shown), 256, 86, 92, 12);
    QLabel* nameLabel = MakeLabel(this, kCompanyNameLabel);
    uikit::SetControlId(nameLabel, kIdNameLabel);
    units.Place(nameLabel, 14, 104, 126, 8);
    units.Place(MakeEdit(this, kIdHolderName, shown), 144, 102, 204, 12);
    units.Place(MakeLabel(this, "Representante Legal           RFC :"_w), 14, 122, 126, 8);
    units.Place(MakeEdit(this, kIdRepresentativeRfc, shown), 144, 120, 76, 12);
    units.Place(MakeLabel(this, "CURP:"_w), 228, 122, 24, 8);
    units.Place(MakeEdit(this, kIdRepresentativeCurp, shown), 256, 120, 92, 12);

    QLabel* unitLabel = MakeLabel(this, "Unidad o Sucursal:"_w);
    uikit::SetControlId(unitLabel, kIdUnitLabel);
    units.Place(unitLabel, 14, 160, 126, 8);
    auto* unit = MakeEdit(this, kIdUnitName, {});
    unit->setValidator(new TypingLimit(unit, kUnitMaximum));
    units.Place(unit, 144, 158, 204, 12);
    units.Place(MakeLabel(this, "Contraseña de Revocación:"_w), 14, 176, 126, 8);
    units.Place(
        MakeEdit(this, kIdRevocationPassword, {.limit = kPasswordMaximum, .password = true}), 144,
        174, 100, 12);
    units.Place(MakeLabel(this, "Confirmación de Contraseña:"_w), 14, 192, 126, 8);
    units.Place(MakeEdit(this, kIdConfirmation, {.limit = kPasswordMaximum, .password = true}), 144,
                190, 100, 12);

    auto* next = uikit::MakeButton(this, kIdContinue, "Continuar"_w);
    next->setDefault(true);
    units.Place(next, 248, 215, 50, 14);
    auto* exit = uikit::MakeButton(this, kIdExit, "Salir"_w);
    units.Place(exit, 305, 215, 50, 14);
    // Enter presses the button that has the focus, "Continuar" otherwise.
    for (const int id : {kIdChooseCertificate, kIdContinue, kIdExit}) {
        ControlAs<QPushButton>(id)->setAutoDefault(true);
    }

    // The request fields wait for a certificate.
    for (const int id : {kIdUnitName, kIdRevocationPassword, kIdConfirmation, kIdContinue}) {
        EnableControl(id, false);
    }

    // Texts wider in this font than in the template widen the frames; the
    // controls at their right edge follow.
    int textRight = 0;
    for (const QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        textRight = std::max(textRight, label->geometry().right());
    }
    const int extra = textRight + units.X(7) - units.Rect(7, 0, 348, 1).right();
    if (extra > 0) {
        for (QGroupBox* group : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
            group->resize(group->width() + extra, group->height());
        }
        for (const int id : {kIdChooseCertificate, kIdContinue, kIdExit}) {
            Control(id)->move(Control(id)->x() + extra, Control(id)->y());
        }
        for (const int id : {kIdCertificateFile, kIdHolderName, kIdUnitName}) {
            Control(id)->resize(Control(id)->width() + extra, Control(id)->height());
        }
    }

    uikit::FixSizeAroundChildren(*this, units, 362, 236);
}

bool SealRequestDialog::AskYesNo(std::string_view caption, std::string_view question) {
    return Message(question, caption, uikit::Icon::kQuestion, uikit::Buttons::kYesNo) ==
           uikit::Answer::kYes;
}

// The fields are read in their table order. A text longer than its member
// either stops the reading there (the members after it keep their values) or
// is skipped.
bool SealRequestDialog::ReadFields(ReadMode mode) {
    for (const Field& field : fields_) {
        auto* edit = ControlAs<QLineEdit>(field.id);
        if (edit == nullptr) {
            continue;
        }
        std::string value = uikit::FromQt(edit->text());
        if (field.maximum > 0 && value.size() > static_cast<std::size_t>(field.maximum)) {
            text::Wipe(value);
            if (mode == ReadMode::kQuiet) {
                continue;
            }
            uikit::ShowFieldError(this, text::kValidationCaption, TooLongMessage(field.maximum),
                                  uikit::Icon::kWarning, field.id);
            return false;
        }
        text::Wipe(*field.member);
        *field.member = std::move(value);
    }
    return true;
}

void SealRequestDialog::WriteFields() {
    for (const Field& field : fields_) {
        if (auto* edit = ControlAs<QLineEdit>(field.id); edit != nullptr) {
            const QString value = uikit::ToQt(*field.member);
            if (edit->text() != value) {
                edit->setText(value);
            }
        }
    }
}

// ---- choosing the certificate

void SealRequestDialog::OnChooseCertificate() {
    certificateChosen_ =
        uikit::SelectFile(*this, uikit::FileAccess::kOpen, certificateFile_, kIdCertificateFile,
                          uikit::FileKind::kCertificate, rfc_, uikit::NamingMode::kFree);
    EnableControl(kIdCertificateFile, !ControlAs<QLineEdit>(kIdCertificateFile)->text().isEmpty());
    if (!certificateChosen_) {
        return;
    }

    std::optional<uikit::WaitCursor> wait(std::in_place);
    if (!ShowCertificate()) {
        wait.reset();
        RefuseCertificate();
        return;
    }
    wait.reset();
    // A text too long for its member has been reported with the focus on
    // its control; otherwise the user goes on with the unit's name.
    const bool read = ReadFields();
    for (const int id : {kIdUnitName, kIdRevocationPassword, kIdConfirmation, kIdContinue}) {
        EnableControl(id, true);
    }
    if (read) {
        FocusControl(kIdUnitName);
    }
}

bool SealRequestDialog::ShowCertificate() {
    crypto::CryptoServices& services = crypto::CryptoServices::Instance();
    crypto::SubjectElements subject;
    std::string serial;
    const auto path = FileSystemPath(ControlAs<QLineEdit>(kIdCertificateFile)->text());
    if (!services.ReadCertificate(kExpectedCertificate, path, &subject, nullptr, std::nullopt,
                                  std::nullopt, serial, message_)) {
        return false;
    }

    std::string principal;
    std::string representative;
    if (!services.ReadSubjectElement(subject, crypto::kRfcElement, principal, crypto::kRfcSize,
                                     &representative, crypto::kRfcSize, crypto::kRfcLimit,
                                     message_)) {
        return false;
    }
    // Always the new certificate's RFC, even an empty one: a field left
    // showing the previous certificate's RFC would request seals for it.
    ControlAs<QLineEdit>(kIdRfc)->setText(uikit::ToQt(principal));
    ControlAs<QLineEdit>(kIdRepresentativeRfc)->setText(uikit::ToQt(representative));
    rfcKind_ = principal.size() == 12 ? RfcKind::kPersonaMoral : RfcKind::kPersonaFisica;

    // The CURP is optional: one that cannot be read leaves both fields empty.
    std::string message;
    if (!services.ReadSubjectElement(subject, crypto::kCurpElement, principal, crypto::kCurpSize,
                                     &representative, crypto::kCurpSize, crypto::kCurpLimit,
                                     message)) {
        principal.clear();
        representative.clear();
    }
    ControlAs<QLineEdit>(kIdCurp)->setText(uikit::ToQt(principal));
    ControlAs<QLineEdit>(kIdRepresentativeCurp)->setText(uikit::ToQt(representative));

    ShowHolderName(subject);
    const bool unitReadable = services.CheckSubjectElement(
        crypto::kSubjectKind, subject, crypto::kUnitElement, crypto::kNameLimit, message);
    ControlAs<QLineEdit>(kIdUnitName)
        ->setText(unitReadable ? uikit::ToQt(subject[crypto::kUnitElement].value) : QString());
    return true;
}

// An entity's certificate names the company (organizationName), a natural
// person's the person (commonName); shown as stored when readable.
void SealRequestDialog::ShowHolderName(const crypto::SubjectElements& subject) {
    const bool entity = rfcKind_ == RfcKind::kPersonaMoral;
    ControlAs<QLabel>(kIdNameLabel)
        ->setText(uikit::ToQt(entity ? kCompanyNameLabel : kPersonNameLabel));
    const int index = entity ? crypto::kCompanyNameElement : crypto::kNameElement;
    std::string message;
    const bool readable = crypto::CryptoServices::Instance().CheckSubjectElement(
        crypto::kSubjectKind, subject, index, crypto::kNameLimit, message);
    ControlAs<QLineEdit>(kIdHolderName)
        ->setText(readable ? uikit::ToQt(subject[static_cast<std::size_t>(index)].value)
                           : QString());
}

// A refused certificate: the identity goes, the reader's sentence is shown
// and the request fields wait for another certificate.
void SealRequestDialog::RefuseCertificate() {
    for (std::string* member :
         {&rfc_, &representativeRfc_, &curp_, &representativeCurp_, &holderName_}) {
        member->clear();
    }
    for (const int id :
         {kIdRfc, kIdRepresentativeRfc, kIdCurp, kIdRepresentativeCurp, kIdHolderName}) {
        ControlAs<QLineEdit>(id)->clear();
    }
    ControlAs<QLabel>(kIdNameLabel)->setText(uikit::ToQt(kCompanyNameLabel));
    uikit::ShowFieldError(this, text::kValidationCaption, message_, uikit::Icon::kStop,
                          kIdChooseCertificate);
    Reset();
}

// The request fields are emptied and disabled until a certificate is
// accepted; the identity fields stay as they are.
void SealRequestDialog::Reset() {
    EnableControl(kIdUnitName, false);
    unitName_.clear();
    EnableControl(kIdRevocationPassword, false);
    text::Wipe(revocationPassword_);
    EnableControl(kIdConfirmation, false);
    text::Wipe(passwordConfirmation_);
    EnableControl(kIdContinue, false);
    WriteFields();
    FocusControl(kIdChooseCertificate);
}

// ---- the unit's name

// Checked only when the focus went to another of the dialog's fields or to
// "Continuar": leaving for "Salir", for "?" or for another window says
// nothing, and neither does the focus coming back from the check's own box.
void SealRequestDialog::OnUnitNameLeave(const uikit::FocusTarget& to) {
    static_cast<void>(ReadFields(ReadMode::kQuiet));
    static constexpr std::array<int, 9> kCheckedTargets = {kIdCertificateFile,
                                                           kIdRfc,
                                                           kIdCurp,
                                                           kIdHolderName,
                                                           kIdRepresentativeRfc,
                                                           kIdRepresentativeCurp,
                                                           kIdRevocationPassword,
                                                           kIdConfirmation,
                                                           kIdContinue};
    if (to.widget == nullptr || !to.inDialog || checkingUnitName_ ||
        std::find(kCheckedTargets.begin(), kCheckedTargets.end(), to.controlId) ==
            kCheckedTargets.end()) {
        return;
    }
    const FlagScope checking(checkingUnitName_);
    if (unitName_.empty()) {
        FieldError(kUnitNameMissing, kIdUnitName);
    }
}

// ---- Continuar

void SealRequestDialog::OnContinue() {
    if (!ReadFields()) {
        return;
    }
    // Only the RFC changes here (trimmed); the other fields keep exactly what
    // was typed, so that the checks below see it.
    const bool present = validator_.RequiredField(kRfcName, rfc_, message_);
    ControlAs<QLineEdit>(kIdRfc)->setText(uikit::ToQt(rfc_));
    if (!present) {
        uikit::ShowFieldError(this, text::kValidationCaption, message_, uikit::Icon::kStop, kIdRfc);
        Reset();
        return;
    }
    if (!CertificateDataValid() || !UnitNameValid() || !RevocationPasswordValid() ||
        !RepresentativeValid()) {
        return;
    }
    if (!GenerateFiles()) {
        return;
    }
    AfterGeneration();
}

// A certificate whose data fail a check cannot be used: the message names
// the finding and the user has to choose a certificate again.
void SealRequestDialog::InvalidCertificate(std::string_view message) {
    Message(message, text::kErrorCaption, uikit::Icon::kStop);
    Reset();
}

bool SealRequestDialog::CertificateDataValid() {
    bool& holderIsMinor = validation::HolderIsMinor();
    const RfcKind kind = validator_.ClassifyRfc(kRfcName, rfc_, message_);
    if (kind == RfcKind::kInvalid ||
        !validator_.ValidateRfc(*this, kRfcName, rfc_, kind, holderIsMinor,
                                validation::RfcRole::kHolder, message_)) {
        InvalidCertificate(text::Format("Certificado Inválido: \n%s"_w, {message_}));
        return false;
    }
    if (holderIsMinor && representativeRfc_.empty()) {
        InvalidCertificate(
            "Certificado Inválido: Pertenece a un menor de edad, y \nno se cuenta con el RFC del Representante legal"_w);
        return false;
    }
    if (kind == RfcKind::kPersonaMoral && representativeRfc_.empty()) {
        InvalidCertificate(
            "Certificado Inválido: Pertenece a una Persona Moral, y \nno se cuenta con el RFC del Representante legal"_w);
        return false;
    }
    if (kind == RfcKind::kPersonaFisica && !curp_.empty() &&
        !validator_.ValidateCurp(kCurpName, curp_, message_)) {
        InvalidCertificate(text::Format("Certificado Inválido: %s,"_w, {message_}));
        return false;
    }
    if (!representativeRfc_.empty()) {
        // From here on the flag tells whether the representative is a minor.
        const RfcKind representativeKind =
            validator_.ClassifyRfc(kRepresentativeRfcName, representativeRfc_, message_);
        if (representativeKind == RfcKind::kInvalid ||
            !validator_.ValidateRfc(*this, kRepresentativeRfcName, representativeRfc_,
                                    representativeKind, holderIsMinor,
                                    validation::RfcRole::kRepresentative, message_)) {
            InvalidCertificate(text::Format("Certificado Inválido: \n%s"_w, {message_}));
            return false;
        }
        if (!representativeCurp_.empty() &&
            !validator_.ValidateCurp(kRepresentativeCurpName, representativeCurp_, message_)) {
            InvalidCertificate(text::Format("Certificado Inválido: %s,"_w, {message_}));
            return false;
        }
    } else if (!representativeCurp_.empty()) {
        InvalidCertificate(
            "Certificado Inválido: No se puede tener CURPsin el RFC del Representante Legal"_w);
        return false;
    }
    if (holderName_.empty()) {
        InvalidCertificate(
            "Certificado Inválido: No se tiene registrado el Nombre \n o Razón Social, con el identificador correcto"_w);
        return false;
    }
    return true;
}

// The unit's name becomes the request's unit row, which the envelope needs:
// it must be there, exactly as typed.
bool SealRequestDialog::UnitNameValid() {
    if (unitName_.empty()) {
        FieldError(kUnitNameMissing, kIdUnitName);
        return false;
    }
    return CheckPasswordText(kIdUnitName, kUnitName);
}

bool SealRequestDialog::RevocationPasswordValid() {
    if (!CheckPasswordText(kIdRevocationPassword, kPasswordName) ||
        !CheckPasswordText(kIdConfirmation, kConfirmationName)) {
        return false;
    }
    int which = 0;
    if (!validator_.ConfirmMatch(kPasswordName, revocationPassword_, kConfirmationName,
                                 passwordConfirmation_, which, message_)) {
        text::Wipe(revocationPassword_);
        text::Wipe(passwordConfirmation_);
        WriteFields();
        FieldError(message_, kIdRevocationPassword);
        return false;
    }
    if (!validator_.MinimumLength(kPasswordName, revocationPassword_,
                                  limits::kMinimumPasswordLength, message_) ||
        !validator_.LettersAndDigits(kPasswordName, revocationPassword_, message_)) {
        FieldError(message_, kIdRevocationPassword);
        return false;
    }
    return true;
}

// An entity, and a minor, act through a representative who must be an adult
// natural person.
bool SealRequestDialog::RepresentativeValid() {
    if (rfcKind_ != RfcKind::kPersonaMoral && !validation::HolderIsMinor()) {
        return true;
    }
    bool representativeIsMinor = false;
    if (!validator_.ValidateRfc(*this, kRepresentativeRfcName, representativeRfc_,
                                RfcKind::kPersonaFisica, representativeIsMinor,
                                validation::RfcRole::kRepresentative, message_)) {
        FieldError(message_, kIdRepresentativeRfc);
        return false;
    }
    if (representativeIsMinor) {
        FieldError("Verifique el RFC del Representante Legal.\nNo puede ser un menor de edad."_w,
                   kIdRepresentativeRfc);
        return false;
    }
    return true;
}

bool SealRequestDialog::GenerateFiles() {
    const std::string baseName = rfc_ + SealSuffix();

    const crypto::CryptoSession session;
    session.ResetSubjectTable(subject_);
    subject_.rows[crypto::kUniqueIdentifierRow].value =
        crypto::JoinRepresentative(rfc_, representativeRfc_);
    subject_.rows[crypto::kSerialNumberRow].value =
        crypto::JoinRepresentative(curp_, representativeCurp_);
    const bool person = rfcKind_ == RfcKind::kPersonaFisica;
    subject_.rows[person ? crypto::kCommonNameRow : crypto::kOrganizationNameRow].value =
        holderName_;
    subject_.rows[crypto::kOrganizationalUnitRow].value = unitName_;

    const request::KeyGenerationOutcome outcome = request::RunKeyGeneration(
        rfc_, revocationPassword_, subject_, baseName, request::RequestKind::kSeal, rfcKind_);
    if (outcome == request::KeyGenerationOutcome::kNoRevocationCode) {
        FieldError("Verifique la contraseña de revocación.\nNo se puede generar el código."_w,
                   kIdRevocationPassword);
        return false;
    }
    return outcome == request::KeyGenerationOutcome::kGenerated;
}

void SealRequestDialog::AfterGeneration() {
    const uikit::Answer answer = Message(
        "Ahora ya cuenta con un requerimiento de Certificado\nde Sello Digital y su llave privada.\n       ¿Desea generar otro requerimiento?"_w,
        text::kProgramCaption, uikit::Icon::kQuestion, uikit::Buttons::kYesNo);
    const bool another = answer == uikit::Answer::kYes;
    if (!another) {
        Message(
            "Recuerde, que los requerimientos para Certificado\nde Sello Dígital se envían al QTA vía Internet.\nPara ello, debe proceder a ensobretarlos"_w,
            text::kProgramCaption, uikit::Icon::kInformation);
    }
    // The same certificate serves the next unit.
    unitName_.clear();
    text::Wipe(revocationPassword_);
    text::Wipe(passwordConfirmation_);
    WriteFields();
    if (another) {
        FocusControl(kIdUnitName);
    } else {
        accept();
    }
}

}  // namespace seals
