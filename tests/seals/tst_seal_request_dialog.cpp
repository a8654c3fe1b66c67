// The seal request dialog, driven by keyboard and mouse with scripted message
// boxes and file dialogs, over certificates made by the test authority; the
// generation dialog and the seed collection it opens are the real ones.
#include <openssl/objects.h>
#include <sys/stat.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "app/Commands.h"
#include "app/TaskDialogs.h"
#include "crypto/Algorithms.h"
#include "platform/Clock.h"
#include "request/KeyRequestDialog.h"
#include "request/RequestTestSupport.h"
#include "seals/SealRequestDialog.h"
#include "support/TempDir.h"
#include "support/TestPki.h"
#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/ControlId.h"
#include "uikit/Text.h"
#include "validation/FieldValidator.h"

using request::KeyRequestDialog;
using seals::SealRequestDialog;
using testing_qt::FakeFileDialogs;
using testing_qt::FakeMessageBoxes;
using testsupport::NameEntry;
using uikit::Answer;
using namespace requesttest;

namespace {

using D = SealRequestDialog;

// 23 November 2024, 10:15 local time.
const platform::FixedClock kNow({2024, 11, 23, 10, 15, 0});

// Fixed identifiers for the test subjects: kPerson has 13 characters and kEntity 12, the lengths
// the data rows pair with the person label and the company label. The representative values are
// joined after " / " to build combined certificate values.
constexpr const char* kPerson = "GODE561231GR8";
constexpr const char* kPersonCurp = "GODE561231HDFRRN09";
constexpr const char* kEntity = "ABC010101AB1";
constexpr const char* kRepresentative = "REPL700101XY2";
constexpr const char* kRepresentativeCurp = "REPL700101HDFPPL05";
constexpr const char* kMinor = "PEMA100315AB1";  // born 2010 or 1910: the century question
constexpr const char* kCompany = "COMERCIAL ABC SA DE CV";

// Expected name label when no certificate is read or a company certificate is shown; the refusal
// tests check that it is set back to this text.
const QString kCompanyLabel = QString::fromUtf8("Nombre de la Empresa:");

// Message box texts are recorded as Windows-1252 bytes, so U turns them into a QString before they
// are compared with UTF-8 literals.
QString U(std::string_view cp1252) {
    return uikit::ToQt(cp1252);
}

// Converts a path through its narrow string form, for file dialog choices and for comparisons with
// field texts.
QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Turns UTF-8 source literals into Windows-1252 bytes, the form used for certificate name values
// and for box texts compared as std::string.
std::string Cp(const char* utf8) {
    return text::Utf8ToCp1252(utf8);
}

// Builds an ordered subject. The RFC entry always comes first, then CURP, common name, company and
// unit, each only when non-empty, each with a third member of 0. Example: Subject(kEntity, {}, {},
// kCompany, {}) yields two entries, x500UniqueIdentifier and organizationName.
std::vector<NameEntry> Subject(const std::string& rfc, const std::string& curp,
                               const std::string& commonName, const std::string& company = {},
                               const std::string& unit = {}) {
    std::vector<NameEntry> subject{{NID_x500UniqueIdentifier, rfc, 0}};
    // The array fixes the order of the optional entries, which is the order the request rows are
    // later expected in; pointers let one loop handle all four strings.
    const std::pair<int, const std::string*> rest[] = {{NID_serialNumber, &curp},
                                                       {NID_commonName, &commonName},
                                                       {NID_organizationName, &company},
                                                       {NID_organizationalUnitName, &unit}};
    for (const auto& [nid, value] : rest) {
        // Empty values are left out entirely rather than written as empty entries. The no-name,
        // no-CURP and no-representative certificates depend on this.
        if (!value->empty()) {
            subject.push_back({nid, *value, 0});
        }
    }
    return subject;
}

// Example: Join(kEntity, kRepresentative) gives "ABC010101AB1 / REPL700101XY2". An empty taxpayer,
// as in Join("", kRepresentativeCurp), gives a value that starts with " / ".
std::string Join(const char* taxpayer, const char* representative) {
    return std::string(taxpayer) + " / " + representative;
}

bool Enabled(const D& dialog, int id) {
    return dialog.Control(id)->isEnabled();
}

QString Label(const D& dialog, int id) {
    return dialog.ControlAs<QLabel>(id)->text();
}

// True only when all four request controls are enabled. RequestFieldsDisabled is not its negation:
// it needs all four disabled, so a mixed state fails both checks.
bool RequestFieldsEnabled(const D& dialog) {
    return Enabled(dialog, D::kIdUnitName) && Enabled(dialog, D::kIdRevocationPassword) &&
           Enabled(dialog, D::kIdConfirmation) && Enabled(dialog, D::kIdContinue);
}

bool RequestFieldsDisabled(const D& dialog) {
    return !Enabled(dialog, D::kIdUnitName) && !Enabled(dialog, D::kIdRevocationPassword) &&
           !Enabled(dialog, D::kIdConfirmation) && !Enabled(dialog, D::kIdContinue);
}

// Maps whichever widget has application focus to its dialog control id, so focus checks compare
// ids rather than widget pointers.
int FocusId() {
    return uikit::ControlId(QApplication::focusWidget());
}

// Directory order is unspecified, so tests use this only to check that the working folder stayed
// empty.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The named objects of a DER request in file order, each with the string
// that follows it, as "openssl asn1parse" shows them.
std::vector<std::pair<std::string, std::string>> RequestRows(const std::filesystem::path& req) {
    // Runs the openssl command line through the shell, with the path quoted, and parses its text
    // output line by line.
    const std::string out = Run(testsupport::OpenSslCli() + " asn1parse -inform DER -in " +
                                testsupport::ShellQuote(req.string()));
    // Static so each pattern is compiled once. The first captures the object name after the colon;
    // the second captures the string type and the text after it.
    static const QRegularExpression object(QStringLiteral("prim: OBJECT\\s+:(.*)$"));
    static const QRegularExpression string(QStringLiteral("prim: (\\S*STRING)\\s+:(.*)$"));
    std::vector<std::pair<std::string, std::string>> rows;
    // pending holds the last object name that has not yet been paired. A string with no pending
    // object is skipped, and a second object replaces an unpaired first. Example: "OBJECT
    // :commonName" followed by "PRINTABLESTRING :X" yields ("commonName", "X").
    std::optional<std::string> pending;
    for (const QString& line : QString::fromLatin1(out).split(QLatin1Char('\n'))) {
        if (const auto m = object.match(line); m.hasMatch()) {
            pending = m.captured(1).trimmed().toStdString();
        } else if (const auto s = string.match(line); s.hasMatch() && pending) {
            // fromLatin1 and toLatin1 map bytes 0-255 to code points and back unchanged, so
            // Windows-1252 bytes in the request come out exactly as stored and compare with
            // std::string values.
            rows.emplace_back(*pending, s.captured(2).toLatin1().toStdString());
            pending.reset();
        }
    }
    return rows;
}

// Base64 of SHA-1 of the text, by the openssl command line.
std::string RevocationCode(const std::string& text, const std::filesystem::path& scratch) {
    // Writing the text to a scratch file makes the digest cover exactly its bytes. -binary passes
    // the raw 20-byte SHA-1 to base64, and the file is removed afterwards.
    const auto file = scratch / "code.txt";
    testsupport::WriteFileBytes(file, text);
    std::string code =
        Run(testsupport::OpenSslCli() + " dgst -sha1 -binary " +
            testsupport::ShellQuote(file.string()) + " | " + testsupport::OpenSslCli() + " base64");
    std::filesystem::remove(file);
    // Strips the trailing newline that base64 prints, so the code compares equal to the
    // challengePassword row text.
    while (!code.empty() && code.back() == '\n') {
        code.pop_back();
    }
    return code;
}

}  // namespace

// Drives SealRequestDialog through Qt's test runner. Shared certificates are made once; fakes, the
// clock and the working folder are rebuilt for each test.
class SealRequestDialogTest : public QObject {
    Q_OBJECT
  private:
    // Certificates of the test authority, one file each.
    std::unique_ptr<testsupport::TempDir> certificates_;
    // Certificates made once in initTestCase and shared by every test; each one sets up a single
    // case for the dialog's reader or validator.
    std::filesystem::path person_, entity_, entityPem_, entityNoRepresentative_,
        representativeCurpOnly_, minor_, minorWithRepresentative_, expired_, seal_, garbage_,
        bmpRfc_, noRfc_, badRfc_, badCurp_, badRepresentativeRfc_, badRepresentativeCurp_, noName_,
        longName_, longUnit_;

    // Per-test state created in init and torn down in cleanup: the fixed clock, the working folder
    // the dialog writes into, and the file dialog fakes.
    std::unique_ptr<platform::ScopedClock> clock_;
    std::unique_ptr<testsupport::TempDir> dir_;
    // The working directory is changed in init because the generated .req and .key files are
    // expected in dir_; this value puts it back afterwards.
    QString previousDirectory_;
    std::unique_ptr<FakeFileDialogs> files_;
    // Answers any box a test did not expect, so that none waits for a user.
    std::unique_ptr<FakeMessageBoxes> unexpectedBoxes_;

    // Has the shared test authority issue a certificate with the given subject and expiry, then
    // writes its bytes under certificates_ and returns the path. It uses advanced-signature
    // extensions unless seal is set. The default expiry lies after the fixed clock.
    std::filesystem::path Certificate(const std::string& name,
                                      const std::vector<NameEntry>& subject,
                                      const std::string& notAfter = "491231235959Z",
                                      bool seal = false) {
        const testsupport::TestPki& pki = testsupport::TestPki::Shared();
        testsupport::CertificateRecipe recipe;
        recipe.subject = subject;
        recipe.extensions = seal ? testsupport::TestPki::SealExtensions()
                                 : testsupport::TestPki::AdvancedSignatureExtensions();
        recipe.notAfter = notAfter;
        const auto path = certificates_->path() / name;
        testsupport::WriteFileBytes(path, pki.MakeCertificate(recipe));
        return path;
    }

    // Returns null when the dialog cannot be shown and activated. Callers QVERIFY the pointer, so
    // a windowing failure fails the test instead of dereferencing null.
    static std::unique_ptr<D> Open() {
        auto dialog = std::make_unique<D>();
        dialog->setModal(true);
        if (!testing_qt::ShowAndActivate(dialog.get())) {
            return nullptr;
        }
        return dialog;
    }

    // "?" with the certificate chosen in the file dialog.
    void Choose(D& dialog, const std::filesystem::path& certificate) {
        // The answer is scripted before the click that opens the file dialog, so the fake has it
        // ready when the dialog asks.
        files_->Choices({Q(certificate)});
        Click(dialog, D::kIdChooseCertificate);
    }

    // When Open fails no certificate is chosen, and null is passed on to the caller's QVERIFY.
    std::unique_ptr<D> OpenWith(const std::filesystem::path& certificate) {
        auto dialog = Open();
        if (dialog) {
            Choose(*dialog, certificate);
        }
        return dialog;
    }

    static void EnterRequest(D& dialog, const QString& unit, const QString& password,
                             const QString& confirmation) {
        // Only a null unit skips the unit field. Callers pass QString() to keep the unit the
        // dialog proposed from the certificate.
        if (!unit.isNull()) {
            TypeInto(dialog, D::kIdUnitName, unit);
        }
        TypeInto(dialog, D::kIdRevocationPassword, password);
        TypeInto(dialog, D::kIdConfirmation, confirmation);
    }

    // Clicks "Continuar"; when the generation dialog comes up, notes its base
    // name and leaves it with "Regresar".
    static std::optional<std::string> ContinueAndReturn(D& dialog) {
        // Stays empty when the generation dialog never opens, which is how tests detect that
        // "Continuar" was refused.
        std::optional<std::string> baseName;
        // Set up before the click, so the handler acts on the modal generation dialog that the
        // click opens.
        WhenModal<KeyRequestDialog> back([&baseName](KeyRequestDialog& generation) {
            baseName = generation.BaseName();
            Click(generation, KeyRequestDialog::kIdBack);
        });
        Click(dialog, D::kIdContinue);
        return baseName;
    }

    // Clicks "Continuar" and generates with the key password; the boxes
    // answer the confirmation with Yes and the next question as given.
    static std::optional<std::string> ContinueAndGenerate(D& dialog, FakeMessageBoxes& boxes,
                                                          const QString& keyPassword,
                                                          Answer another) {
        std::optional<std::string> baseName;
        // Captures by reference, so baseName, boxes and keyPassword are used directly inside the
        // modal handler.
        WhenModal<KeyRequestDialog> generate([&](KeyRequestDialog& generation) {
            baseName = generation.BaseName();
            TypeInto(generation, KeyRequestDialog::kIdPassword, keyPassword);
            TypeInto(generation, KeyRequestDialog::kIdConfirmation, keyPassword);
            // The two answers are scripted only once generation has begun. Yes confirms
            // generation, and the second answers the question about another request.
            boxes.Answers({Answer::kYes, another});
            // Held in a named variable so the object lives through the Generate click rather than
            // being destroyed at once.
            const auto seeding = CollectSeedWhenAsked();
            Click(generation, KeyRequestDialog::kIdGenerate);
        });
        Click(dialog, D::kIdContinue);
        return baseName;
    }

  private slots:
    // The algorithm tables are registered before any certificate is made or read.
    void initTestCase() {
        QVERIFY(crypto::RegisterAlgorithmTables());
        certificates_ = std::make_unique<testsupport::TempDir>();
        person_ = Certificate("person.cer",
                              Subject(kPerson, kPersonCurp, Cp("ENRIQUE GÓMEZ DELGADO"), {}, {}));
        // Both the RFC and CURP elements carry a representative part after " / ", and there is no
        // taxpayer CURP. The identity row expects the representative values in their own fields
        // and "Sucursal Centro" proposed as the unit.
        entity_ = Certificate(
            "entity.cer", Subject(Join(kEntity, kRepresentative), Join("", kRepresentativeCurp), {},
                                  kCompany, "Sucursal Centro"));
        // The same certificate in PEM under a .cer name; its data row expects the same fields as
        // the DER file.
        entityPem_ = certificates_->path() / "entity.pem.cer";
        testsupport::WriteFileBytes(
            entityPem_, testsupport::TestPki::ToPem(testsupport::ReadFileBytes(entity_)));
        entityNoRepresentative_ =
            Certificate("entity-alone.cer", Subject(kEntity, {}, {}, kCompany, {}));
        representativeCurpOnly_ = Certificate(
            "curp-only.cer",
            Subject(kPerson, Join(kPersonCurp, kRepresentativeCurp), "ENRIQUE GOMEZ DELGADO"));
        // Has no representative, so after the century question the validator refuses it as a minor
        // without one.
        minor_ = Certificate("minor.cer", Subject(kMinor, {}, "MARIA PEREZ"));
        minorWithRepresentative_ =
            Certificate("minor-rep.cer", Subject(Join(kMinor, kRepresentative), {}, "MARIA PEREZ"));
        // Its expiry is earlier than the fixed clock, so the reader refuses it as out of validity.
        expired_ =
            Certificate("expired.cer", Subject(kPerson, kPersonCurp, "ENRIQUE"), "231231235959Z");
        // Issued with seal extensions, which the dialog refuses as a seal certificate.
        seal_ = Certificate("seal.cer", Subject(kPerson, kPersonCurp, "ENRIQUE"), "491231235959Z",
                            true);
        garbage_ = certificates_->path() / "garbage.cer";
        testsupport::WriteFileBytes(garbage_, "esto no es un certificado\n");
        // The RFC element is stored as a 12-byte BMPString instead of the default string type; the
        // reader refuses it with the RFC structure message.
        bmpRfc_ =
            Certificate("bmp.cer", {{NID_x500UniqueIdentifier,
                                     std::string("\0G\0O\0D\0E\0005\0006", 12), V_ASN1_BMPSTRING},
                                    {NID_commonName, "ENRIQUE", 0}});
        // The RFC element holds only the representative part, so no holder RFC can be shown.
        noRfc_ = Certificate("no-rfc.cer", Subject(Join("", kRepresentative), {}, "NADIE"));
        // These differ from the valid values in a few characters and pass the reader, but fail the
        // checks run on "Continuar".
        badRfc_ = Certificate("bad-rfc.cer", Subject("GODE561331GR8", {}, "ENRIQUE"));
        badCurp_ = Certificate("bad-curp.cer", Subject(kPerson, "GODE561231HDFRRN0A", "ENRIQUE"));
        badRepresentativeRfc_ =
            Certificate("bad-rep.cer", Subject(Join(kEntity, "REPL701301XY2"), {}, {}, kCompany));
        badRepresentativeCurp_ = Certificate(
            "bad-rep-curp.cer",
            Subject(Join(kEntity, kRepresentative), Join("", "REPL700101HDFPPL0A"), {}, kCompany));
        noName_ = Certificate("no-name.cer", Subject(kPerson, kPersonCurp, {}, kCompany));
        // The name is 70 characters against the reported limit of 64, and the unit 120 against
        // 100, so each length is reported when the fields are filled.
        longName_ = Certificate("long-name.cer", Subject(kPerson, {}, std::string(70, 'N')));
        longUnit_ = Certificate("long-unit.cer", Subject(Join(kEntity, kRepresentative), {}, {},
                                                         kCompany, std::string(120, 'U')));
    }

    // Removes every shared certificate once all tests have run.
    void cleanupTestCase() { certificates_.reset(); }

    // HolderIsMinor is process-wide, so each test starts with it cleared. Each test also gets a
    // fresh working folder as its current directory.
    void init() {
        unexpectedBoxes_ = std::make_unique<FakeMessageBoxes>();
        files_ = std::make_unique<FakeFileDialogs>();
        clock_ = std::make_unique<platform::ScopedClock>(kNow);
        validation::HolderIsMinor() = false;
        dir_ = std::make_unique<testsupport::TempDir>();
        previousDirectory_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Q(dir_->path())));
    }

    // The directory is restored before dir_ is removed, so the process never keeps a removed
    // folder as its current one. The count is compared only after every fake is reset, so a failed
    // comparison cannot skip the teardown.
    void cleanup() {
        QDir::setCurrent(previousDirectory_);
        dir_.reset();
        clock_.reset();
        files_.reset();
        const std::size_t unexpected = unexpectedBoxes_->shown.size();
        unexpectedBoxes_.reset();
        QCOMPARE(unexpected, std::size_t{0});
    }

    void opensEmptyWithItsInitialStates() {
        // Set on purpose so the next check shows that opening the dialog clears it.
        validation::HolderIsMinor() = true;  // left over from an earlier request
        auto dialog = Open();
        QVERIFY(dialog);
        QVERIFY(!validation::HolderIsMinor());
        QCOMPARE(dialog->windowTitle(),
                 QString::fromUtf8("Solicitud de Certificados Sellos Digitales"));
        QCOMPARE(dialog->TaxpayerRfcKind(), validation::RfcKind::kPersonaFisica);
        QVERIFY(!dialog->CertificateChosen());
        QVERIFY(RequestFieldsDisabled(*dialog));
        QVERIFY(Enabled(*dialog, D::kIdChooseCertificate));
        QCOMPARE(Label(*dialog, D::kIdNameLabel), kCompanyLabel);
        QCOMPARE(Label(*dialog, D::kIdUnitLabel), QString("Unidad o Sucursal:"));
        for (const int id : {D::kIdCertificateFile, D::kIdRfc, D::kIdCurp, D::kIdHolderName,
                             D::kIdRepresentativeRfc, D::kIdRepresentativeCurp}) {
            auto* edit = dialog->ControlAs<QLineEdit>(id);
            QVERIFY(edit->text().isEmpty());
            QVERIFY(edit->isReadOnly());
        }
        for (const int id : {D::kIdRevocationPassword, D::kIdConfirmation}) {
            QCOMPARE(dialog->ControlAs<QLineEdit>(id)->echoMode(), QLineEdit::Password);
            QCOMPARE(dialog->ControlAs<QLineEdit>(id)->maxLength(), 25);
        }
        // Because "Continuar" is the default button, Return in a field presses it, which
        // unitNameAtContinue relies on.
        QVERIFY(dialog->ControlAs<QPushButton>(D::kIdContinue)->isDefault());

        // Walks the focus chain from the certificate field back around to itself, keeping only
        // controls that have an id and accept Tab focus. The list is therefore the full Tab order,
        // once.
        QList<int> order;
        QWidget* w = dialog->Control(D::kIdCertificateFile);
        do {
            if (const int id = uikit::ControlId(w); id != 0 && (w->focusPolicy() & Qt::TabFocus)) {
                order << id;
            }
            w = w->nextInFocusChain();
        } while (w != dialog->Control(D::kIdCertificateFile));
        QCOMPARE(order,
                 (QList<int>{D::kIdCertificateFile, D::kIdChooseCertificate, D::kIdRfc, D::kIdCurp,
                             D::kIdHolderName, D::kIdRepresentativeRfc, D::kIdRepresentativeCurp,
                             D::kIdUnitName, D::kIdRevocationPassword, D::kIdConfirmation,
                             D::kIdContinue, D::kIdExit}));
    }

    // What a certificate shows: a 12-character RFC names the company, a
    // 13-character one the person; the unit it names is proposed.
    void identityReadFromTheCertificate_data() {
        // An empty string in a row means the field is expected to be empty. kind is compared with
        // TaxpayerRfcKind as an int.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("rfc");
        QTest::addColumn<QString>("curp");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("representative");
        QTest::addColumn<QString>("representativeCurp");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("kind");
        // The person row expects no representative values and no proposed unit.
        QTest::newRow("natural person")
            << "person.cer" << kPerson << kPersonCurp
            << "Nombre:" << QString::fromUtf8("ENRIQUE GÓMEZ DELGADO") << ""
            << ""
            << "" << 11;
        QTest::newRow("legal entity")
            << "entity.cer" << kEntity << "" << kCompanyLabel << kCompany << kRepresentative
            << kRepresentativeCurp << "Sucursal Centro" << 12;
        QTest::newRow("legal entity, PEM")
            << "entity.pem.cer" << kEntity << "" << kCompanyLabel << kCompany << kRepresentative
            << kRepresentativeCurp << "Sucursal Centro" << 12;
        // The representative RFC is shown, but the CURP field stays empty because the certificate
        // has no CURP.
        QTest::newRow("minor with representative") << "minor-rep.cer" << kMinor << ""
                                                   << "Nombre:"
                                                   << "MARIA PEREZ" << kRepresentative << ""
                                                   << "" << 11;
    }
    void identityReadFromTheCertificate() {
        QFETCH(QString, file);
        QFETCH(QString, rfc);
        QFETCH(QString, curp);
        QFETCH(QString, label);
        QFETCH(QString, name);
        QFETCH(QString, representative);
        QFETCH(QString, representativeCurp);
        QFETCH(QString, unit);
        QFETCH(int, kind);
        // The first choice is always the person certificate, so every field checked below proves
        // that the row's certificate replaced it.
        FakeMessageBoxes boxes;
        // A person's certificate first: nothing of it may stay.
        auto dialog = OpenWith(person_);
        QVERIFY(dialog);
        Choose(*dialog, certificates_->path() / file.toStdString());

        QCOMPARE(boxes.shown.size(), std::size_t{0});
        // One request comes from OpenWith and one from Choose. The second starts at the person
        // path, so the browser reopens at the last choice.
        QCOMPARE(files_->requests.size(), std::size_t{2});
        QVERIFY(files_->requests.back().open);
        QCOMPARE(files_->requests.back().startName, Q(person_));
        QCOMPARE(files_->requests.back().nameFilters.first(),
                 QString("Archivos de Certificado (*.cer)"));
        QCOMPARE(FieldText(*dialog, D::kIdCertificateFile), Q(certificates_->path()) + "/" + file);
        QCOMPARE(FieldText(*dialog, D::kIdRfc), rfc);
        QCOMPARE(FieldText(*dialog, D::kIdCurp), curp);
        QCOMPARE(Label(*dialog, D::kIdNameLabel), label);
        QCOMPARE(FieldText(*dialog, D::kIdHolderName), name);
        QCOMPARE(FieldText(*dialog, D::kIdRepresentativeRfc), representative);
        QCOMPARE(FieldText(*dialog, D::kIdRepresentativeCurp), representativeCurp);
        QCOMPARE(FieldText(*dialog, D::kIdUnitName), unit);
        QCOMPARE(int(dialog->TaxpayerRfcKind()), kind);
        QVERIFY(dialog->CertificateChosen());
        QVERIFY(RequestFieldsEnabled(*dialog));
        // After a successful read, focus goes to the unit field and no busy cursor is left set.
        QCOMPARE(FocusId(), D::kIdUnitName);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Cancelling the file dialog changes nothing.
    void cancelKeepsTheCertificate() {
        auto dialog = OpenWith(entity_);
        QVERIFY(dialog);
        // A nullopt choice acts as the user cancelling. CertificateChosen then reports false,
        // while the entity's RFC and the enabled fields remain.
        files_->Choices({std::nullopt});
        Click(*dialog, D::kIdChooseCertificate);
        QVERIFY(!dialog->CertificateChosen());
        QCOMPARE(FieldText(*dialog, D::kIdRfc), QString(kEntity));
        QVERIFY(RequestFieldsEnabled(*dialog));
    }

    // A certificate that cannot be read or used: the reader's sentence, the
    // identity emptied, the request fields disabled, nothing written, and
    // the focus on "?".
    void refusedCertificates_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");  // its beginning
        const QString cannotOpen = QString::fromUtf8("El Certificado Dígital no puede abrirse");
        QTest::newRow("garbage") << "garbage.cer"
                                 << QString::fromUtf8(
                                        "Problemas en la desencripción del certificado");
        // An empty file name makes the path the certificates folder itself.
        QTest::newRow("folder") << "" << cannotOpen;
        QTest::newRow("fifo") << "fifo.cer" << cannotOpen;
        QTest::newRow("missing") << "missing.cer" << cannotOpen;
        QTest::newRow("expired") << "expired.cer"
                                 << "El Certificado Digital esta fuera de vigencia\nVerifique que "
                                    "la fecha y hora de su equipo sean correctas";
        QTest::newRow("seal certificate")
            << "seal.cer"
            << QString::fromUtf8("El certificado corresponde al formato de \nSello Digital");
        QTest::newRow("BMPString RFC")
            << "bmp.cer"
            << QString::fromUtf8(
                   "Error en la lectura del Registro Federal de Contribuyente (RFC), esto se "
                   "debe a: \nQue no se tiene la estructura correcta, ");
    }
    void refusedCertificates() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        // The FIFO is created only once and then reused, since the existence check skips mkfifo on
        // later runs of the row.
        const auto fifo = certificates_->path() / "fifo.cer";
        if (file == "fifo.cer" && !std::filesystem::exists(fifo)) {
            QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
        }
        FakeMessageBoxes boxes;
        auto dialog = OpenWith(entity_);
        QVERIFY(dialog);
        // The request fields are filled first, so the checks below show that a refused certificate
        // also empties them.
        EnterRequest(*dialog, "Sucursal Norte", "revoca123", "revoca123");
        Choose(*dialog, certificates_->path() / file.toStdString());

        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY2(boxes.LastText().startsWith(message), qPrintable(boxes.LastText()));
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(boxes.shown[0].icon, uikit::Icon::kStop);
        QCOMPARE(FocusId(), D::kIdChooseCertificate);
        for (const int id : {D::kIdRfc, D::kIdCurp, D::kIdHolderName, D::kIdRepresentativeRfc,
                             D::kIdRepresentativeCurp, D::kIdUnitName, D::kIdRevocationPassword,
                             D::kIdConfirmation}) {
            QVERIFY2(FieldText(*dialog, id).isEmpty(), qPrintable(QString::number(id)));
        }
        QCOMPARE(Label(*dialog, D::kIdNameLabel), kCompanyLabel);
        QVERIFY(RequestFieldsDisabled(*dialog));
        QVERIFY(dialog->isVisible());
        // An empty working folder shows that no request or key file was written.
        QVERIFY(FolderNames(dir_->path()).empty());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Data of an accepted certificate that fail their checks on "Continuar":
    // the finding with the caption "Error", the request fields emptied and
    // disabled, the identity kept, the focus on "?".
    void invalidCertificateData_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("centuryAnswer");  // -1: no question
        QTest::addColumn<QString>("message");    // its beginning
        QTest::addColumn<QString>("ending");
        const QString invalid = QString::fromUtf8("Certificado Inválido: ");
        // An empty ending always matches endsWith, so such rows check only the beginning of the
        // message.
        QTest::newRow("holder RFC") << "bad-rfc.cer" << -1 << invalid + "\n"
                                    << "";
        // Answering Yes to the century question leads to the minor finding, because the
        // certificate has no representative.
        QTest::newRow("minor, no representative")
            << "minor.cer" << int(Answer::kYes)
            << invalid +
                   "Pertenece a un menor de edad, y \nno se cuenta con el RFC del "
                   "Representante legal"
            << "legal";
        QTest::newRow("entity, no representative")
            << "entity-alone.cer" << -1
            << invalid +
                   "Pertenece a una Persona Moral, y \nno se cuenta con el RFC del "
                   "Representante legal"
            << "legal";
        QTest::newRow("holder CURP") << "bad-curp.cer" << -1 << invalid << ",";
        QTest::newRow("representative RFC") << "bad-rep.cer" << -1 << invalid + "\n"
                                            << "";
        QTest::newRow("representative CURP") << "bad-rep-curp.cer" << -1 << invalid << ",";
        // The CURP element has a representative part, but the RFC element has none.
        QTest::newRow("representative CURP, no representative RFC")
            << "curp-only.cer" << -1
            << invalid + "No se puede tener CURPsin el RFC del Representante Legal"
            << "Legal";
        QTest::newRow("no name") << "no-name.cer" << -1
                                 << invalid +
                                        QString::fromUtf8(
                                            "No se tiene registrado el Nombre \n o Razón Social, "
                                            "con el identificador correcto")
                                 << "correcto";
    }
    void invalidCertificateData() {
        QFETCH(QString, file);
        QFETCH(int, centuryAnswer);
        QFETCH(QString, message);
        QFETCH(QString, ending);
        FakeMessageBoxes boxes;
        // Opened directly, with no earlier certificate. Reading alone must raise no box; every
        // finding comes on "Continuar".
        auto dialog = OpenWith(certificates_->path() / file.toStdString());
        QVERIFY(dialog);
        QCOMPARE(boxes.shown.size(), std::size_t{0});
        const QString rfc = FieldText(*dialog, D::kIdRfc);
        EnterRequest(*dialog, "Sucursal Norte", "revoca123", "revoca123");
        // The answer is scripted only for rows that raise the century question, before "Continuar"
        // is clicked.
        if (centuryAnswer >= 0) {
            boxes.Answers({static_cast<Answer>(centuryAnswer)});
        }
        QVERIFY(!ContinueAndReturn(*dialog).has_value());

        QVERIFY(!boxes.shown.empty());
        QVERIFY2(boxes.LastText().startsWith(message), qPrintable(boxes.LastText()));
        QVERIFY2(boxes.LastText().endsWith(ending), qPrintable(boxes.LastText()));
        QCOMPARE(boxes.shown.back().caption, std::string("Error"));
        QCOMPARE(boxes.shown.back().icon, uikit::Icon::kStop);
        QCOMPARE(boxes.unscripted, 0);
        QVERIFY(RequestFieldsDisabled(*dialog));
        for (const int id : {D::kIdUnitName, D::kIdRevocationPassword, D::kIdConfirmation}) {
            QVERIFY(FieldText(*dialog, id).isEmpty());
        }
        // Unlike a refused certificate, invalid data keeps the identity shown; only the request
        // fields are emptied.
        QCOMPARE(FieldText(*dialog, D::kIdRfc), rfc);
        QCOMPARE(FocusId(), D::kIdChooseCertificate);
        QVERIFY(dialog->isVisible());
    }

    // A certificate whose RFC element has only a representative's part shows
    // no RFC (never the previous certificate's) and is refused on
    // "Continuar" as a missing RFC.
    void certificateWithoutTheHoldersRfc() {
        FakeMessageBoxes boxes;
        // The person certificate is read first, so an empty RFC field shows the earlier RFC is not
        // carried over.
        auto dialog = OpenWith(person_);
        QVERIFY(dialog);
        Choose(*dialog, noRfc_);
        QVERIFY(FieldText(*dialog, D::kIdRfc).isEmpty());
        QCOMPARE(FieldText(*dialog, D::kIdRepresentativeRfc), QString(kRepresentative));
        EnterRequest(*dialog, "Sucursal", "revoca123", "revoca123");
        QVERIFY(!ContinueAndReturn(*dialog).has_value());
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.LastText(),
                 QString::fromUtf8(
                     "El campo Registro Federal de Contribuyente debe contener información"));
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QVERIFY(RequestFieldsDisabled(*dialog));
        QCOMPARE(FocusId(), D::kIdChooseCertificate);
    }

    // Leaving an empty unit name asks for it only when the focus goes on to
    // another field of the dialog or to "Continuar".
    void unitNameLeave_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("target");  // 0: another window
        QTest::addColumn<bool>("asked");
        QTest::newRow("to the password") << "" << D::kIdRevocationPassword << true;
        QTest::newRow("to the confirmation") << "" << D::kIdConfirmation << true;
        QTest::newRow("to an identity field") << "" << D::kIdRfc << true;
        QTest::newRow("to continuar") << "" << D::kIdContinue << true;
        // Leaving to "Salir" or "?" raises no box, so the user can exit or pick another
        // certificate with the unit still empty.
        QTest::newRow("to salir") << "" << D::kIdExit << false;
        QTest::newRow("to ?") << "" << D::kIdChooseCertificate << false;
        QTest::newRow("to another window") << "" << 0 << false;
        QTest::newRow("named, to the password") << "Sucursal" << D::kIdRevocationPassword << false;
    }
    void unitNameLeave() {
        QFETCH(QString, unit);
        QFETCH(int, target);
        QFETCH(bool, asked);
        FakeMessageBoxes boxes;
        auto dialog = OpenWith(person_);
        QVERIFY(dialog);
        TypeInto(*dialog, D::kIdUnitName, unit);
        // Declared outside the branch, so the other window outlives the focus change and the box
        // count checked below.
        QWidget other;
        if (target == 0) {
            QVERIFY(testing_qt::ShowAndActivate(&other));
        } else {
            MoveFocus(*dialog, target);
        }
        if (!asked) {
            QCOMPARE(boxes.shown.size(), std::size_t{0});
            return;
        }
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.LastText(), QString("Debe proporcionar el nombre de la Unidad o Sucursal."));
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(boxes.shown[0].icon, uikit::Icon::kStop);
        QCOMPARE(FocusId(), D::kIdUnitName);
    }

    // "Continuar" never makes a request without its unit, nor with one whose
    // characters Windows-1252 lacks: the envelope could not use it.
    void unitNameAtContinue_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty (Enter in the confirmation)")
            << "" << QString("Debe proporcionar el nombre de la Unidad o Sucursal.");
        QTest::newRow("a character Windows-1252 lacks")
            << QString::fromUtf8("Łódź")
            << QString::fromUtf8(
                   "El campo Unidad o Sucursal contiene caracteres que no es "
                   "posible usar.\nEscríbalo solo con letras del alfabeto latino, "
                   "números y signos comunes.");
    }
    void unitNameAtContinue() {
        QFETCH(QString, unit);
        QFETCH(QString, message);
        FakeMessageBoxes boxes;
        auto dialog = OpenWith(entity_);
        QVERIFY(dialog);
        // Only a non-empty unit is typed. The empty row clears the unit proposed from the
        // certificate after the passwords are typed, so no leave check fires before Return.
        if (!unit.isEmpty()) {
            TypeInto(*dialog, D::kIdUnitName, unit);
        }
        EnterRequest(*dialog, QString(), "revoca123", "revoca123");
        QCOMPARE(boxes.shown.size(), std::size_t{0});
        if (unit.isEmpty()) {
            dialog->ControlAs<QLineEdit>(D::kIdUnitName)->clear();
        }
        WhenModal<KeyRequestDialog> generation(
            [](KeyRequestDialog& g) { Click(g, KeyRequestDialog::kIdBack); });
        // Return in the confirmation presses the default "Continuar". runs of 0 shows the
        // generation dialog never opened.
        QTest::keyClick(dialog->Control(D::kIdConfirmation), Qt::Key_Return);
        QCOMPARE(generation.runs, 0);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.LastText(), message);
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(FocusId(), D::kIdUnitName);
        QVERIFY(RequestFieldsEnabled(*dialog));
    }

    // The revocation password rules, in their order; a mismatch, even in
    // letter case or a trailing blank, empties both fields.
    void revocationPasswordRules_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("emptied");
        const QString mismatch = QString::fromUtf8(
            "El campo de Contraseña de Revocación \n y el campo de Confirmación de Contraseña no "
            "coinciden, \nhay diferencia entre los espacios en blanco \no en la posición de "
            "mayúsculas y minúsculas");
        QTest::newRow("case differs") << "revoca123"
                                      << "Revoca123" << mismatch << true;
        QTest::newRow("trailing blank") << "revoca123"
                                        << "revoca123 " << mismatch << true;
        QTest::newRow("seven characters")
            << "abc1234"
            << "abc1234"
            << QString::fromUtf8(
                   "El campo Contraseña de Revocación debe tener un tamaño mínimo de: 8 caracteres")
            << false;
        QTest::newRow("eight letters")
            << "abcdefgh"
            << "abcdefgh"
            << QString::fromUtf8(
                   "El campo de Contraseña de Revocación  debe contener \npor lo "
                   "menos, una combinación de letras y números")
            << false;
        QTest::newRow("a character Windows-1252 lacks")
            << QString::fromUtf8("revocał123") << QString::fromUtf8("revocał123")
            << QString::fromUtf8(
                   "El campo Contraseña de Revocación contiene caracteres que no "
                   "es posible usar.\nEscríbalo solo con letras del alfabeto "
                   "latino, números y signos comunes.")
            << false;
    }
    void revocationPasswordRules() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(bool, emptied);
        FakeMessageBoxes boxes;
        auto dialog = OpenWith(person_);
        QVERIFY(dialog);
        EnterRequest(*dialog, "Sucursal", password, confirmation);
        // Every row is refused before generation, with one box, focus on the password, the unit
        // kept and the fields still enabled.
        QVERIFY(!ContinueAndReturn(*dialog).has_value());
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.LastText(), message);
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QCOMPARE(FocusId(), D::kIdRevocationPassword);
        QCOMPARE(FieldText(*dialog, D::kIdRevocationPassword).isEmpty(), emptied);
        QCOMPARE(FieldText(*dialog, D::kIdConfirmation).isEmpty(), emptied);
        QCOMPARE(FieldText(*dialog, D::kIdUnitName), QString("Sucursal"));
        QVERIFY(RequestFieldsEnabled(*dialog));
    }

    // A certificate text longer than its field's member is reported when the
    // fields are read, with the focus on it; a unit name can be shortened but
    // typing never makes it longer than 100 characters.
    void textsLongerThanTheirMembers() {
        FakeMessageBoxes boxes;
        auto dialog = OpenWith(longName_);
        QVERIFY(dialog);
        // The 70-character name is reported as soon as the certificate is read, and the text is
        // kept whole.
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.LastText(), QString::fromUtf8("No introduzca más de 64 caracteres."));
        QCOMPARE(FocusId(), D::kIdHolderName);
        QCOMPARE(FieldText(*dialog, D::kIdHolderName).size(), qsizetype{70});
        EnterRequest(*dialog, "Sucursal", "revoca123", "revoca123");
        // "Continuar" reports the long name again, as a second box, and does not open generation.
        QVERIFY(!ContinueAndReturn(*dialog).has_value());
        QCOMPARE(boxes.shown.size(), std::size_t{2});
        QCOMPARE(FocusId(), D::kIdHolderName);

        // Clears the record so the next count covers only the unit certificate.
        boxes.shown.clear();
        Choose(*dialog, longUnit_);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.LastText(), QString::fromUtf8("No introduzca más de 100 caracteres."));
        QCOMPARE(FocusId(), D::kIdUnitName);
        auto* unit = dialog->ControlAs<QLineEdit>(D::kIdUnitName);
        QCOMPARE(unit->text().size(), qsizetype{120});
        // 120 characters minus one with Backspace leaves 119. Both typed characters are rejected
        // because the field is over the limit, so the length stays 119.
        QTest::keyClick(unit, Qt::Key_End);
        QTest::keyClick(unit, Qt::Key_Backspace);
        QTest::keyClicks(unit, "xy");
        QCOMPARE(unit->text().size(), qsizetype{119});
        // 150 characters are typed and only the first 100 are kept. That length is accepted, since
        // "Continuar" then reaches the generation dialog.
        TypeInto(*dialog, D::kIdUnitName, QString(150, QLatin1Char('a')));
        QCOMPARE(unit->text(), QString(100, QLatin1Char('a')));
        TypeInto(*dialog, D::kIdRevocationPassword, "revoca123");
        TypeInto(*dialog, D::kIdConfirmation, "revoca123");
        boxes.shown.clear();
        const auto baseName = ContinueAndReturn(*dialog);
        QVERIFY2(baseName.has_value(), qPrintable(boxes.LastText()));
    }

    // Two requests for one certificate, from the certificate to the files:
    // the request verifies and carries the subject rows in order and the
    // revocation code; the key opens with exactly its password and only its
    // owner may read it. "Yes" keeps the certificate for the next unit; a
    // second request in the same minute proposes the same name; "No" ends
    // with the reminder.
    void fullRunTwoUnits() {
        FakeMessageBoxes boxes;
        // The entity certificate proposes "Sucursal Centro", so only the passwords are typed for
        // the first request.
        auto dialog = OpenWith(entity_);
        QVERIFY(dialog);
        TypeInto(*dialog, D::kIdRevocationPassword, "revoca123");
        TypeInto(*dialog, D::kIdConfirmation, "revoca123");
        // Expected base name: the taxpayer RFC, an underscore, the clock's two-digit year, month,
        // day, hour and minute, then S.
        const auto first = ContinueAndGenerate(*dialog, boxes, "clave%s%d99", Answer::kYes);
        QCOMPARE(first, std::optional<std::string>("ABC010101AB1_2411231015S"));

        const std::string confirmation = Cp(
            "Ahora el sistema generará la clave privada (*.key). Este archivo deberá guardarse "
            "en\nlugar seguro ya que su uso será responsabilidad absoluta del usuario "
            "propietario.\n\nTambién se generará el requerimiento digital (*.req), el cual deberá "
            "posteriormente \nensobretar para enviar al QTA por medio de Internet. \n");
        // any_of is used because the confirmation is not the last box; the last one is the
        // question about another request.
        QVERIFY(std::any_of(boxes.shown.begin(), boxes.shown.end(),
                            [&](const auto& box) { return box.text == confirmation; }));
        const testing_qt::ShownBox& another = boxes.shown.back();
        QCOMPARE(U(another.text),
                 QString::fromUtf8("Ahora ya cuenta con un requerimiento de Certificado\nde Sello "
                                   "Digital y su llave privada.\n       ¿Desea generar otro "
                                   "requerimiento?"));
        QCOMPARE(another.caption, std::string("VARNOKE"));
        QCOMPARE(another.icon, uikit::Icon::kQuestion);
        QCOMPARE(another.buttons, uikit::Buttons::kYesNo);
        // Ready for the next unit with the same certificate.
        QVERIFY(dialog->isVisible());
        QCOMPARE(FieldText(*dialog, D::kIdRfc), QString(kEntity));
        QCOMPARE(FieldText(*dialog, D::kIdHolderName), QString(kCompany));
        for (const int id : {D::kIdUnitName, D::kIdRevocationPassword, D::kIdConfirmation}) {
            QVERIFY(FieldText(*dialog, id).isEmpty());
        }
        QVERIFY(RequestFieldsEnabled(*dialog));

        // Both files are written in the working folder under the base name, with .req and .key
        // extensions.
        const auto request = dir_->path() / "ABC010101AB1_2411231015S.req";
        const auto key = dir_->path() / "ABC010101AB1_2411231015S.key";
        // The text must contain openssl's "verify OK", so the request's own signature checks out.
        const std::string subject = RequestSubject(request);
        QVERIFY2(subject.find("verify OK") != std::string::npos, subject.c_str());
        using Rows = std::vector<std::pair<std::string, std::string>>;
        // The RFC and CURP keep their representative parts, a company subject has no commonName,
        // and the unit is the proposed one. The challengePassword is the base64 SHA-1 of the RFC
        // followed by the revocation password, for example "ABC010101AB1revoca123".
        QCOMPARE(RequestRows(request),
                 (Rows{{"x500UniqueIdentifier", Join(kEntity, kRepresentative)},
                       {"serialNumber", Join("", kRepresentativeCurp)},
                       {"organizationName", kCompany},
                       {"organizationalUnitName", "Sucursal Centro"},
                       {"challengePassword",
                        RevocationCode(std::string(kEntity) + "revoca123", dir_->path())}}));
        // Matching moduli tie the key to the request. A password one character shorter must fail
        // to open the key.
        QCOMPARE(KeyModulus(key, "clave%s%d99", dir_->path()), RequestModulus(request));
        QVERIFY(KeyModulus(key, "clave%s%d9", dir_->path()).rfind("FAILED", 0) == 0);
        // Value-initialised so the mode check reads a cleared struct; 0600 means only the owner
        // may read or write.
        struct stat info {};
        QCOMPARE(stat(key.c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);

        // The same minute proposes the same name; "Regresar" keeps the fields.
        EnterRequest(*dialog, "Sucursal Norte", "norte2024", "norte2024");
        // "Regresar" returns the same base name within the same minute and, unlike generation,
        // leaves the fields filled.
        QCOMPARE(ContinueAndReturn(*dialog), first);
        QCOMPARE(FieldText(*dialog, D::kIdUnitName), QString("Sucursal Norte"));
        QCOMPARE(FieldText(*dialog, D::kIdRevocationPassword), QString("norte2024"));

        // A minute later the second unit gets its own files, and "No" ends.
        const platform::FixedClock later({2024, 11, 23, 10, 16, 0});
        const platform::ScopedClock laterClock(later);
        boxes.shown.clear();
        const auto second = ContinueAndGenerate(*dialog, boxes, "clave%s%d99", Answer::kNo);
        QCOMPARE(second, std::optional<std::string>("ABC010101AB1_2411231016S"));
        QCOMPARE(U(boxes.shown.back().text),
                 QString::fromUtf8("Recuerde, que los requerimientos para Certificado\nde Sello "
                                   "Dígital se envían al QTA vía Internet.\nPara ello, debe "
                                   "proceder a ensobretarlos"));
        QCOMPARE(boxes.shown.back().caption, std::string("VARNOKE"));
        QCOMPARE(boxes.shown.back().icon, uikit::Icon::kInformation);
        // After "No" and the reminder, the dialog is accepted and hidden.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        const auto secondRequest = dir_->path() / "ABC010101AB1_2411231016S.req";
        // Five rows, with the typed unit at index 3 and, at index 4, the code of
        // "ABC010101AB1norte2024".
        const Rows rows = RequestRows(secondRequest);
        QCOMPARE(rows.size(), std::size_t{5});
        QCOMPARE(rows[3].second, std::string("Sucursal Norte"));
        QCOMPARE(rows[4].second, RevocationCode(std::string(kEntity) + "norte2024", dir_->path()));
        QCOMPARE(boxes.unscripted, 0);
    }

    // A natural person's request names the person in commonName and carries
    // the CURP without a representative's part.
    void naturalPersonSubject() {
        FakeMessageBoxes boxes;
        auto dialog = OpenWith(person_);
        QVERIFY(dialog);
        // The unit has a character outside ASCII that Windows-1252 has, so generation goes ahead
        // where "Łódź" is refused.
        EnterRequest(*dialog, QString::fromUtf8("Matriz Única"), "revoca123", "revoca123");
        QVERIFY(ContinueAndGenerate(*dialog, boxes, "clave1234", Answer::kNo).has_value());
        using Rows = std::vector<std::pair<std::string, std::string>>;
        const Rows rows = RequestRows(dir_->path() / "GODE561231GR8_2411231015S.req");
        QCOMPARE(rows.size(), std::size_t{5});
        // A person's RFC and CURP carry no " / " part; commonName comes before the unit, and the
        // fifth row is the challengePassword.
        QCOMPARE(rows[0], (std::pair<std::string, std::string>{"x500UniqueIdentifier", kPerson}));
        QCOMPARE(rows[1], (std::pair<std::string, std::string>{"serialNumber", kPersonCurp}));
        QCOMPARE(rows[2].first, std::string("commonName"));
        QCOMPARE(rows[3].first, std::string("organizationalUnitName"));
    }

    // The menu command opens a fresh, empty dialog each time.
    void menuCommandOpensAFreshDialog() {
        // The seal command's factory is looked up in the application's table and called twice.
        const auto factories = app::DefaultTaskFactories();
        const auto it = factories.find(app::kCmdSealRequests);
        QVERIFY(it != factories.end());
        std::unique_ptr<QDialog> first = it->second();
        auto* seal = qobject_cast<D*>(first.get());
        QVERIFY(seal != nullptr);
        QCOMPARE(seal->parent(), nullptr);
        // Text is set in the first dialog so an empty RFC in the second proves it is a separate,
        // fresh instance.
        seal->ControlAs<QLineEdit>(D::kIdRfc)->setText(kPerson);
        std::unique_ptr<QDialog> second = it->second();
        QVERIFY(second.get() != first.get());
        QVERIFY(FieldText(*qobject_cast<D*>(second.get()), D::kIdRfc).isEmpty());
    }
};

// Creates the application and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(SealRequestDialogTest)
#include "tst_seal_request_dialog.moc"
