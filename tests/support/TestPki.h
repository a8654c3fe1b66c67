// A small certificate world for tests: a test authority, two taxpayer key
// pairs in the program's file formats, and builders for certificates and
// requests with whatever subject, extensions and validity a test needs.
//
// The keys are made once per test program with the openssl command line;
// certificates and requests are built in memory on demand (fast). Every
// file lives in a temporary folder removed at exit.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One subject entry: OpenSSL NID, raw value bytes and ASN.1 string type
// (V_ASN1_PRINTABLESTRING, V_ASN1_UTF8STRING, V_ASN1_T61STRING, ...).
struct NameEntry {
    int nid = 0;
    std::string value;
    int type = 0;  // 0: PrintableString when possible, else T61String
};

// One extension in openssl configuration syntax, e.g.
// {NID_key_usage, "digitalSignature,nonRepudiation"}.
using ExtensionRecipe = std::pair<int, std::string>;

enum class TestKey { kHolder, kOther };

struct CertificateRecipe {
    std::vector<NameEntry> subject;
    std::vector<ExtensionRecipe> extensions;
    // UTCTime "YYMMDDhhmmssZ" or GeneralizedTime "YYYYMMDDhhmmssZ".
    std::string notBefore = "000101000000Z";
    std::string notAfter = "491231235959Z";
    TestKey key = TestKey::kHolder;
    long serial = 1;
    // Serial given as raw content bytes instead (e.g. ASCII digits).
    std::string serialBytes;
};

class TestPki {
  public:
    // The world of this test program, made on first use.
    static const TestPki& Shared();

    const std::filesystem::path& Folder() const { return folder_; }

    // The password of both encrypted key files.
    static constexpr const char* kPassword = "Prueba2004";

    // Key files: PKCS #8 DER encrypted with PBES2/DES-CBC (the program's
    // format), a traditional encrypted PEM "RSA PRIVATE KEY", and the key of
    // another taxpayer in the DER format. Unencrypted PEM forms too.
    const std::filesystem::path& HolderKeyDer() const { return holderKeyDer_; }
    const std::filesystem::path& HolderKeyPem() const { return holderKeyPem_; }
    const std::filesystem::path& HolderKeyPlainPem() const { return holderKeyPlain_; }
    const std::filesystem::path& OtherKeyDer() const { return otherKeyDer_; }
    const std::filesystem::path& CaCertificatePem() const { return caCertPem_; }

    // Subjects and extension sets of the program's profiles.
    static std::vector<NameEntry> HolderSubject(const std::string& rfc = "ABC010101AB1");
    static std::vector<ExtensionRecipe> AdvancedSignatureExtensions();  // the four
    static std::vector<ExtensionRecipe> SealExtensions();               // the two

    // A certificate signed by the test authority, DER bytes.
    std::string MakeCertificate(const CertificateRecipe& recipe) const;
    // The PEM text of DER certificate bytes.
    static std::string ToPem(const std::string& derCertificate);

    // A DER certificate request signed by the chosen key with the given
    // subject and a challengePassword attribute (empty: none).
    std::string MakeRequest(const std::vector<NameEntry>& subject,
                            const std::string& challengePassword = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=",
                            TestKey key = TestKey::kHolder) const;

    // Shorthands: an advanced-signature certificate of the holder, a seal
    // request of the holder.
    std::string AdvancedSignatureCertificate() const;
    std::string SealRequest(const std::string& rfc = "ABC010101AB1",
                            const std::string& unit = "Sucursal Centro") const;
    std::string AdvancedSignatureRequest(const std::string& rfc = "ABC010101AB1",
                                         const std::string& email = "correo@example.com") const;

    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

  private:
    TestPki();
    std::filesystem::path folder_;
    std::filesystem::path caKeyPem_, caCertPem_;
    std::filesystem::path holderKeyPlain_, holderKeyDer_, holderKeyPem_;
    std::filesystem::path otherKeyPlain_, otherKeyDer_;
};

}  // namespace testsupport
