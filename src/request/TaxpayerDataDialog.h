// First step of an advanced-signature request: the taxpayer's RFC, CURP and
// e-mail, a legal representative where the holder needs one, and the
// revocation password. Each field is checked as the user leaves it and
// everything again, in a fixed order, on "Continuar", which then fills the
// request subject and opens the key and request generation dialog.
//
// Ends with the OK result after a generation, with cancel otherwise.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "crypto/SubjectData.h"
#include "uikit/Dialog.h"
#include "validation/FieldValidator.h"

namespace request {

class TaxpayerDataDialog : public uikit::Dialog, public validation::CenturyQuestion {
    Q_OBJECT
  public:
    // Control identifiers.
    static constexpr int kIdRfc = 1001;
    static constexpr int kIdCurp = 1006;
    static constexpr int kIdEmail = 1002;
    static constexpr int kIdIncapacity = 1010;
    static constexpr int kIdRepresentativeRfc = 1007;
    static constexpr int kIdRepresentativeCurp = 1009;
    static constexpr int kIdRevocationPassword = 1003;
    static constexpr int kIdConfirmation = 1004;
    static constexpr int kIdRenewalRequested = 1008;
    static constexpr int kIdContinue = 1000;
    static constexpr int kIdExit = 1028;

    explicit TaxpayerDataDialog(QWidget* parent = nullptr);
    ~TaxpayerDataDialog() override;

    // The century question: a Yes/No box with the question icon over this
    // dialog.
    bool AskYesNo(std::string_view caption, std::string_view question) override;

    // The dialog that produces the renewal file after a request, given the
    // holder's RFC: by default the renewal dialog over the paths of the last
    // generation. Without one, asking for a renewal file reports that its
    // window cannot be opened.
    using RenewalDialogFactory = std::function<std::unique_ptr<QDialog>(const std::string& rfc)>;
    static void SetRenewalDialogFactory(RenewalDialogFactory factory);

  private:
    // An RFC that passed its field-leave check. "Continuar" need not check it
    // again (nor ask the century question twice) while it is trusted and the
    // field still holds it.
    class PassedRfc {
      public:
        void Record(const std::string& rfc) {
            rfc_ = rfc;
            trusted_ = true;
        }
        // Forgotten: the next "Continuar" checks the field.
        void Clear() {
            rfc_.reset();
            trusted_ = false;
        }
        // Kept, but not trusted until the field is entered again with it.
        void Distrust() { trusted_ = false; }
        void Reconsider(const std::string& current) {
            trusted_ = rfc_.has_value() && *rfc_ == current;
        }
        bool Recorded() const { return rfc_.has_value(); }
        bool Covers(const std::string& current) const {
            return trusted_ && rfc_.has_value() && *rfc_ == current;
        }

      private:
        std::optional<std::string> rfc_;
        bool trusted_ = false;
    };

    void CreateControls();
    void CreateHolderRows(const uikit::DialogUnits& units);
    void CreateRepresentativeAndPasswordRows(const uikit::DialogUnits& units);
    void CreateButtons(const uikit::DialogUnits& units);

    // Field-leave checks act only when the focus went to another of the data
    // controls or to "Continuar", and never while another check runs.
    [[nodiscard]] bool LeaveCheckApplies(const uikit::FocusTarget& to, int leftId) const;
    [[nodiscard]] bool RequireText(std::string_view fieldName, std::string& value, int controlId);

    void OnRfcEnter();
    void OnRfcLeave(const uikit::FocusTarget& to);
    void ShowHolderKind();
    void OnRepresentativeRfcLeave(const uikit::FocusTarget& to);
    void OnEmailLeave(const uikit::FocusTarget& to);
    void OnCurpLeave(const uikit::FocusTarget& to, int id, std::string& value);
    void OnIncapacityToggled();
    void OnContinue();

    // The steps of "Continuar", in order. Each shows its own message and
    // returns false (or nothing) when the dialog stays open.
    [[nodiscard]] std::optional<validation::RfcKind> CheckHolderRfc();
    [[nodiscard]] bool CheckRepresentativeNamed();
    [[nodiscard]] bool CheckCurpAndEmail();
    [[nodiscard]] bool CheckRepresentative(validation::RfcKind kind);
    [[nodiscard]] bool CheckRepresentativeCurp();
    [[nodiscard]] bool CheckRevocationPassword();
    // Continuar from the subject on; false when the dialog stays open.
    [[nodiscard]] bool GenerateFiles(validation::RfcKind kind);
    void FinishAfterGeneration();

    void SetRepresentativeFields(bool enabled);

    validation::FieldValidator& validator_;
    std::string& message_;

    // Bound to the controls.
    std::string rfc_;
    std::string curp_;
    std::string email_;
    int incapacity_ = 0;
    std::string representativeRfc_;
    std::string representativeCurp_;
    std::string revocationPassword_;
    std::string confirmation_;
    int renewalRequested_ = 0;

    validation::RfcKind rfcKind_ = validation::RfcKind::kPersonaFisica;
    // True while a field-leave check runs.
    bool busy_ = false;
    PassedRfc holderRfc_;
    PassedRfc representative_;

    // The request subject; alive until the generation dialog has closed.
    crypto::SubjectData subject_;
};

}  // namespace request
