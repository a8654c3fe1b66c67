// The renewal dialog for an existing request, driven with scripted message
// boxes and file dialogs over real requests, certificates and keys of the
// test PKI; and the renewal path proposed for a request.
#include <QDialog>
#include <QTest>
#include <memory>
#include <optional>

#include "RenewalTestSupport.h"
#include "app/Commands.h"
#include "app/TaskDialogs.h"
#include "crypto/Algorithms.h"
#include "renewal/RenewalFiles.h"
#include "renewal/RenewalRequestDialog.h"
#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/Text.h"

using renewal::RenewalRequestDialog;
using testing_qt::FakeFileDialogs;
using testing_qt::FakeMessageBoxes;
using uikit::Answer;
using namespace renewaltest;

namespace {

using D = RenewalRequestDialog;

// Expected captions and texts are compared as Windows-1252 bytes.
std::string Cp(const char* utf8) {
    return text::Utf8ToCp1252(utf8);
}

}  // namespace

// Same fixture shape as the other renewal test, but here the dialog takes no arguments and gathers
// the request itself.
class RenewalRequestDialogTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<Files> files_;
    std::unique_ptr<FakeMessageBoxes> boxes_;
    std::unique_ptr<FakeFileDialogs> fileDialogs_;

    // ProposedRenewalPath turns the request ABC.req into this path.
    std::filesystem::path Proposed() const { return files_->dir / "ABC.ren"; }

    // Returns null when the dialog cannot be shown and activated.
    static std::unique_ptr<D> Open() {
        auto dialog = std::make_unique<D>();
        dialog->setModal(true);
        if (!testing_qt::ShowAndActivate(dialog.get())) {
            return nullptr;
        }
        return dialog;
    }

    // Queues the file for the next file dialog, then clicks the button that opens it.
    void Choose(D& dialog, int button, const std::filesystem::path& file) {
        fileDialogs_->Choices({Files::Q(file)});
        Click(dialog, button);
    }

    // Request, certificate, key and password, all accepted.
    void FillInputs(D& dialog) {
        Choose(dialog, D::kIdChooseRequest, files_->request);
        Choose(dialog, D::kIdChooseCertificate, files_->feaCertificate);
        Choose(dialog, D::kIdChooseKey, files_->key);
        TypeInto(dialog, D::kIdPassword, kPassword);
    }

    // Empty when nothing was shown, so a comparison fails readably.
    std::string LastText() const { return boxes_->shown.empty() ? "" : boxes_->shown.back().text; }

    // Checks the last box's text, its converted caption and its stop icon. A focus of 0 skips the
    // focus check.
    void ExpectBox(const D& dialog, const QString& text, const char* caption, int focus) {
        QVERIFY(!boxes_->shown.empty());
        QCOMPARE(uikit::ToQt(LastText()), text);
        QCOMPARE(boxes_->shown.back().caption, Cp(caption));
        QCOMPARE(boxes_->shown.back().icon, uikit::Icon::kStop);
        if (focus != 0) {
            QCOMPARE(FocusId(dialog), focus);
        }
    }

  private slots:
    // Registers the algorithm tables once for all slots.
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

    // A final ".req" in any case becomes ".ren"; any other name keeps its
    // whole name and gains ".ren".
    void proposedRenewalPath_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("proposed");
        // ".req" is matched against the final four characters, whatever their case.
        QTest::newRow("req") << "/datos/ABC.req"
                             << "/datos/ABC.ren";
        QTest::newRow("REQ") << "/datos/x.REQ"
                             << "/datos/x.ren";
        QTest::newRow("Req") << "x.Req"
                             << "x.ren";
        QTest::newRow("no extension") << "/datos/solicitud"
                                      << "/datos/solicitud.ren";
        QTest::newRow("other extension") << "/datos/x.txt"
                                         << "/datos/x.txt.ren";
        // .req inside the name is not the final extension, so the whole name gains .ren.
        QTest::newRow("req inside the name") << "/datos/x.req.bak"
                                             << "/datos/x.req.bak.ren";
        // A name that is only .req still becomes .ren. "eq" is shorter than four characters,
        // cannot end in .req, and so gains .ren.
        QTest::newRow("just .req") << ".req"
                                   << ".ren";
        QTest::newRow("shorter than .req") << "eq"
                                           << "eq.ren";
    }

    void proposedRenewalPath() {
        QFETCH(QString, request);
        QFETCH(QString, proposed);
        // The value makes a round trip through std::string, which the function takes and returns.
        QCOMPARE(QString::fromStdString(renewal::ProposedRenewalPath(request.toStdString())),
                 proposed);
    }

    void opensWithItsInitialStates() {
        auto dialog = Open();
        QVERIFY(dialog);
        QCOMPARE(
            dialog->windowTitle(),
            QString::fromUtf8("Generación del Formato de Renovación para un Certificados FEA"));
        // The path fields and the renewal chooser start disabled; the id is printed on failure.
        for (const int id : {D::kIdRequestPath, D::kIdCertificatePath, D::kIdKeyPath,
                             D::kIdRenewalPath, D::kIdChooseRenewal}) {
            QVERIFY2(!dialog->Control(id)->isEnabled(), qPrintable(QString::number(id)));
        }
        // The choose buttons, the password, Generate and Exit start enabled.
        for (const int id : {D::kIdChooseRequest, D::kIdChooseCertificate, D::kIdChooseKey,
                             D::kIdPassword, D::kIdGenerate, D::kIdExit}) {
            QVERIFY2(dialog->Control(id)->isEnabled(), qPrintable(QString::number(id)));
        }
        // Focus starts on the request button, the first field checked.
        QCOMPARE(FocusId(*dialog), D::kIdChooseRequest);
    }

    // Generar names the first empty field, in order, and focuses its control.
    void generateChecksFieldsInOrder() {
        auto dialog = Open();
        QVERIFY(dialog);
        // Each click names the first empty field in a Validación box and focuses its control.
        const auto expect = [&](const char* name, int focus) {
            Click(*dialog, D::kIdGenerate);
            ExpectBox(*dialog, QString::fromUtf8("El campo %1 debe contener información").arg(name),
                      "Validación", focus);
        };
        expect("Requerimiento Digital", D::kIdChooseRequest);
        Choose(*dialog, D::kIdChooseRequest, files_->request);
        expect("Certificado Dígital", D::kIdChooseCertificate);
        Choose(*dialog, D::kIdChooseCertificate, files_->feaCertificate);
        expect("Clave Privada del Certificado", D::kIdChooseKey);
        Choose(*dialog, D::kIdChooseKey, files_->key);
        expect("Contraseña de la Clave Privada", D::kIdPassword);
        // A password with characters that Windows-1252 lacks is refused.
        dialog->ControlAs<QLineEdit>(D::kIdPassword)->setText(QString::fromUtf8("Пароль12ab"));
        // Refused at Generar, with focus back on the password.
        Click(*dialog, D::kIdGenerate);
        ExpectBox(*dialog,
                  QString::fromUtf8("El campo Contraseña de la Clave Privada contiene caracteres "
                                    "que no es posible usar.\nEscríbalo solo con letras del "
                                    "alfabeto latino, números y signos comunes."),
                  "Validación", D::kIdPassword);
        // No validation failure writes the renewal file, and no box here needed an unscripted
        // answer.
        QVERIFY(!std::filesystem::exists(Proposed()));
        QCOMPARE(boxes_->unscripted, 0);
    }

    // With every field given, the contents are checked in order; the first
    // failure is reported and nothing is written.
    void generateChecksContents_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");  // 0: not checked
        const QString tail =
            QString::fromUtf8(",\npor ello, no es posible generar el archivo (*.ren)");
        // The request is removed after it was accepted, so only Generar finds that it cannot be
        // opened.
        QTest::newRow("request gone")
            << "request gone"
            << QString::fromUtf8("El Requerimiento Dígital no se puede abrir ") + tail
            << D::kIdChooseRequest;
        QTest::newRow("expired")
            << "expired"
            << "El Certificado Digital esta fuera de vigencia\nVerifique que la fecha y hora de "
               "su equipo sean correctas"
            << D::kIdChooseCertificate;
        QTest::newRow("seal") << "seal"
                              << "El certificado corresponde al formato de \nSello Digital"
                              << D::kIdChooseCertificate;
        QTest::newRow("wrong password")
            << "wrong password"
            << QString::fromUtf8("Contraseña no corresponde a la clave privada ")
            << D::kIdChooseCertificate;
        QTest::newRow("other key")
            << "other key"
            << "No corresponde la llave privada al Certificado" << D::kIdChooseCertificate;
        // The request and the certificate carry different RFCs. A focus of 0 leaves the focus
        // unchecked.
        QTest::newRow("other RFC")
            << "other RFC"
            << QString::fromUtf8(
                   "El RFC del Certificado Dígital no corresponde \nal RFC del requerimiento")
            << 0;
    }

    void generateChecksContents() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(int, focus);
        if (change == "other RFC") {
            // Replaced before the dialog opens, so the certificates carry GR9 and the request
            // carries GR8.
            files_ = std::make_unique<Files>("GODE561231GR9", "GODE561231GR8");
        }
        auto dialog = Open();
        QVERIFY(dialog);
        FillInputs(*dialog);
        // Each change follows a full set of accepted inputs, so exactly one check fails.
        if (change == "request gone") {
            std::filesystem::remove(files_->request);
        } else if (change == "expired") {
            Choose(*dialog, D::kIdChooseCertificate, files_->expiredCertificate);
        } else if (change == "seal") {
            Choose(*dialog, D::kIdChooseCertificate, files_->sealCertificate);
        } else if (change == "wrong password") {
            TypeInto(*dialog, D::kIdPassword, "Prueba2005");
        } else if (change == "other key") {
            Choose(*dialog, D::kIdChooseKey, files_->otherKey);
        }
        // Unlike the dialog that follows a request, this one shows nothing when an expired or seal
        // certificate is chosen; the refusal waits for Generar.
        QCOMPARE(boxes_->shown.size(), std::size_t{0});
        Click(*dialog, D::kIdGenerate);
        // Only the first failure is shown.
        QCOMPARE(boxes_->shown.size(), std::size_t{1});
        ExpectBox(*dialog, message, "Validación", focus);
        QVERIFY(dialog->isVisible());
        // The dialog stays open and no file is written.
        QVERIFY(!std::filesystem::exists(Proposed()));
    }

    // An accepted request proposes its renewal path and enables its "?"
    // button; the save dialog chooses only the folder.
    void requestProposesTheRenewalPath() {
        auto dialog = Open();
        QVERIFY(dialog);
        Choose(*dialog, D::kIdChooseRequest, files_->request);
        // An accepted request shows no box and fills its own path and the proposal. It also
        // enables the renewal field and its button, and moves focus to the certificate button.
        QCOMPARE(boxes_->shown.size(), std::size_t{0});
        QCOMPARE(FieldText(*dialog, D::kIdRequestPath), Files::Q(files_->request));
        QCOMPARE(FieldText(*dialog, D::kIdRenewalPath), Files::Q(Proposed()));
        QVERIFY(dialog->Control(D::kIdRenewalPath)->isEnabled());
        QVERIFY(dialog->Control(D::kIdChooseRenewal)->isEnabled());
        QCOMPARE(FocusId(*dialog), D::kIdChooseCertificate);

        const testsupport::TempDir other;
        // Saving otro.txt in another folder keeps the proposed name and takes only the folder,
        // giving that folder's ABC.ren. open false shows that a save dialog was requested.
        Choose(*dialog, D::kIdChooseRenewal, other / "otro.txt");
        QCOMPARE(fileDialogs_->requests.back().open, false);
        QCOMPARE(FieldText(*dialog, D::kIdRenewalPath), Files::Q(other / "ABC.ren"));
    }

    // A request that cannot be read is refused at once: both paths are
    // emptied and the renewal path cannot be chosen until one is accepted.
    void unreadableRequestIsRefused() {
        auto dialog = Open();
        QVERIFY(dialog);
        // A valid request is accepted first, so the refusal is seen to clear fields that were
        // already filled.
        Choose(*dialog, D::kIdChooseRequest, files_->request);
        const auto seal = files_->dir / "seal.req";
        testsupport::WriteFileBytes(seal, TestPki::Shared().SealRequest());
        // The seal request is refused as soon as it is chosen, not at Generar.
        Choose(*dialog, D::kIdChooseRequest, seal);
        QVERIFY(uikit::ToQt(LastText())
                    .startsWith(
                        QString::fromUtf8("Error en la lectura del Correo Electrónico (EMAIL)")));
        QCOMPARE(boxes_->shown.back().caption, Cp("Validación"));
        QCOMPARE(FocusId(*dialog), D::kIdChooseRequest);
        QVERIFY(FieldText(*dialog, D::kIdRequestPath).isEmpty());
        QVERIFY(FieldText(*dialog, D::kIdRenewalPath).isEmpty());

        // The chooser can still be clicked, but it refuses without opening a file dialog, so the
        // count of requests stays the same.
        const std::size_t requests = fileDialogs_->requests.size();
        Click(*dialog, D::kIdChooseRenewal);
        ExpectBox(*dialog, "Debe seleccionar un requerimiento antes", "Validación",
                  D::kIdChooseRequest);
        QCOMPARE(fileDialogs_->requests.size(), requests);
    }

    void keyBeforeCertificateOpensNoFileDialog() {
        auto dialog = Open();
        QVERIFY(dialog);
        // Before a certificate is chosen, the key button refuses without any file dialog.
        Click(*dialog, D::kIdChooseKey);
        ExpectBox(*dialog,
                  QString::fromUtf8(
                      "Antes debe seleccionar el certificado de Firma Electrónica Avanzada"),
                  "Error", D::kIdChooseCertificate);
        QCOMPARE(fileDialogs_->requests.size(), std::size_t{0});
    }

    // An existing renewal file is asked about unless its name was confirmed
    // in the save dialog; No writes nothing. A new request proposes its own
    // path again, which is asked about again.
    void overwriteQuestion() {
        testsupport::WriteFileBytes(Proposed(), "old");
        auto dialog = Open();
        QVERIFY(dialog);
        FillInputs(*dialog);
        // No keeps the old file, and the dialog stays open.
        boxes_->Answers({Answer::kNo});
        Click(*dialog, D::kIdGenerate);
        QCOMPARE(LastText(), Cp("Existe el archivo de renovación: \n ") + Proposed().string() +
                                 Cp(" \n¿Desea sobreescribirlo?"));
        QCOMPARE(boxes_->shown.back().caption, std::string("VARNOKE"));
        QCOMPARE(boxes_->shown.back().buttons, uikit::Buttons::kYesNo);
        QCOMPARE(testsupport::ReadFileBytes(Proposed()), std::string("old"));
        QVERIFY(dialog->isVisible());

        // Confirming the proposed name in the save dialog would skip the question. Choosing the
        // request again proposes the path anew, so the question returns: two boxes, and No keeps
        // the old bytes.
        Choose(*dialog, D::kIdChooseRenewal, Proposed());
        Choose(*dialog, D::kIdChooseRequest, files_->request);
        boxes_->Answers({Answer::kNo});
        Click(*dialog, D::kIdGenerate);
        QCOMPARE(boxes_->shown.size(), std::size_t{2});
        QCOMPARE(testsupport::ReadFileBytes(Proposed()), std::string("old"));

        // Once the name is confirmed again, Generar writes at once with no further box, and the
        // dialog is accepted.
        Choose(*dialog, D::kIdChooseRenewal, Proposed());
        Click(*dialog, D::kIdGenerate);
        QCOMPARE(boxes_->shown.size(), std::size_t{2});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(testsupport::ReadFileBytes(Proposed()) != "old");
        // No box needed an answer that was not scripted.
        QCOMPARE(boxes_->unscripted, 0);
    }

    // A request that names a legal representative beside the taxpayer is
    // signed with the taxpayer's certificate; the renewal file verifies and
    // gives back the request byte for byte. No message is shown.
    void fullRunWritesAVerifiableRenewalFile() {
        // The certificate holds the taxpayer's RFC and the request names it beside a second RFC.
        // The renewal is still accepted.
        files_ = std::make_unique<Files>("ABC010101AB1", "ABC010101AB1 / GODE561231GR8");
        const std::string request = testsupport::ReadFileBytes(files_->request);
        auto dialog = Open();
        QVERIFY(dialog);
        FillInputs(*dialog);
        Click(*dialog, D::kIdGenerate);
        QVERIFY2(boxes_->shown.empty(), qPrintable(uikit::ToQt(LastText())));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());

        // openssl verifies the package against the test authority and extracts its content into
        // the test folder.
        const PackageCheck check = CheckPackage(Proposed(), files_->dir.path());
        QVERIFY2(check.verified, check.verify.c_str());
        QVERIFY(check.content == request);
        // The same digest and capability list as in the other dialog.
        QCOMPARE(check.algorithms,
                 std::string("sha1 sha1 des-ede3-cbc rc2-cbc 80 rc2-cbc 40 des-cbc rc2-cbc 28 "));
        // The request file is left as it was.
        QVERIFY(testsupport::ReadFileBytes(files_->request) == request);
    }

    // A signing failure shows the status and its text and writes nothing: a
    // PEM certificate passes the reader but not the signing.
    void signingFailureShowsTheStatus() {
        auto dialog = Open();
        QVERIFY(dialog);
        FillInputs(*dialog);
        // The PEM copy replaces the accepted certificate after the other inputs are set.
        Choose(*dialog, D::kIdChooseCertificate, files_->pemCertificate);
        Click(*dialog, D::kIdGenerate);
        // This dialog writes the status without quotes around the text, and the focus is not
        // checked.
        ExpectBox(*dialog,
                  QString::fromUtf8("Error: -45, Problemas en la desencripción del "
                                    "certificado\nPor lo que no se generó el archivo (*.ren)"),
                  "Error", 0);
        QVERIFY(dialog->isVisible());
        QVERIFY(!std::filesystem::exists(Proposed()));
    }

    // A request named *.ren gets the proposal *.ren.ren, but the save
    // dialog's fixed name would be the request itself: refused, the request
    // stays as it was.
    void outputNamingTheRequestIsRefused() {
        const auto named = files_->dir / "ABC.ren";
        // The request is renamed to ABC.ren and the fixture is updated, so FillInputs chooses the
        // renamed file.
        std::filesystem::rename(files_->request, named);
        files_->request = named;
        const std::string request = testsupport::ReadFileBytes(named);
        auto dialog = Open();
        QVERIFY(dialog);
        FillInputs(*dialog);
        // The proposal appends .ren to the whole name, since .ren is not .req.
        QCOMPARE(FieldText(*dialog, D::kIdRenewalPath), Files::Q(files_->dir / "ABC.ren.ren"));
        Choose(*dialog, D::kIdChooseRenewal, files_->dir / "x.ren");
        // After the save dialog, the field names the request file itself.
        QCOMPARE(FieldText(*dialog, D::kIdRenewalPath), Files::Q(named));
        Click(*dialog, D::kIdGenerate);
        // The single box is the refusal, shown before any overwrite question even though the file
        // exists; no answer is scripted.
        QCOMPARE(boxes_->shown.size(), std::size_t{1});
        QCOMPARE(LastText(), std::string(renewal::kOutputIsAnInput));
        QCOMPARE(FocusId(*dialog), D::kIdChooseRenewal);
        // The request keeps its bytes.
        QVERIFY(testsupport::ReadFileBytes(named) == request);
    }

    // The menu command opens this dialog, fresh each time.
    void menuCommandOpensAFreshDialog() {
        // The default factories are looked up by command, each yielding a callable that returns a
        // dialog.
        const auto factories = app::DefaultTaskFactories();
        const auto it = factories.find(app::kCmdRenewal);
        QVERIFY(it != factories.end());
        std::unique_ptr<QDialog> first = it->second();
        // The factory's dialog must be this class, with no parent.
        auto* dialog = qobject_cast<D*>(first.get());
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->parent(), nullptr);
        // A change to the first dialog does not appear in the second, so each call builds a new
        // one.
        dialog->ControlAs<QLineEdit>(D::kIdPassword)->setText("x");
        std::unique_ptr<QDialog> second = it->second();
        QVERIFY(FieldText(*qobject_cast<D*>(second.get()), D::kIdPassword).isEmpty());
    }
};

// Creates the application and runs every private slot, with init and cleanup around each.
QTEST_MAIN(RenewalRequestDialogTest)
#include "tst_renewal_request_dialog.moc"
