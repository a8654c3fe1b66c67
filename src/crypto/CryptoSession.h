// The cryptographic operations. CryptoSession holds no state of its own:
// create local instances freely. Operations that can fail return a
// CryptoStatus (see Status.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/KeyFormats.h"
#include "crypto/OpenSslHandles.h"
#include "crypto/Status.h"
#include "crypto/SubjectData.h"
#include "crypto/SubjectElements.h"

namespace crypto {

class CryptoSession {
  public:
    // ---- Key pair, request and the whole-file helpers --------------------

    // Sets the row and attribute names and empties every value.
    void ResetSubjectTable(SubjectData& subject) const;

    // Digests data into out (16 or 20 bytes; out must hold 20) and stores the
    // digest length in outLength. An empty out buffer, or one smaller than
    // the digest, gives -60; a digest the library lacks (MD2) gives -40.
    [[nodiscard]] CryptoStatus ComputeDigest(std::string_view data, DigestKind kind,
                                             std::span<unsigned char> out,
                                             std::size_t& outLength) const;

    // Standard Base64 (RFC 4648, no line breaks, no terminator). On entry
    // length is the capacity (never more than out.size()); on success it is
    // the number of characters written. Empty input gives false; a capacity
    // below what the encoding needs gives false, leaves out and length as
    // they were and sets Base64Error() to 2.
    [[nodiscard]] bool EncodeBase64(std::span<const unsigned char> data, std::span<char> out,
                                    std::uint16_t& length) const;

    // The revocation code: Base64 of the SHA-1 digest of the RFC text
    // immediately followed by the revocation password (28 characters).
    [[nodiscard]] CryptoStatus ComputeRevocationCode(std::string_view rfc,
                                                     std::string_view password,
                                                     std::string& code) const;

    // A fresh RSA key of the given size with public exponent 65537.
    // -40 no work object, -43 generation failed, -51 the key fails its
    // consistency check. key is set only on success.
    [[nodiscard]] CryptoStatus GenerateKeyPair(int bits, PkeyPtr& key) const;

    // The consistency check of GenerateKeyPair: 0, or -51 ("Clave insegura").
    [[nodiscard]] static CryptoStatus CheckKeyPair(const PkeyPtr& key);

    // Builds, signs and DER-encodes a PKCS #10 request. subject holds the
    // non-empty rows in table order, attributes the challengePassword row.
    // On entry length is the capacity (never more than buffer.size()); on
    // success it is the DER length. A request longer than the capacity gives
    // -40 and leaves buffer and length untouched. -40 also for a key without
    // an RSA modulus; -83 when the work copy of the key cannot be made; -43
    // for a value outside its limits, an unknown name or a failed signature;
    // -49 when encoding fails. The caller's key is not changed.
    [[nodiscard]] CryptoStatus CreateRequest(std::span<unsigned char> buffer, std::size_t& length,
                                             const PkeyPtr& key,
                                             std::span<const RequestRow> subject,
                                             std::span<const RequestRow> attributes,
                                             DigestKind digest) const;

    // Writes the private key, encrypted with exactly the password bytes, to
    // an open binary stream (the caller closes it). The stream is flushed;
    // any failed write gives -52. -40 for a key without an RSA modulus.
    [[nodiscard]] CryptoStatus WritePrivateKey(const PkeyPtr& key, std::string_view password,
                                               std::FILE* file, CipherKind cipher,
                                               KeyFileFormat format) const;

    // WritePrivateKey into a file created 0600 and put in place atomically:
    // after a failure no partial file exists and an earlier file is intact.
    // opened (when given) tells whether the file could be created at all;
    // a file that cannot be created gives -52.
    [[nodiscard]] CryptoStatus WritePrivateKeyFile(const std::filesystem::path& path,
                                                   const PkeyPtr& key, std::string_view password,
                                                   CipherKind cipher, KeyFileFormat format,
                                                   bool* opened = nullptr) const;

    // Creates or replaces the file atomically with the bytes. False when it
    // cannot be created or any write fails; an earlier file is then intact.
    [[nodiscard]] bool WriteWholeFile(const std::filesystem::path& path,
                                      std::string_view bytes) const;

    // The size of a regular file; false (size untouched) when it is missing.
    [[nodiscard]] bool GetFileSize(const std::filesystem::path& path, std::uint64_t& size) const;

    // Reads the whole file into buffer. On entry length is the capacity
    // (never more than buffer.size()); on success it is the file size. False,
    // buffer and length untouched, when the file is missing or larger than
    // the capacity; false when it cannot be opened or read.
    [[nodiscard]] bool ReadWholeFile(const std::filesystem::path& path,
                                     std::span<unsigned char> buffer, std::size_t& length) const;

    // Reads the whole file into bytes; false (bytes untouched) when it is
    // missing, larger than maxSize, or cannot be read.
    [[nodiscard]] bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                                     std::size_t maxSize) const;

    // ---- Reading certificates, requests and keys --------------------------

    // Decodes one certificate: DER when the first byte is 0x30, otherwise
    // PEM text. Every output may be null. The subject and issuer receive,
    // for each identifier of elementIds (at most six), the first entry of
    // that identifier in the name; without identifiers, entry i receives the
    // name's i-th entry. The validity times receive YYMMDDhhmmss of a
    // UTCTime (12 characters), or the 14 digits YYYYMMDDhhmmss of a
    // GeneralizedTime; a time with an offset from UTC is converted to UTC
    // and given as the 14 digits (empty when it cannot be read). The serial
    // receives the serial number's content octets up to the first zero
    // octet (at most 59). The public key is the
    // certificate's RSA key. -45 when the bytes hold no certificate; -40
    // when the key is not RSA; -43 for an unknown identifier.
    [[nodiscard]] CryptoStatus DecodeCertificate(
        std::string_view bytes, SubjectElements* subjectOut, SubjectElements* issuerOut,
        std::string* notBeforeOut, std::string* notAfterOut, std::string* serialOut,
        PkeyPtr* publicKeyOut, std::span<const int> elementIds) const;

    // Decodes a DER certificate request (-46 otherwise). The subject is read
    // as for certificates; each attribute of attributeIds receives its first
    // value's string content and the attribute's long name (without
    // identifiers: the request's attributes in order).
    [[nodiscard]] CryptoStatus DecodeRequest(std::string_view bytes, SubjectElements* subjectOut,
                                             std::vector<SubjectElement>* attributesOut,
                                             PkeyPtr* publicKeyOut, std::span<const int> elementIds,
                                             std::span<const int> attributeIds) const;

    // The profile of a certificate (see CertificateType), from its
    // extensions as the library renders them. -82 when the subject has
    // neither commonName, name nor organizationName; -45 when the bytes hold
    // no certificate. typeOut is written only on success.
    [[nodiscard]] CryptoStatus DetermineCertificateType(std::string_view bytes, int& typeOut) const;

    // Loads an RSA private key: a DER PKCS #8 encrypted key when the file
    // begins with 0x30, a PEM key when it begins with "-". -56 when the
    // file cannot be opened; -41 for a wrong password or anything that is
    // not an RSA key file, and at once, before any key derivation, for an
    // encryption whose derivation cost is out of bounds (KeyDerivationCost.h).
    [[nodiscard]] CryptoStatus LoadPrivateKey(const std::filesystem::path& path,
                                              std::string_view password, PkeyPtr& keyOut) const;

    // LoadPrivateKey over the bytes of a key file.
    [[nodiscard]] CryptoStatus LoadPrivateKeyBytes(std::string_view bytes,
                                                   std::string_view password,
                                                   PkeyPtr& keyOut) const;

    // 0 when both keys have the same modulus and public exponent; -44 when
    // they differ; -40 when either is absent.
    [[nodiscard]] static CryptoStatus KeysMatch(const EVP_PKEY* publicKey,
                                                const EVP_PKEY* privateKey);

    // ---- Signed packages --------------------------------------------------

    // Signs the data file into a DER PKCS #7 signedData package with the
    // content attached: SHA-1, the signer's certificate twice, the signed
    // attributes contentType, signingTime (now, from the clock seam),
    // messageDigest and the S/MIME capabilities des-ede3-cbc, rc2-cbc 128,
    // rc2-cbc 64, des-cbc, rc2-cbc 40. The certificate must be DER. The
    // output is replaced atomically; after any failure it is as it was.
    // Statuses in step order: -40 data file missing or unreadable, -64 no
    // output path, -49 the output is the certificate or the key file under
    // any name, links included (nothing is then read or written), -55
    // certificate file cannot be opened or not a regular file, -45 not a DER
    // certificate (or a file over 1 MiB), the status of LoadPrivateKey, -44
    // key of another certificate, -43 signing failed, -49 package not
    // written.
    [[nodiscard]] CryptoStatus SignFile(const std::filesystem::path& certificatePath,
                                        const std::filesystem::path& keyPath,
                                        std::string_view password,
                                        const std::filesystem::path& dataPath,
                                        const std::filesystem::path& outputPath) const;
};

}  // namespace crypto
