// Second step of both request flows: the private key's password and the two
// output paths; "Generar" collects mouse randomness, generates the key pair,
// builds the request from the subject the opener filled and writes the
// request (*.req) and the encrypted private key (*.key).
//
// Ends with the OK result when both files were written, with cancel
// otherwise ("Regresar", a request that cannot be built, or a file the user
// gave up writing).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "crypto/OpenSslHandles.h"

#include "crypto/SubjectData.h"
#include "uikit/Dialog.h"
#include "uikit/SelectFile.h"
#include "validation/FieldValidator.h"

class QGroupBox;

namespace request {

// Which flow opened the dialog. It chooses the confirmation text and the
// naming mode of the request path (a fixed name, or free for seals).
enum class RequestKind : int {
    kAdvancedSignature = 1,
    kSeal = 2,
};

// Advanced-signature requests are saved under the proposed base name; seal
// requests under the name the user types.
uikit::NamingMode NamingModeFor(RequestKind kind);

// The ending of a proposed base name: "_" and the two-digit year, month, day,
// hour and minute of the local time.
std::string LocalTimeSuffix();

// How a hand-off to the key dialog ended.
enum class KeyGenerationOutcome : int {
    kNoRevocationCode,  // the revocation code could not be computed
    kCancelled,         // the key dialog ended without writing both files
    kGenerated,         // the key dialog wrote the request and the key
};

// Puts the revocation code of rfc and revocationPassword into subject's
// challenge password and runs the key dialog on subject. subject's values are
// emptied again on every outcome, so the code never outlives the call.
[[nodiscard]] KeyGenerationOutcome RunKeyGeneration(std::string_view rfc,
                                                    std::string_view revocationPassword,
                                                    crypto::SubjectData& subject,
                                                    std::string baseName, RequestKind kind,
                                                    validation::RfcKind rfcKind);

class KeyRequestDialog : public uikit::Dialog {
    Q_OBJECT
  public:
    // Control identifiers.
    static constexpr int kIdPassword = 1011;
    static constexpr int kIdConfirmation = 1012;
    static constexpr int kIdChooseRequest = 1013;
    static constexpr int kIdChooseKey = 1014;
    static constexpr int kIdRequestPath = 1015;
    static constexpr int kIdKeyPath = 1016;
    static constexpr int kIdGenerate = 1010;
    static constexpr int kIdBack = 2;

    // Seed bytes collected from the mouse before every key generation.
    static constexpr int kSeedSamples = 1024;

    // baseName is the proposed file name without extension; subject holds
    // the request's rows and revocation code and must outlive the dialog.
    KeyRequestDialog(QWidget* parent, std::string baseName, RequestKind kind,
                     validation::RfcKind rfcKind, const crypto::SubjectData& subject);
    ~KeyRequestDialog() override;

    const std::string& BaseName() const { return baseName_; }
    RequestKind Kind() const { return kind_; }
    const crypto::SubjectData& Subject() const { return subject_; }
    const std::string& RequestPath() const { return requestPath_; }
    const std::string& KeyPath() const { return keyPath_; }
    validation::RfcKind TaxpayerRfcKind() const { return rfcKind_; }

  private:
    // The wait cursor of the slow steps, lifted while a message box is up.
    class BusyCursor;

    void CreateControls();
    QGroupBox* CreateTexts(const uikit::DialogUnits& units);
    void CreatePathRows(const uikit::DialogUnits& units);
    void CreateButtons(const uikit::DialogUnits& units);
    void FitToTexts(const uikit::DialogUnits& units, QGroupBox* frame);
    void ProposePaths();
    void OnChooseRequestPath();
    void OnChooseKeyPath();
    void OnGenerate();
    [[nodiscard]] bool PasswordPasses();
    [[nodiscard]] bool PathsMayBeWritten();
    [[nodiscard]] bool PathGiven(std::string_view fieldName, const std::string& path, int chooseId);
    [[nodiscard]] bool MayOverwrite(const std::string& path, std::string_view question);
    [[nodiscard]] bool Confirmed();
    [[nodiscard]] bool SeedCollected();
    enum class GenerationOutcome {
        kStayOpen,    // key generation failed; "Generar" may be pressed again
        kWritten,     // both files exist
        kNotWritten,  // the request could not be built or a file was given up
    };
    [[nodiscard]] GenerationOutcome GenerateAndWrite(std::string_view keyPassword);
    [[nodiscard]] bool BuildRequest(BusyCursor& cursor, const crypto::PkeyPtr& key,
                                    std::string& request);
    // Runs attempt until it succeeds (returns no question) or the user
    // answers No to the question it returns; true when it succeeded.
    [[nodiscard]] bool WriteWithRetry(BusyCursor& cursor, std::string_view caption,
                                      const std::function<std::optional<std::string>()>& attempt);
    [[nodiscard]] bool WriteRequestFile(BusyCursor& cursor, std::string_view request);
    [[nodiscard]] bool WriteKeyFile(BusyCursor& cursor, const crypto::PkeyPtr& key,
                                    std::string_view keyPassword);

    std::string baseName_;
    RequestKind kind_;
    validation::RfcKind rfcKind_;
    const crypto::SubjectData& subject_;

    // Bound to the controls.
    std::string password_;
    std::string confirmation_;
    std::string requestPath_;
    std::string keyPath_;

    bool requestPathChosen_ = false;
    bool keyPathChosen_ = false;
    bool lastSelectionConfirmed_ = false;
};

}  // namespace request
