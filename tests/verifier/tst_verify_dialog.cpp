// The file checks window, driven with scripted message boxes and file
// dialogs over files made by the core and the test authority.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "archive/CompressFiles.h"
#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"
#include "support/TempDir.h"
#include "support/TestPki.h"
#include "support/qt/Fakes.h"
#include "text/Cp1252.h"
#include "uikit/Text.h"
#include "verifier/VerifyDialog.h"

using testing_qt::FakeFileDialogs;
using testing_qt::FakeMessageBoxes;
using testsupport::TestPki;
using testsupport::WriteFileBytes;
using verifier::VerifyDialog;

namespace {

// Converts a filesystem path to the QString form that the fake file dialogs hand back as the
// user's choice.
QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// ReportText holds Windows-1252 bytes, so the UTF-8 literal is converted first; otherwise accented
// words such as "válida" would never match.
bool Contains(const std::string& text, const char* utf8) {
    return text.find(text::Utf8ToCp1252(utf8)) != std::string::npos;
}

}  // namespace

class VerifyDialogTest : public QObject {
    Q_OBJECT
  private:
    // Owns the temporary directory for the whole test run, so the files made in initTestCase
    // outlive each test case.
    std::unique_ptr<testsupport::TempDir> dir_;
    std::filesystem::path request_;
    std::filesystem::path envelope_;

    // Presses the button the dialog registers under this id, so its clicked handler runs as it
    // would for a real mouse click.
    void Click(VerifyDialog& dialog, int id) {
        QTest::mouseClick(dialog.ControlAs<QPushButton>(id), Qt::LeftButton);
    }

  private slots:
    void initTestCase() {
        (void)crypto::RegisterAlgorithmTables();
        dir_ = std::make_unique<testsupport::TempDir>();
        const TestPki& pki = TestPki::Shared();
        const auto certificate = *dir_ / "fea.cer";
        WriteFileBytes(certificate, pki.AdvancedSignatureCertificate());
        request_ = *dir_ / "norte.req";
        WriteFileBytes(request_, pki.SealRequest());
        const auto zip = *dir_ / "sobre.zip";
        // The request is packed into a zip and that zip is signed, giving a valid envelope whose
        // report names norte.req; a nonzero result stops the run here.
        QCOMPARE(archive::CompressFiles(request_.string(), zip, false), 0);
        envelope_ = *dir_ / "sobre.sdg";
        QCOMPARE(crypto::CryptoSession().SignFile(certificate, pki.HolderKeyDer(),
                                                  TestPki::kPassword, zip, envelope_),
                 0);
    }

    void anEnvelopeIsReportedWithProblemsMarked() {
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        VerifyDialog dialog;
        dialog.ControlAs<QComboBox>(VerifyDialog::kIdKind)->setCurrentIndex(3);
        // Queues the answer that the next open-file dialog returns, so choosing a path needs no
        // user.
        files.Choices({Q(envelope_)});
        Click(dialog, VerifyDialog::kIdChoosePath);
        QCOMPARE(files.requests.size(), 1u);
        QVERIFY(files.requests[0].open);
        QVERIFY(files.requests[0].nameFilters.join(' ').contains("*.sdg"));
        Click(dialog, VerifyDialog::kIdVerify);
        QVERIFY(boxes.shown.empty());
        QVERIFY(Contains(dialog.ReportText(), "[  OK ] Firma del paquete: válida"));
        QVERIFY(Contains(dialog.ReportText(), "Requerimiento 1: norte.req"));
        QVERIFY(Contains(dialog.ReportText(), "Resultado: todas las verificaciones son correctas"));

        // The same envelope with one byte of its signature changed.
        std::string bytes = testsupport::ReadFileBytes(envelope_);
        // XOR with 0x01 flips one bit, so the file keeps its size and layout and only the
        // signature check should fail.
        bytes[bytes.size() - 2] ^= 0x01;
        const auto broken = *dir_ / "roto.sdg";
        WriteFileBytes(broken, bytes);
        files.Choices({Q(broken)});
        Click(dialog, VerifyDialog::kIdChoosePath);
        Click(dialog, VerifyDialog::kIdVerify);
        QVERIFY(Contains(dialog.ReportText(), "[FALLA] Firma del paquete: no válida"));
        const QString html = dialog.ControlAs<QTextEdit>(VerifyDialog::kIdReport)->toHtml();
        // Besides the "[FALLA]" text, the failing line must be coloured in the report's rich text.
        QVERIFY(html.contains(QStringLiteral("#b00000")));
    }

    void aKeyIsMatchedAgainstItsRequest() {
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        VerifyDialog dialog;
        // Choices are used in order: the key answers the path dialog, then the request answers the
        // counterpart dialog.
        files.Choices({Q(TestPki::Shared().HolderKeyDer()), Q(request_)});
        Click(dialog, VerifyDialog::kIdChoosePath);
        dialog.ControlAs<QLineEdit>(VerifyDialog::kIdKeyPassword)
            ->setText(QString::fromLatin1(TestPki::kPassword));
        Click(dialog, VerifyDialog::kIdChooseCounterpart);
        // Alt+V verifies, from whichever field the user is in.
        QVERIFY(testing_qt::ShowAndActivate(&dialog));
        // The key press goes to the password field, proving the shortcut works while focus is
        // there and not only on the button.
        QTest::keyClick(dialog.Control(VerifyDialog::kIdKeyPassword), Qt::Key_V, Qt::AltModifier);
        // Polls until the report matches or the timeout ends; on failure it prints the report
        // converted to UTF-8.
        QTRY_VERIFY2(
            Contains(dialog.ReportText(), "[  OK ] La clave privada corresponde a: norte.req"),
            text::Cp1252ToUtf8(dialog.ReportText()).c_str());
    }

    void passwordsWindows1252LacksAreRefused() {
        FakeMessageBoxes boxes;
        FakeFileDialogs files;
        VerifyDialog dialog;
        // Showing and activating the dialog gives it real focus, which the focus check at the end
        // relies on.
        QVERIFY(testing_qt::ShowAndActivate(&dialog));
        files.Choices({Q(TestPki::Shared().HolderKeyDer())});
        Click(dialog, VerifyDialog::kIdChoosePath);
        auto* password = dialog.ControlAs<QLineEdit>(VerifyDialog::kIdKeyPassword);
        // Cyrillic letters have no Windows-1252 encoding, so this password cannot be passed on and
        // must be rejected.
        password->setText(QString::fromUtf8("Пароль12ab"));
        Click(dialog, VerifyDialog::kIdVerify);
        QCOMPARE(boxes.shown.size(), 1u);
        QCOMPARE(boxes.shown[0].caption, std::string("Validación"_w));
        QVERIFY(dialog.ReportText().empty());
        // After the refusal, focus returns to the password field so the user can correct it.
        QCOMPARE(QApplication::focusWidget(), password);
    }

    void verifyingWithoutAFileAsksForOne() {
        FakeMessageBoxes boxes;
        VerifyDialog dialog;
        // No path was chosen, so verifying only shows a message box and writes nothing to the
        // report.
        Click(dialog, VerifyDialog::kIdVerify);
        QCOMPARE(boxes.shown.size(), 1u);
        QVERIFY(dialog.ReportText().empty());
    }
};

QTEST_MAIN(VerifyDialogTest)
#include "tst_verify_dialog.moc"
