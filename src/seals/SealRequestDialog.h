// Digital seal requests: the taxpayer's identity is read from an
// advanced-signature (FEA) certificate, never typed. The user names the unit
// or branch and chooses a revocation password; "Continuar" checks the
// certificate's data and the password, fills the request subject and opens
// the key and request generation dialog in its seal form. After each request
// the dialog offers another one for the same certificate.
//
// Ends with the OK result when the user stops after a request, with cancel
// on "Salir".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "crypto/SubjectData.h"
#include "crypto/SubjectElements.h"
#include "uikit/Dialog.h"
#include "validation/FieldValidator.h"

namespace seals {

class SealRequestDialog : public uikit::Dialog, public validation::CenturyQuestion {
    Q_OBJECT
  public:
    // Control identifiers.
    static constexpr int kIdCertificateFile = 1045;
    static constexpr int kIdChooseCertificate = 1047;
    static constexpr int kIdRfc = 1001;
    static constexpr int kIdCurp = 1006;
    static constexpr int kIdNameLabel = 1066;
    static constexpr int kIdHolderName = 1057;
    static constexpr int kIdRepresentativeRfc = 1007;
    static constexpr int kIdRepresentativeCurp = 1009;
    static constexpr int kIdUnitLabel = 1067;
    static constexpr int kIdUnitName = 1059;
    static constexpr int kIdRevocationPassword = 1003;
    static constexpr int kIdConfirmation = 1062;
    static constexpr int kIdContinue = 1064;
    static constexpr int kIdExit = 2;

    explicit SealRequestDialog(QWidget* parent = nullptr);
    ~SealRequestDialog() override;

    // The century question: a Yes/No box with the question icon over this
    // dialog.
    bool AskYesNo(std::string_view caption, std::string_view question) override;

    validation::RfcKind TaxpayerRfcKind() const { return rfcKind_; }
    bool CertificateChosen() const { return certificateChosen_; }

  private:
    // One member bound to its edit, with the most characters it holds
    // (0: no limit).
    struct Field {
        int id;
        std::string* member;
        int maximum;
    };
    enum class ReadMode {
        kReport,  // stop at a text longer than its member, with a message
        kQuiet,   // skip such a text; the member keeps its value
    };

    void CreateControls();
    [[nodiscard]] bool ReadFields(ReadMode mode = ReadMode::kReport);
    void WriteFields();

    void OnChooseCertificate();
    // The identity of the chosen certificate into the fields; false with a
    // message in the message area when the certificate is refused.
    [[nodiscard]] bool ShowCertificate();
    void ShowHolderName(const crypto::SubjectElements& subject);
    void RefuseCertificate();
    void Reset();

    void OnUnitNameLeave(const uikit::FocusTarget& to);

    void OnContinue();
    [[nodiscard]] bool CertificateDataValid();
    [[nodiscard]] bool UnitNameValid();
    [[nodiscard]] bool RevocationPasswordValid();
    [[nodiscard]] bool RepresentativeValid();
    void InvalidCertificate(std::string_view message);
    // Fills the subject and runs the generation dialog; true when both files
    // were written.
    [[nodiscard]] bool GenerateFiles();
    void AfterGeneration();

    validation::FieldValidator& validator_;
    std::string& message_;
    std::vector<Field> fields_;

    // Bound to the controls.
    std::string certificateFile_;
    std::string rfc_;
    std::string curp_;
    std::string representativeCurp_;
    std::string holderName_;
    std::string representativeRfc_;
    std::string revocationPassword_;
    std::string passwordConfirmation_;
    std::string unitName_;

    validation::RfcKind rfcKind_ = validation::RfcKind::kPersonaFisica;
    bool checkingUnitName_ = false;
    bool certificateChosen_ = false;

    // The request subject; alive until the generation dialog has closed.
    crypto::SubjectData subject_;
};

}  // namespace seals
