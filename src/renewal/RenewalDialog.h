// The renewal file right after a request: the request just written is signed
// with the taxpayer's current advanced-signature certificate and its private
// key into a *.ren file, which is sent over the Internet instead of being
// presented in person.
//
// Ends with the OK result when the renewal file was written, with cancel
// otherwise. The request and key files of the generation are never changed.
#pragma once

#include <functional>
#include <string>

#include "uikit/Dialog.h"

namespace renewal {

class RenewalDialog : public uikit::Dialog {
    Q_OBJECT
  public:
    // Control identifiers.
    static constexpr int kIdCertificatePath = 1010;
    static constexpr int kIdChooseCertificate = 1009;
    static constexpr int kIdKeyPath = 1013;
    static constexpr int kIdChooseKey = 1012;
    static constexpr int kIdPassword = 1011;
    static constexpr int kIdRenewalPath = 1027;
    static constexpr int kIdChooseRenewal = 1024;
    static constexpr int kIdGenerate = 1017;
    static constexpr int kIdCancel = 2;

    // Told the output path once Generar's checks pass, before signing; the
    // request generation keeps it as its renewal path.
    using RenewalPathUsed = std::function<void(const std::string& renewalPath)>;

    // requestRfc: the RFC the request was made for (at most 13 characters);
    // requestPath: the request file to sign; proposedRenewalPath: the output
    // shown until the user chooses another one. Paths are Windows-1252.
    RenewalDialog(QWidget* parent, std::string requestRfc, std::string requestPath,
                  std::string proposedRenewalPath, RenewalPathUsed renewalPathUsed = {});
    ~RenewalDialog() override;

    // The output path in the field: the proposed one or the one chosen.
    const std::string& RenewalFile() const { return renewalFile_; }

  private:
    void CreateControls();
    void OnChooseCertificate();
    void OnChooseKey();
    void OnChooseRenewalPath();
    void OnGenerate();
    // Generar's checks in order; false after showing the first failure.
    [[nodiscard]] bool InputsPass();
    // The certificate just chosen: in force, advanced signature, and made
    // out to the request's RFC. Shows the reason when not.
    [[nodiscard]] bool CertificateAccepted();
    // The key opens with the password and belongs to the certificate, which
    // is in force and of the advanced-signature kind; the reason in the
    // message area when not.
    [[nodiscard]] bool KeyOpensWithCertificate();

    std::string requestRfc_;
    std::string requestPath_;
    RenewalPathUsed renewalPathUsed_;

    // Bound to the controls.
    std::string certificateFile_;
    std::string enteredPassword_;
    std::string keyFile_;
    std::string renewalFile_;

    bool lastSelectionConfirmed_ = false;
    // The output was confirmed in the save dialog, which asked about
    // overwriting on its own.
    bool outputChosenInDialog_ = false;
};

}  // namespace renewal
