// Key pair, certificate request and private key file.

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"
#include "platform/AtomicFile.h"
#include "text/Cp1252.h"

namespace crypto {
namespace {

// Key files: PBES2 with PBKDF2 (HMAC-SHA1), 2048 iterations, 8-byte salt.
constexpr int kKeyFileIterations = 2048;
constexpr int kKeyFileSaltLength = 8;

constexpr std::size_t kMaxNameLength = 64;    // commonName, organization, unit
constexpr std::size_t kMaxEmailLength = 128;  // emailAddress

// Holds the last Base64 failure code, which is 2 when an encoding did not fit its output.
// EncodeBase64 sets it and never resets it, so it remains set until ClearBase64Error is called.
int base64Error = 0;

// The library's tables are registered once; operations that need them make
// sure of it, and none releases them.
void EnsureAlgorithmTables() {
    // Without them writing the key file fails, and says so.
    if (!AlgorithmTablesRegistered()) {
        (void)RegisterAlgorithmTables();
    }
}

// A password text the library never mistakes for "no password, ask".
const char* PasswordBytes(std::string_view password) {
    // An empty view may carry a null data pointer. Passing "" with length 0 still hands the
    // library a real, empty password.
    return password.data() != nullptr ? password.data() : "";
}

bool IsPrintableStringChar(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    // The '\0' test is needed because strchr also matches a string's own terminator, which would
    // otherwise let a zero byte count as printable.
    return c != '\0' && std::strchr(" '()+,-./:=?", c) != nullptr;
}

bool AllPrintable(std::string_view value) {
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return IsPrintableStringChar(static_cast<unsigned char>(c)); });
}

bool AllBelow128(std::string_view value) {
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The ASN.1 string type of a subject value, or V_ASN1_UNDEF when the value
// is outside the limits of its attribute. Bytes are never converted: a value
// that is not printable travels as a T61String with its Windows-1252 bytes.
int SubjectValueType(int nid, std::string_view value) {
    switch (nid) {
        case NID_pkcs9_emailAddress:
            // Email addresses must be 1 to 128 bytes, all ASCII, and are stored as IA5String. For
            // example, "a@b" passes here even though '@' is not a PrintableString character.
            if (value.empty() || value.size() > kMaxEmailLength || !AllBelow128(value)) {
                return V_ASN1_UNDEF;
            }
            return V_ASN1_IA5STRING;
        case NID_commonName:
        case NID_organizationName:
        case NID_organizationalUnitName:
            // These three attributes must be 1 to 64 bytes long. Other attributes, such as a
            // country or locality, have no length check and go straight to the type choice below.
            if (value.empty() || value.size() > kMaxNameLength) {
                return V_ASN1_UNDEF;
            }
            break;
        default:
            break;
    }
    // "O'Brien" becomes a PrintableString. "Müller" becomes a T61String because of its 0xFC byte,
    // and so does "a@b" used as a commonName, because '@' is not in the printable set.
    return AllPrintable(value) ? V_ASN1_PRINTABLESTRING : V_ASN1_T61STRING;
}

// The ASN.1 string type of a request attribute value (challengePassword).
int AttributeValueType(int nid, std::string_view value) {
    // Only an empty challengePassword is refused. An empty value for any other attribute passes
    // AllPrintable and is sent as an empty PrintableString.
    if (nid == NID_pkcs9_challengePassword && value.empty()) {
        return V_ASN1_UNDEF;
    }
    if (AllPrintable(value)) {
        return V_ASN1_PRINTABLESTRING;
    }
    // Outside the printable set, ASCII text such as "a@b" becomes IA5String, and any text with a
    // byte of 0x80 or above keeps its raw bytes as a T61String.
    return AllBelow128(value) ? V_ASN1_IA5STRING : V_ASN1_T61STRING;
}

// Resolves a long name, short name or dotted object identifier.
int ResolveName(std::string_view name) {
    // OBJ_txt2nid needs a NUL-terminated string, and a string_view need not end in one, so the
    // name is copied first. An unknown name gives NID_undef.
    const std::string terminated(name);
    return OBJ_txt2nid(terminated.c_str());
}

const char* DigestName(DigestKind kind, const char* otherwise) {
    switch (kind) {
        case DigestKind::kMd5:
            return "MD5";
        case DigestKind::kSha1:
            return "SHA1";
        case DigestKind::kMd2:
            return "MD2";
        case DigestKind::kMd4:
            return "MD4";
        case DigestKind::kRipemd160:
            return "RIPEMD160";
        default:
            // Callers pass their own fallback: ComputeDigest uses "MD5" and CreateRequest uses
            // "SHA1".
            return otherwise;
    }
}

const char* CipherName(CipherKind kind) {
    switch (kind) {
        case CipherKind::kRc2Cbc64:
            return "RC2-64-CBC";
        case CipherKind::kBlowfishCbc:
            return "BF-CBC";
        case CipherKind::kRc4:
            return "RC4";
        case CipherKind::kIdeaCbc:
            return "IDEA-CBC";
        case CipherKind::kCast5Cbc:
            return "CAST5-CBC";
        case CipherKind::kRc5Cbc:
            return "RC5-CBC";
        case CipherKind::kAes128Cbc:
            return "AES-128-CBC";
        default:
            // Any value not listed, including a DES choice, ends up here as single DES in CBC
            // mode.
            return "DES-CBC";
    }
}

// True for an RSA key that carries its modulus.
bool HasRsaModulus(const PkeyPtr& key) {
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
        return false;
    }
    BIGNUM* modulus = nullptr;
    // Given a null target, the library allocates a new BIGNUM holding a copy of the modulus. The
    // holder on the next line frees it on every return path.
    if (EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &modulus) != 1) {
        return false;
    }
    const BignumPtr holder(modulus);
    return !BN_is_zero(modulus);
}

CryptoStatus WritePkcs8Der(EVP_PKEY* key, std::string_view password, std::FILE* file,
                           const EVP_CIPHER* cipher) {
    const PrivateKeyInfoPtr info(EVP_PKEY2PKCS8(key));
    if (!info) {
        return status::kRsaFileCreate;
    }
    // HMAC-SHA1 is the PBKDF2 default, so the PRF field is left out.
    AlgorithmPtr scheme(PKCS5_pbe2_set_iv_ex(cipher, kKeyFileIterations, nullptr,
                                             kKeyFileSaltLength, nullptr, NID_hmacWithSHA1,
                                             nullptr));
    if (!scheme) {
        return status::kRsaFileCreate;
    }
    const X509SigPtr encrypted(PKCS8_set0_pbe_ex(PasswordBytes(password),
                                                 static_cast<int>(password.size()), info.get(),
                                                 scheme.get(), nullptr, nullptr));
    if (!encrypted) {
        return status::kRsaFileCreate;
    }
    // The release happens only after PKCS8_set0_pbe_ex succeeds. That call takes ownership only on
    // success, so on the earlier failure path the AlgorithmPtr still frees the scheme.
    scheme.release();  // now owned by the encrypted key
    if (i2d_PKCS8_fp(file, encrypted.get()) != 1) {
        return status::kRsaFileCreate;
    }
    return status::kOk;
}

CryptoStatus WriteTraditionalPem(EVP_PKEY* key, std::string_view password, std::FILE* file,
                                 const EVP_CIPHER* cipher) {
    // BIO_NOCLOSE leaves the FILE open for the caller when the BIO is freed. The BIO_flush below
    // pushes the PEM text into the stream before the BIO goes away.
    const BioPtr bio(BIO_new_fp(file, BIO_NOCLOSE));
    if (!bio) {
        return status::kAllocation;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(PasswordBytes(password));
    if (PEM_write_bio_PrivateKey_traditional(bio.get(), key, cipher, bytes,
                                             static_cast<int>(password.size()), nullptr,
                                             nullptr) != 1 ||
        BIO_flush(bio.get()) != 1) {
        return status::kRsaFileCreate;
    }
    return status::kOk;
}

}  // namespace

int Base64Error() {
    return base64Error;
}
// Resets the code that EncodeBase64 leaves behind; callers should clear it before an encoding
// whose failure they intend to check.
void ClearBase64Error() {
    base64Error = 0;
}

void CryptoSession::ResetSubjectTable(SubjectData& subject) const {
    ResetSubjectData(subject);
}

CryptoStatus CryptoSession::ComputeDigest(std::string_view data, DigestKind kind,
                                          std::span<unsigned char> out,
                                          std::size_t& outLength) const {
    if (out.data() == nullptr || out.empty()) {
        return status::kBufferData;
    }
    EnsureAlgorithmTables();
    const MdPtr md(EVP_MD_fetch(nullptr, DigestName(kind, "MD5"), nullptr));
    if (!md) {
        return status::kAllocation;
    }
    const int size = EVP_MD_get_size(md.get());
    // The output span must hold the whole digest, for example 16 bytes for MD5 or 20 for SHA1. On
    // any failure outLength is left unchanged.
    if (size <= 0 || out.size() < static_cast<std::size_t>(size)) {
        return status::kBufferData;
    }
    unsigned int written = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &written, md.get(), nullptr) != 1) {
        return status::kAllocation;
    }
    outLength = written;
    return status::kOk;
}

bool CryptoSession::EncodeBase64(std::span<const unsigned char> data, std::span<char> out,
                                 std::uint16_t& length) const {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Computed wide: an encoding longer than a 16-bit length can describe is
    // refused like any other that does not fit.
    const std::size_t needed = 4 * ((data.size() + 2) / 3);
    // Empty input returns false here without setting base64Error, unlike the overflow case below.
    if (needed == 0) {
        return false;
    }
    // length works both ways: on input it caps the usable part of out, and on success it receives
    // the number of characters written. The output is not NUL-terminated.
    const std::size_t capacity = std::min<std::size_t>(length, out.size());
    if (needed > capacity) {
        base64Error = 2;
        return false;
    }
    std::size_t o = 0;
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out[o++] = kAlphabet[(v >> 18) & 0x3F];
        out[o++] = kAlphabet[(v >> 12) & 0x3F];
        out[o++] = kAlphabet[(v >> 6) & 0x3F];
        out[o++] = kAlphabet[v & 0x3F];
    }
    const std::size_t rest = data.size() - i;
    if (rest > 0) {
        // The leftover one or two bytes are packed into the high bits. With two left, three
        // characters and one '=' are written; with one left, two characters and "==".
        const unsigned v = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
        out[o++] = kAlphabet[(v >> 18) & 0x3F];
        out[o++] = kAlphabet[(v >> 12) & 0x3F];
        out[o++] = rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=';
        out[o++] = '=';
    }
    length = static_cast<std::uint16_t>(o);
    return true;
}

CryptoStatus CryptoSession::ComputeRevocationCode(std::string_view rfc, std::string_view password,
                                                  std::string& code) const {
    std::string joined(rfc);
    joined.append(password);
    // SHA1 gives 20 bytes. Worked through EncodeBase64, six full groups of three make 24
    // characters, and the last two bytes add three more plus one '=', giving 28 characters, well
    // within the 40-byte buffer.
    std::array<unsigned char, 40> digestBytes{};
    std::size_t digestLength = 0;
    const CryptoStatus s = ComputeDigest(joined, DigestKind::kSha1, digestBytes, digestLength);
    // The joined RFC and password are wiped as soon as they have been hashed, before the status is
    // checked, so no path leaves them behind. The digest and encoded bytes below are cleansed the
    // same way.
    text::Wipe(joined);
    if (s != status::kOk) {
        return s;
    }
    std::array<char, 40> encoded{};
    std::uint16_t encodedLength = encoded.size();
    const bool ok =
        EncodeBase64(std::span(digestBytes.data(), digestLength), encoded, encodedLength);
    OPENSSL_cleanse(digestBytes.data(), digestBytes.size());
    if (!ok) {
        return status::kAllocation;
    }
    code.assign(encoded.data(), encodedLength);
    OPENSSL_cleanse(encoded.data(), encoded.size());
    return status::kOk;
}

CryptoStatus CryptoSession::GenerateKeyPair(int bits, PkeyPtr& key) const {
    EnsureAlgorithmTables();
    const PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    // The public exponent is RSA_F4, which is 65537. A non-positive bit count is refused before
    // the library sees it.
    const BignumPtr exponent(BN_new());
    if (!ctx || !exponent) {
        return status::kAllocation;
    }
    if (bits <= 0 || BN_set_word(exponent.get(), RSA_F4) != 1 ||
        EVP_PKEY_keygen_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) <= 0 ||
        EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx.get(), exponent.get()) <= 0) {
        return status::kValueAssignment;
    }
    EVP_PKEY* raw = nullptr;
    if (EVP_PKEY_generate(ctx.get(), &raw) <= 0) {
        return status::kValueAssignment;
    }
    PkeyPtr generated(raw);
    // Every new key is checked before it reaches the caller. The caller's key is replaced only on
    // success, and on failure it keeps its earlier value.
    const CryptoStatus s = CheckKeyPair(generated);
    if (s != status::kOk) {
        return s;
    }
    key = std::move(generated);
    return status::kOk;
}

CryptoStatus CryptoSession::CheckKeyPair(const PkeyPtr& key) {
    if (!key) {
        return status::kInsecureKey;
    }
    const PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!ctx) {
        return status::kAllocation;
    }
    // EVP_PKEY_check tests the key pair for internal consistency. Both a null key and a failed
    // check are reported as kInsecureKey.
    return EVP_PKEY_check(ctx.get()) == 1 ? status::kOk : status::kInsecureKey;
}

CryptoStatus CryptoSession::CreateRequest(std::span<unsigned char> buffer, std::size_t& length,
                                          const PkeyPtr& key, std::span<const RequestRow> subject,
                                          std::span<const RequestRow> attributes,
                                          DigestKind digest) const {
    EnsureAlgorithmTables();
    if (!HasRsaModulus(key)) {
        return status::kAllocation;
    }
    // The request is built and signed with a work copy of the key, so the
    // caller's key is never touched.
    const PkeyPtr workKey(EVP_PKEY_dup(key.get()));
    if (!workKey) {
        return status::kKeyObjectCreation;
    }
    const X509ReqPtr request(X509_REQ_new());
    if (!request) {
        return status::kAllocation;
    }
    // Version 0 is the encoding of a version 1 PKCS #10 request.
    if (X509_REQ_set_version(request.get(), 0) != 1 ||
        X509_REQ_set_pubkey(request.get(), workKey.get()) != 1) {
        return status::kAllocation;
    }

    // One relative distinguished name per row, in the order given.
    const X509NamePtr name(X509_NAME_new());
    if (!name) {
        return status::kAllocation;
    }
    for (const RequestRow& row : subject) {
        const int nid = ResolveName(row.name);
        const int type = nid == NID_undef ? V_ASN1_UNDEF : SubjectValueType(nid, row.value);
        if (type == V_ASN1_UNDEF) {
            return status::kValueAssignment;
        }
        const NameEntryPtr entry(X509_NAME_ENTRY_create_by_NID(
            nullptr, nid, type, reinterpret_cast<const unsigned char*>(row.value.data()),
            static_cast<int>(row.value.size())));
        // A position of -1 appends the entry, and a set of 0 starts a new RDN, so each row becomes
        // its own single-valued RDN. Any unknown name or out-of-range value aborts the whole
        // request.
        if (!entry || X509_NAME_add_entry(name.get(), entry.get(), -1, 0) != 1) {
            return status::kValueAssignment;
        }
    }
    if (X509_REQ_set_subject_name(request.get(), name.get()) != 1) {
        return status::kValueAssignment;
    }

    for (const RequestRow& row : attributes) {
        const int nid = ResolveName(row.name);
        const int type = nid == NID_undef ? V_ASN1_UNDEF : AttributeValueType(nid, row.value);
        if (type == V_ASN1_UNDEF ||
            X509_REQ_add1_attr_by_NID(request.get(), nid, type,
                                      reinterpret_cast<const unsigned char*>(row.value.data()),
                                      static_cast<int>(row.value.size())) != 1) {
            return status::kValueAssignment;
        }
    }

    const MdPtr md(EVP_MD_fetch(nullptr, DigestName(digest, "SHA1"), nullptr));
    if (!md || X509_REQ_sign(request.get(), workKey.get(), md.get()) <= 0) {
        return status::kValueAssignment;
    }

    // The first call with a null pointer returns only the size. The second call writes into a
    // vector of that size and must report the same length.
    const int encodedLength = i2d_X509_REQ(request.get(), nullptr);
    if (encodedLength <= 0) {
        return status::kPkcsFileCreate;
    }
    std::vector<unsigned char> encoded(static_cast<std::size_t>(encodedLength));
    unsigned char* cursor = encoded.data();
    if (i2d_X509_REQ(request.get(), &cursor) != encodedLength) {
        return status::kPkcsFileCreate;
    }
    // As in EncodeBase64, length is both the usable size on input and the written size on output.
    // If the DER does not fit, buffer and length are left as they were.
    const std::size_t capacity = std::min(length, buffer.size());
    if (encoded.size() > capacity) {
        return status::kAllocation;
    }
    std::copy(encoded.begin(), encoded.end(), buffer.begin());
    length = encoded.size();
    return status::kOk;
}

CryptoStatus CryptoSession::WritePrivateKey(const PkeyPtr& key, std::string_view password,
                                            std::FILE* file, CipherKind cipher,
                                            KeyFileFormat format) const {
    // The checks run in a fixed order: a null stream, then a key without an RSA modulus, then a
    // cipher name the library cannot fetch. Only after all three does anything get written.
    if (file == nullptr) {
        return status::kRsaFileCreate;
    }
    if (!HasRsaModulus(key)) {
        return status::kAllocation;
    }
    EnsureAlgorithmTables();
    const CipherPtr chosen(EVP_CIPHER_fetch(nullptr, CipherName(cipher), nullptr));
    if (!chosen) {
        return status::kRsaFileCreate;
    }
    // KeyFileFormat::kTraditionalPem selects the encrypted PEM form. Every other value writes
    // PBES2-encrypted PKCS #8 DER.
    const CryptoStatus s = format == KeyFileFormat::kTraditionalPem
                               ? WriteTraditionalPem(key.get(), password, file, chosen.get())
                               : WritePkcs8Der(key.get(), password, file, chosen.get());
    if (s != status::kOk) {
        return s;
    }
    // Buffered bytes may fail only now.
    if (std::fflush(file) != 0 || std::ferror(file) != 0) {
        return status::kRsaFileCreate;
    }
    return status::kOk;
}

CryptoStatus CryptoSession::WritePrivateKeyFile(const std::filesystem::path& path,
                                                const PkeyPtr& key, std::string_view password,
                                                CipherKind cipher, KeyFileFormat format,
                                                bool* opened) const {
    // The temporary file is opened with owner-only access, so the key is never readable by others
    // while it is being written.
    platform::AtomicFile file(path, platform::FileAccess::kOwnerOnly);
    // Both an open failure and a write failure return kRsaFileCreate, so the flag is how a caller
    // tells them apart.
    if (opened != nullptr) {
        *opened = file.IsOpen();
    }
    if (!file.IsOpen()) {
        return status::kRsaFileCreate;
    }
    const CryptoStatus s = WritePrivateKey(key, password, file.Stream(), cipher, format);
    if (s != status::kOk) {
        return s;  // the temporary file is discarded
    }
    // Only a successful Commit turns the written temporary file into a successful result.
    return file.Commit() ? status::kOk : status::kRsaFileCreate;
}

}  // namespace crypto
