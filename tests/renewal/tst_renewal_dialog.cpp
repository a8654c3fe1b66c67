// The renewal dialog that follows a request, driven with scripted message
// boxes and file dialogs over real certificates and keys of the test PKI.
#include <QDialog>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "RenewalTestSupport.h"
#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"
#include "renewal/RenewalDialog.h"
#include "renewal/RenewalFiles.h"
#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/Text.h"

using renewal::RenewalDialog;
using testing_qt::FakeFileDialogs;
using testing_qt::FakeMessageBoxes;
using uikit::Answer;
using namespace renewaltest;

namespace {

using D = RenewalDialog;

// The RFC shared by the request and the certificates, matching the Files defaults.
constexpr const char* kRfc = "GODE561231GR8";

// Box captions and texts are held as Windows-1252 bytes, so expected UTF-8 literals are converted
// before a byte comparison.
std::string Cp(const char* utf8) {
    return text::Utf8ToCp1252(utf8);
}

}  // namespace

// Each test slot gets a fresh folder of files, fresh scripted message boxes and fresh file dialogs
// from init, and loses them in cleanup.
class RenewalDialogTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<Files> files_;
    std::unique_ptr<FakeMessageBoxes> boxes_;
    std::unique_ptr<FakeFileDialogs> fileDialogs_;

    // The proposed output lies beside ABC.req with the same stem, so tests can check whether it
    // was written.
    std::filesystem::path Proposed() const { return files_->dir / "ABC.ren"; }

    // Builds the dialog from the request RFC, the request path, a proposed output (ABC.ren unless
    // one is given) and the callback for the chosen path. Returns null when the window cannot be
    // shown and activated, which each test catches with QVERIFY.
    std::unique_ptr<D> Open(const std::string& requestRfc = kRfc,
                            std::optional<std::filesystem::path> proposed = std::nullopt,
                            D::RenewalPathUsed renewalPathUsed = {}) {
        auto dialog =
            std::make_unique<D>(nullptr, requestRfc, files_->request.string(),
                                proposed.value_or(Proposed()).string(), std::move(renewalPathUsed));
        dialog->setModal(true);
        if (!testing_qt::ShowAndActivate(dialog.get())) {
            return nullptr;
        }
        return dialog;
    }

    // The choice is queued before the click, because the click opens the file dialog that takes
    // it.
    void ChooseCertificate(D& dialog, const std::filesystem::path& certificate) {
        fileDialogs_->Choices({Files::Q(certificate)});
        Click(dialog, D::kIdChooseCertificate);
    }

    // Certificate, key and password, all accepted.
    void FillInputs(D& dialog, const QString& password = QString::fromLatin1(kPassword)) {
        ChooseCertificate(dialog, files_->feaCertificate);
        fileDialogs_->Choices({Files::Q(files_->key)});
        Click(dialog, D::kIdChooseKey);
        // The default password opens the holder key; passing another one exercises the password
        // check.
        TypeInto(dialog, D::kIdPassword, password);
    }

    // Empty when no box was shown, so a comparison fails with a message instead of calling back()
    // on an empty list.
    std::string LastText() const { return boxes_->shown.empty() ? "" : boxes_->shown.back().text; }

  private slots:
    // Runs once before all slots; every key and signing check below relies on these tables.
    void initTestCase() { QVERIFY(crypto::RegisterAlgorithmTables()); }

    void init() {
        files_ = std::make_unique<Files>();
        boxes_ = std::make_unique<FakeMessageBoxes>();
        fileDialogs_ = std::make_unique<FakeFileDialogs>();
    }

    // Released in the reverse order of init.
    void cleanup() {
        fileDialogs_.reset();
        boxes_.reset();
        files_.reset();
    }

    void opensWithTheProposedOutput() {
        auto dialog = Open();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(),
                 QString::fromUtf8("Formato de Renovación para Certificados de FEA"));
        // The renewal field shows the proposed output from the start, while the certificate and
        // key path fields begin disabled.
        QCOMPARE(FieldText(*dialog, D::kIdRenewalPath), Files::Q(Proposed()));
        QVERIFY(!dialog->Control(D::kIdCertificatePath)->isEnabled());
        QVERIFY(!dialog->Control(D::kIdKeyPath)->isEnabled());
        QCOMPARE(FocusId(*dialog), D::kIdChooseCertificate);
    }

    // Generar checks the fields in order, then the certificate with its key
    // and password; each failure names its field and focuses its control.
    void generateChecksInOrder() {
        // An empty proposed path leaves the renewal field blank, so the check for that field can
        // be reached.
        auto dialog = Open(kRfc, std::filesystem::path());
        QVERIFY(dialog);
        // Each call clicks Generar and expects a Validación box with a stop icon and the given
        // message, with focus on the named control.
        const auto expect = [&](const char* message, int focus) {
            Click(*dialog, D::kIdGenerate);
            QCOMPARE(uikit::ToQt(LastText()), QString::fromUtf8(message));
            QCOMPARE(boxes_->shown.back().caption, Cp("Validación"));
            QCOMPARE(boxes_->shown.back().icon, uikit::Icon::kStop);
            QCOMPARE(FocusId(*dialog), focus);
        };
        expect("El campo Certificado Dígital Actual debe contener información",
               D::kIdChooseCertificate);
        ChooseCertificate(*dialog, files_->feaCertificate);
        expect("El campo Clave Privada del Certificado debe contener información", D::kIdChooseKey);
        fileDialogs_->Choices({Files::Q(files_->otherKey)});
        Click(*dialog, D::kIdChooseKey);
        expect("El campo Contraseña de la Clave Privada debe contener información", D::kIdPassword);
        // Blanks alone count as an empty password.
        TypeInto(*dialog, D::kIdPassword, "   ");
        expect("El campo Contraseña de la Clave Privada debe contener información", D::kIdPassword);
        // The wrong password is not reported yet. The empty renewal path comes first, because all
        // fields are checked before any content.
        TypeInto(*dialog, D::kIdPassword, "otra");
        expect(
            "El campo Ruta de almacenamiento para el archivo de Renovación debe contener "
            "información",
            D::kIdRenewalPath);
        fileDialogs_->Choices({Files::Q(files_->dir / "x.ren")});
        Click(*dialog, D::kIdChooseRenewal);
        // Set directly rather than typed. These characters have no Windows-1252 form, and this
        // refusal comes before the password is tried against the key.
        dialog->ControlAs<QLineEdit>(D::kIdPassword)->setText(QString::fromUtf8("Пароль12ab"));
        expect(
            "El campo Contraseña de la Clave Privada contiene caracteres que no es posible "
            "usar.\nEscríbalo solo con letras del alfabeto latino, números y signos comunes.",
            D::kIdPassword);
        TypeInto(*dialog, D::kIdPassword, "otra");
        // With every field valid, the wrong password for the other key is reported, and focus goes
        // back to the certificate button.
        expect("Contraseña no corresponde a la clave privada ", D::kIdChooseCertificate);
        TypeInto(*dialog, D::kIdPassword, kPassword);
        // The right password opens a key that does not match the certificate, the last refusal in
        // this chain.
        expect("No corresponde la llave privada al Certificado", D::kIdChooseCertificate);
        QVERIFY(dialog->isVisible());
        // Every refusal leaves the dialog open and writes no renewal file.
        QVERIFY(!std::filesystem::exists(files_->dir / (std::string(kRfc) + ".ren")));
    }

    // The certificate is checked as soon as it is chosen: in force, of the
    // advanced-signature kind, and with the request's RFC within its own.
    void certificateCheckedAtSelection_data() {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("requestRfc");
        QTest::addColumn<QString>("refusal");  // empty: accepted
        const QString tail =
            QString::fromUtf8(",\npor ello, no es posible generar el archivo (*.ren)");
        QTest::newRow("expired") << "expired" << kRfc
                                 << QString::fromUtf8(
                                        "El Certificado Digital esta fuera de vigencia\nVerifique "
                                        "que la fecha y hora de su equipo sean correctas") +
                                        tail;
        QTest::newRow("seal") << "seal" << kRfc
                              << QString::fromUtf8(
                                     "El certificado corresponde al formato de \nSello Digital") +
                                     tail;
        // A 12-character request RFC found within the certificate's 13-character RFC is accepted.
        QTest::newRow("12 inside 13") << "fea"
                                      << "ODE561231GR8" << QString();
        // A single differing character is refused, and this message has no tail.
        QTest::newRow("one character differs")
            << "fea"
            << "ODE561231GR9"
            << "El RFC del Certificado no corresponde al RFC del requerimiento";
        // A key file chosen as a certificate fails to decode.
        QTest::newRow("not a certificate")
            << "key" << kRfc
            << QString::fromUtf8("Problemas en la desencripción del certificado") + tail;
    }

    void certificateCheckedAtSelection() {
        QFETCH(QString, certificate);
        QFETCH(QString, requestRfc);
        QFETCH(QString, refusal);
        // at() throws for a row name missing here, so each data row must use one of these keys.
        const std::map<QString, std::filesystem::path> paths = {
            {"expired", files_->expiredCertificate},
            {"seal", files_->sealCertificate},
            {"fea", files_->feaCertificate},
            {"key", files_->key}};
        auto dialog = Open(requestRfc.toStdString());
        QVERIFY(dialog);
        ChooseCertificate(*dialog, paths.at(certificate));
        // Acceptance shows no box, moves focus on to the key button and enables the certificate
        // path field.
        if (refusal.isEmpty()) {
            QCOMPARE(boxes_->shown.size(), std::size_t{0});
            QCOMPARE(FocusId(*dialog), D::kIdChooseKey);
            QVERIFY(dialog->Control(D::kIdCertificatePath)->isEnabled());
            return;
        }
        // A refusal shows exactly one Error box, returns focus to the certificate button and
        // leaves the path field disabled.
        QCOMPARE(boxes_->shown.size(), std::size_t{1});
        QCOMPARE(uikit::ToQt(LastText()), refusal);
        QCOMPARE(boxes_->shown.back().caption, std::string("Error"));
        QCOMPARE(boxes_->shown.back().icon, uikit::Icon::kStop);
        QCOMPARE(FocusId(*dialog), D::kIdChooseCertificate);
        QVERIFY(!dialog->Control(D::kIdCertificatePath)->isEnabled());
    }

    void keyBeforeCertificateOpensNoFileDialog() {
        auto dialog = Open();
        QVERIFY(dialog);
        Click(*dialog, D::kIdChooseKey);
        QCOMPARE(LastText(), std::string("Debe seleccionar primero el certificado"));
        QCOMPARE(boxes_->shown.back().caption, std::string("Error"));
        // No file dialog was requested, so the refusal comes before one opens.
        QCOMPARE(fileDialogs_->requests.size(), std::size_t{0});
        QCOMPARE(FocusId(*dialog), D::kIdChooseCertificate);
    }

    // The proposed output is asked about when it exists; one confirmed in
    // the save dialog is not, until a later selection is cancelled.
    void overwriteQuestion() {
        // The proposed output already exists, so Generar must ask before writing.
        testsupport::WriteFileBytes(Proposed(), "old");
        auto dialog = Open();
        QVERIFY(dialog);
        FillInputs(*dialog);
        const std::string question = Cp("Existe el archivo de renovación: \n ") +
                                     Proposed().string() + Cp(" \n¿Desea sobreescribirlo?");
        // Answering No keeps the old content, and the dialog stays open.
        boxes_->Answers({Answer::kNo});
        Click(*dialog, D::kIdGenerate);
        QCOMPARE(LastText(), question);
        QCOMPARE(boxes_->shown.back().caption, std::string("VARNOKE"));
        QCOMPARE(boxes_->shown.back().buttons, uikit::Buttons::kYesNo);
        QCOMPARE(boxes_->shown.back().icon, uikit::Icon::kQuestion);
        QCOMPARE(testsupport::ReadFileBytes(Proposed()), std::string("old"));
        QVERIFY(dialog->isVisible());

        // The folder is chosen; the name is always the request's RFC.
        const auto chosen = files_->dir / (std::string(kRfc) + ".ren");
        testsupport::WriteFileBytes(chosen, "old");
        // The chosen file sits in the same folder under the RFC name. open false shows that a save
        // dialog was requested.
        fileDialogs_->Choices({Files::Q(chosen)});
        Click(*dialog, D::kIdChooseRenewal);
        QCOMPARE(fileDialogs_->requests.back().open, false);
        // A cancelled selection keeps the field but drops the confirmation, so the next Generar
        // asks again and No again keeps the old bytes.
        fileDialogs_->Choices({std::nullopt});
        Click(*dialog, D::kIdChooseRenewal);
        QCOMPARE(FieldText(*dialog, D::kIdRenewalPath), Files::Q(chosen));
        const std::size_t before = boxes_->shown.size();
        boxes_->Answers({Answer::kNo});
        Click(*dialog, D::kIdGenerate);
        QCOMPARE(boxes_->shown.size(), before + 1);
        QCOMPARE(testsupport::ReadFileBytes(chosen), std::string("old"));

        // Only the folder of the choice counts: typed.txt in the same folder still gives the RFC
        // name, now confirmed. Generar therefore writes without a question, and the dialog is
        // accepted.
        fileDialogs_->Choices({Files::Q(files_->dir / "typed.txt")});
        Click(*dialog, D::kIdChooseRenewal);
        QCOMPARE(FieldText(*dialog, D::kIdRenewalPath), Files::Q(chosen));
        Click(*dialog, D::kIdGenerate);
        QCOMPARE(boxes_->shown.size(), before + 1);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(testsupport::ReadFileBytes(chosen) != "old");
        // No box appeared without a scripted answer.
        QCOMPARE(boxes_->unscripted, 0);
    }

    // Once Generar's checks pass, the output path is handed back to the
    // request generation, before the overwrite question; a refused Generar
    // hands nothing back.
    void outputPathHandedBackOnceChecksPass() {
        testsupport::WriteFileBytes(Proposed(), "old");
        std::vector<std::string> handed;
        // The callback records each path handed back.
        auto dialog = Open(kRfc, std::nullopt,
                           [&handed](const std::string& path) { handed.push_back(path); });
        QVERIFY(dialog);
        // Empty fields are refused before any path is handed back.
        Click(*dialog, D::kIdGenerate);
        // The wrong password is also refused at Generar, still with nothing handed back.
        FillInputs(*dialog, QStringLiteral("otra"));
        Click(*dialog, D::kIdGenerate);
        QCOMPARE(LastText(), Cp("Contraseña no corresponde a la clave privada "));
        QVERIFY(handed.empty());
        TypeInto(*dialog, D::kIdPassword, kPassword);
        boxes_->Answers({Answer::kNo});
        // Now every check passes, so the path is handed back once and then the overwrite question
        // appears. No keeps the old file.
        Click(*dialog, D::kIdGenerate);
        QCOMPARE(boxes_->shown.back().buttons, uikit::Buttons::kYesNo);
        QCOMPARE(handed, std::vector<std::string>{Proposed().string()});
        QCOMPARE(testsupport::ReadFileBytes(Proposed()), std::string("old"));
    }

    // The renewal file verifies against the test authority, gives back the
    // request byte for byte, and is signed with SHA-1 announcing the five
    // capabilities in order.
    void fullRunWritesAVerifiableRenewalFile() {
        const std::string request = testsupport::ReadFileBytes(files_->request);
        auto dialog = Open();
        QVERIFY(dialog);
        FillInputs(*dialog);
        Click(*dialog, D::kIdGenerate);
        // No box is shown at all, the dialog is accepted and hidden, and RenewalFile reports where
        // it wrote.
        QCOMPARE(boxes_->shown.size(), std::size_t{0});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->RenewalFile(), Proposed().string());

        // CheckPackage has openssl extract the signed content into the test folder and removes it
        // afterwards.
        const PackageCheck check = CheckPackage(Proposed(), files_->dir.path());
        QVERIFY2(check.verified, check.verify.c_str());
        QVERIFY(check.content == request);
        // Each sha1 object found, then the five capabilities with their key sizes where given, in
        // this order.
        QCOMPARE(check.algorithms,
                 std::string("sha1 sha1 des-ede3-cbc rc2-cbc 80 rc2-cbc 40 des-cbc rc2-cbc 28 "));
        // Signing leaves the request file unchanged.
        QVERIFY(testsupport::ReadFileBytes(files_->request) == request);
    }

    // The key password is used exactly as typed, blanks at its ends too.
    void passwordWithBlanksIsUsedAsTyped() {
        // Blanks at both ends must reach the key decryption unchanged.
        const std::string password = " clave 99 ";
        {
            // The key is re-encrypted under the new password in its own scope, so the session ends
            // before the dialog loads the file.
            const crypto::CryptoSession session;
            crypto::PkeyPtr key;
            QCOMPARE(session.LoadPrivateKey(files_->key, kPassword, key), crypto::status::kOk);
            QCOMPARE(
                session.WritePrivateKeyFile(files_->key, key, password, crypto::CipherKind::kDesCbc,
                                            crypto::KeyFileFormat::kPkcs8Der),
                crypto::status::kOk);
        }
        auto dialog = Open();
        QVERIFY(dialog);
        // Typed through the keyboard, blanks included, not set directly.
        FillInputs(*dialog, QString::fromStdString(password));
        Click(*dialog, D::kIdGenerate);
        // On failure the message shows the box text.
        QVERIFY2(boxes_->shown.empty(), qPrintable(uikit::ToQt(LastText())));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(CheckPackage(Proposed(), files_->dir.path()).verified);
    }

    // A signing failure shows the status and its text and writes nothing: a
    // PEM certificate passes the reader but not the signing.
    void signingFailureShowsTheStatus() {
        auto dialog = Open();
        QVERIFY(dialog);
        // The PEM copy of the valid certificate is accepted at selection but fails at signing.
        ChooseCertificate(*dialog, files_->pemCertificate);
        fileDialogs_->Choices({Files::Q(files_->key)});
        Click(*dialog, D::kIdChooseKey);
        TypeInto(*dialog, D::kIdPassword, kPassword);
        Click(*dialog, D::kIdGenerate);
        QCOMPARE(uikit::ToQt(LastText()),
                 QString::fromUtf8("Se presento el error: -45, 'Problemas en la desencripción del "
                                   "certificado'\nPor lo que no se generó el archivo (*.ren)"));
        QCOMPARE(boxes_->shown.back().caption, std::string("Error"));
        QCOMPARE(boxes_->shown.back().icon, uikit::Icon::kStop);
        QVERIFY(dialog->isVisible());
        // Nothing is written at the proposed path.
        QVERIFY(!std::filesystem::exists(Proposed()));
    }

    // The renewal file never replaces the request, the certificate or the
    // key, whatever name leads to them.
    void outputNamingAnInputIsRefused_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("request") << "request";
        QTest::newRow("certificate through a link") << "certificate";
        QTest::newRow("key") << "key";
    }

    void outputNamingAnInputIsRefused() {
        QFETCH(QString, input);
        // The request row uses the request path itself as the output.
        std::filesystem::path output = files_->request;
        if (input == "certificate") {
            // The link is named like a renewal file but resolves to the certificate, so only its
            // target reveals the match.
            output = files_->dir / "link.ren";
            std::filesystem::create_symlink(files_->feaCertificate, output);
        } else if (input == "key") {
            output = files_->key;
        }
        // Snapshots of all three inputs, compared after the refusal.
        const std::string before[] = {testsupport::ReadFileBytes(files_->request),
                                      testsupport::ReadFileBytes(files_->feaCertificate),
                                      testsupport::ReadFileBytes(files_->key)};
        auto dialog = Open(kRfc, output);
        QVERIFY(dialog);
        FillInputs(*dialog);
        // Yes is scripted in case an overwrite question appears. The single box then shows that
        // the refusal comes first and that nothing was overwritten.
        boxes_->Answers({Answer::kYes});
        Click(*dialog, D::kIdGenerate);
        QCOMPARE(boxes_->shown.size(), std::size_t{1});
        QCOMPARE(LastText(), std::string(renewal::kOutputIsAnInput));
        // Focus goes to the renewal path button so a different output can be chosen.
        QCOMPARE(FocusId(*dialog), D::kIdChooseRenewal);
        QVERIFY(dialog->isVisible());
        QVERIFY(testsupport::ReadFileBytes(files_->request) == before[0]);
        QVERIFY(testsupport::ReadFileBytes(files_->feaCertificate) == before[1]);
        QVERIFY(testsupport::ReadFileBytes(files_->key) == before[2]);
    }
};

// Creates the application and runs every private slot, with init and cleanup around each.
QTEST_MAIN(RenewalDialogTest)
#include "tst_renewal_dialog.moc"
