/*
 * Collects a certificate holder's RFC, CURP, e-mail address, incapacity flag, legal
 * representative's RFC and CURP and a revocation password, and then hands them to the key dialog.
 * Each field is checked when the focus leaves it for another data control, and all of them are
 * checked again in a fixed order when "Continuar" is pressed. The busy_ flag, set through
 * BusyScope, stops leave checks from firing while a check moves the focus. holderRfc_ and
 * representative_ remember RFCs that passed a leave check, so the later checks can skip them.
 * Member values are read from the bound controls with ReadControls before use and pushed back with
 * WriteControls after changes. Once generation succeeds, the dialog can open the renewal dialog
 * through a replaceable factory.
 */
#include "request/TaxpayerDataDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "crypto/CryptoSession.h"
#include "renewal/RenewalDialog.h"
#include "request/CurrentFilePaths.h"
#include "request/KeyRequestDialog.h"
#include "text/Captions.h"
#include "text/Cp1252.h"
#include "text/Format.h"
#include "text/Limits.h"
#include "uikit/Switches.h"
#include "uikit/Text.h"

namespace request {

namespace {

using validation::RfcKind;

// Field names passed to the validator. The validator uses them in the messages it builds.
constexpr std::string_view kRfcName = "Registro Federal de Contribuyente"_w;
constexpr std::string_view kRepresentativeRfcName = "RFC del Representante Legal"_w;
constexpr std::string_view kEmailName = "Correo electrónico"_w;
constexpr std::string_view kCurpName = "Clave Única de Registro Poblacional"_w;
constexpr std::string_view kRepresentativeCurpName = "CURP del Representante Legal"_w;

// The factory lives in a function-local static, so SetRenewalDialogFactory can replace it for
// every later dialog. By default it builds a RenewalDialog from the current request and renewal
// paths, with a callback that stores the chosen renewal path back into CurrentPaths().
TaxpayerDataDialog::RenewalDialogFactory& RenewalFactory() {
    static TaxpayerDataDialog::RenewalDialogFactory factory =
        [](const std::string& rfc) -> std::unique_ptr<QDialog> {
        const CurrentFilePaths& paths = CurrentPaths();
        return std::make_unique<renewal::RenewalDialog>(
            nullptr, rfc, paths.requestPath, paths.renewalPath,
            [](const std::string& renewalPath) { CurrentPaths().renewalPath = renewalPath; });
    };
    return factory;
}

// Sets a flag for the life of the scope and clears it on every way out.
class BusyScope {
  public:
    // Holds a reference, so the flag must outlive the scope. Copying is deleted because a copy's
    // destructor would clear the flag early.
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& busy_;
};

}  // namespace

TaxpayerDataDialog::TaxpayerDataDialog(QWidget* parent)
    : uikit::Dialog(parent),
      validator_(validation::FieldValidator::Instance()),
      message_(validation::MessageArea()) {
    setWindowTitle(uikit::ToQt("Solicitud del Certificado de Firma Electrónica Avanzada"_w));
    CreateControls();

    // Each member is tied to the control with the same id, so ReadControls and WriteControls move
    // values between the two.
    BindText(kIdRfc, rfc_);
    BindText(kIdCurp, curp_);
    BindText(kIdEmail, email_);
    BindCheck(kIdIncapacity, incapacity_);
    BindText(kIdRepresentativeRfc, representativeRfc_);
    BindText(kIdRepresentativeCurp, representativeCurp_);
    BindText(kIdRevocationPassword, revocationPassword_);
    BindText(kIdConfirmation, confirmation_);
    BindCheck(kIdRenewalRequested, renewalRequested_);

    // Entering the RFC field passes its current text to holderRfc_.Reconsider. The leave handler
    // then records the value again if it passes.
    OnFocusEnter(kIdRfc, [this] { OnRfcEnter(); });
    OnFocusLeave(kIdRfc, [this](const uikit::FocusTarget& to) { OnRfcLeave(to); });
    OnFocusLeave(kIdRepresentativeRfc,
                 [this](const uikit::FocusTarget& to) { OnRepresentativeRfcLeave(to); });
    OnFocusLeave(kIdEmail, [this](const uikit::FocusTarget& to) { OnEmailLeave(to); });
    // One handler serves both CURP fields. It receives the control id and the member to check, so
    // errors land on the right control.
    OnFocusLeave(kIdCurp,
                 [this](const uikit::FocusTarget& to) { OnCurpLeave(to, kIdCurp, curp_); });
    OnFocusLeave(kIdRepresentativeCurp, [this](const uikit::FocusTarget& to) {
        OnCurpLeave(to, kIdRepresentativeCurp, representativeCurp_);
    });
    OnClicked(kIdIncapacity, [this] { OnIncapacityToggled(); });
    OnClicked(kIdContinue, [this] { OnContinue(); });
    OnClicked(kIdExit, [this] { reject(); });

    // Shows the members' initial values in the freshly created controls.
    WriteControls();
}

TaxpayerDataDialog::~TaxpayerDataDialog() {
    // The two password members are wiped when the dialog goes away, whatever way it ended.
    text::Wipe(revocationPassword_);
    text::Wipe(confirmation_);
}

void TaxpayerDataDialog::SetRenewalDialogFactory(RenewalDialogFactory factory) {
    RenewalFactory() = std::move(factory);
}

void TaxpayerDataDialog::CreateControls() {
    const uikit::DialogUnits units = Units();

    // Frames first, so that they lie beneath the controls.
    units.Place(uikit::MakeGroup(this), 7, 3, 343, 80);
    units.Place(uikit::MakeGroup(this), 7, 86, 343, 28);
    units.Place(uikit::MakeGroup(this), 7, 117, 343, 46);

    // Created in tab order.
    CreateHolderRows(units);
    CreateRepresentativeAndPasswordRows(units);
    CreateButtons(units);

    // The check boxes and the representative fields start disabled.
    EnableControl(kIdIncapacity, false);
    EnableControl(kIdRepresentativeRfc, false);
    EnableControl(kIdRepresentativeCurp, false);
    // Renewal stays off unless the program was started with it on.
    EnableControl(kIdRenewalRequested, uikit::RenewalEnabled());

    // Fixes the dialog to 357 by 193 dialog units around the placed children.
    uikit::FixSizeAroundChildren(*this, units, 357, 193);
}

// RFC, CURP, e-mail and the incapacity box.
void TaxpayerDataDialog::CreateHolderRows(const uikit::DialogUnits& units) {
    using uikit::LetterCase;
    units.Place(uikit::MakeLabel(this, "Registro Federal de Contribuyente: "_w), 14, 15, 126, 8);
    units.Place(
        uikit::MakeEdit(this, kIdRfc,
                        {.limit = limits::kRfcFieldLength, .letterCase = LetterCase::kUpper}),
        144, 13, 76, 12);
    units.Place(uikit::MakeLabel(this, "CURP : "_w), 14, 31, 126, 8);
    units.Place(
        uikit::MakeEdit(this, kIdCurp,
                        {.limit = limits::kCurpFieldLength, .letterCase = LetterCase::kUpper}),
        144, 29, 100, 12);
    units.Place(uikit::MakeLabel(this, "Correo Electrónico:"_w), 14, 47, 126, 8);
    units.Place(
        uikit::MakeEdit(this, kIdEmail,
                        {.limit = limits::kEmailFieldLength, .letterCase = LetterCase::kLower}),
        144, 45, 198, 12);
    auto* incapacity = uikit::MakeCheckBox(
        this, kIdIncapacity,
        "Personas físicas que carezcan de capacidad de ejercicio o tengan restricciones a la misma"_w);
    units.Place(incapacity, 14, 64, 330, 12);
    // The check box's text can be wider than the 330 units it is given. In that case the box grows
    // to its size hint, so the text is not cut off.
    if (incapacity->sizeHint().width() > incapacity->width()) {
        incapacity->resize(incapacity->sizeHint().width(), incapacity->height());
    }
}

void TaxpayerDataDialog::CreateRepresentativeAndPasswordRows(const uikit::DialogUnits& units) {
    using uikit::LetterCase;
    units.Place(uikit::MakeLabel(this, "Representante Legal           RFC :"_w), 14, 98, 126, 8);
    units.Place(
        uikit::MakeEdit(this, kIdRepresentativeRfc,
                        {.limit = limits::kRfcFieldLength, .letterCase = LetterCase::kUpper}),
        144, 96, 76, 12);
    units.Place(uikit::MakeLabel(this, "CURP :"_w), 228, 98, 26, 8);
    units.Place(
        uikit::MakeEdit(this, kIdRepresentativeCurp,
                        {.limit = limits::kCurpFieldLength, .letterCase = LetterCase::kUpper}),
        256, 96, 86, 12);

    units.Place(uikit::MakeLabel(this, "Contraseña de Revocación:"_w), 14, 129, 126, 8);
    units.Place(uikit::MakeEdit(this, kIdRevocationPassword,
                                {.limit = limits::kPasswordFieldLength, .password = true}),
                144, 127, 120, 12);
    units.Place(uikit::MakeLabel(this, "Confirmación de la Contraseña:"_w), 14, 145, 126, 8);
    units.Place(uikit::MakeEdit(this, kIdConfirmation,
                                {.limit = limits::kPasswordFieldLength, .password = true}),
                144, 143, 120, 12);
}

// The renewal box and the two buttons.
void TaxpayerDataDialog::CreateButtons(const uikit::DialogUnits& units) {
    units.Place(uikit::MakeCheckBox(this, kIdRenewalRequested, "Solicitud de Renovación"_w), 14,
                172, 120, 12);
    auto* next = uikit::MakeButton(this, kIdContinue, "Continuar"_w);
    // "Continuar" is the default button, so Enter presses it unless another auto-default button
    // has the focus.
    next->setAutoDefault(true);
    next->setDefault(true);
    units.Place(next, 240, 171, 50, 14);
    auto* exit = uikit::MakeButton(this, kIdExit, "Salir"_w);
    exit->setAutoDefault(true);  // Enter presses the button that has the focus
    units.Place(exit, 297, 171, 50, 14);
}

bool TaxpayerDataDialog::AskYesNo(std::string_view caption, std::string_view question) {
    return Message(question, caption, uikit::Icon::kQuestion, uikit::Buttons::kYesNo) ==
           uikit::Answer::kYes;
}

// A leave check runs only when the focus moves to a different data control of this dialog and no
// other check is running. Moving to "Salir", to another window or to nothing skips it, so the user
// can always exit without a field error.
bool TaxpayerDataDialog::LeaveCheckApplies(const uikit::FocusTarget& to, int leftId) const {
    static constexpr std::array<int, 10> kDataControls = {kIdRfc,
                                                          kIdCurp,
                                                          kIdEmail,
                                                          kIdIncapacity,
                                                          kIdRepresentativeRfc,
                                                          kIdRepresentativeCurp,
                                                          kIdRevocationPassword,
                                                          kIdConfirmation,
                                                          kIdRenewalRequested,
                                                          kIdContinue};
    // to.controlId == leftId covers the focus coming back to the same control, for example after a
    // message box closes.
    if (to.widget == nullptr || !to.inDialog || busy_ || to.controlId == leftId) {
        return false;
    }
    return std::find(kDataControls.begin(), kDataControls.end(), to.controlId) !=
           kDataControls.end();
}

void TaxpayerDataDialog::SetRepresentativeFields(bool enabled) {
    // The representative values are emptied whether the fields are being enabled or disabled.
    representativeRfc_.clear();
    representativeCurp_.clear();
    EnableControl(kIdRepresentativeRfc, enabled);
    EnableControl(kIdRepresentativeCurp, enabled);
}

// A field that must not be empty. The trimmed text goes back to its control;
// when the field is empty the message is shown with the focus on it, else the
// controls are read again.
bool TaxpayerDataDialog::RequireText(std::string_view fieldName, std::string& value,
                                     int controlId) {
    // RequiredField trims value. WriteControls shows the trimmed text before any error, and
    // ReadControls afterwards resyncs every member from its control.
    const bool present = validator_.RequiredField(fieldName, value, message_);
    WriteControls();
    if (!present) {
        FieldError(message_, controlId);
        return false;
    }
    ReadControls();
    return true;
}

void TaxpayerDataDialog::OnRfcEnter() {
    ReadControls();
    holderRfc_.Reconsider(rfc_);
}

void TaxpayerDataDialog::OnRfcLeave(const uikit::FocusTarget& to) {
    ReadControls();
    // The representative's record is cleared on every leave of the holder's RFC, even when the
    // check is skipped. A changed holder therefore forces the representative to be validated again
    // on "Continuar".
    representative_.Clear();
    if (!LeaveCheckApplies(to, kIdRfc)) {
        return;
    }
    const BusyScope busy(busy_);

    if (!RequireText(kRfcName, rfc_, kIdRfc)) {
        return;
    }

    // Stored in the member, because ShowHolderKind and the enabling of the fields follow the last
    // RFC that passed this check.
    rfcKind_ = validator_.ClassifyRfc(kRfcName, rfc_, message_);
    if (rfcKind_ == RfcKind::kInvalid) {
        FieldError(message_, kIdRfc);
        return;
    }
    // A failure here is reported when "Continuar" checks the RFC again.
    if (!validator_.ValidateRfc(*this, kRfcName, rfc_, rfcKind_, validation::HolderIsMinor(),
                                validation::RfcRole::kHolder, message_)) {
        return;
    }
    // The RFC is recorded, and the fields are reshaped, only after every check passed.
    holderRfc_.Record(rfc_);
    ShowHolderKind();
}

// The fields that the holder's kind of RFC calls for, after it passed.
void TaxpayerDataDialog::ShowHolderKind() {
    if (rfcKind_ == RfcKind::kPersonaMoral) {
        // An entity has no CURP.
        if (QWidget* curp = Control(kIdCurp); curp != nullptr && curp->hasFocus()) {
            FocusControl(kIdEmail);
        }
        EnableControl(kIdCurp, false);
        curp_.clear();
    } else {
        EnableControl(kIdCurp, true);
    }
    // Every time the RFC passes, the incapacity box is unticked.
    incapacity_ = 0;

    if (rfcKind_ == RfcKind::kPersonaFisica && !validation::HolderIsMinor()) {
        // An adult needs no representative unless the incapacity box is ticked.
        SetRepresentativeFields(false);
        EnableControl(kIdIncapacity, true);
        // Writing and then reading again makes the members match the controls after the
        // representative values were cleared.
        WriteControls();
        ReadControls();
        representative_.Clear();
    } else {
        // An entity or a minor acts through a representative.
        SetRepresentativeFields(true);
        EnableControl(kIdIncapacity, false);
        incapacity_ = 0;
    }
    WriteControls();
    ReadControls();
}

void TaxpayerDataDialog::OnRepresentativeRfcLeave(const uikit::FocusTarget& to) {
    ReadControls();
    if (!LeaveCheckApplies(to, kIdRepresentativeRfc)) {
        return;
    }
    const BusyScope busy(busy_);

    // An empty representative RFC is reported as missing, and any earlier record of it is dropped.
    if (!RequireText(kRepresentativeRfcName, representativeRfc_, kIdRepresentativeRfc)) {
        representative_.Clear();
        return;
    }
    bool representativeIsMinor = false;
    if (validator_.ValidateRfc(*this, kRepresentativeRfcName, representativeRfc_,
                               RfcKind::kPersonaFisica, representativeIsMinor,
                               validation::RfcRole::kRepresentative, message_)) {
        // The record lets CheckRepresentative skip checking this RFC again unless it changes.
        representative_.Record(representativeRfc_);
    } else {
        representative_.Clear();
        FieldError(message_, kIdRepresentativeRfc);
    }
}

void TaxpayerDataDialog::OnEmailLeave(const uikit::FocusTarget& to) {
    ReadControls();
    if (!LeaveCheckApplies(to, kIdEmail)) {
        return;
    }
    const BusyScope busy(busy_);

    if (!RequireText(kEmailName, email_, kIdEmail)) {
        return;
    }
    if (!validator_.ValidateEmail(kEmailName, email_, message_)) {
        FieldError(message_, kIdEmail);
    }
}

// id and value belong to the same field, either the holder's CURP or the representative's.
void TaxpayerDataDialog::OnCurpLeave(const uikit::FocusTarget& to, int id, std::string& value) {
    ReadControls();
    if (!LeaveCheckApplies(to, id)) {
        return;
    }
    const BusyScope busy(busy_);

    // The CURP is optional.
    if (value.empty()) {
        return;
    }
    if (!validator_.ValidateCurp(kCurpName, value, message_)) {
        FieldError(message_, id);
    }
}

void TaxpayerDataDialog::OnIncapacityToggled() {
    ReadControls();
    // Ticking the box enables the representative fields and keeps what they hold. Unticking it
    // empties and disables them.
    if (incapacity_ != 0) {
        EnableControl(kIdRepresentativeRfc, true);
        EnableControl(kIdRepresentativeCurp, true);
    } else {
        SetRepresentativeFields(false);
    }
    WriteControls();
}

void TaxpayerDataDialog::OnContinue() {
    // Controls are read first, so the checks see what is on screen even when Enter was pressed
    // inside a field.
    ReadControls();
    std::optional<RfcKind> kind;
    {
        // Moving the focus to a fault starts no leave check of the field
        // left, which would report another fault and take the focus away.
        const BusyScope busy(busy_);
        // The checks run in this order and stop at the first failure. Each failure has already
        // shown its message and placed the focus.
        kind = CheckHolderRfc();
        if (!kind.has_value() || !CheckRepresentativeNamed() || !CheckCurpAndEmail() ||
            !CheckRepresentative(*kind) || !CheckRevocationPassword()) {
            return;
        }
    }
    // busy_ is cleared again before generation starts. kind is kept from CheckHolderRfc.
    if (GenerateFiles(*kind)) {
        FinishAfterGeneration();
    }
}

// The holder's RFC: present, of a known kind, and valid unless it passed its
// leave check unchanged. A minor must name a representative.
std::optional<RfcKind> TaxpayerDataDialog::CheckHolderRfc() {
    // A missing RFC also drops the representative's record, so the representative is checked again
    // next time.
    if (!RequireText(kRfcName, rfc_, kIdRfc)) {
        representative_.Clear();
        return std::nullopt;
    }
    // Kept locally: the field-enabling state follows the last RFC leave.
    const RfcKind kind = validator_.ClassifyRfc(kRfcName, rfc_, message_);
    if (kind == RfcKind::kInvalid) {
        representative_.Clear();
        FieldError(message_, kIdRfc);
        return std::nullopt;
    }
    // An RFC that passed its leave check unchanged is returned without calling ValidateRfc again.
    if (holderRfc_.Covers(rfc_)) {
        return kind;
    }
    if (!validator_.ValidateRfc(*this, kRfcName, rfc_, kind, validation::HolderIsMinor(),
                                validation::RfcRole::kHolder, message_)) {
        FieldError(message_, kIdRfc);
        return std::nullopt;
    }
    // A minor with no representative is put into the representative layout: fields enabled,
    // incapacity box off. The error is then shown on the representative's RFC.
    if (validation::HolderIsMinor() && representativeRfc_.empty()) {
        SetRepresentativeFields(true);
        EnableControl(kIdIncapacity, false);
        incapacity_ = 0;
        WriteControls();
        representative_.Clear();
        FieldError("Para menores de edad es obligatorio el RFC del Representante Legal"_w,
                   kIdRepresentativeRfc);
        return std::nullopt;
    }
    return kind;
}

// A ticked incapacity box needs a representative, who is not the holder.
bool TaxpayerDataDialog::CheckRepresentativeNamed() {
    // Example: incapacity ticked and representative RFC empty shows the message and puts the focus
    // on the box.
    if (incapacity_ != 0 && representativeRfc_.empty()) {
        Message(
            "Para personas con Incapacidad de ejercicio o con \nrestricción del mismo es obligatorio el RFC del \nRepresentante Legal"_w,
            text::kValidationCaption, uikit::Icon::kStop);
        FocusControl(kIdIncapacity);
        ReadControls();
        return false;
    }
    // rfc_ is non-empty here because CheckHolderRfc required it, so this only rejects a
    // representative RFC equal to the holder's.
    if (rfc_ == representativeRfc_) {
        Message(
            "El RFC del Representante Legal debe ser diferente del \nRFC del titular del certificado"_w,
            text::kValidationCaption, uikit::Icon::kStop);
        FocusControl(kIdRepresentativeRfc);
        ReadControls();
        return false;
    }
    return true;
}

// The optional CURP, then the e-mail address.
bool TaxpayerDataDialog::CheckCurpAndEmail() {
    // An empty CURP is accepted. Only a CURP that was entered is validated.
    if (!curp_.empty() && !validator_.ValidateCurp(kCurpName, curp_, message_)) {
        FieldError(message_, kIdCurp);
        return false;
    }
    if (!RequireText(kEmailName, email_, kIdEmail)) {
        return false;
    }
    if (!validator_.ValidateEmail(kEmailName, email_, message_)) {
        // Pushes the e-mail text back to its control before the error moves the focus there.
        WriteControls();
        FieldError(message_, kIdEmail);
        return false;
    }
    return true;
}

// The representative: required and valid for an entity, a minor or a person
// with restricted capacity; not allowed otherwise.
bool TaxpayerDataDialog::CheckRepresentative(RfcKind kind) {
    const bool holderIsMinor = validation::HolderIsMinor();
    // A representative named for a person with restricted capacity must be
    // valid too, even when the field was never left (Enter pressed inside
    // it). A representative's RFC changed since it passed its leave check is
    // checked again; one emptied since, with its CURP left behind, is
    // reported by the CURP's check below.
    const bool emptiedBesideCurp =
        representative_.Recorded() && representativeRfc_.empty() && !representativeCurp_.empty();
    // An entity, a minor or a ticked incapacity box needs a valid representative. The RFC is
    // validated only when representative_ does not already cover its current value.
    if ((kind == RfcKind::kPersonaMoral || holderIsMinor || incapacity_ != 0) &&
        !representative_.Covers(representativeRfc_) && !emptiedBesideCurp) {
        // An empty representative RFC fails the length rule here.
        bool representativeIsMinor = false;
        if (!validator_.ValidateRfc(*this, kRepresentativeRfcName, representativeRfc_,
                                    RfcKind::kPersonaFisica, representativeIsMinor,
                                    validation::RfcRole::kRepresentative, message_)) {
            FieldError(message_, kIdRepresentativeRfc);
            return false;
        }
    }
    // An adult natural person without incapacity may not have a representative. The fields are
    // emptied and the incapacity box is enabled again before the failure is returned.
    if (kind == RfcKind::kPersonaFisica && !holderIsMinor && incapacity_ == 0 &&
        !representativeRfc_.empty()) {
        Message(
            "No se permite Representante Legal en los casos:\n1. El contribuyente no es menor de edad \n2. No se indique carencia o restricción de la capacidad de ejercicio\n"_w,
            text::kValidationCaption, uikit::Icon::kStop);
        SetRepresentativeFields(false);
        incapacity_ = 0;
        EnableControl(kIdIncapacity, true);
        WriteControls();
        return false;
    }
    return CheckRepresentativeCurp();
}

// The representative's optional CURP, which needs the representative's RFC.
bool TaxpayerDataDialog::CheckRepresentativeCurp() {
    if (representativeCurp_.empty()) {
        return true;
    }
    // A representative CURP without the representative's RFC is rejected before the CURP itself is
    // validated.
    if (representativeRfc_.empty()) {
        FieldError("Debe proporcionar el RFC del Representante Legal"_w, kIdRepresentativeCurp);
        return false;
    }
    if (!validator_.ValidateCurp(kRepresentativeCurpName, representativeCurp_, message_)) {
        FieldError(message_, kIdRepresentativeCurp);
        return false;
    }
    return true;
}

// At least 8 characters, letters and digits, confirmed exactly; a mismatch
// empties both fields.
bool TaxpayerDataDialog::CheckRevocationPassword() {
    // Both fields go through CheckPasswordText first. Only then are length, characters and match
    // checked, on the password alone until the final comparison.
    if (!CheckPasswordText(kIdRevocationPassword, "Contraseña de Revocación"_w) ||
        !CheckPasswordText(kIdConfirmation, "Confirmación de la Contraseña"_w)) {
        return false;
    }
    if (!validator_.MinimumLength("Contraseña de Revocación"_w, revocationPassword_,
                                  limits::kMinimumPasswordLength, message_)) {
        FieldError(message_, kIdRevocationPassword);
        return false;
    }
    if (!validator_.LettersAndDigits("Clave de Revocación"_w, revocationPassword_, message_)) {
        FieldError(message_, kIdRevocationPassword);
        return false;
    }
    int which = 0;
    if (!validator_.ConfirmMatch("Contraseña de Revocación"_w, revocationPassword_,
                                 "Confirmación de Contraseña"_w, confirmation_, which, message_)) {
        // A mismatch wipes both entries and clears them on screen, so the user types the password
        // and its confirmation again.
        text::Wipe(revocationPassword_);
        text::Wipe(confirmation_);
        WriteControls();
        FieldError(message_, kIdRevocationPassword);
        return false;
    }
    return true;
}

bool TaxpayerDataDialog::GenerateFiles(validation::RfcKind kind) {
    // The session object lives until GenerateFiles returns, which covers the reset of the subject
    // table and the whole key generation.
    const crypto::CryptoSession session;
    // The table is reset first. Then only the identifier, serial number and e-mail rows are
    // filled, each holder value joined with the representative's value.
    session.ResetSubjectTable(subject_);
    subject_.rows[crypto::kUniqueIdentifierRow].value =
        crypto::JoinRepresentative(rfc_, representativeRfc_);
    subject_.rows[crypto::kSerialNumberRow].value =
        crypto::JoinRepresentative(curp_, representativeCurp_);
    subject_.rows[crypto::kEmailAddressRow].value = email_;

    // The proposed base name is the holder's RFC followed by LocalTimeSuffix. RunKeyGeneration
    // empties subject_'s values again on every outcome.
    const KeyGenerationOutcome outcome =
        RunKeyGeneration(rfc_, revocationPassword_, subject_, rfc_ + LocalTimeSuffix(),
                         RequestKind::kAdvancedSignature, kind);
    // Without a revocation code the key dialog never opened, so the error points at the revocation
    // password.
    if (outcome == KeyGenerationOutcome::kNoRevocationCode) {
        FieldError("Verifique la contraseña de revocación.\nNo se puede generar el código."_w,
                   kIdRevocationPassword);
        return false;
    }
    if (outcome != KeyGenerationOutcome::kGenerated) {
        // The data stay for another attempt; the RFC is checked again.
        holderRfc_.Distrust();
        representative_.Clear();
        return false;
    }
    return true;
}

void TaxpayerDataDialog::FinishAfterGeneration() {
    // Without a renewal request the dialog reports the result and closes with the OK result.
    if (renewalRequested_ == 0) {
        Message(
            "Ahora ya cuenta con un requerimiento digital y su clave privada.\nProceda a entregarlo a un agente certificador"_w,
            text::kProgramCaption);
        accept();
        return;
    }
    const uikit::Answer answer = Message(
        "Ahora ya cuenta con un requerimiento digital y su clave privada.\nPara el trámite de renovación, se puede obtener otro archivo con \nel requerimiento en un formato para enviarlo al QTA por Internet.\n\n                     ¿Desea generarlo?\n\nPuede hacer este proceso posteriormente, o bien, entregar el\narchivo de requerimiento (*.req) a un agente certificador personalmente"_w,
        text::kProgramCaption, uikit::Icon::kNone, uikit::Buttons::kYesNo);
    if (answer == uikit::Answer::kYes) {
        std::unique_ptr<QDialog> renewal;
        // The factory can be empty after SetRenewalDialogFactory, or it can return no dialog. Both
        // cases show the same error.
        if (const RenewalDialogFactory& factory = RenewalFactory(); factory) {
            renewal = factory(rfc_);
        }
        if (renewal == nullptr) {
            Message("No se puede abrir la ventana de Renovación"_w, text::kProgramCaption,
                    uikit::Icon::kStop);
        } else {
            renewal->exec();
        }
    }
    // The dialog closes with the OK result whatever the answer, and also when the renewal dialog
    // could not be opened, because the request and key were already written.
    accept();
}

}  // namespace request
