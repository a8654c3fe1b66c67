// What both renewal dialog tests stand on: a folder with the files a taxpayer
// holds (requests, certificates of several kinds, key files), driving the
// dialogs' buttons, and reading a renewal file back with the openssl
// command line.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/TestPki.h"
#include "uikit/Dialog.h"

namespace renewaltest {

using testsupport::CertificateRecipe;
using testsupport::TestPki;

constexpr const char* kPassword = TestPki::kPassword;

// The files of one test, in a fresh folder.
struct Files {
    testsupport::TempDir dir;
    std::filesystem::path feaCertificate = dir / "fea.cer";      // advanced signature, in force
    std::filesystem::path pemCertificate = dir / "fea-pem.cer";  // the same in PEM
    std::filesystem::path expiredCertificate = dir / "expired.cer";
    std::filesystem::path sealCertificate = dir / "seal.cer";
    std::filesystem::path key = dir / "fea.key";
    std::filesystem::path otherKey = dir / "other.key";
    std::filesystem::path request = dir / "ABC.req";

    // certificateRfc: the RFC element of the certificates; requestRfc: the
    // RFC element of the request.
    explicit Files(const std::string& certificateRfc = "GODE561231GR8",
                   const std::string& requestRfc = "GODE561231GR8") {
        const TestPki& pki = TestPki::Shared();
        CertificateRecipe fea;
        fea.subject = TestPki::HolderSubject(certificateRfc);
        fea.extensions = TestPki::AdvancedSignatureExtensions();
        const std::string der = pki.MakeCertificate(fea);
        testsupport::WriteFileBytes(feaCertificate, der);
        testsupport::WriteFileBytes(pemCertificate, TestPki::ToPem(der));
        CertificateRecipe expired = fea;
        expired.notAfter = "100101000000Z";
        testsupport::WriteFileBytes(expiredCertificate, pki.MakeCertificate(expired));
        CertificateRecipe seal = fea;
        seal.extensions = TestPki::SealExtensions();
        testsupport::WriteFileBytes(sealCertificate, pki.MakeCertificate(seal));
        std::filesystem::copy_file(pki.HolderKeyDer(), key);
        std::filesystem::copy_file(pki.OtherKeyDer(), otherKey);
        testsupport::WriteFileBytes(request, pki.AdvancedSignatureRequest(requestRfc));
    }

    static QString Q(const std::filesystem::path& path) {
        return QString::fromStdString(path.string());
    }
};

inline void Click(uikit::Dialog& dialog, int id) {
    auto* button = dialog.ControlAs<QAbstractButton>(id);
    QVERIFY(button != nullptr);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void TypeInto(uikit::Dialog& dialog, int id, const QString& text) {
    auto* edit = dialog.ControlAs<QLineEdit>(id);
    QVERIFY(edit != nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline QString FieldText(const uikit::Dialog& dialog, int id) {
    auto* edit = dialog.ControlAs<QLineEdit>(id);
    return edit != nullptr ? edit->text() : QStringLiteral("<no field>");
}

inline int FocusId(const uikit::Dialog& dialog) {
    for (int id = 1; id < 2000; ++id) {
        if (QWidget* control = dialog.Control(id); control != nullptr && control->hasFocus()) {
            return id;
        }
    }
    return 0;
}

// What openssl finds in a renewal file.
struct PackageCheck {
    std::string verify;  // "cms -verify" output; exit code 0 when it verifies
    bool verified = false;
    std::string content;     // the signed content it gave back
    std::string algorithms;  // digest objects and the capabilities, in order
};

inline PackageCheck CheckPackage(const std::filesystem::path& renewal,
                                 const std::filesystem::path& scratch) {
    using testsupport::OpenSslCli;
    using testsupport::ShellQuote;
    PackageCheck check;
    const auto content = scratch / "content.out";
    const auto verify = testsupport::RunCommand(
        OpenSslCli() + " cms -verify -inform DER -binary -in " + ShellQuote(renewal.string()) +
        " -CAfile " + ShellQuote(TestPki::Shared().CaCertificatePem().string()) + " -out " +
        ShellQuote(content.string()) + " 2>&1");
    check.verify = verify.output;
    check.verified = verify.exitCode == 0;
    if (std::filesystem::exists(content)) {
        check.content = testsupport::ReadFileBytes(content);
        std::filesystem::remove(content);
    }
    // The digest algorithms, then the capabilities with their key sizes.
    const auto parsed = testsupport::RunCommand(OpenSslCli() + " asn1parse -inform DER -in " +
                                                ShellQuote(renewal.string()));
    std::istringstream lines(parsed.output);
    bool inCapabilities = false;
    int capabilities = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.rfind(':');
        const std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        const bool object = line.find("OBJECT") != std::string::npos;
        if (object && value == "sha1") {
            check.algorithms += "sha1 ";
        } else if (object && value == "S/MIME Capabilities") {
            inCapabilities = true;
        } else if (inCapabilities && (object || line.find("INTEGER") != std::string::npos)) {
            if (object && ++capabilities > 5) {
                inCapabilities = false;
                continue;
            }
            check.algorithms += value + " ";
        }
    }
    return check;
}

}  // namespace renewaltest
