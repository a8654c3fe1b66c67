// The envelope: the taxpayer names the advanced-signature certificate, its
// private key and the key's password, collects the seal requests (*.req) of
// that taxpayer from the disks, and "Generar" packs them into a ZIP archive
// and signs it into the envelope (*.sdg) that is uploaded to the authority.
//
// A build that fails leaves the dialog open with its lists; a finished
// envelope closes it.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "uikit/Dialog.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace envelope {

class EnvelopeDialog : public uikit::Dialog {
    Q_OBJECT
  public:
    // Control identifiers.
    static constexpr int kIdCertificatePath = 1067;
    static constexpr int kIdChooseCertificate = 1047;
    static constexpr int kIdKeyPath = 1046;
    static constexpr int kIdChooseKey = 1014;
    static constexpr int kIdPassword = 1008;
    static constexpr int kIdChosenFile = 1038;
    static constexpr int kIdDrives = 1032;
    static constexpr int kIdListedFolder = 1033;
    static constexpr int kIdFolderList = 1034;
    static constexpr int kIdAdd = 1036;
    static constexpr int kIdRemove = 1037;
    static constexpr int kIdSelectedList = 1035;
    static constexpr int kIdOutputPath = 1030;
    static constexpr int kIdChooseOutput = 1031;
    static constexpr int kIdGenerate = 1;
    static constexpr int kIdExit = 2;

    // The request files of one envelope may add up to this many bytes.
    static constexpr std::int64_t kMaxTotalSize = 1048576;

    explicit EnvelopeDialog(QWidget* parent = nullptr);
    ~EnvelopeDialog() override;

    const std::string& CertificatePath() const { return certificatePath_; }
    const std::string& KeyPath() const { return keyPath_; }
    const std::string& OutputPath() const { return outputPath_; }
    const std::string& CertificateRfc() const { return certificateRfc_; }
    const std::string& EnvelopeName() const { return envelopeName_; }
    const QString& CurrentFolder() const { return currentFolder_; }
    const QString& ChosenFile() const { return chosenFile_; }
    bool OutputChosenByDialog() const { return outputChosenByDialog_; }
    std::int64_t TotalSize() const { return totalSize_; }
    // The full paths of the selected list, in list order.
    QStringList SelectedFiles() const;

  private:
    void CreateControls();
    void CreateSelectionControls(const uikit::DialogUnits& units);
    void WidenForTexts(const uikit::DialogUnits& units);
    void ShowChosen(const QString& path);
    void FillDrives();
    void OnChooseCertificate();
    [[nodiscard]] bool ReadCertificateRfc();
    void OnChooseKey();
    void OnDriveChosen(int index);
    void OnFolderSelection();
    void ShowFolder(const QString& folder);
    void OnFolderDoubleClick(const QListWidgetItem* item);
    void OnAdd();
    [[nodiscard]] bool MayAdd(const QString& full);
    void OnRemove();
    void OnChooseOutput();
    void OnGenerate();
    [[nodiscard]] bool GenerateChecksPass();
    enum class BuildOutcome { kStayOpen, kWritten };
    BuildOutcome BuildEnvelope();
    void ClearLists();
    void SetListsEnabled(bool enabled);

    QComboBox* drives_ = nullptr;
    QListWidget* folderList_ = nullptr;
    QListWidget* selectedList_ = nullptr;
    QLabel* chosenLabel_ = nullptr;

    // Bound to the controls (Windows-1252).
    std::string certificatePath_;
    std::string keyPath_;
    std::string password_;
    std::string outputPath_;

    // Folder whose contents the folder list shows, ending in "/", and the
    // bare name of the file picked there (empty when none). Spelled as the
    // file system spells them.
    QString currentFolder_;
    QString chosenFile_;
    std::string certificateRfc_;
    QString startFolder_;
    std::string envelopeName_;
    bool outputChosenByDialog_ = false;
    // Sum of the sizes the selected files had when they were added.
    std::int64_t totalSize_ = 0;
};

}  // namespace envelope
