// The key and request generation dialog, driven by keyboard and mouse with
// scripted message boxes and file dialogs; the seed collection is the real
// one, fed with synthetic mouse movements.
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <optional>

#include "RequestTestSupport.h"
#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"
#include "request/CurrentFilePaths.h"
#include "request/KeyRequestDialog.h"
#include "support/TempDir.h"
#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/Text.h"

using request::KeyRequestDialog;
using request::RequestKind;
using testing_qt::FakeFileDialogs;
using testing_qt::FakeMessageBoxes;
using uikit::Answer;
using namespace requesttest;

namespace {

// Base name the dialog receives in Open; Proposed appends an extension to it, so every expected
// default path is built from this same value.
constexpr const char* kBaseName = "GODE561231GR8_2411231015";

// Converts a path through its native string so that expected paths and the dialog's field texts
// compare in the same spelling.
QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Lists only the entry names directly inside the folder, in whatever order the iterator gives.
// Tests use it only to check for emptiness, so the order never matters.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Turns a UTF-8 literal into Windows-1252 bytes, so expected texts can be compared byte for byte
// with the std::string texts that the fake message boxes record.
std::string Cp(const char* utf8) {
    return text::Utf8ToCp1252(utf8);
}

}  // namespace

// Every test slot runs in a fresh temporary folder that is also the working directory. The subject
// built once in initTestCase is handed to every dialog that Open creates.
class KeyRequestDialogTest : public QObject {
    Q_OBJECT
  private:
    // Recreated by init and dropped by cleanup, so each test starts with an empty folder. Every
    // Proposed path points inside it.
    std::unique_ptr<testsupport::TempDir> dir_;
    // Restored in cleanup before dir_ is reset, so the temporary folder is no longer the working
    // directory when it is deleted.
    QString previousDirectory_;
    crypto::SubjectData subject_;

    // Builds the dialog for kind with the fixed base name and subject_. It is made modal before it
    // is shown, because a window's modality only takes effect when it is shown. Returns nullptr
    // when the dialog cannot be shown and activated, which each caller catches with
    // QVERIFY(dialog).
    std::unique_ptr<KeyRequestDialog> Open(RequestKind kind = RequestKind::kAdvancedSignature) {
        auto dialog = std::make_unique<KeyRequestDialog>(
            nullptr, kBaseName, kind, validation::RfcKind::kPersonaFisica, subject_);
        dialog->setModal(true);
        if (!testing_qt::ShowAndActivate(dialog.get())) {
            return nullptr;
        }
        return dialog;
    }

    // Types the password first and then the confirmation. TypeInto gives each field the focus, so
    // typing the confirmation takes the focus away from the password field.
    static void TypePasswords(KeyRequestDialog& dialog, const QString& password,
                              const QString& confirmation) {
        TypeInto(dialog, KeyRequestDialog::kIdPassword, password);
        TypeInto(dialog, KeyRequestDialog::kIdConfirmation, confirmation);
    }

    // Expected default path for an extension: for example, ".key" gives the temporary folder /
    // "GODE561231GR8_2411231015.key". This holds because init made that folder the working
    // directory.
    std::filesystem::path Proposed(const char* extension) const {
        return dir_->path() / (std::string(kBaseName) + extension);
    }

  private slots:
    // Runs once before all tests. It registers the algorithm tables, fills three subject rows, and
    // stores as the challenge password attribute the code that ComputeRevocationCode derives; that
    // call must return 0.
    void initTestCase() {
        QVERIFY(crypto::RegisterAlgorithmTables());
        crypto::CryptoSession session;
        session.ResetSubjectTable(subject_);
        subject_.rows[crypto::kUniqueIdentifierRow].value = "GODE561231GR8";
        subject_.rows[crypto::kSerialNumberRow].value = "GODE561231HDFRRN09";
        subject_.rows[crypto::kEmailAddressRow].value = "ana@example.com";
        std::string code;
        QCOMPARE(session.ComputeRevocationCode("GODE561231GR8", "revoca123", code), 0);
        subject_.attributes[crypto::kChallengePasswordRow].value = code;
    }

    // Makes the new temporary folder the current directory, so that the dialog proposes its
    // default paths inside it.
    void init() {
        dir_ = std::make_unique<testsupport::TempDir>();
        previousDirectory_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Q(dir_->path())));
    }

    // The working directory is restored first, so the temporary folder is not in use when
    // dir_.reset() removes it.
    void cleanup() {
        QDir::setCurrent(previousDirectory_);
        dir_.reset();
    }

    // Checks the default path fields, the shared path record the dialog fills, the window title,
    // the read-only request field and the hidden password echo.
    void proposesPathsInTheWorkingDirectory() {
        // CurrentPaths() returns shared state that outlives a single test; clearing it ensures the
        // values checked next were written by this dialog and not left over from earlier tests.
        request::CurrentPaths() = {};
        auto dialog = Open();
        QVERIFY(dialog);
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdRequestPath), Q(Proposed(".req")));
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdKeyPath), Q(Proposed(".key")));
        const request::CurrentFilePaths& paths = request::CurrentPaths();
        QCOMPARE(paths.requestPath, Proposed(".req").string());
        QCOMPARE(paths.privateKeyPath, Proposed(".key").string());
        QCOMPARE(paths.renewalPath, Proposed(".ren").string());
        QCOMPARE(paths.renewalFileName, std::string(kBaseName) + ".ren");
        QCOMPARE(uikit::FromQt(dialog->windowTitle()),
                 std::string("Generación Requerimiento de Inscripción"_w));
        QVERIFY(dialog->ControlAs<QLineEdit>(KeyRequestDialog::kIdRequestPath)->isReadOnly());
        QCOMPARE(dialog->ControlAs<QLineEdit>(KeyRequestDialog::kIdPassword)->echoMode(),
                 QLineEdit::Password);
    }

    // Each rule stops "Generar" before any question; a mismatch empties both
    // fields, the other rules keep them.
    void passwordRules_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("emptied");
        // Seven characters is one short of the minimum of 8 named in the message.
        QTest::newRow("seven characters")
            << "abc1234"
            << "abc1234"
            << QString::fromUtf8(
                   "El campo Contraseña de la clave privada debe tener un tamaño "
                   "mínimo de: 8 caracteres")
            << false;
        QTest::newRow("letters only")
            << "abcdefgh"
            << "abcdefgh"
            << QString::fromUtf8(
                   "El campo de Contraseña de la clave privada  debe contener \npor "
                   "lo menos, una combinación de letras y números")
            << false;
        QTest::newRow("case differs")
            << "abcd1234"
            << "Abcd1234"
            << QString::fromUtf8(
                   "El campo de Contraseña de la clave privada \n y el campo de Confirmación de la "
                   "Contraseña no coinciden, \nhay diferencia entre los espacios en blanco \no en "
                   "la posición de mayúsculas y minúsculas")
            << true;
        // The message is left empty here, so its text is not compared. A single trailing blank is
        // still enough to count as a mismatch, since both fields end up emptied.
        QTest::newRow("trailing blank") << "abcd1234 "
                                        << "abcd1234" << QString() << true;
        QTest::newRow("confirmation empty")
            << "abcd1234"
            << ""
            << QString::fromUtf8(
                   "ERROR: El campo Confirmación de la Contraseña debe contener información")
            << true;
    }
    // Each row must produce exactly one stop box captioned "Validación", return the focus to the
    // password field and leave the dialog open without writing a request.
    void passwordRules() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(bool, emptied);
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        TypePasswords(*dialog, password, confirmation);
        Click(*dialog, KeyRequestDialog::kIdGenerate);

        QCOMPARE(boxes.shown.size(), std::size_t{1});
        // Rows with an empty expected message skip the text comparison and check only the other
        // effects.
        if (!message.isEmpty()) {
            QCOMPARE(boxes.LastText(), message);
        }
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(boxes.shown[0].icon, uikit::Icon::kStop);
        QCOMPARE(QApplication::focusWidget(), dialog->Control(KeyRequestDialog::kIdPassword));
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdPassword).isEmpty(), emptied);
        // The confirmation is empty either because the rule emptied it or because it was typed
        // empty, as in the last row.
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdConfirmation).isEmpty(),
                 emptied || confirmation.isEmpty());
        QVERIFY(dialog->isVisible());
        QVERIFY(!std::filesystem::exists(Proposed(".req")));
    }

    // A character that Windows-1252 lacks would reach the key as '?': refused,
    // in either field, before any other rule.
    void passwordsOutsideWindows1252AreRefused_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("field");
        QTest::newRow("both Cyrillic")
            << QString::fromUtf8("Пароль12ab") << QString::fromUtf8("Пароль12ab")
            << KeyRequestDialog::kIdPassword;
        // The password here is made of literal question marks, which Windows-1252 can spell. If
        // the check compared the fields after conversion, the Cyrillic confirmation would turn
        // into the same '?' characters and pass, so this row proves that the refusal comes first
        // and points at the confirmation.
        QTest::newRow("confirmation only")
            << QStringLiteral("??????12ab") << QString::fromUtf8("Жжжжжж12ab")
            << KeyRequestDialog::kIdConfirmation;
    }
    void passwordsOutsideWindows1252AreRefused() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(int, field);
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        TypePasswords(*dialog, password, confirmation);
        Click(*dialog, KeyRequestDialog::kIdGenerate);

        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(boxes.shown[0].icon, uikit::Icon::kStop);
        QVERIFY2(boxes.LastText().contains(QString::fromUtf8("caracteres que no es posible usar")),
                 qPrintable(boxes.LastText()));
        // The focus goes to whichever field holds the character that cannot be spelled, as the
        // row's field column says.
        QCOMPARE(QApplication::focusWidget(), dialog->Control(field));
        // Unlike the mismatch rule, this refusal leaves the confirmation text as typed.
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdConfirmation), confirmation);
        QVERIFY(dialog->isVisible());
        QVERIFY(!std::filesystem::exists(Proposed(".key")));
    }

    // Existing files at the proposed paths: a No to either question, or to
    // the confirmation, stops before the seed collection.
    void overwriteQuestions_data() {
        QTest::addColumn<bool>("requestExists");
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("questionStarts");
        // A single No to the request question ends the run, so only one box appears.
        QTest::newRow("request exists, No")
            << true << true << QList<int>{int(Answer::kNo)}
            << QStringList{"Existe el archivo de requerimiento: \n "};
        // Yes to the request question and then No to the key question: two boxes.
        QTest::newRow("key exists, No")
            << true << true << QList<int>{int(Answer::kYes), int(Answer::kNo)}
            << QStringList{"Existe el archivo de requerimiento: \n ",
                           "Existe el archivo de clave privada: \n "};
        // Without a request file, the key question comes first, followed by the confirmation
        // question, which is answered No.
        QTest::newRow("only the key exists, confirmation No")
            << false << true << QList<int>{int(Answer::kYes), int(Answer::kNo)}
            << QStringList{"Existe el archivo de clave privada: \n ",
                           QString::fromUtf8("Ahora el sistema generará la clave privada")};
        // With no existing files, the only box is the confirmation question.
        QTest::newRow("nothing exists, confirmation No")
            << false << false << QList<int>{int(Answer::kNo)}
            << QStringList{QString::fromUtf8("Ahora el sistema generará la clave privada")};
    }
    void overwriteQuestions() {
        QFETCH(bool, requestExists);
        QFETCH(bool, keyExists);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questionStarts);
        // The old files are written before the dialog opens, so they are already present when
        // "Generar" checks the paths.
        if (requestExists) {
            testsupport::WriteFileBytes(Proposed(".req"), "old request");
        }
        if (keyExists) {
            testsupport::WriteFileBytes(Proposed(".key"), "old key");
        }
        FakeMessageBoxes boxes;
        // Answers are queued in order; each question box shown takes the next one.
        for (int answer : answers) {
            boxes.pending.push_back(static_cast<Answer>(answer));
        }
        auto dialog = Open();
        QVERIFY(dialog);
        TypePasswords(*dialog, "abcd1234", "abcd1234");
        Click(*dialog, KeyRequestDialog::kIdGenerate);

        // The box count equals the number of expected question starts, so no further box appears
        // after the No.
        QCOMPARE(boxes.shown.size(), std::size_t(questionStarts.size()));
        for (qsizetype i = 0; i < questionStarts.size(); ++i) {
            const QString shown = uikit::ToQt(boxes.shown[i].text);
            QVERIFY2(shown.startsWith(questionStarts[i]), qPrintable(shown));
            // These question captions are compared as a plain string, without the _w conversion
            // used for the "Validación" captions.
            QCOMPARE(boxes.shown[i].caption, std::string("VARNOKE"));
            QCOMPARE(boxes.shown[i].buttons, uikit::Buttons::kYesNo);
            QCOMPARE(boxes.shown[i].icon, uikit::Icon::kQuestion);
        }
        if (requestExists) {
            // The full request question: the path sits between "\n " and " \n", followed by the
            // overwrite question.
            QCOMPARE(uikit::ToQt(boxes.shown[0].text),
                     QStringLiteral("Existe el archivo de requerimiento: \n %1 \n")
                             .arg(Q(Proposed(".req"))) +
                         QString::fromUtf8("¿Desea sobreescribirlo?"));
        }
        QVERIFY(dialog->isVisible());
        // The key file is untouched. When there was no old key, an absent file is read back here
        // as an empty string.
        QCOMPARE(testsupport::ReadFileBytes(Proposed(".key")),
                 keyExists ? std::string("old key") : std::string());
    }

    // A request path chosen with "?" is not asked about; a chosen key path
    // always is. Choosing the request folder keeps the fixed file name.
    void chosenPathsAndTheExistenceQuestions() {
        const auto other = dir_->path() / "otra";
        std::filesystem::create_directory(other);
        testsupport::WriteFileBytes(other / (std::string(kBaseName) + ".req"), "old");
        testsupport::WriteFileBytes(other / "mia.key", "old");
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        // The first choice goes to the request dialog: only its folder "otra" is kept, not the
        // typed name. The second choice goes to the key dialog.
        files.Choices({Q(other / "tecleado.txt"), Q(other / "mia.key")});
        auto dialog = Open();
        QVERIFY(dialog);

        // The file under the fixed name is asked about when it is chosen.
        boxes.Answers({Answer::kYes});
        // The existence question for the fixed name in "otra" comes up at choosing time and takes
        // the queued Yes.
        Click(*dialog, KeyRequestDialog::kIdChooseRequest);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY(boxes.LastText().startsWith("Existe el archivo de requerimiento"));
        // The record is cleared so that the box counts that follow start at zero.
        boxes.shown.clear();
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdRequestPath),
                 Q(other / (std::string(kBaseName) + ".req")));
        // After a request path is chosen, the focus moves on to the key button, and the renewal
        // path follows the chosen request folder.
        QCOMPARE(QApplication::focusWidget(), dialog->Control(KeyRequestDialog::kIdChooseKey));
        QCOMPARE(request::CurrentPaths().renewalPath,
                 (other / (std::string(kBaseName) + ".ren")).string());
        Click(*dialog, KeyRequestDialog::kIdChooseKey);
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdKeyPath), Q(other / "mia.key"));
        QCOMPARE(QApplication::focusWidget(), dialog->Control(KeyRequestDialog::kIdGenerate));
        // Two file dialogs were opened: the first is not an open dialog, and the key dialog
        // proposes the suffix "key".
        QCOMPARE(files.requests.size(), std::size_t{2});
        QVERIFY(!files.requests[0].open);
        QCOMPARE(files.requests[1].defaultSuffix, QStringLiteral("key"));

        TypePasswords(*dialog, "abcd1234", "abcd1234");
        // The chosen request is not asked about again; only the key question appears, and no box
        // follows it.
        Click(*dialog, KeyRequestDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY(boxes.LastText().startsWith("Existe el archivo de clave privada"));

        // Cancelling the request dialog clears the chosen flag: asked again.
        boxes.shown.clear();
        // No choices remain, so this request dialog is cancelled, which clears the flag set by the
        // earlier choice.
        Click(*dialog, KeyRequestDialog::kIdChooseRequest);
        boxes.Answers({Answer::kNo});
        // This time the request question is asked again, and the No ends the run after that single
        // box.
        Click(*dialog, KeyRequestDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY(boxes.LastText().startsWith("Existe el archivo de requerimiento"));
    }

    // A key path naming the request file would replace the request with the
    // key: refused before any question, whether or not the file exists yet.
    void keyPathOnTheRequestFileIsRefused_data() {
        QTest::addColumn<bool>("requestExists");
        QTest::addColumn<QString>("keyPath");  // relative to the folder
        QTest::newRow("new file") << false << QString::fromLatin1(kBaseName) + ".req";
        QTest::newRow("existing file") << true << QString::fromLatin1(kBaseName) + ".req";
        // The same file spelled with "./" must still be recognised as the request file.
        QTest::newRow("spelled with ./") << false << "./" + QString::fromLatin1(kBaseName) + ".req";
    }
    void keyPathOnTheRequestFileIsRefused() {
        QFETCH(bool, requestExists);
        QFETCH(QString, keyPath);
        if (requestExists) {
            testsupport::WriteFileBytes(Proposed(".req"), "old request");
        }
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        // The key dialog returns the test folder joined with the row's relative key path.
        files.Choices({Q(dir_->path()) + "/" + keyPath});
        auto dialog = Open();
        QVERIFY(dialog);
        Click(*dialog, KeyRequestDialog::kIdChooseKey);
        TypePasswords(*dialog, "abcd1234", "abcd1234");
        // Enough Yes answers are queued that a run passing the path check would reach the seed
        // collection. runs staying 0 shows that it did not.
        boxes.Answers({Answer::kYes, Answer::kYes, Answer::kYes});
        // The seed watcher is created before the click that might open the collector, as WhenModal
        // needs.
        const auto seeding = CollectSeedWhenAsked();
        Click(*dialog, KeyRequestDialog::kIdGenerate);

        QCOMPARE(seeding->runs, 0);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].text,
                 Cp("El archivo de requerimiento y el de la clave privada deben ser "
                    "distintos.\nElija otra ruta o nombre para el archivo de la clave privada "
                    "(*.key)."));
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(boxes.shown[0].icon, uikit::Icon::kStop);
        QCOMPARE(QApplication::focusWidget(), dialog->Control(KeyRequestDialog::kIdChooseKey));
        QVERIFY(dialog->isVisible());
        // The request file keeps its old content, or stays absent.
        QCOMPARE(testsupport::ReadFileBytes(Proposed(".req")),
                 requestExists ? std::string("old request") : std::string());
        QVERIFY(!std::filesystem::exists(Proposed(".key")));
    }

    // The same file reached through another name of its folder: a link to
    // the folder, or a ".." that climbs out of a linked folder.
    void keyPathOnTheRequestFileByAnotherFolderName_data() {
        QTest::addColumn<QString>("requestFolder");  // relative to the test folder
        QTest::addColumn<QString>("keyFolder");
        QTest::addColumn<bool>("requestExists");
        QTest::newRow("linked folder") << "real"
                                       << "enlace" << false;
        QTest::newRow("linked folder, existing file") << "real"
                                                      << "enlace" << true;
        QTest::newRow(".. out of a linked folder") << "real"
                                                   << "hondo/.." << false;
    }
    void keyPathOnTheRequestFileByAnotherFolderName() {
        QFETCH(QString, requestFolder);
        QFETCH(QString, keyFolder);
        QFETCH(bool, requestExists);
        const auto real = dir_->path() / "real";
        std::filesystem::create_directories(real / "dentro");
        // "enlace" is a second name for the folder "real".
        std::filesystem::create_directory_symlink(real, dir_->path() / "enlace");
        // "hondo" is real/dentro, so "hondo/.." is "real".
        std::filesystem::create_directory_symlink(real / "dentro", dir_->path() / "hondo");
        // The expected request field: the chosen folder followed by the fixed name, because the
        // typed "x.txt" is dropped.
        const QString requestFile =
            Q(dir_->path()) + "/" + requestFolder + "/" + kBaseName + ".req";
        if (requestExists) {
            testsupport::WriteFileBytes(real / (std::string(kBaseName) + ".req"), "old request");
        }
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        // The request choice is "x.txt" in requestFolder. The key choice is the fixed request name
        // in keyFolder, which resolves to the same folder, "real".
        files.Choices({Q(dir_->path()) + "/" + requestFolder + "/x.txt",
                       Q(dir_->path()) + "/" + keyFolder + "/" + kBaseName + ".req"});
        auto dialog = Open();
        QVERIFY(dialog);
        boxes.Answers({Answer::kYes});  // replace the existing request
        Click(*dialog, KeyRequestDialog::kIdChooseRequest);
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdRequestPath), requestFile);
        Click(*dialog, KeyRequestDialog::kIdChooseKey);
        // Clears both records: when no request file existed, the Yes queued for choosing was never
        // used, and leaving it queued would shift the later answers.
        boxes.shown.clear();
        boxes.pending.clear();
        TypePasswords(*dialog, "abcd1234", "abcd1234");
        boxes.Answers({Answer::kYes, Answer::kYes, Answer::kYes});
        const auto seeding = CollectSeedWhenAsked();
        Click(*dialog, KeyRequestDialog::kIdGenerate);

        // No seed collection, a single refusal box, and the focus sent to the key button.
        QCOMPARE(seeding->runs, 0);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY2(boxes.LastText().startsWith("El archivo de requerimiento y el de la clave"),
                 qPrintable(boxes.LastText()));
        QCOMPARE(QApplication::focusWidget(), dialog->Control(KeyRequestDialog::kIdChooseKey));
        QCOMPARE(testsupport::ReadFileBytes(real / (std::string(kBaseName) + ".req")),
                 requestExists ? std::string("old request") : std::string());
    }

    // Two different files in one folder reached by two names pass.
    void differentFilesInALinkedFolderPass() {
        const auto real = dir_->path() / "real";
        std::filesystem::create_directory(real);
        std::filesystem::create_directory_symlink(real, dir_->path() / "enlace");
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        // The request lands in "real" under the fixed name, and the key "clave.key" is reached
        // through "enlace": same folder, different files.
        files.Choices({Q(real / "x.txt"), Q(dir_->path() / "enlace" / "clave.key")});
        auto dialog = Open();
        QVERIFY(dialog);
        Click(*dialog, KeyRequestDialog::kIdChooseRequest);
        Click(*dialog, KeyRequestDialog::kIdChooseKey);
        TypePasswords(*dialog, "abcd1234", "abcd1234");
        // No file exists yet, so the only question is the confirmation, which takes this Yes.
        boxes.Answers({Answer::kYes});
        const auto seeding = CollectSeedWhenAsked();
        Click(*dialog, KeyRequestDialog::kIdGenerate);
        // The run completes with the real seed collection, and both files end up in "real".
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(std::filesystem::exists(real / (std::string(kBaseName) + ".req")));
        QVERIFY(std::filesystem::exists(real / "clave.key"));
    }

    // A working folder that Windows-1252 cannot spell proposes no paths; an
    // empty path is refused before any question and the mouse collection.
    void emptyPathsAreRefusedFirst_data() {
        QTest::addColumn<bool>("chooseRequest");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("both empty")
            << false
            << QString::fromUtf8(
                   "El campo Ruta de almacenamiento para el archivo de Requerimiento debe "
                   "contener información")
            << int(KeyRequestDialog::kIdChooseRequest);
        QTest::newRow("key empty")
            << true
            << QString::fromUtf8(
                   "El campo Ruta de almacenamiento para el archivo de Clave Privada debe "
                   "contener información")
            << int(KeyRequestDialog::kIdChooseKey);
    }
    void emptyPathsAreRefusedFirst() {
        QFETCH(bool, chooseRequest);
        QFETCH(QString, message);
        QFETCH(int, focus);
        const auto unspellable = dir_->path() / "\xe6\x95\xb0\xe6\x8d\xae";  // 数据
        std::filesystem::create_directory(unspellable);
        // The working directory becomes a folder whose name Windows-1252 cannot spell, so the
        // dialog proposes no paths, as the two empty fields confirm.
        QVERIFY(QDir::setCurrent(QString::fromUtf8(unspellable.string())));
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        // This single choice is used only in the row that picks a request folder, leaving just the
        // key path empty.
        files.Choices({Q(dir_->path() / "x.txt")});
        auto dialog = Open();
        QVERIFY(dialog);
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdRequestPath), QString());
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdKeyPath), QString());
        if (chooseRequest) {
            Click(*dialog, KeyRequestDialog::kIdChooseRequest);
        }
        TypePasswords(*dialog, "abcd1234", "abcd1234");
        boxes.Answers({Answer::kYes, Answer::kYes, Answer::kYes});
        const auto seeding = CollectSeedWhenAsked();
        Click(*dialog, KeyRequestDialog::kIdGenerate);

        QCOMPARE(seeding->runs, 0);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.LastText(), message);
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(boxes.shown[0].icon, uikit::Icon::kStop);
        // The focus goes to the choose button of the first empty path.
        QCOMPARE(QApplication::focusWidget(), dialog->Control(focus));
        QVERIFY(dialog->isVisible());
    }

    void seedCollectionCutShortKeepsTheDialogOpen() {
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        TypePasswords(*dialog, "abcd1234", "abcd1234");
        boxes.Answers({Answer::kYes});
        // After 500 moves the popup is still open, so it gets Escape and the collection is cut
        // short.
        const auto seeding = CollectSeedWhenAsked(500);
        Click(*dialog, KeyRequestDialog::kIdGenerate);

        // Box 0 is the confirmation; box 1 reports the truncated collection.
        QCOMPARE(boxes.shown.size(), std::size_t{2});
        QCOMPARE(boxes.shown[1].text,
                 std::string("El proceso de generación de números\naleatorios fue truncado.\n"_w));
        QCOMPARE(boxes.shown[1].caption, std::string("VARNOKE"));
        QCOMPARE(boxes.shown[1].icon, uikit::Icon::kStop);
        QVERIFY(dialog->isVisible());
        QVERIFY(!std::filesystem::exists(Proposed(".req")));
        QVERIFY(!std::filesystem::exists(Proposed(".key")));
        // "Generar" stays enabled, so the user can start again.
        QVERIFY(dialog->Control(KeyRequestDialog::kIdGenerate)->isEnabled());

        // "Generar" again, this time to the end.
        boxes.Answers({Answer::kYes});
        // A new watcher is needed, since each WhenModal stops polling after its single run.
        const auto seedingAgain = CollectSeedWhenAsked();
        Click(*dialog, KeyRequestDialog::kIdGenerate);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(std::filesystem::exists(Proposed(".req")));
        QVERIFY(std::filesystem::exists(Proposed(".key")));
    }

    // A request file that cannot be created is offered again; giving up
    // writes no key file and ends with the cancel result.
    void requestFileRetriedThenGivenUp() {
        const auto missing = dir_->path() / "no-existe" / "dentro";
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        // The chosen folder is missing two levels deep; the request path uses the fixed name
        // inside it.
        files.Choices({Q(missing / "x.req")});
        auto dialog = Open();
        QVERIFY(dialog);
        Click(*dialog, KeyRequestDialog::kIdChooseRequest);
        const std::string requestPath = (missing / (std::string(kBaseName) + ".req")).string();
        TypePasswords(*dialog, "abcd1234", "abcd1234");
        // Yes to the confirmation, Yes to the first retry and No to the second: three boxes, the
        // last two with the same retry text.
        boxes.Answers({Answer::kYes, Answer::kYes, Answer::kNo});
        const auto seeding = CollectSeedWhenAsked();
        Click(*dialog, KeyRequestDialog::kIdGenerate);

        const std::string retry =
            std::string("Error al crear el archivo de requerimiento \"") + requestPath +
            std::string(
                "\"\nRevise que el disco:\n     no esté protegido contra escritura\n     que tenga espacio suficiente (4 Kbytes)\n     que tenga permisos de escritura en él.\n\n¿Volver a intentar crear el archivo de requerimiento?"_w);
        QCOMPARE(boxes.shown.size(), std::size_t{3});
        QCOMPARE(boxes.shown[1].text, retry);
        QCOMPARE(boxes.shown[2].text, retry);
        QCOMPARE(boxes.shown[2].caption, std::string("Creación del archivo de Requerimiento"_w));
        QCOMPARE(boxes.shown[2].buttons, uikit::Buttons::kYesNo);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
        QVERIFY(!std::filesystem::exists(Proposed(".key")));
        // Giving up leaves the test folder empty: neither the missing folders nor a key file were
        // created.
        QVERIFY(FolderNames(dir_->path()).empty());
    }

    // The request is written; the key file cannot be: its own question, and
    // the request stays on disk after giving up.
    void keyFileRetriedThenGivenUp() {
        const auto missing = dir_->path() / "no-existe";
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        files.Choices({Q(missing / "clave.key")});
        auto dialog = Open();
        QVERIFY(dialog);
        Click(*dialog, KeyRequestDialog::kIdChooseKey);
        TypePasswords(*dialog, "abcd1234", "abcd1234");
        // Yes to the confirmation, then No to the key file's retry question.
        boxes.Answers({Answer::kYes, Answer::kNo});
        const auto seeding = CollectSeedWhenAsked();
        Click(*dialog, KeyRequestDialog::kIdGenerate);

        QCOMPARE(boxes.shown.size(), std::size_t{2});
        QCOMPARE(boxes.shown[1].caption, std::string("Creación del archivo de la llave privada"_w));
        QCOMPARE(
            boxes.shown[1].text,
            std::string("Error al crear el archivo de la llave privada \"") +
                (missing / "clave.key").string() +
                std::string(
                    "\"\nRevise que el disco:\n     no esté protegido contra escritura\n     tenga espacio suficiente (4 Kbytes)\n     tenga permisos de escritura en él.\n\n ¿Volver a intentar crear el archivo de la llave privada?"_w));
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // The request was written to the working directory before the key failed, and it stays
        // there after giving up.
        QVERIFY(std::filesystem::exists(Proposed(".req")));
        // The key's missing folder was not created.
        QVERIFY(!std::filesystem::exists(missing));
    }

    // A 255-character password with "%" signs encrypts the key with exactly
    // those bytes; the request verifies, carries the subject rows in order
    // and the key's public half.
    void fullRunWritesVerifiableFiles() {
        QString password;
        // Repeating the six-character chunk 43 times gives 258 characters; the first 255 are kept.
        while (password.size() < 255) {
            password += QStringLiteral("%s%d7x");
        }
        password.truncate(255);
        FakeMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(dialog);
        // The five extra characters typed into the password field are refused, leaving 255
        // characters that match the confirmation.
        TypePasswords(*dialog, password + QStringLiteral("extra"), password);
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdPassword).size(), 255);
        boxes.Answers({Answer::kYes});
        const auto seeding = CollectSeedWhenAsked();
        Click(*dialog, KeyRequestDialog::kIdGenerate);

        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY(boxes.LastText().endsWith(QString::fromUtf8("¿Están correctos los datos?")));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        // The shared seed was not truncated, so the full collection was used.
        QVERIFY(!crypto::SharedSeed().truncated);

        const std::string subject = RequestSubject(Proposed(".req"));
        QVERIFY2(subject.find("verify OK") != std::string::npos, subject.c_str());
        // RFC 2253 lists the last entry first.
        QVERIFY2(
            subject.find("subject=emailAddress=ana@example.com,serialNumber=GODE561231HDFRRN09,"
                         "x500UniqueIdentifier=GODE561231GR8") != std::string::npos,
            subject.c_str());
        const std::string modulus = RequestModulus(Proposed(".req"));
        QVERIFY2(modulus.rfind("Modulus=", 0) == 0, modulus.c_str());
        // The key decrypts with the password bytes exactly as typed, and its modulus matches the
        // request's. The password is ASCII, so UTF-8 and Windows-1252 give the same bytes, and the
        // "%s"/"%d" pairs would change those bytes if they had been expanded anywhere.
        QCOMPARE(KeyModulus(Proposed(".key"), password.toStdString(), dir_->path()), modulus);
        // Only the owner may read and write the key file; all other permission bits are clear.
        QCOMPARE(
            std::filesystem::status(Proposed(".key")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    // The seal flow's confirmation, and its free naming: the typed name stays.
    void sealRequestTextAndFreeName() {
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        // In the seal flow, the chosen file name "sucursal.req" is kept as chosen, whereas the
        // other flow replaces it with the fixed name.
        files.Choices({Q(dir_->path() / "sucursal.req")});
        auto dialog = Open(RequestKind::kSeal);
        QVERIFY(dialog);
        Click(*dialog, KeyRequestDialog::kIdChooseRequest);
        QCOMPARE(FieldText(*dialog, KeyRequestDialog::kIdRequestPath),
                 Q(dir_->path() / "sucursal.req"));
        TypePasswords(*dialog, "abcd1234", "abcd1234");
        // Only the seal flow's confirmation box is shown; its full text is compared as
        // Windows-1252 bytes.
        Click(*dialog, KeyRequestDialog::kIdGenerate);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].text,
                 Cp("Ahora el sistema generará la clave privada (*.key). Este archivo deberá "
                    "guardarse en\nlugar seguro ya que su uso será responsabilidad absoluta del "
                    "usuario propietario.\n\nTambién se generará el requerimiento digital (*.req), "
                    "el cual deberá posteriormente \nensobretar para enviar al QTA por medio de "
                    "Internet. \n"));
    }
};

// Creates the application and runs every private slot, wrapping each one in init and cleanup and
// running it once per row of its _data table.
QTEST_MAIN(KeyRequestDialogTest)
#include "tst_key_request_dialog.moc"
