// The renewal file for an existing request: the user names a request file,
// the current advanced-signature certificate, its private key and password,
// and where to write the renewal file (*.ren); "Generar" signs the request
// into it.
//
// Ends with the OK result when the renewal file was written, with cancel
// otherwise ("Salir" or Escape). A failure never changes an existing file.
#pragma once

#include <string>

#include "uikit/Dialog.h"

namespace renewal {

class RenewalRequestDialog : public uikit::Dialog {
    Q_OBJECT
  public:
    // Control identifiers.
    static constexpr int kIdRequestPath = 1018;
    static constexpr int kIdChooseRequest = 1019;
    static constexpr int kIdCertificatePath = 1021;
    static constexpr int kIdChooseCertificate = 1020;
    static constexpr int kIdKeyPath = 1022;
    static constexpr int kIdChooseKey = 1014;
    static constexpr int kIdPassword = 1015;
    static constexpr int kIdRenewalPath = 1017;
    static constexpr int kIdChooseRenewal = 1024;
    static constexpr int kIdGenerate = 1023;
    static constexpr int kIdExit = 2;

    explicit RenewalRequestDialog(QWidget* parent = nullptr);
    ~RenewalRequestDialog() override;

  private:
    void CreateControls();
    void OnChooseRequest();
    void OnChooseCertificate();
    void OnChooseKey();
    void OnChooseRenewalPath();
    void OnGenerate();
    // Every field has text and the password only characters it can be used
    // with; the first failure is reported.
    [[nodiscard]] bool FieldsFilled();
    // The request, the certificate with its key and password, and the RFC
    // rule; the first failure is reported.
    [[nodiscard]] bool ContentsPass();

    // Bound to the controls.
    std::string certificatePath_;
    std::string password_;
    std::string keyPath_;
    std::string requestPath_;
    std::string outputPath_;

    bool outputChosenByDialog_ = false;
    std::string certificateRfc_;
    // Empty until a request has been accepted.
    std::string requestRfc_;
    std::string proposedOutput_;
};

}  // namespace renewal
