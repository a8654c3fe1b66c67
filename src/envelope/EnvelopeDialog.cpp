/*
 * A dialog that builds a signed envelope (*.sdg) of seal certificate requests. The user first
 * picks an advanced-signature certificate, whose RFC is read and combined with the local time to
 * name the proposed output. Next comes the private key, which enables folder browsing. Then come
 * request files, each checked as a seal request whose RFC contains the certificate's. Each added
 * file's size is stored on its list item and summed in totalSize_, which ClearLists, OnAdd and
 * OnRemove keep matched to the selected list. Generar checks the form, compresses the selected
 * files into a temporary archive and has CryptoSession::SignFile sign it into the output file.
 */
#include "envelope/EnvelopeDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "archive/CompressFiles.h"
#include "crypto/CryptoServices.h"
#include "crypto/CryptoSession.h"
#include "crypto/Status.h"
#include "envelope/FolderListing.h"
#include "platform/Clock.h"
#include "text/Captions.h"
#include "text/Cp1252.h"
#include "text/Format.h"
#include "text/Limits.h"
#include "uikit/ControlId.h"
#include "uikit/SelectFile.h"
#include "uikit/Text.h"
#include "uikit/WaitCursor.h"
#include "validation/FieldValidator.h"

namespace envelope {

namespace {

// Field name shown in the password validation messages.
constexpr std::string_view kPasswordName = "Contraseña de la Clave Privada"_w;
constexpr std::string_view kEnvelopeFailed = "No fue posible realizar el ensobretado"_w;

// Certificates of this profile sign envelopes; requests of this kind go in.
constexpr int kAdvancedSignatureCertificate = 1;
// Both values equal the crypto module's kAdvancedSignatureCertificate (1) and kSealRequest (2),
// which ReadCertificate and ReadRequest are given.
constexpr int kSealRequest = 2;

// The size a selected entry had when it was added.
constexpr int kAddedSizeRole = Qt::UserRole;

// QFile::encodeName gives the bytes Qt itself would use to open the file, so std::filesystem sees
// the same name.
std::filesystem::path FileSystemPath(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

// "_" and YYMMDDhhmm of the local time.
std::string TimeStamp() {
    // Each part is written as its last two digits, with a leading zero under ten: a month of 3
    // gives "03", so the stamp is always "_" plus ten digits.
    const platform::DateTime now = platform::CurrentClock().LocalNow();
    std::string stamp = "_";
    for (const int part : {now.year % 100, now.month, now.day, now.hour, now.minute}) {
        stamp += static_cast<char>('0' + part / 10 % 10);
        stamp += static_cast<char>('0' + part % 10);
    }
    return stamp;
}

bool CanBeOpened(const QString& path) {
    QFile file(path);
    // False for an empty path; otherwise true only when the file exists and can be read, which is
    // what makes BuildEnvelope ask before overwriting. The file closes when QFile goes out of
    // scope.
    return !path.isEmpty() && file.open(QIODevice::ReadOnly);
}

std::int64_t SizeOnDisk(const QString& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(FileSystemPath(path), error);
    // A file whose size cannot be read (missing, or not a regular file) counts as 0 bytes toward
    // the total.
    return error ? 0 : static_cast<std::int64_t>(size);
}

QString BareName(const QString& path) {
    // The text after the last '/', or the whole path when it has none, because lastIndexOf gives
    // -1 and mid(0) keeps everything; "C:/req/a.req" gives "a.req".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool SpelledInCp1252(const QString& text) {
    // True only when converting to the program's 8-bit text and back yields the same string, so no
    // character was lost or replaced on the way.
    return uikit::ToQt(uikit::FromQt(text)) == text;
}

// A list box with the program's order; items are inserted where they sort.
QListWidget* MakeListBox(QWidget* parent, int id) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    uikit::SetControlId(list, id);
    return list;
}

QListWidgetItem* InsertSorted(QListWidget& list, const QString& text) {
    int row = 0;
    // Linear scan: the new text goes before the first row whose text it lists before by
    // ListsBefore, or at the end when there is none.
    while (row < list.count() && !ListsBefore(text, list.item(row)->text())) {
        ++row;
    }
    auto* item = new QListWidgetItem(text);
    list.insertItem(row, item);
    return item;
}

}  // namespace

EnvelopeDialog::EnvelopeDialog(QWidget* parent) : uikit::Dialog(parent) {
    setWindowTitle(
        uikit::ToQt("Ensobretado de Requerimientos de Certificados de Sellos Digitales"_w));
    // CreateControls must run first: the bindings and connections below use the controls and the
    // drives_, folderList_ and selectedList_ pointers it creates.
    CreateControls();
    BindText(kIdCertificatePath, certificatePath_);
    BindText(kIdKeyPath, keyPath_);
    BindText(kIdPassword, password_);
    BindText(kIdOutputPath, outputPath_);
    OnClicked(kIdChooseCertificate, [this] { OnChooseCertificate(); });
    OnClicked(kIdChooseKey, [this] { OnChooseKey(); });
    OnClicked(kIdAdd, [this] { OnAdd(); });
    OnClicked(kIdRemove, [this] { OnRemove(); });
    OnClicked(kIdChooseOutput, [this] { OnChooseOutput(); });
    OnClicked(kIdGenerate, [this] { OnGenerate(); });
    OnClicked(kIdExit, [this] { reject(); });
    // activated fires only when the user picks an entry, so FillDrives setting the current drive
    // below loads no folder.
    connect(drives_, &QComboBox::activated, this, [this](int index) { OnDriveChosen(index); });
    // Selection, not clicking, drives navigation; code that refills or clears this list blocks its
    // signals so the handler does not run on those changes.
    connect(folderList_, &QListWidget::itemSelectionChanged, this, [this] { OnFolderSelection(); });
    connect(folderList_, &QListWidget::itemDoubleClicked, this,
            [this](const QListWidgetItem* item) { OnFolderDoubleClick(item); });
    // Double-clicking an entry of the selected list removes it, as "<<" does.
    connect(selectedList_, &QListWidget::itemDoubleClicked, this, [this] { OnRemove(); });

    // The proposed output goes to the working folder, when it can be named.
    const QString directory = QDir::currentPath();
    // A folder too long for the field, or with characters the 8-bit text cannot hold, leaves
    // startFolder_ empty, and then no output name is proposed.
    if (!directory.isEmpty() && directory.size() <= limits::kWorkingFolderLength &&
        SpelledInCp1252(directory)) {
        startFolder_ = directory;
    }
    FillDrives();
    // Browsing and Generar stay disabled until a key file has been chosen.
    SetListsEnabled(false);
}

EnvelopeDialog::~EnvelopeDialog() {
    // The password is wiped before the member goes away, so it does not stay behind in freed
    // memory.
    text::Wipe(password_);
}

QStringList EnvelopeDialog::SelectedFiles() const {
    // Full paths in the list's sorted order; BuildEnvelope joins them for the archive.
    QStringList files;
    for (int row = 0; row < selectedList_->count(); ++row) {
        files << selectedList_->item(row)->text();
    }
    return files;
}

void EnvelopeDialog::CreateControls() {
    const uikit::DialogUnits units = Units();
    using uikit::MakeLabel;

    // Coordinates are template dialog units converted by Place; this first frame is the one
    // WidenForTexts measures against.
    units.Place(uikit::MakeGroup(this), 8, 3, 362, 117);
    units.Place(
        MakeLabel(
            this,
            "Para enviar  los requerimientos  de Certificado de Sello  Digital, a través de la página del QTA en  Internet, es "_w),
        14, 11, 352, 8);
    units.Place(
        MakeLabel(
            this,
            "necesario generar un archivo de seguridad llamado ensobretado (*.sdg),  para ello debe proporcionar:"_w),
        14, 20, 352, 8);
    units.Place(
        MakeLabel(
            this,
            "La localización de su Certificado Digital Actual, la localización de la Clave Privada  del Certificado y finalmente,"_w),
        14, 29, 352, 8);
    units.Place(
        MakeLabel(this, "la contraseña de la clave privada para firmar su requerimiento."_w), 14,
        38, 352, 8);

    // Path fields are read-only: they are filled only through the file choosers.
    const uikit::EditStyle pathStyle{.limit = limits::kPathFieldLength, .readOnly = true};
    units.Place(MakeLabel(this, "Certificado de Firma Electrónica Avanzada :"_w), 14, 52, 200, 8);
    units.Place(uikit::MakeEdit(this, kIdCertificatePath, pathStyle), 14, 62, 328, 12);
    units.Place(uikit::MakeButton(this, kIdChooseCertificate, "?"_w), 348, 62, 16, 12);
    units.Place(MakeLabel(this, "Clave Privada del Certificado FEA (*.key) :"_w), 14, 78, 200, 8);
    units.Place(uikit::MakeEdit(this, kIdKeyPath, pathStyle), 14, 88, 328, 12);
    units.Place(uikit::MakeButton(this, kIdChooseKey, "?"_w), 348, 88, 16, 12);
    units.Place(MakeLabel(this, "Contraseña de la Clave Privada:"_w), 14, 105, 112, 8);
    units.Place(uikit::MakeEdit(this, kIdPassword,
                                {.limit = limits::kPasswordFieldLength, .password = true}),
                128, 103, 120, 12);

    CreateSelectionControls(units);

    units.Place(
        uikit::MakeGroup(this, "Indique la ruta y nombre del archivo del ensobretado a generar "_w),
        8, 240, 362, 30);
    units.Place(uikit::MakeEdit(this, kIdOutputPath, pathStyle), 14, 252, 328, 12);
    units.Place(uikit::MakeButton(this, kIdChooseOutput, "?"_w), 348, 252, 16, 12);

    auto* generate = uikit::MakeButton(this, kIdGenerate, "Generar"_w);
    generate->setDefault(true);
    units.Place(generate, 256, 273, 50, 14);
    units.Place(uikit::MakeButton(this, kIdExit, "Salida"_w), 314, 273, 50, 14);
    // Enter presses the button that has the focus, "Generar" otherwise.
    for (const int id : {kIdChooseCertificate, kIdChooseKey, kIdAdd, kIdRemove, kIdChooseOutput,
                         kIdGenerate, kIdExit}) {
        // autoDefault lets each button become the default while it has the focus.
        ControlAs<QPushButton>(id)->setAutoDefault(true);
    }

    // Widening must happen before the size is taken, since the size follows the children's final
    // geometry.
    WidenForTexts(units);
    QSize size = units.Size(376, 290);
    // The dialog grows to enclose every visible direct child, plus the hidden listed-folder field,
    // with six units of margin at the right; QRect::bottom is one less than top plus height, hence
    // the +1.
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() || child == Control(kIdListedFolder)) {
            size = size.expandedTo(
                QSize(child->geometry().right() + units.X(6), child->geometry().bottom() + 1));
        }
    }
    setFixedSize(size);
}

// Texts wider in this font than in the template widen the frames: the
// fields and the selected list grow, the controls at the right edge follow.
void EnvelopeDialog::WidenForTexts(const uikit::DialogUnits& units) {
    const QList<QGroupBox*> groups = findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    int textRight = 0;
    for (const QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        textRight = std::max(textRight, label->geometry().right());
    }
    // Needs at least one frame (CreateControls makes three). Example: labels ending at x 600, six
    // units of 9 pixels and a first frame ending at 580 give extra = 29; every frame and wide
    // field grows by 29, and the right-hand buttons move 29 to the right.
    const int extra = textRight + units.X(6) - groups.front()->geometry().right();
    if (extra <= 0) {
        return;
    }
    for (QGroupBox* group : groups) {
        group->resize(group->width() + extra, group->height());
    }
    for (const int id : {kIdCertificatePath, kIdKeyPath, kIdOutputPath, kIdSelectedList}) {
        QWidget* control = Control(id);
        control->resize(control->width() + extra, control->height());
    }
    chosenLabel_->resize(chosenLabel_->width() + extra, chosenLabel_->height());
    for (const int id :
         {kIdChooseCertificate, kIdChooseKey, kIdChooseOutput, kIdGenerate, kIdExit}) {
        QWidget* control = Control(id);
        control->move(control->x() + extra, control->y());
    }
}

void EnvelopeDialog::ShowChosen(const QString& path) {
    // The hidden field keeps the full path while the label shows it elided.
    ControlAs<QLineEdit>(kIdListedFolder)->setText(path);
    // A long path shows its end, where the file name is.
    chosenLabel_->setText(
        chosenLabel_->fontMetrics().elidedText(path, Qt::ElideLeft, chosenLabel_->width()));
    // The tooltip shows the full path that the elided label may cut.
    chosenLabel_->setToolTip(path);
}

void EnvelopeDialog::CreateSelectionControls(const uikit::DialogUnits& units) {
    units.Place(uikit::MakeGroup(this, "Seleccion de archivos a ensobretar "_w), 8, 121, 362, 117);
    units.Place(uikit::MakeGroup(this, "Archivo Seleccionado"_w), 14, 131, 350, 22);
    chosenLabel_ = uikit::MakeLabel(this, {});
    chosenLabel_->setTextFormat(Qt::PlainText);
    uikit::SetControlId(chosenLabel_, kIdChosenFile);
    units.Place(chosenLabel_, 20, 141, 338, 8);

    drives_ = new QComboBox(this);
    uikit::SetControlId(drives_, kIdDrives);
    units.Place(drives_, 14, 157, 150, 13);

    // A hidden, disabled field placed under the drive list; ShowChosen writes each shown path into
    // it, and CreateControls counts it when sizing the dialog.
    auto* listed = uikit::MakeEdit(this, kIdListedFolder, {.readOnly = true});
    listed->hide();
    listed->setEnabled(false);
    units.Place(listed, 14, 157, 10, 10);

    folderList_ = MakeListBox(this, kIdFolderList);
    units.Place(folderList_, 14, 173, 150, 61);

    units.Place(uikit::MakeButton(this, kIdAdd, ">>"_w), 172, 178, 28, 14);
    units.Place(uikit::MakeButton(this, kIdRemove, "<<"_w), 172, 200, 28, 14);

    selectedList_ = MakeListBox(this, kIdSelectedList);
    units.Place(selectedList_, 208, 157, 156, 77);
}

void EnvelopeDialog::FillDrives() {
    const QStringList roots = DriveRoots();
    drives_->addItems(roots);
    // The drive of the working folder is shown first, as the current one.
    int current = -1;
    qsizetype longest = -1;
    const QString here = AsFolder(QDir::currentPath());
    for (int i = 0; i < roots.size(); ++i) {
        // The longest root that begins the working folder wins: with roots "/" and "/data/" and a
        // working folder under /data, "/data/" is chosen; with no match the index stays -1 and no
        // drive is current.
        if (here.startsWith(roots[i]) && roots[i].size() > longest) {
            longest = roots[i].size();
            current = i;
        }
    }
    drives_->setCurrentIndex(current);
}

void EnvelopeDialog::SetListsEnabled(bool enabled) {
    // Generar is in this set, so it is enabled only together with the lists.
    for (const int id : {kIdDrives, kIdFolderList, kIdSelectedList, kIdGenerate}) {
        EnableControl(id, enabled);
    }
}

void EnvelopeDialog::ClearLists() {
    // Blocking the folder list keeps clear() from calling OnFolderSelection; resetting totalSize_
    // together with the selected list keeps the total matching its items.
    const QSignalBlocker blocker(folderList_);
    folderList_->clear();
    selectedList_->clear();
    chosenFile_.clear();
    totalSize_ = 0;
}

void EnvelopeDialog::OnChooseCertificate() {
    // ReadControls runs first, so the members hold what the fields show before SelectFile uses
    // them.
    ReadControls();
    const bool chosen =
        uikit::SelectFile(*this, uikit::FileAccess::kOpen, certificatePath_, kIdCertificatePath,
                          uikit::FileKind::kCertificate, {}, uikit::NamingMode::kFree);
    // The path field is enabled only while it holds a path, whether or not the chooser was
    // confirmed.
    EnableControl(kIdCertificatePath, !certificatePath_.empty());
    if (!chosen) {
        return;
    }
    uikit::WaitCursor wait;
    // A new certificate voids earlier work: both lists are emptied, and browsing stays disabled
    // until a key is chosen again.
    ClearLists();
    SetListsEnabled(false);
    if (!ReadCertificateRfc()) {
        // The normal cursor comes back before the error shows.
        wait.Restore();
        // The message is the one ReadCertificateRfc's calls left in validation::MessageArea.
        FieldError(validation::MessageArea(), kIdChooseCertificate);
        certificatePath_.clear();
        WriteControls();
        EnableControl(kIdCertificatePath, false);
        return;
    }
    // An RFC followed by "_" and ten digits of local time; OnChooseOutput offers the same name
    // later.
    envelopeName_ = certificateRfc_ + TimeStamp();
    if (!startFolder_.isEmpty()) {
        // Proposed as the working folder plus the name and ".sdg"; with no usable working folder
        // the output field keeps its earlier value.
        outputPath_ = uikit::FromQt(AsFolder(startFolder_)) + envelopeName_ + ".sdg";
    }
    // The proposal replaces any name confirmed before: that confirmation
    // does not cover a file the user has not seen.
    outputChosenByDialog_ = false;
    WriteControls();
    // Reading back leaves the members equal to what the controls now hold.
    ReadControls();
}

bool EnvelopeDialog::ReadCertificateRfc() {
    std::string& message = validation::MessageArea();
    crypto::CryptoServices& services = crypto::CryptoServices::Instance();
    crypto::SubjectElements subject{};
    std::string serial;
    // Read with the advanced-signature profile; only the subject elements are used here, and the
    // failure text goes to the message area.
    if (!services.ReadCertificate(kAdvancedSignatureCertificate,
                                  FileSystemPath(ControlAs<QLineEdit>(kIdCertificatePath)->text()),
                                  &subject, nullptr, std::nullopt, std::nullopt, serial, message)) {
        return false;
    }
    std::string representative;
    // Element 0 is the RFC (kRfcElement); the value written to representative is not used.
    return services.ReadSubjectElement(subject, 0, certificateRfc_, crypto::kRfcSize,
                                       &representative, crypto::kRfcSize, crypto::kRfcLimit,
                                       message);
}

void EnvelopeDialog::OnChooseKey() {
    ReadControls();
    // The certificate must be chosen before its key.
    if (certificatePath_.empty()) {
        FieldError("Antes debe seleccionar el Certificado Digital de Firma Electrónica Avanzada"_w,
                   kIdChooseKey);
        return;
    }
    if (!uikit::SelectFile(*this, uikit::FileAccess::kOpen, keyPath_, kIdKeyPath,
                           uikit::FileKind::kPrivateKey, {}, uikit::NamingMode::kFree)) {
        return;
    }
    // Only a confirmed key file enables browsing and Generar; the password is asked for next.
    SetListsEnabled(true);
    FocusControl(kIdPassword);
}

void EnvelopeDialog::OnDriveChosen(int index) {
    ReadControls();
    // A negative index names no entry and is ignored.
    if (index >= 0) {
        ShowFolder(drives_->itemText(index));
    }
}

void EnvelopeDialog::ShowFolder(const QString& folder) {
    // Any earlier pick is dropped, since it belonged to the previous folder.
    currentFolder_ = AsFolder(folder);
    chosenFile_.clear();
    ShowChosen(currentFolder_);
    // Refilling without signals keeps OnFolderSelection from treating the new list as a selection.
    const QSignalBlocker blocker(folderList_);
    folderList_->clear();
    folderList_->addItems(FolderEntries(currentFolder_));
    WriteControls();
}

void EnvelopeDialog::OnFolderSelection() {
    ReadControls();
    const QList<QListWidgetItem*> selected = folderList_->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // Single selection, so the first selected item is the only one.
    const QString entry = selected.front()->text();
    if (entry == kParentEntry) {
        ShowFolder(ParentFolder(currentFolder_));
    } else if (IsFolderEntry(entry)) {
        // A single click on a folder entry opens it at once; a click on a file only picks it and
        // shows its path.
        ShowFolder(currentFolder_ + entry);
    } else {
        chosenFile_ = entry;
        ShowChosen(currentFolder_ + entry);
    }
}

// For a file, the first click has already picked it, so the double click adds exactly that entry.
void EnvelopeDialog::OnFolderDoubleClick(const QListWidgetItem* item) {
    // The first click of a double click on a folder has already opened it.
    if (item != nullptr && !IsFolderEntry(item->text()) && item->text() == chosenFile_) {
        OnAdd();
    }
}

void EnvelopeDialog::OnAdd() {
    ReadControls();
    // Nothing is added until a file, not a folder, has been picked.
    if (chosenFile_.isEmpty()) {
        return;
    }
    const QString full = currentFolder_ + chosenFile_;
    // Name checks come before the file is read, so a refused name costs no decoding.
    if (!MayAdd(full)) {
        return;
    }
    std::string& message = validation::MessageArea();
    std::string requestRfc;
    // The file must decode as a seal request; its RFC comes back in requestRfc, or the reason
    // comes back in the message area.
    if (!crypto::CryptoServices::Instance().ReadRequest(kSealRequest, FileSystemPath(full),
                                                        requestRfc, message)) {
        Message(message, text::kErrorCaption, uikit::Icon::kStop);
        return;
    }
    // A substring test: the request's RFC passes when it contains the certificate's RFC anywhere.
    if (requestRfc.find(certificateRfc_) == std::string::npos) {
        Message(
            "El RFC del requerimiento no corresponde al RFC \ndel Certificado de Firma Electrónica Avanzada"_w,
            text::kValidationCaption, uikit::Icon::kStop);
        return;
    }
    const std::int64_t size = SizeOnDisk(full);
    // Example: with 900 bytes selected and a 200-byte file, the file is refused when kMaxTotalSize
    // is below 1100, and the total is left unchanged.
    if (totalSize_ + size > kMaxTotalSize) {
        Message("Con este archivo se rebasa el máximo tamaño permitido para comprimir"_w,
                text::kValidationCaption, uikit::Icon::kStop);
        return;
    }
    totalSize_ += size;
    // The size counted now is stored on the item, so OnRemove subtracts exactly this amount even
    // if the file changes on disk later.
    InsertSorted(*selectedList_, full)
        ->setData(kAddedSizeRole, QVariant(static_cast<qlonglong>(size)));
    // Nothing is picked any more; a click on the same entry picks it again.
    chosenFile_.clear();
    const QSignalBlocker blocker(folderList_);
    // Without the blocker, clearing the selection would run OnFolderSelection.
    folderList_->clearSelection();
}

// The checks before a file is read: not chosen already, and a name that the
// archive can carry and that no other chosen file has.
bool EnvelopeDialog::MayAdd(const QString& full) {
    const QStringList selected = SelectedFiles();
    // Full paths are compared without regard to case.
    const auto same = [&full](const QString& entry) {
        return entry.compare(full, Qt::CaseInsensitive) == 0;
    };
    if (std::any_of(selected.begin(), selected.end(), same)) {
        Message("Archivo anteriormente seleccionado"_w, text::kValidationCaption,
                uikit::Icon::kWarning);
        return false;
    }
    const QString name = BareName(full);
    // A '|' anywhere in the full path is refused because BuildEnvelope joins the file list with
    // '|'.
    if (name.contains(QLatin1Char('\\')) || !SpelledInCp1252(name) ||
        full.contains(QLatin1Char('|'))) {
        Message(text::Format(
                    "El archivo \"%s\" no puede ensobretarse: su nombre contiene una diagonal "
                    "invertida (\\), una barra vertical (|) o caracteres que no se pueden "
                    "representar.\nCambie el nombre del archivo o su carpeta y selecciónelo de "
                    "nuevo."_w,
                    {uikit::FromQt(full)}),
                text::kValidationCaption, uikit::Icon::kStop);
        return false;
    }
    const auto sameName = [&name](const QString& entry) {
        return BareName(entry).compare(name, Qt::CaseInsensitive) == 0;
    };
    // Two files with the same bare name, ignoring case, cannot both go in, so the second is
    // refused and the first is named in the message.
    if (const auto other = std::find_if(selected.begin(), selected.end(), sameName);
        other != selected.end()) {
        Message(
            text::Format("Ya se seleccionó un archivo con el nombre \"%s\":\n%s\nEl ensobretado no "
                         "puede contener dos archivos con el mismo nombre; cambie el nombre de uno "
                         "de ellos."_w,
                         {uikit::FromQt(name), uikit::FromQt(*other)}),
            text::kValidationCaption, uikit::Icon::kWarning);
        return false;
    }
    return true;
}

void EnvelopeDialog::OnRemove() {
    const QList<QListWidgetItem*> selected = selectedList_->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    QListWidgetItem* item = selected.front();
    // Subtracts the size stored when the item was added, keeping totalSize_ equal to the sum over
    // the list.
    totalSize_ -= item->data(kAddedSizeRole).toLongLong();
    // Deleting a QListWidgetItem also takes it out of its list.
    delete item;
    // No other entry is selected in its place.
    selectedList_->selectionModel()->clear();
}

void EnvelopeDialog::OnChooseOutput() {
    ReadControls();
    // The chooser starts with the proposed envelope name; a confirmed name is marked as chosen, so
    // BuildEnvelope does not ask again about overwriting it.
    if (uikit::SelectFile(*this, uikit::FileAccess::kSave, {}, kIdOutputPath,
                          uikit::FileKind::kEnvelope, envelopeName_, uikit::NamingMode::kFree)) {
        outputChosenByDialog_ = true;
    }
}

void EnvelopeDialog::OnGenerate() {
    // ReadControls makes outputPath_ and password_ match the fields that the checks and
    // BuildEnvelope read.
    ReadControls();
    if (!GenerateChecksPass()) {
        return;
    }
    // Only a written envelope clears the lists and closes the dialog; on any failure it stays open
    // with the selection intact.
    if (BuildEnvelope() == BuildOutcome::kWritten) {
        ClearLists();
        outputChosenByDialog_ = false;
        reject();
    }
}

bool EnvelopeDialog::GenerateChecksPass() {
    // Checks run in the order of the form: password text, password present, at least one file,
    // then an output name; the first failure stops.
    if (!CheckPasswordText(kIdPassword, kPasswordName)) {
        return false;
    }
    std::string& message = validation::MessageArea();
    if (!validation::FieldValidator::Instance().RequiredField(kPasswordName, password_, message)) {
        WriteControls();
        FieldError(message, kIdPassword);
        return false;
    }
    if (selectedList_->count() == 0) {
        Message("No han sido seleccionados archivos para ensobretar"_w, text::kValidationCaption,
                uikit::Icon::kStop);
        return false;
    }
    if (ControlAs<QLineEdit>(kIdOutputPath)->text().isEmpty()) {
        Message("No se ha proporcionado el nombre del archivo del Ensobretado "_w,
                text::kValidationCaption, uikit::Icon::kStop);
        return false;
    }
    return true;
}

EnvelopeDialog::BuildOutcome EnvelopeDialog::BuildEnvelope() {
    const QString output = ControlAs<QLineEdit>(kIdOutputPath)->text();
    // The question is asked only for a name not confirmed in the save chooser and only when a
    // readable file is already there; any answer but Yes leaves everything as it was.
    if (!outputChosenByDialog_ && CanBeOpened(output) &&
        Message(text::Format("Existe el archivo de ensobretado: \n %s \n¿Desea sobreescribirlo?"_w,
                             {outputPath_}),
                text::kProgramCaption, uikit::Icon::kQuestion,
                uikit::Buttons::kYesNo) != uikit::Answer::kYes) {
        return BuildOutcome::kStayOpen;
    }
    // An optional cursor lets fail restore the normal cursor before its message; otherwise it is
    // restored when the scope ends.
    std::optional<uikit::WaitCursor> wait(std::in_place);
    const auto fail = [&](std::string_view text, std::string_view caption, uikit::Icon icon) {
        wait.reset();
        Message(text, caption, icon);
        return BuildOutcome::kStayOpen;
    };

    // The archive is a private file of ours, removed when this scope ends.
    QTemporaryFile archive(QDir::tempPath() + QStringLiteral("/varnoke-XXXXXX.pso"));
    // open() creates the file under a unique name; it is closed at once so CompressFiles can write
    // it by path, and QTemporaryFile still removes it on destruction.
    if (!archive.open()) {
        return fail(kEnvelopeFailed, text::kValidationCaption, uikit::Icon::kStop);
    }
    archive.close();
    const std::filesystem::path archivePath = FileSystemPath(archive.fileName());
    const std::filesystem::path outputPath = FileSystemPath(output);

    crypto::CryptoServices& services = crypto::CryptoServices::Instance();
    std::string& message = validation::MessageArea();
    // The uncompressed total is the space asked for, both where the archive goes and where the
    // envelope goes.
    const auto needed = static_cast<std::int32_t>(totalSize_);
    if (!services.CheckFreeSpace(archivePath, needed, message)) {
        return fail(message, text::kFreeSpaceCaption, uikit::Icon::kNone);
    }
    std::string list;
    // Paths are joined with '|', as in "a.req|b.req"; pop_back drops the trailing separator, and
    // the list is never empty here because GenerateChecksPass required one file.
    for (const QString& file : SelectedFiles()) {
        list += QFile::encodeName(file).toStdString();
        list += '|';
    }
    list.pop_back();
    if (archive::CompressFiles(list, archivePath, false) != archive::kCompressOk) {
        return fail(kEnvelopeFailed, text::kValidationCaption, uikit::Icon::kStop);
    }
    // The output's space is checked only after compressing, once the archive exists.
    if (!services.CheckFreeSpace(outputPath, needed, message)) {
        return fail(message, text::kFreeSpaceCaption, uikit::Icon::kNone);
    }

    const crypto::CryptoSession session;
    // SignFile refuses an output that is the certificate or the key file itself, under any of
    // their names.
    const crypto::CryptoStatus s =
        session.SignFile(FileSystemPath(ControlAs<QLineEdit>(kIdCertificatePath)->text()),
                         FileSystemPath(ControlAs<QLineEdit>(kIdKeyPath)->text()), password_,
                         archivePath, outputPath);
    // The archive is removed right after signing, whatever the result.
    archive.remove();
    if (s != crypto::status::kOk) {
        // Example: a file that is not a certificate gives "Error: -45," followed by
        // DescribeStatus's text for -45.
        return fail(
            text::Format(
                "Error: %d, %s\nPor lo que no se generó el archivo de ensobretado (*.sdg)"_w,
                {s, crypto::DescribeStatus(s)}),
            text::kValidationCaption, uikit::Icon::kStop);
    }
    wait.reset();
    // outputPath_ here equals the field, since ReadControls ran when Generar was pressed.
    Message(std::string("Ensobretado exitoso en el archivo: \n"_w) + outputPath_,
            text::kValidationCaption, uikit::Icon::kInformation);
    return BuildOutcome::kWritten;
}

}  // namespace envelope
