// "Verificar archivos": the user picks a request, certificate, key, envelope
// or renewal file and reads what it holds and which checks hold, before the
// file is handed in. A key can be matched against a request or certificate.
#pragma once

#include <string>

#include "uikit/Dialog.h"

class QComboBox;
class QTextEdit;

namespace inspect {
struct Report;
}

namespace verifier {

class VerifyDialog : public uikit::Dialog {
    Q_OBJECT
  public:
    // Control identifiers.
    static constexpr int kIdKind = 1101;
    static constexpr int kIdPath = 1102;
    static constexpr int kIdChoosePath = 1103;
    static constexpr int kIdKeyPassword = 1104;
    static constexpr int kIdRevocationPassword = 1105;
    static constexpr int kIdCounterpartKind = 1106;
    static constexpr int kIdCounterpartPath = 1107;
    static constexpr int kIdChooseCounterpart = 1108;
    static constexpr int kIdVerify = 1109;
    static constexpr int kIdReport = 1110;
    static constexpr int kIdExit = 2;

    explicit VerifyDialog(QWidget* parent = nullptr);
    ~VerifyDialog() override;

    // The report last shown, as plain text (Windows-1252).
    const std::string& ReportText() const { return reportText_; }

  private:
    void CreateControls();
    void OnChoosePath();
    void OnChooseCounterpart();
    void OnVerify();
    // The typed password as Windows-1252 bytes; false (with the message and
    // the focus on the field) when it has characters Windows-1252 lacks.
    [[nodiscard]] bool ReadPassword(int controlId, std::string_view fieldName, std::string& out);
    void ShowReport(const inspect::Report& report);

    std::string path_;
    std::string counterpartPath_;
    std::string reportText_;
};

}  // namespace verifier
