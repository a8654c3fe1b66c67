// Signed packages: a file's bytes with the taxpayer's signature over them,
// as DER PKCS #7 signedData with the content attached.
#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <cstdio>

#include "crypto/CryptoSession.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/RegularFile.h"

namespace crypto {
namespace {

// Certificates are small; anything larger is not a certificate.
constexpr std::size_t kMaxCertificateFileSize = 1 << 20;

// The signing time from the clock, in UTC: UTCTime up to 2049,
// GeneralizedTime after it.
AsnTimePtr SigningTime() {
    const platform::DateTime now = platform::CurrentClock().UtcNow();
    char text[32];
    if (now.year >= 1950 && now.year <= 2049) {
        std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02dZ", now.year % 100, now.month,
                      now.day, now.hour, now.minute, now.second);
    } else {
        std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02dZ", now.year, now.month, now.day,
                      now.hour, now.minute, now.second);
    }
    AsnTimePtr t(ASN1_TIME_new());
    if (!t || ASN1_TIME_set_string(t.get(), text) != 1) {
        return nullptr;
    }
    return t;
}

// The capabilities the package announces, in this order.
bool AddCapabilities(PKCS7_SIGNER_INFO* signer) {
    AlgorithmStackPtr capabilities(sk_X509_ALGOR_new_null());
    return capabilities && PKCS7_simple_smimecap(capabilities.get(), NID_des_ede3_cbc, -1) &&
           PKCS7_simple_smimecap(capabilities.get(), NID_rc2_cbc, 128) &&
           PKCS7_simple_smimecap(capabilities.get(), NID_rc2_cbc, 64) &&
           PKCS7_simple_smimecap(capabilities.get(), NID_des_cbc, -1) &&
           PKCS7_simple_smimecap(capabilities.get(), NID_rc2_cbc, 40) &&
           PKCS7_add_attrib_smimecap(signer, capabilities.get());
}

// Builds the signed package of data; null on failure.
Pkcs7Ptr BuildPackage(X509* certificate, EVP_PKEY* key, std::string_view data) {
    Pkcs7Ptr package(PKCS7_new());
    if (!package || !PKCS7_set_type(package.get(), NID_pkcs7_signed) ||
        !PKCS7_content_new(package.get(), NID_pkcs7_data)) {
        return nullptr;
    }
    // The signer adds its certificate and contentType; the capabilities and
    // the signing time are ours; messageDigest comes when the content is
    // final.
    PKCS7_SIGNER_INFO* signer = PKCS7_sign_add_signer(package.get(), certificate, key, EVP_sha1(),
                                                      PKCS7_BINARY | PKCS7_NOSMIMECAP);
    if (signer == nullptr || !AddCapabilities(signer)) {
        return nullptr;
    }
    AsnTimePtr when = SigningTime();
    if (!when) {
        return nullptr;
    }
    const int timeType = ASN1_STRING_type(when.get());
    if (!PKCS7_add_signed_attribute(signer, NID_pkcs9_signingTime, timeType, when.get())) {
        return nullptr;
    }
    when.release();  // owned by the attribute now
    // The certificate list given beside the signer: the signer's own
    // certificate, which the package therefore carries twice.
    if (!PKCS7_add_certificate(package.get(), certificate)) {
        return nullptr;
    }
    BioPtr content(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())));
    if (!content || !PKCS7_final(package.get(), content.get(), PKCS7_BINARY)) {
        return nullptr;
    }
    return package;
}

// Whether output names the existing file under any of its names: the same
// path, another spelling of it, a symbolic or a hard link. An output that
// does not exist yet is compared by its resolved folder and name.
bool SameFile(const std::filesystem::path& output, const std::filesystem::path& existing) {
    std::error_code error;
    if (std::filesystem::equivalent(output, existing, error)) {
        return true;
    }
    if (!error) {
        return false;
    }
    const std::filesystem::path a = std::filesystem::weakly_canonical(output, error);
    if (error) {
        return false;
    }
    const std::filesystem::path b = std::filesystem::weakly_canonical(existing, error);
    return !error && a == b;
}

}  // namespace

CryptoStatus CryptoSession::SignFile(const std::filesystem::path& certificatePath,
                                     const std::filesystem::path& keyPath,
                                     std::string_view password,
                                     const std::filesystem::path& dataPath,
                                     const std::filesystem::path& outputPath) const {
    std::uint64_t size = 0;
    std::string data;
    if (!GetFileSize(dataPath, size) || size > static_cast<std::uint64_t>(INT32_MAX) ||
        !ReadWholeFile(dataPath, data, static_cast<std::size_t>(size))) {
        return status::kAllocation;
    }
    if (outputPath.empty()) {
        return status::kNoOutputDestination;
    }
    // Writing the package over the certificate or the key would destroy the
    // taxpayer's key for good: the package cannot be created there.
    if (SameFile(outputPath, certificatePath) || SameFile(outputPath, keyPath)) {
        return status::kPkcsFileCreate;
    }

    X509Ptr certificate;
    {
        // Only a regular file can be opened as the certificate; opening
        // never blocks (a FIFO chosen by mistake is refused). A file too
        // large to be a certificate is read as one that is not a certificate.
        const platform::ReadResult file =
            platform::ReadRegularFile(certificatePath, kMaxCertificateFileSize);
        if (file.failure == platform::ReadFailure::kTooBig) {
            return status::kCertificateDecode;
        }
        if (!file.ok()) {
            return status::kFileLoad;
        }
        BioPtr bytes(BIO_new_mem_buf(file.bytes.data(), static_cast<int>(file.bytes.size())));
        if (!bytes) {
            ERR_clear_error();
            return status::kFileLoad;
        }
        certificate.reset(d2i_X509_bio(bytes.get(), nullptr));
        ERR_clear_error();
        if (!certificate) {
            return status::kCertificateDecode;
        }
    }

    PkeyPtr key;
    if (const CryptoStatus s = LoadPrivateKey(keyPath, password, key); s != status::kOk) {
        return s;
    }
    if (const CryptoStatus s = KeysMatch(X509_get0_pubkey(certificate.get()), key.get());
        s != status::kOk) {
        return s;
    }

    Pkcs7Ptr package = BuildPackage(certificate.get(), key.get(), data);
    ERR_clear_error();
    if (!package) {
        return status::kValueAssignment;
    }
    unsigned char* out = nullptr;
    const int length = i2d_PKCS7(package.get(), &out);
    const LibraryBytesPtr der(out);
    if (length <= 0) {
        ERR_clear_error();
        return status::kPkcsFileCreate;
    }
    const std::string_view encoded(reinterpret_cast<const char*>(der.get()),
                                   static_cast<std::size_t>(length));
    const bool written = platform::WriteFileAtomically(outputPath, encoded);
    return written ? status::kOk : status::kPkcsFileCreate;
}

}  // namespace crypto
