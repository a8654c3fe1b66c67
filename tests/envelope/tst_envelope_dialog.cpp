// The envelope dialog driven by mouse and keyboard with scripted message
// boxes and file dialogs. Seal requests are made with the core, the
// certificate and key come from the test authority, and the envelopes are
// opened with the openssl and unzip command lines.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"
#include "crypto/Status.h"
#include "envelope/EnvelopeDialog.h"
#include "envelope/FolderListing.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "request/RequestTestSupport.h"
#include "support/TempDir.h"
#include "support/TestPki.h"
#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/Text.h"

using envelope::EnvelopeDialog;
using testing_qt::FakeFileDialogs;
using testing_qt::FakeMessageBoxes;
using testsupport::ReadFileBytes;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::WriteFileBytes;
using uikit::Answer;
using uikit::Icon;
using namespace requesttest;
namespace fs = std::filesystem;

namespace {

// The RFC carried by the shared test certificate. Requests made with it are accepted; requests
// with another RFC are refused.
constexpr const char* kRfc = "ABC010101AB1";
// The pinned local time gives the envelope name's stamp.
const platform::DateTime kNow{2026, 12, 12, 10, 5, 0};
// kRfc, an underscore, then kNow's year, month, day, hour and minute at two digits each.
constexpr const char* kEnvelopeName = "ABC010101AB1_2612121005";

// Converts a path to a QString, both for comparing with what the dialog shows and for scripted
// file dialog choices.
QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Gives the Windows-1252 bytes that the message boxes record, so expected texts with accents can
// be written as UTF-8 literals.
std::string Cp(const char* utf8) {
    return text::Utf8ToCp1252(utf8);
}

// Quotes a path for the shell commands run through RunCommand, since some file names used here
// contain spaces.
std::string Sh(const fs::path& path) {
    return ShellQuote(path.string());
}

// A file system whose volumes cannot be queried.
class UnreadableVolumes : public platform::FileSystem {
  public:
    // Reporting no value for any volume makes the dialog's free-space check fail, which
    // generateRefusals depends on.
    std::optional<std::uint64_t> AvailableBytes(const fs::path&) const override {
        return std::nullopt;
    }
};

}  // namespace

// Drives one EnvelopeDialog per test function through its widgets. Each test gets a fresh
// temporary folder as its working directory and TMPDIR. The request key and the pinned clock are
// made once for the whole run.
class EnvelopeDialogTest : public QObject {
    Q_OBJECT
  private:
    // Made anew in init and destroyed in cleanup, so every test starts with an empty folder.
    std::unique_ptr<testsupport::TempDir> dir_;
    // The working directory and TMPDIR value from before the test, both put back in cleanup.
    QString previousDirectory_;
    QByteArray previousTemp_;
    // Checked for emptiness after each generation to show that no working files remain.
    fs::path temp_;  // the process's temporary folder during a test
    // Generated once in initTestCase; it signs every seal request the tests make.
    crypto::PkeyPtr requestKey_;
    std::unique_ptr<platform::FixedClock> clock_;
    // Keeps the clock fixed at kNow while it exists, so envelope names and archive timestamps are
    // predictable. It is reset in cleanupTestCase, before the clock it refers to goes away.
    std::unique_ptr<platform::ScopedClock> pinned_;

    // A seal request made by the core, as the seal dialog writes it.
    std::string SealRequest(const std::string& rfc, const std::string& unit = "Sucursal Centro",
                            bool withUnit = true) const {
        // Unique identifier, serial number, common name and either organizational unit or e-mail
        // address are filled in; the challenge password goes among the attributes.
        crypto::SubjectData subject;
        subject.rows[crypto::kUniqueIdentifierRow].value = rfc;
        subject.rows[crypto::kSerialNumberRow].value = "AAAA010101HDFRRR01";
        subject.rows[crypto::kCommonNameRow].value = "JUAN PEREZ LOPEZ";
        // Without the unit, the request lacks the unit name the dialog reads. That is how the "not
        // a seal request" row is built.
        if (withUnit) {
            subject.rows[crypto::kOrganizationalUnitRow].value = unit;
        } else {
            subject.rows[crypto::kEmailAddressRow].value = "juan@example.com";
        }
        subject.attributes[crypto::kChallengePasswordRow].value = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
        // length goes in as the buffer's 4096-byte capacity and comes back as the size of the
        // encoded request.
        std::array<unsigned char, 4096> buffer{};
        std::size_t length = buffer.size();
        const crypto::CryptoSession session;
        if (session.CreateRequest(buffer, length, requestKey_, crypto::SubjectRequestRows(subject),
                                  crypto::AttributeRequestRows(subject),
                                  crypto::DigestKind::kSha1) != crypto::status::kOk) {
            return {};
        }
        // Only the first length bytes are the request; the rest of the buffer is not copied.
        return std::string(reinterpret_cast<const char*>(buffer.data()), length);
    }

    // Writes bytes to a file under the test folder, creating any folders in between, and returns
    // the full path.
    fs::path Make(const std::string& relative, const std::string& bytes) const {
        const fs::path path = dir_->path() / relative;
        fs::create_directories(path.parent_path());
        WriteFileBytes(path, bytes);
        return path;
    }

    // Writes the shared advanced signature certificate into pki/fea.cer and returns its path.
    // Calling it again rewrites the same file.
    fs::path Certificate() const {
        return Make("pki/fea.cer", testsupport::TestPki::Shared().AdvancedSignatureCertificate());
    }

    // Shows the dialog modal and active so mouse and keyboard events reach it. Returns null if it
    // could not be shown, which callers check with QVERIFY.
    std::unique_ptr<EnvelopeDialog> Open() {
        auto dialog = std::make_unique<EnvelopeDialog>();
        dialog->setModal(true);
        if (!testing_qt::ShowAndActivate(dialog.get())) {
            return nullptr;
        }
        return dialog;
    }

    // Chooses certificate and key through their "?" buttons and types the
    // password.
    static void ChooseCredentials(EnvelopeDialog& dialog, FakeFileDialogs& files,
                                  const fs::path& certificate,
                                  const QString& password = testsupport::TestPki::kPassword) {
        // Both choices are queued at once: the first answers the certificate's file dialog and the
        // second the key's, in the order of the two clicks.
        files.Choices({Q(certificate), Q(testsupport::TestPki::Shared().HolderKeyDer())});
        Click(dialog, EnvelopeDialog::kIdChooseCertificate);
        Click(dialog, EnvelopeDialog::kIdChooseKey);
        TypeInto(dialog, EnvelopeDialog::kIdPassword, password);
    }

    // Picks the root in the drive list, then walks down to the folder by
    // clicking its entries in the folder list.
    static void OpenFolder(EnvelopeDialog& dialog, const fs::path& folder) {
        auto* drives = dialog.ControlAs<QComboBox>(EnvelopeDialog::kIdDrives);
        const int root = drives->findText(QStringLiteral("/"));
        QVERIFY(root >= 0);
        drives->setCurrentIndex(root);
        // Emitting activated stands in for the user's pick, since Qt emits it only on user
        // interaction and setCurrentIndex alone does not.
        emit drives->activated(root);
        // Each component below the root is clicked as its folder entry with a trailing slash; for
        // example /tmp/x/docs clicks tmp/, then x/, then docs/.
        for (const auto& part : folder.relative_path()) {
            ClickEntry(dialog, Q(part) + QLatin1Char('/'));
        }
        // Folder paths, as the dialog keeps them, end with a slash.
        QCOMPARE(dialog.CurrentFolder(), Q(folder) + QLatin1Char('/'));
    }

    // Returns the item only when exactly one row matches the text, otherwise null, so an ambiguous
    // match fails the caller's QVERIFY.
    static QListWidgetItem* Entry(QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        return found.size() == 1 ? found.front() : nullptr;
    }

    // Scrolling first brings the target row into the viewport so the click lands on it.
    static void ClickItem(QListWidget* list, QListWidgetItem* item, bool twice = false) {
        QVERIFY(item != nullptr);
        list->scrollToItem(item);
        // Near the start of the entry: a long path reaches beyond the visible part.
        const QRect rect = list->visualItemRect(item);
        const QPoint at(rect.left() + 4, rect.center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice) {
            // The second press of a double click arrives as a double click.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        }
    }

    // Clicks a folder-list entry by its exact text and fails the test, naming that text, when it
    // is absent or repeated.
    static void ClickEntry(EnvelopeDialog& dialog, const QString& text) {
        auto* list = dialog.ControlAs<QListWidget>(EnvelopeDialog::kIdFolderList);
        QListWidgetItem* item = Entry(list, text);
        QVERIFY2(item != nullptr, qPrintable(text));
        ClickItem(list, item);
    }

    // Opens the file's folder, picks the file and presses ">>".
    static void Add(EnvelopeDialog& dialog, const fs::path& file) {
        auto* list = dialog.ControlAs<QListWidget>(EnvelopeDialog::kIdFolderList);
        // The folder is reopened only when the dialog shows another folder or an empty list.
        // Consecutive files in one folder therefore skip the walk from the root.
        if (dialog.CurrentFolder() != Q(file.parent_path()) + QLatin1Char('/') ||
            list->count() == 0) {
            OpenFolder(dialog, file.parent_path());
        }
        ClickEntry(dialog, Q(file.filename()));
        // Clicking the file must make it the chosen file before ">>" is pressed.
        QCOMPARE(dialog.ChosenFile(), Q(file.filename()));
        Click(dialog, EnvelopeDialog::kIdAdd);
    }

    // Selects the file in the selected list by its full path. A double click removes it there;
    // otherwise "<<" is pressed.
    static void RemoveSelected(EnvelopeDialog& dialog, const fs::path& file, bool twice = false) {
        auto* list = dialog.ControlAs<QListWidget>(EnvelopeDialog::kIdSelectedList);
        ClickItem(list, Entry(list, Q(file)), twice);
        if (!twice) {
            Click(dialog, EnvelopeDialog::kIdRemove);
        }
    }

    // A dialog ready to collect: credentials given, lists enabled.
    std::unique_ptr<EnvelopeDialog> Ready(FakeFileDialogs& files) {
        auto dialog = Open();
        if (dialog) {
            // Ready leaves the password typed and the lists enabled; callers still check the
            // result for null.
            ChooseCredentials(*dialog, files, Certificate());
        }
        return dialog;
    }

    bool TempIsEmpty() const { return fs::is_empty(temp_); }

    // Collects every .sdg file anywhere under the test folder, so a stray envelope in a subfolder
    // also counts.
    std::vector<fs::path> Envelopes() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(dir_->path())) {
            // Only the extension is checked, so any file ending in .sdg counts as an envelope.
            if (entry.path().extension() == ".sdg") {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Where the dialog proposes the envelope: the working directory, which init sets to the test
    // folder, plus kEnvelopeName and .sdg.
    fs::path ProposedOutput() const { return dir_->path() / (std::string(kEnvelopeName) + ".sdg"); }

  private slots:
    void initTestCase() {
        // The algorithm tables are registered and the shared test authority is built before any
        // test, so their cost is paid once.
        QVERIFY(crypto::RegisterAlgorithmTables());
        (void)testsupport::TestPki::Shared();
        const crypto::CryptoSession session;
        // A 1024-bit pair whose key signs the requests SealRequest makes.
        QCOMPARE(session.GenerateKeyPair(1024, requestKey_), crypto::status::kOk);
        clock_ = std::make_unique<platform::FixedClock>(kNow);
        pinned_ = std::make_unique<platform::ScopedClock>(*clock_);
    }

    void cleanupTestCase() {
        pinned_.reset();
        requestKey_.reset();
    }

    void init() {
        dir_ = std::make_unique<testsupport::TempDir>();
        previousDirectory_ = QDir::currentPath();
        // The working directory decides where the output is proposed, so it is moved into the test
        // folder.
        QVERIFY(QDir::setCurrent(Q(dir_->path())));
        temp_ = dir_->path() / "tmp";
        fs::create_directories(temp_);
        previousTemp_ = qgetenv("TMPDIR");
        // TMPDIR points at a folder inside the test folder, so TempIsEmpty can see whether
        // generation left working files behind.
        qputenv("TMPDIR", QByteArray::fromStdString(temp_.string()));
    }

    void cleanup() {
        // A null value means TMPDIR was absent before, so it is removed rather than set to an
        // empty string.
        if (previousTemp_.isNull()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", previousTemp_);
        }
        QDir::setCurrent(previousDirectory_);
        // The folder is removed only after the working directory has left it.
        dir_.reset();
    }

    // FolderEntries, ParentFolder and DriveRoots are checked directly, without the dialog.
    void folderListing() {
        Make("f/b.req", "");
        Make("f/A.REQ", "");
        Make("f/notes.txt", "");
        Make("f/.hidden.req", "");
        Make("f/Sub/x.txt", "");
        Make("f/.secret/x.req", "");
        const QString folder = Q(dir_->path() / "f");
        // The expected listing has the parent entry first, subfolders with a trailing slash, and
        // only .req files whatever their case. Names are sorted without regard to case (A, b, S).
        // Names starting with a dot, whether files or folders, are left out.
        QCOMPARE(envelope::FolderEntries(folder), (QStringList{"../", "A.REQ", "b.req", "Sub/"}));
        // The root has no parent entry.
        QVERIFY(!envelope::FolderEntries(QStringLiteral("/")).contains(QStringLiteral("../")));

        // ParentFolder works with or without a trailing slash and stops at the root: /a/b and
        // /a/b/ both give /a/, and / gives /.
        for (const auto& [from, to] : {std::pair{"/a/b/", "/a/"}, std::pair{"/a/b", "/a/"},
                                       std::pair{"/a/", "/"}, std::pair{"/", "/"}}) {
            QCOMPARE(envelope::ParentFolder(QString::fromLatin1(from)), QString::fromLatin1(to));
        }
        QStringList drives = envelope::DriveRoots();
        QVERIFY(drives.contains(QStringLiteral("/")));
        // The home folder is offered as a root, in folder form with a trailing slash.
        QVERIFY(drives.contains(envelope::AsFolder(QDir::homePath())));
        // removeDuplicates returns how many entries it removed, so zero means every root is listed
        // once.
        QCOMPARE(drives.removeDuplicates(), qsizetype{0});
    }

    void opensWithListsDisabledAndProposesTheOutputWithTheCertificate() {
        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        QCOMPARE(uikit::FromQt(dialog->windowTitle()),
                 Cp("Ensobretado de Requerimientos de Certificados de Sellos Digitales"));
        const auto enabled = [&](int id) { return dialog->Control(id)->isEnabled(); };
        // Before credentials are given, the drive list, both file lists and Generate are disabled.
        for (const int id : {EnvelopeDialog::kIdDrives, EnvelopeDialog::kIdFolderList,
                             EnvelopeDialog::kIdSelectedList, EnvelopeDialog::kIdGenerate}) {
            QVERIFY2(!enabled(id), qPrintable(QString::number(id)));
        }
        // The listed-folder field stays hidden, the password field masks its text, and the
        // certificate path can only be set by choosing a file.
        QVERIFY(!dialog->Control(EnvelopeDialog::kIdListedFolder)->isVisible());
        QCOMPARE(dialog->ControlAs<QLineEdit>(EnvelopeDialog::kIdPassword)->echoMode(),
                 QLineEdit::Password);
        QVERIFY(dialog->ControlAs<QLineEdit>(EnvelopeDialog::kIdCertificatePath)->isReadOnly());
        QCOMPARE(dialog->ControlAs<QListWidget>(EnvelopeDialog::kIdFolderList)->count(), 0);

        // The key cannot come before the certificate.
        Click(*dialog, EnvelopeDialog::kIdChooseKey);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(
            uikit::ToQt(boxes.shown[0].text),
            uikit::ToQt(
                Cp("Antes debe seleccionar el Certificado Digital de Firma Electrónica Avanzada")));
        QCOMPARE(boxes.shown[0].caption, Cp("Validación"));
        QCOMPARE(boxes.shown[0].icon, Icon::kStop);
        QCOMPARE(QApplication::focusWidget(), dialog->Control(EnvelopeDialog::kIdChooseKey));
        QVERIFY(files.requests.empty());

        // Choosing the certificate reads its RFC and at once proposes the output path built from
        // that RFC and the pinned time.
        files.Choices({Q(Certificate())});
        Click(*dialog, EnvelopeDialog::kIdChooseCertificate);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        // CertificateRfc and EnvelopeName come from the certificate and the pinned clock.
        QCOMPARE(dialog->CertificateRfc(), std::string(kRfc));
        QCOMPARE(dialog->EnvelopeName(), std::string(kEnvelopeName));
        QCOMPARE(FieldText(*dialog, EnvelopeDialog::kIdOutputPath), Q(ProposedOutput()));
        QVERIFY(!enabled(EnvelopeDialog::kIdFolderList));  // still waiting for the key

        // With the key as well, the lists and Generate are enabled and focus moves to the password
        // field.
        files.Choices({Q(testsupport::TestPki::Shared().HolderKeyDer())});
        Click(*dialog, EnvelopeDialog::kIdChooseKey);
        for (const int id : {EnvelopeDialog::kIdDrives, EnvelopeDialog::kIdFolderList,
                             EnvelopeDialog::kIdSelectedList, EnvelopeDialog::kIdGenerate}) {
            QVERIFY2(enabled(id), qPrintable(QString::number(id)));
        }
        QCOMPARE(QApplication::focusWidget(), dialog->Control(EnvelopeDialog::kIdPassword));
        // requests[1] is the key's dialog, the second one opened: an open dialog filtered to .key
        // files.
        QVERIFY(files.requests[1].open);
        QCOMPARE(files.requests[1].nameFilters.front(),
                 QString::fromUtf8("Archivos de Clave Privada (*.key)"));
    }

    // Three rows, each a certificate the dialog must refuse: one with seal extensions, one given a
    // past notAfter, and a path with no file behind it.
    void unusableCertificateIsClearedAndEmptiesTheLists_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("seal certificate")
            << "seal"
            << QString::fromUtf8("El certificado corresponde al formato de \nSello Digital");
        QTest::newRow("expired") << "expired"
                                 << QString::fromUtf8(
                                        "El Certificado Digital esta fuera de vigencia\nVerifique "
                                        "que la fecha y hora de su equipo sean correctas");
        QTest::newRow("missing") << "missing"
                                 << QString::fromUtf8("El Certificado Dígital no puede abrirse");
    }

    // Starts from a valid setup with one selected request, then chooses an unusable certificate.
    // The path must be cleared, the lists emptied, the total reset and Generate disabled.
    void unusableCertificateIsClearedAndEmptiesTheLists() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const testsupport::TestPki& pki = testsupport::TestPki::Shared();
        testsupport::CertificateRecipe recipe;
        recipe.subject = testsupport::TestPki::HolderSubject();
        // A seal certificate differs from the accepted one only in its extensions.
        recipe.extensions = kind == "seal" ? testsupport::TestPki::SealExtensions()
                                           : testsupport::TestPki::AdvancedSignatureExtensions();
        if (kind == "expired") {
            recipe.notAfter = "201231235959Z";
        }
        // The missing row names a file that is never written.
        const fs::path bad = kind == "missing" ? dir_->path() / "missing.cer"
                                               : Make("bad.cer", pki.MakeCertificate(recipe));
        const fs::path request = Make("r/a.req", SealRequest(kRfc));

        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Ready(files);
        QVERIFY(dialog);
        Add(*dialog, request);
        // One request is selected before the certificate changes, so its removal can be seen.
        QCOMPARE(dialog->SelectedFiles().size(), 1);

        files.Choices({Q(bad)});
        Click(*dialog, EnvelopeDialog::kIdChooseCertificate);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(uikit::ToQt(boxes.shown[0].text), message);
        QCOMPARE(boxes.shown[0].caption, Cp("Validación"));
        QCOMPARE(boxes.shown[0].icon, Icon::kStop);
        QCOMPARE(QApplication::focusWidget(),
                 dialog->Control(EnvelopeDialog::kIdChooseCertificate));
        QCOMPARE(FieldText(*dialog, EnvelopeDialog::kIdCertificatePath), QString());
        QVERIFY(!dialog->Control(EnvelopeDialog::kIdCertificatePath)->isEnabled());
        QVERIFY(dialog->SelectedFiles().isEmpty());
        QCOMPARE(dialog->TotalSize(), std::int64_t{0});
        QCOMPARE(dialog->ControlAs<QListWidget>(EnvelopeDialog::kIdFolderList)->count(), 0);
        QVERIFY(!dialog->Control(EnvelopeDialog::kIdGenerate)->isEnabled());
    }

    // Browsing lists folders and requests only. The label shows the chosen path, and "../" goes up
    // and clears the chosen file.
    void browsingShowsFoldersParentAndRequests() {
        Make("docs/uno/a.req", SealRequest(kRfc));
        Make("docs/dos/b.req", SealRequest(kRfc));
        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Ready(files);
        QVERIFY(dialog);
        OpenFolder(*dialog, dir_->path() / "docs");
        auto* list = dialog->ControlAs<QListWidget>(EnvelopeDialog::kIdFolderList);
        QStringList shown;
        for (int row = 0; row < list->count(); ++row) {
            shown << list->item(row)->text();
        }
        // docs holds only subfolders, so the list is the parent entry and the two folders.
        QCOMPARE(shown, (QStringList{"../", "dos/", "uno/"}));
        const QString docs = Q(dir_->path() / "docs") + "/";
        // With no file picked, the label shows the current folder.
        QCOMPARE(dialog->ControlAs<QLabel>(EnvelopeDialog::kIdChosenFile)->text(), docs);
        QCOMPARE(FieldText(*dialog, EnvelopeDialog::kIdListedFolder), docs);

        ClickEntry(*dialog, "uno/");
        ClickEntry(*dialog, "a.req");
        QCOMPARE(dialog->ChosenFile(), QStringLiteral("a.req"));
        // The label joins the current folder with the picked file.
        QCOMPARE(dialog->ControlAs<QLabel>(EnvelopeDialog::kIdChosenFile)->text(),
                 docs + "uno/a.req");
        ClickEntry(*dialog, "../");
        // Going up from docs/uno returns to docs and clears the picked file.
        QCOMPARE(dialog->CurrentFolder(), docs);
        QVERIFY(dialog->ChosenFile().isEmpty());
        Click(*dialog, EnvelopeDialog::kIdAdd);  // nothing picked: nothing happens
        QVERIFY(dialog->SelectedFiles().isEmpty());

        // A double click on a request adds it; on the selected list removes it.
        ClickEntry(*dialog, "dos/");
        // A double click on a request adds it without pressing ">>", and the total grows by its
        // size.
        ClickItem(list, Entry(list, "b.req"), true);
        QCOMPARE(dialog->SelectedFiles(), QStringList{docs + "dos/b.req"});
        QVERIFY(dialog->TotalSize() > 0);
        RemoveSelected(*dialog, dir_->path() / "docs/dos/b.req", true);
        QVERIFY(dialog->SelectedFiles().isEmpty());
        QCOMPARE(dialog->TotalSize(), std::int64_t{0});
        QVERIFY(boxes.shown.empty());
    }

    // Each refused file leaves the selected list and the total as they were.
    void addingRefusals_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("message");
        QTest::newRow("same file twice")
            << "uno/a.req"
            << "seal" << QString::fromUtf8("Validación") << int(Icon::kWarning)
            << "Archivo anteriormente seleccionado";
        QTest::newRow("another taxpayer")
            << "uno/otro.req"
            << "other" << QString::fromUtf8("Validación") << int(Icon::kStop)
            << QString::fromUtf8(
                   "El RFC del requerimiento no corresponde al RFC \ndel Certificado de Firma "
                   "Electrónica Avanzada");
        QTest::newRow("not a seal request")
            << "uno/fea.req"
            << "advanced"
            << "Error" << int(Icon::kStop)
            << QString::fromUtf8(
                   "Error en la lectura del Nombre de la Unidad, esto se debe a: \nQue no se "
                   "tiene la estructura correcta, \nel elemento se localiza en otra "
                   "especificación,\ntiene un tamaño mayor al especificado\nen el estándar , o "
                   "bien, esta dañado ");
        // File names are compared without regard to folder, so a.req in another folder is refused.
        // %1 stands for the test folder and is filled in by addingRefusals.
        QTest::newRow("same name in another folder")
            << "dos/a.req"
            << "seal" << QString::fromUtf8("Validación") << int(Icon::kWarning)
            << "Ya se seleccionó un archivo con el nombre \"a.req\":\n%1/uno/a.req\nEl "
               "ensobretado no puede contener dos archivos con el mismo nombre; cambie el "
               "nombre de uno de ellos.";
        // A.REQ counts as the same name as a.req, because the comparison ignores case.
        QTest::newRow("same name in another case")
            << "dos/A.REQ"
            << "seal" << QString::fromUtf8("Validación") << int(Icon::kWarning)
            << "Ya se seleccionó un archivo con el nombre \"A.REQ\":\n%1/uno/a.req\nEl "
               "ensobretado no puede contener dos archivos con el mismo nombre; cambie el "
               "nombre de uno de ellos.";
        // %1 is the full path of the refused file. badName.arg fills it here with text that itself
        // starts with %1, which the test later replaces with the test folder.
        const QString badName = QString::fromUtf8(
            "El archivo \"%1\" no puede ensobretarse: su nombre contiene una diagonal invertida "
            "(\\), una barra vertical (|) o caracteres que no se pueden representar.\nCambie el "
            "nombre del archivo o su carpeta y selecciónelo de nuevo.");
        QTest::newRow("backslash") << "uno/c\\d.req"
                                   << "seal" << QString::fromUtf8("Validación") << int(Icon::kStop)
                                   << badName.arg("%1/uno/c\\d.req");
        // Cyrillic letters have no Windows-1252 code, so the message shows each one as a question
        // mark: six marks for the six letters.
        QTest::newRow("outside Windows-1252")
            << QString::fromUtf8("uno/Сургут.req") << "seal" << QString::fromUtf8("Validación")
            << int(Icon::kStop) << badName.arg("%1/uno/??????.req");
        // A bar in a folder name is refused just like one in the file name.
        QTest::newRow("bar in a folder") << "tres|cuatro/e.req"
                                         << "seal" << QString::fromUtf8("Validación")
                                         << int(Icon::kStop) << badName.arg("%1/tres|cuatro/e.req");
    }

    void addingRefusals() {
        QFETCH(QString, file);
        QFETCH(QString, content);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(QString, message);
        // The first request is always acceptable; the row decides the second file and its
        // contents.
        const fs::path first = Make("uno/a.req", SealRequest(kRfc));
        std::string bytes = SealRequest(kRfc);
        // "other" signs a request for a different RFC; "advanced" makes one with an e-mail address
        // instead of a unit.
        if (content == "other") {
            bytes = SealRequest("XYZ010101AB1");
        } else if (content == "advanced") {
            bytes = SealRequest(kRfc, {}, false);
        }
        // The same-file row adds the very same path twice; the other rows write a new file.
        const fs::path second =
            file == "uno/a.req" ? first : Make(file.toUtf8().toStdString(), bytes);

        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Ready(files);
        QVERIFY(dialog);
        Add(*dialog, first);
        // The total is the sum of the selected files' sizes in bytes, here a single file.
        const std::int64_t total = dialog->TotalSize();
        QCOMPARE(total, static_cast<std::int64_t>(fs::file_size(first)));
        QVERIFY(boxes.shown.empty());

        Add(*dialog, second);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        // Rows that mention the test folder carry %1, filled in here because the folder differs
        // for each test.
        if (message.contains("%1")) {
            message = message.arg(Q(dir_->path()));
        }
        // Text, caption and icon must all match the row. The first file stays the only selection
        // and the total stays as it was.
        QCOMPARE(uikit::ToQt(boxes.shown[0].text), message);
        QCOMPARE(uikit::ToQt(boxes.shown[0].caption), caption);
        QCOMPARE(int(boxes.shown[0].icon), icon);
        QCOMPARE(dialog->SelectedFiles(), QStringList{Q(first)});
        QCOMPARE(dialog->TotalSize(), total);
    }

    // A unique identifier holding the certificate's RFC followed by " / " and a second RFC is
    // accepted without any message.
    void requestWithRepresentativeIsAccepted() {
        const fs::path request =
            Make("r/rep.req", SealRequest(std::string(kRfc) + " / WXYZ010101AB2"));
        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Ready(files);
        QVERIFY(dialog);
        Add(*dialog, request);
        QVERIFY(boxes.shown.empty());
        QCOMPARE(dialog->SelectedFiles(), QStringList{Q(request)});
    }

    // Requests padded to chosen sizes: 127 of 8192 bytes and one more bring
    // the total to exactly 1 MiB.
    void sizeLimitAndRemoval() {
        const std::string request = SealRequest(kRfc);
        const std::size_t length = request.size();
        // Padding with zero bytes changes only the size; the request bytes at the front stay the
        // same, so each file still passes the content checks.
        const auto padded = [&](std::size_t size) {
            std::string bytes = request;
            bytes.resize(size, '\0');
            return bytes;
        };
        std::vector<fs::path> full;
        for (int i = 0; i < 127; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "big/s%03d.req", i);
            full.push_back(Make(name, padded(8192)));
        }
        // Worked sizes: 127 × 8192 = 1040384 bytes. t.req adds 8192 − length, giving 1048576 −
        // length, which is length short of 1 MiB.
        const fs::path filler = Make("big/t.req", padded(8192 - length));
        // u.req is length + 1 bytes, one more than the room left; v.req is exactly length bytes
        // and fills the total to kMaxTotalSize.
        const fs::path over = Make("big/u.req", padded(length + 1));
        const fs::path last = Make("big/v.req", padded(length));

        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Ready(files);
        QVERIFY(dialog);
        // Add walks to big/ only once, since every later file shares that folder.
        for (const fs::path& file : full) {
            Add(*dialog, file);
        }
        Add(*dialog, filler);
        QVERIFY(boxes.shown.empty());
        const std::int64_t before =
            EnvelopeDialog::kMaxTotalSize - static_cast<std::int64_t>(length);
        QCOMPARE(dialog->TotalSize(), before);

        Add(*dialog, over);  // one byte more than the limit allows
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(uikit::ToQt(boxes.shown[0].text),
                 uikit::ToQt(
                     Cp("Con este archivo se rebasa el máximo tamaño permitido para comprimir")));
        QCOMPARE(boxes.shown[0].caption, Cp("Validación"));
        QCOMPARE(boxes.shown[0].icon, Icon::kStop);
        QCOMPARE(dialog->TotalSize(), before);

        Add(*dialog, last);  // exactly the limit
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(dialog->TotalSize(), EnvelopeDialog::kMaxTotalSize);
        // The 127 padded files plus t.req and v.req make 129.
        QCOMPARE(dialog->SelectedFiles().size(), 129);

        // Removing subtracts the file's size, and adding it again brings the total back to the
        // limit.
        RemoveSelected(*dialog, last);
        QCOMPARE(dialog->TotalSize(), before);
        Add(*dialog, last);
        QCOMPARE(dialog->TotalSize(), EnvelopeDialog::kMaxTotalSize);

        // "<<" takes away what the file added, even when it has grown since.
        WriteFileBytes(last, padded(8000));
        RemoveSelected(*dialog, last);
        QCOMPARE(dialog->TotalSize(), before);
        Click(*dialog, EnvelopeDialog::kIdRemove);  // nothing selected now
        QCOMPARE(dialog->TotalSize(), before);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
    }

    // The full path: three requests, Generate, a success box, and a CMS envelope that the openssl
    // and unzip command lines then check.
    void happyPathWritesAnEnvelopeOfTheRequests() {
        // A name with a space checks that quoting and archive entry names keep spaces intact.
        const fs::path a = Make("uno/Sucursal Norte.req", SealRequest(kRfc, "Sucursal Norte"));
        const fs::path b = Make("dos/matriz.req", SealRequest(kRfc, "Matriz"));
        const fs::path c = Make("uno/centro.req", SealRequest(kRfc, "Centro"));
        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Ready(files);
        QVERIFY(dialog);
        for (const fs::path& file : {a, b, c}) {
            Add(*dialog, file);
        }
        // The list sorts itself; the archive holds its entries the other way round.
        QCOMPARE(dialog->SelectedFiles(), (QStringList{Q(b), Q(c), Q(a)}));
        QVERIFY(boxes.shown.empty());

        Click(*dialog, EnvelopeDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(
            uikit::ToQt(boxes.shown[0].text),
            uikit::ToQt(Cp("Ensobretado exitoso en el archivo: \n") + ProposedOutput().string()));
        QCOMPARE(boxes.shown[0].caption, Cp("Validación"));
        QCOMPARE(boxes.shown[0].icon, Icon::kInformation);
        // After success the dialog hides, and its result is Rejected, not Accepted.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // No working files remain in TMPDIR, and the proposed envelope is the only one.
        QVERIFY(TempIsEmpty());
        QVERIFY(Envelopes() == std::vector<fs::path>{ProposedOutput()});

        // The envelope verifies against the test authority and gives back the archive.
        const fs::path zip = dir_->path() / "content.zip";
        // The envelope is DER CMS signed data with the archive as binary content. Verifying it
        // against the test authority's certificate writes that content to content.zip.
        const auto verify = RunCommand(testsupport::OpenSslCli() +
                                       " cms -verify -inform DER -binary -purpose any -CAfile " +
                                       Sh(testsupport::TestPki::Shared().CaCertificatePem()) +
                                       " -in " + Sh(ProposedOutput()) + " -out " + Sh(zip));
        QVERIFY2(verify.exitCode == 0, verify.output.c_str());
        // unzip -t checks every entry's data against its stored checksum.
        const auto test = RunCommand("unzip -t " + Sh(zip));
        QVERIFY2(test.exitCode == 0, test.output.c_str());
        // Entry names carry no folder, and their order is the reverse of the selected list.
        QCOMPARE(RunCommand("zipinfo -1 " + Sh(zip)).output,
                 std::string("Sucursal Norte.req\ncentro.req\nmatriz.req\n"));
        // All three entries are deflated and stamped with the pinned time kNow.
        QCOMPARE(RunCommand("zipinfo -T " + Sh(zip) + " | grep -c ' defN 20261212.100500 '").output,
                 std::string("3\n"));
        // No entry has an extra field or a comment, and the archive itself has no comment.
        QCOMPARE(
            RunCommand("zipinfo -v " + Sh(zip) + " | grep -c 'length of extra field: *0 bytes'")
                .output,
            std::string("3\n"));
        QCOMPARE(RunCommand("zipinfo -v " + Sh(zip) +
                            " | grep -c 'length of file comment: *0 characters'")
                     .output,
                 std::string("3\n"));
        QVERIFY(RunCommand("zipinfo -v " + Sh(zip)).output.find("There is no zipfile comment.") !=
                std::string::npos);
        for (const fs::path& file : {a, b, c}) {
            // Each unpacked entry must equal its source file byte for byte.
            const auto content = RunCommand("unzip -p " + Sh(zip) + " " + Sh(file.filename()));
            QVERIFY(content.output == ReadFileBytes(file));
        }
    }

    // An existing proposed output triggers a yes/no question, answered No here. An output
    // confirmed in the save dialog is overwritten without asking.
    void overwriteQuestionUnlessTheSaveDialogConfirmed() {
        const fs::path request = Make("r/a.req", SealRequest(kRfc));
        WriteFileBytes(ProposedOutput(), "earlier");
        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Ready(files);
        QVERIFY(dialog);
        Add(*dialog, request);

        // The scripted answer No keeps the earlier file and leaves the dialog open.
        boxes.Answers({Answer::kNo});
        Click(*dialog, EnvelopeDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(uikit::ToQt(boxes.shown[0].text),
                 uikit::ToQt(Cp("Existe el archivo de ensobretado: \n ") +
                             ProposedOutput().string() + Cp(" \n¿Desea sobreescribirlo?")));
        QCOMPARE(boxes.shown[0].caption, Cp("VARNOKE"));
        QCOMPARE(boxes.shown[0].icon, Icon::kQuestion);
        QCOMPARE(boxes.shown[0].buttons, uikit::Buttons::kYesNo);
        QCOMPARE(ReadFileBytes(ProposedOutput()), std::string("earlier"));
        QVERIFY(dialog->isVisible());

        // Confirmed in the save dialog: no question of ours.
        const fs::path chosen = dir_->path() / "elegido.sdg";
        WriteFileBytes(chosen, "earlier");
        files.Choices({Q(chosen)});
        Click(*dialog, EnvelopeDialog::kIdChooseOutput);
        // The save dialog starts at the envelope name and is a save dialog rather than an open
        // dialog.
        QCOMPARE(files.requests.back().startName, QString(kEnvelopeName));
        QVERIFY(!files.requests.back().open);
        // OutputChosenByDialog records that the save dialog has already confirmed this path.
        QVERIFY(dialog->OutputChosenByDialog());
        // A new certificate proposes a new name, which was not confirmed.
        files.Choices({Q(Certificate()), Q(testsupport::TestPki::Shared().HolderKeyDer())});
        Click(*dialog, EnvelopeDialog::kIdChooseCertificate);
        QVERIFY(!dialog->OutputChosenByDialog());
        QCOMPARE(FieldText(*dialog, EnvelopeDialog::kIdOutputPath), Q(ProposedOutput()));
        Click(*dialog, EnvelopeDialog::kIdChooseKey);
        // The key is chosen and the request added again before the output is confirmed once more.
        Add(*dialog, request);
        files.Choices({Q(chosen)});
        Click(*dialog, EnvelopeDialog::kIdChooseOutput);

        Click(*dialog, EnvelopeDialog::kIdGenerate);
        // Only the success box is added, with no overwrite question.
        QCOMPARE(boxes.shown.size(), std::size_t{2});
        QCOMPARE(boxes.shown[1].icon, Icon::kInformation);
        // The chosen file now begins with the DER SEQUENCE tag 0x30 instead of the earlier text,
        // while the proposed file keeps its own content.
        QVERIFY(ReadFileBytes(chosen).compare(0, 1, "\x30") == 0);
        QCOMPARE(ReadFileBytes(ProposedOutput()), std::string("earlier"));
        QVERIFY(TempIsEmpty());
    }

    // A signature that fails writes no envelope and keeps the dialog as it was.
    void failedSignatureWritesNoEnvelope_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("outputIsKey");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password")
            << "Incorrecta1" << false
            << QString::fromUtf8(
                   "Error: -41, Contraseña no corresponde a la clave privada \nPor lo que no se "
                   "generó el archivo de ensobretado (*.sdg)");
        // Choosing the key itself as the output makes envelope creation fail with -49, and the key
        // file must stay intact.
        QTest::newRow("output is the key")
            << testsupport::TestPki::kPassword << true
            << QString::fromUtf8(
                   "Error: -49, Problemas al creación de archivo PKCS\nPor lo que no se generó "
                   "el archivo de ensobretado (*.sdg)");
    }

    void failedSignatureWritesNoEnvelope() {
        QFETCH(QString, password);
        QFETCH(bool, outputIsKey);
        QFETCH(QString, message);
        const fs::path request = Make("r/a.req", SealRequest(kRfc));
        // A copy of the key in the test folder, so the output-is-key row cannot alter the shared
        // authority's file.
        const fs::path key =
            Make("pki/fea.key", ReadFileBytes(testsupport::TestPki::Shared().HolderKeyDer()));
        // Its bytes are kept to show afterwards that the failed attempt did not touch the key.
        const std::string keyBytes = ReadFileBytes(key);
        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        files.Choices({Q(Certificate()), Q(key)});
        Click(*dialog, EnvelopeDialog::kIdChooseCertificate);
        Click(*dialog, EnvelopeDialog::kIdChooseKey);
        TypeInto(*dialog, EnvelopeDialog::kIdPassword, password);
        Add(*dialog, request);
        if (outputIsKey) {
            files.Choices({Q(key)});
            Click(*dialog, EnvelopeDialog::kIdChooseOutput);
        }
        Click(*dialog, EnvelopeDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        // The message joins the status code, its DescribeStatus text and a line saying that no
        // envelope was generated.
        QCOMPARE(uikit::ToQt(boxes.shown[0].text), message);
        QCOMPARE(boxes.shown[0].caption, Cp("Validación"));
        QCOMPARE(boxes.shown[0].icon, Icon::kStop);
        QVERIFY(Envelopes().empty());
        QVERIFY(ReadFileBytes(key) == keyBytes);
        QVERIFY(TempIsEmpty());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->SelectedFiles(), QStringList{Q(request)});
    }

    // A file that cannot be packed: no envelope at all, an earlier one left
    // as it was, the dialog open with its lists.
    void failedArchiveWritesNoEnvelope() {
        const fs::path a = Make("r/a.req", SealRequest(kRfc));
        const fs::path b = Make("r/b.req", SealRequest(kRfc));
        // An earlier envelope at the proposed path must outlive the failed attempt.
        WriteFileBytes(ProposedOutput(), "earlier");
        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Ready(files);
        QVERIFY(dialog);
        Add(*dialog, a);
        Add(*dialog, b);
        // Deleting b after adding it makes packing fail at generation time.
        fs::remove(b);
        // Yes answers the overwrite question about the earlier envelope, which is why the failure
        // comes as the second box.
        boxes.Answers({Answer::kYes});
        Click(*dialog, EnvelopeDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{2});
        QCOMPARE(uikit::ToQt(boxes.shown[1].text),
                 uikit::ToQt(Cp("No fue posible realizar el ensobretado")));
        QCOMPARE(boxes.shown[1].caption, Cp("Validación"));
        QCOMPARE(boxes.shown[1].icon, Icon::kStop);
        QCOMPARE(ReadFileBytes(ProposedOutput()), std::string("earlier"));
        QVERIFY(TempIsEmpty());
        QVERIFY(dialog->isVisible());
        // Both requests stay selected even though b is gone from disk.
        QCOMPARE(dialog->SelectedFiles(), (QStringList{Q(a), Q(b)}));
    }

    // Refusals are checked in order: blank password, password outside Windows-1252, no files,
    // unknown free space. None of them leaves an envelope behind.
    void generateRefusals() {
        const fs::path request = Make("r/a.req", SealRequest(kRfc));
        const UnreadableVolumes volumes;
        // While unreadable exists, the dialog sees a file system whose free space cannot be
        // queried.
        const platform::ScopedFileSystem unreadable(volumes);
        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Ready(files);
        QVERIFY(dialog);
        // Three spaces count as an empty password.
        TypeInto(*dialog, EnvelopeDialog::kIdPassword, QStringLiteral("   "));
        Click(*dialog, EnvelopeDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(
            uikit::ToQt(boxes.shown[0].text),
            uikit::ToQt(Cp("El campo Contraseña de la Clave Privada debe contener información")));
        QCOMPARE(QApplication::focusWidget(), dialog->Control(EnvelopeDialog::kIdPassword));

        // A password that cannot reach the key exactly is refused, not turned into "?".
        TypeInto(*dialog, EnvelopeDialog::kIdPassword, QString::fromUtf8("Prueba2004\u0416"));
        Click(*dialog, EnvelopeDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{2});
        QVERIFY(boxes.shown[1].text.find(Cp("Contraseña de la Clave Privada")) !=
                std::string::npos);
        QCOMPARE(boxes.shown[1].caption, Cp("Validación"));
        QCOMPARE(QApplication::focusWidget(), dialog->Control(EnvelopeDialog::kIdPassword));

        TypeInto(*dialog, EnvelopeDialog::kIdPassword, testsupport::TestPki::kPassword);
        Click(*dialog, EnvelopeDialog::kIdGenerate);
        // The correct password passes, so the next refusal is the empty selection.
        QCOMPARE(boxes.shown.size(), std::size_t{3});
        QCOMPARE(uikit::ToQt(boxes.shown[2].text),
                 uikit::ToQt(Cp("No han sido seleccionados archivos para ensobretar")));

        // With a file selected, the free-space check is reached and fails. Its box has caption
        // ERROR, no icon and an OK button.
        Add(*dialog, request);
        Click(*dialog, EnvelopeDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{4});
        QCOMPARE(
            boxes.shown[3].text,
            Cp("Error: No obtuvieron los datos al verificar el espacio en la unidad indicada"));
        QCOMPARE(boxes.shown[3].caption, std::string("ERROR"));
        QCOMPARE(boxes.shown[3].icon, Icon::kNone);
        QCOMPARE(boxes.shown[3].buttons, uikit::Buttons::kOk);
        QVERIFY(Envelopes().empty());
        QVERIFY(TempIsEmpty());
        QVERIFY(dialog->isVisible());
    }

    // A working folder that cannot be named proposes no output.
    void noOutputName() {
        // Working from a folder with this name leaves the output field empty, and Generate then
        // asks for the envelope name.
        const fs::path odd = dir_->path() / "\xE4\xB8\xAD";
        fs::create_directories(odd);
        QVERIFY(QDir::setCurrent(Q(odd)));
        const fs::path request = Make("r/a.req", SealRequest(kRfc));
        FakeFileDialogs files;
        FakeMessageBoxes boxes;
        auto dialog = Ready(files);
        QVERIFY(dialog);
        // No output is proposed, even with certificate and key chosen.
        QCOMPARE(FieldText(*dialog, EnvelopeDialog::kIdOutputPath), QString());
        Add(*dialog, request);
        Click(*dialog, EnvelopeDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(uikit::ToQt(boxes.shown[0].text),
                 uikit::ToQt(Cp("No se ha proporcionado el nombre del archivo del Ensobretado ")));
        QCOMPARE(boxes.shown[0].caption, Cp("Validación"));
        QVERIFY(Envelopes().empty());
    }
};

// Builds the test executable with a QApplication and runs every private slot of
// EnvelopeDialogTest.
QTEST_MAIN(EnvelopeDialogTest)
#include "tst_envelope_dialog.moc"
