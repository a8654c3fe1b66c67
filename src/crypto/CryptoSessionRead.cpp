// Reading certificates, requests and private keys.
#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"
#include "crypto/KeyDerivationCost.h"
#include "platform/RegularFile.h"

namespace crypto {
namespace {

// Key files are small; anything larger is not a key file.
constexpr std::size_t kMaxKeyFileSize = 1 << 20;

// The serial number fits the caller's 60-byte buffer with its terminator.
constexpr std::size_t kMaxSerialLength = 59;

// A rendered extension is examined in its first 255 characters.
constexpr int kMaxExtensionText = 255;

const unsigned char* Data(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Null strings and non-positive lengths give an empty string. Embedded zero bytes are kept because
// the length, not a terminator, bounds the copy.
std::string StringBytes(const ASN1_STRING* s) {
    if (s == nullptr || ASN1_STRING_length(s) <= 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                       static_cast<std::size_t>(ASN1_STRING_length(s)));
}

// One certificate by the first-byte rule: DER for 0x30, PEM text otherwise.
CryptoStatus ParseCertificate(std::string_view bytes, X509Ptr& out) {
    // Inputs over INT32_MAX are refused because the memory BIO takes an int length.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return status::kCertificateDecode;
    }
    // A DER certificate starts with the SEQUENCE tag 0x30; anything else is tried as PEM text.
    if (static_cast<unsigned char>(bytes[0]) == 0x30) {
        const unsigned char* p = Data(bytes);
        out.reset(d2i_X509(nullptr, &p, static_cast<long>(bytes.size())));
    } else {
        BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
        if (!bio) {
            return status::kAllocation;
        }
        out.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    }
    // The library's error queue is emptied on success and failure alike, so stale errors do not
    // surface in later calls.
    ERR_clear_error();
    return out ? status::kOk : status::kCertificateDecode;
}

// The RSA public key of a certificate or request; -40 when there is none.
CryptoStatus TakeRsaKey(EVP_PKEY* key, PkeyPtr* publicKeyOut) {
    // The holder owns the key at once, so a non-RSA key is freed before returning; a null key also
    // gives -40.
    PkeyPtr holder(key);
    if (!holder || EVP_PKEY_get_base_id(holder.get()) != EVP_PKEY_RSA) {
        ERR_clear_error();
        return status::kAllocation;
    }
    *publicKeyOut = std::move(holder);
    return status::kOk;
}

// Fills elements from a name: per identifier, the first entry of it; with
// no identifiers, the name's entries in order.
CryptoStatus ReadName(const X509_NAME* name, std::span<const int> ids, SubjectElements& out) {
    // The table is reset first, so every slot not filled below is empty, including after an
    // unknown identifier stops the loop.
    out = SubjectElements{};
    if (name == nullptr) {
        return status::kOk;
    }
    if (ids.empty()) {
        // Without identifiers, slots follow the name's order, and a name with more entries fills
        // only the first kSubjectElementCount slots.
        const int count = std::min<int>(X509_NAME_entry_count(name), kSubjectElementCount);
        for (int i = 0; i < count; ++i) {
            const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
            const char* sn = OBJ_nid2sn(OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry)));
            out[static_cast<std::size_t>(i)].value = StringBytes(X509_NAME_ENTRY_get_data(entry));
            out[static_cast<std::size_t>(i)].shortName = sn != nullptr ? sn : "";
        }
        return status::kOk;
    }
    const std::size_t count = std::min(ids.size(), kSubjectElementCount);
    for (std::size_t i = 0; i < count; ++i) {
        // An identifier the library does not know stops the read with -43; slots already filled
        // keep their values.
        if (OBJ_nid2obj(ids[i]) == nullptr) {
            ERR_clear_error();
            return status::kValueAssignment;
        }
        const int index = X509_NAME_get_index_by_NID(name, ids[i], -1);
        // An identifier absent from the name leaves its slot empty, so slot i always corresponds
        // to ids[i].
        if (index < 0) {
            continue;
        }
        out[i].value = StringBytes(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
        const char* sn = OBJ_nid2sn(ids[i]);
        out[i].shortName = sn != nullptr ? sn : "";
    }
    return status::kOk;
}

// A time written with an offset from UTC ("+1400", "-0500") in the library's
// own conversion, as the 14 digits YYYYMMDDhhmmss in UTC; nothing when the
// library cannot read it. A two-digit year of 50 stays 2050.
std::string UtcTextOfOffsetTime(const ASN1_TIME* t, std::string_view text) {
    struct tm utc {};
    // The library applies the offset to reach UTC; text it cannot read yields an empty string.
    if (ASN1_TIME_to_tm(t, &utc) != 1) {
        ERR_clear_error();
        return {};
    }
    int year = utc.tm_year + 1900;
    // The test looks at the two written digits, not the converted year. Example:
    // "501231120000-0500" becomes 1950-12-31 17:00 in the library, is moved to 2050, and gives
    // "20501231170000".
    if (ASN1_STRING_type(t) == V_ASN1_UTCTIME && text.substr(0, 2) == "50") {
        year += 100;  // the library reads 50 as 1950
    }
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d", year, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return digits;
}

// UTCTime: YYMMDDhhmmss. GeneralizedTime: YYYYMMDDhhmmss, so that a date
// after 2049 is read as the date it is. A time with an offset from UTC is
// converted to UTC and given as the 14 digits.
std::string ValidityText(const ASN1_TIME* t) {
    const std::string all = StringBytes(t);
    // A sign anywhere in the text sends it to the offset conversion. Otherwise the characters
    // after the date digits are dropped: "491231235959Z" gives "491231235959".
    if (all.find_first_of("+-") != std::string::npos) {
        return UtcTextOfOffsetTime(t, all);
    }
    // GeneralizedTime keeps 14 characters, so a year such as 2051 survives; shorter texts are
    // returned whole.
    const std::size_t keep = ASN1_STRING_type(t) == V_ASN1_GENERALIZEDTIME ? 14 : 12;
    return all.substr(0, std::min(keep, all.size()));
}

// The first value of an attribute as text: the content of a string value,
// the encoding of a constructed one, nothing for other types.
std::string AttributeValue(const X509_ATTRIBUTE* attribute) {
    // Only value 0 is read; the library's accessor is not const-qualified, hence the cast.
    ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(const_cast<X509_ATTRIBUTE*>(attribute), 0);
    if (value == nullptr) {
        return {};
    }
    // These three types hold no ASN1_STRING in the value union, so they give nothing. Every other
    // type, SEQUENCE and SET included, is read as a string, which for constructed types holds
    // their encoding.
    switch (ASN1_TYPE_get(value)) {
        case V_ASN1_BOOLEAN:
        case V_ASN1_NULL:
        case V_ASN1_OBJECT:
            return {};
        default:
            return StringBytes(value->value.asn1_string);
    }
}

// Whether an extension, as the library renders it, begins with `expected`.
// An extension the certificate does not carry counts as matching.
CryptoStatus ExtensionMatches(X509* certificate, int nid, std::string_view expected,
                              bool& matches) {
    // An identifier unknown to the library gives -43 before the certificate is examined.
    if (OBJ_nid2obj(nid) == nullptr) {
        return status::kValueAssignment;
    }
    const int index = X509_get_ext_by_NID(certificate, nid, -1);
    // Absence counts as a match, so a certificate that carries none of the examined extensions
    // satisfies them all.
    if (index < 0) {
        matches = true;
        return status::kOk;
    }
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio) {
        return status::kAllocation;
    }
    // Any print error is discarded; it then shows only as rendered text that does not match.
    X509V3_EXT_print(bio.get(), X509_get_ext(certificate, index), 0, 0);
    ERR_clear_error();
    // At most 255 characters are read, and no terminator is needed because the view takes the
    // count. Matching is by prefix: "Digital Signature, Non Repudiation, Key Encipherment" matches
    // "Digital Signature, Non Repudiation".
    char rendered[kMaxExtensionText] = {};
    const int got = BIO_read(bio.get(), rendered, kMaxExtensionText);
    const std::string_view text(rendered, got > 0 ? static_cast<std::size_t>(got) : 0);
    matches = text.substr(0, expected.size()) == expected;
    return status::kOk;
}

// The PEM password callback copies at most size bytes of the view passed through user, without a
// terminator, and returns the count; an empty password returns 0.
int PemPassword(char* buffer, int size, int /*rwflag*/, void* user) {
    const auto* password = static_cast<const std::string_view*>(user);
    const int n =
        static_cast<int>(std::min<std::size_t>(password->size(), static_cast<std::size_t>(size)));
    if (n > 0) {
        std::memcpy(buffer, password->data(), static_cast<std::size_t>(n));
    }
    return n;
}

}  // namespace

CryptoStatus CryptoSession::DecodeCertificate(std::string_view bytes, SubjectElements* subjectOut,
                                              SubjectElements* issuerOut, std::string* notBeforeOut,
                                              std::string* notAfterOut, std::string* serialOut,
                                              PkeyPtr* publicKeyOut,
                                              std::span<const int> elementIds) const {
    X509Ptr certificate;
    // Steps run in order: parse, key, serial, validity times, subject, issuer. A failure returns
    // at once, and outputs already written stay in place.
    if (const CryptoStatus s = ParseCertificate(bytes, certificate); s != status::kOk) {
        return s;
    }
    // The RSA check applies only when the key is requested; with a null publicKeyOut, a non-RSA
    // certificate still decodes.
    if (publicKeyOut != nullptr) {
        if (const CryptoStatus s = TakeRsaKey(X509_get_pubkey(certificate.get()), publicKeyOut);
            s != status::kOk) {
            return s;
        }
    }
    if (serialOut != nullptr) {
        const std::string serial = StringBytes(X509_get0_serialNumber(certificate.get()));
        // The serial stops at its first zero octet or at 59 octets, whichever comes first. A
        // 20-octet serial with no zero octet is kept whole: npos is clamped to 59 and then to the
        // size.
        const std::size_t end = std::min(serial.find('\0'), kMaxSerialLength);
        *serialOut = serial.substr(0, std::min(end, serial.size()));
    }
    if (notBeforeOut != nullptr) {
        *notBeforeOut = ValidityText(X509_get0_notBefore(certificate.get()));
    }
    if (notAfterOut != nullptr) {
        *notAfterOut = ValidityText(X509_get0_notAfter(certificate.get()));
    }
    if (subjectOut != nullptr) {
        if (const CryptoStatus s =
                ReadName(X509_get_subject_name(certificate.get()), elementIds, *subjectOut);
            s != status::kOk) {
            return s;
        }
    }
    if (issuerOut != nullptr) {
        if (const CryptoStatus s =
                ReadName(X509_get_issuer_name(certificate.get()), elementIds, *issuerOut);
            s != status::kOk) {
            return s;
        }
    }
    return status::kOk;
}

CryptoStatus CryptoSession::DecodeRequest(std::string_view bytes, SubjectElements* subjectOut,
                                          std::vector<SubjectElement>* attributesOut,
                                          PkeyPtr* publicKeyOut, std::span<const int> elementIds,
                                          std::span<const int> attributeIds) const {
    // Only DER is parsed; an empty input or one over INT32_MAX octets gives -46 without parsing.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return status::kRequestDecode;
    }
    const unsigned char* p = Data(bytes);
    X509ReqPtr request(d2i_X509_REQ(nullptr, &p, static_cast<long>(bytes.size())));
    // The queue is cleared before the result is checked, so a failed parse leaves nothing queued.
    ERR_clear_error();
    if (!request) {
        return status::kRequestDecode;
    }
    if (publicKeyOut != nullptr) {
        if (const CryptoStatus s = TakeRsaKey(X509_REQ_get_pubkey(request.get()), publicKeyOut);
            s != status::kOk) {
            return s;
        }
    }
    if (subjectOut != nullptr) {
        if (const CryptoStatus s =
                ReadName(X509_REQ_get_subject_name(request.get()), elementIds, *subjectOut);
            s != status::kOk) {
            return s;
        }
    }
    if (attributesOut != nullptr) {
        // Emptied first, so after an unknown identifier the list holds only the attributes read
        // before it.
        attributesOut->clear();
        if (attributeIds.empty()) {
            // Without identifiers, every attribute is listed in request order with its long name.
            const int count = X509_REQ_get_attr_count(request.get());
            for (int i = 0; i < count; ++i) {
                const X509_ATTRIBUTE* attribute = X509_REQ_get_attr(request.get(), i);
                const char* ln = OBJ_nid2ln(OBJ_obj2nid(
                    X509_ATTRIBUTE_get0_object(const_cast<X509_ATTRIBUTE*>(attribute))));
                attributesOut->push_back({AttributeValue(attribute), ln != nullptr ? ln : ""});
            }
        } else {
            for (const int nid : attributeIds) {
                if (OBJ_nid2obj(nid) == nullptr) {
                    ERR_clear_error();
                    return status::kValueAssignment;
                }
                SubjectElement element;
                // An absent attribute still adds an empty element, keeping entry i aligned with
                // attributeIds[i].
                const int index = X509_REQ_get_attr_by_NID(request.get(), nid, -1);
                if (index >= 0) {
                    element.value = AttributeValue(X509_REQ_get_attr(request.get(), index));
                    const char* ln = OBJ_nid2ln(nid);
                    element.shortName = ln != nullptr ? ln : "";
                }
                attributesOut->push_back(std::move(element));
            }
        }
    }
    return status::kOk;
}

CryptoStatus CryptoSession::DetermineCertificateType(std::string_view bytes, int& typeOut) const {
    X509Ptr certificate;
    if (const CryptoStatus s = ParseCertificate(bytes, certificate); s != status::kOk) {
        return s;
    }
    const X509_NAME* subject = X509_get_subject_name(certificate.get());
    // Some holder name is required before the profile is judged; otherwise -82.
    const bool named = X509_NAME_get_index_by_NID(subject, NID_commonName, -1) >= 0 ||
                       X509_NAME_get_index_by_NID(subject, NID_name, -1) >= 0 ||
                       X509_NAME_get_index_by_NID(subject, NID_organizationName, -1) >= 0;
    if (!named) {
        return status::kNoHolderName;
    }

    struct Expectation {
        int nid;
        std::string_view text;
    };
    static constexpr Expectation kSeal[] = {
        {NID_basic_constraints, "CA:FALSE"},
        {NID_key_usage, "Digital Signature, Non Repudiation"},
    };
    static constexpr Expectation kAdvanced[] = {
        {NID_basic_constraints, "CA:FALSE"},
        {NID_key_usage, "Digital Signature, Non Repudiation"},
        {NID_netscape_cert_type, "SSL Client, S/MIME"},
        {NID_ext_key_usage, "E-mail Protection, TLS Web Client Authentication"},
    };
    // The extension count picks the set: four or more extensions are judged against the
    // advanced-signature set, fewer against the seal set.
    const bool fourOrMore = X509_get_ext_count(certificate.get()) >= 4;
    const std::span<const Expectation> examined =
        fourOrMore ? std::span<const Expectation>(kAdvanced) : std::span<const Expectation>(kSeal);
    bool allMatch = true;
    for (const Expectation& e : examined) {
        bool matches = false;
        if (const CryptoStatus s = ExtensionMatches(certificate.get(), e.nid, e.text, matches);
            s != status::kOk) {
            return s;
        }
        allMatch = allMatch && matches;
    }
    // Example: three extensions with CA:FALSE and a matching key usage give
    // kDigitalSealCertificate, and five extensions with a different extended key usage give
    // kForeignCertificate. A certificate with no extensions gives kDigitalSealCertificate, because
    // missing extensions match.
    if (fourOrMore) {
        typeOut = allMatch ? kAdvancedSignatureCertificate : kForeignCertificate;
    } else {
        typeOut = allMatch ? kDigitalSealCertificate : kUnidentifiedCertificate;
    }
    return status::kOk;
}

CryptoStatus CryptoSession::LoadPrivateKey(const std::filesystem::path& path,
                                           std::string_view password, PkeyPtr& keyOut) const {
    // Only a regular file can be opened as the key file; opening never
    // blocks (a FIFO chosen by mistake is refused). A file too large to be
    // a key file is read as one that is not a key file.
    const platform::ReadResult file = platform::ReadRegularFile(path, kMaxKeyFileSize);
    // A file over 1 MiB is reported as a wrong password (-41), not as unopenable; every other read
    // failure gives -56.
    if (file.failure == platform::ReadFailure::kTooBig) {
        return status::kWrongPassword;
    }
    if (!file.ok()) {
        return status::kRsaFileLoad;
    }
    return LoadPrivateKeyBytes(file.bytes, password, keyOut);
}

CryptoStatus CryptoSession::LoadPrivateKeyBytes(std::string_view bytes, std::string_view password,
                                                PkeyPtr& keyOut) const {
    // The same size bound as LoadPrivateKey applies to raw bytes; empty input gives -41.
    if (bytes.empty() || bytes.size() > kMaxKeyFileSize) {
        return status::kWrongPassword;
    }
    // The program's key files are encrypted with DES-CBC, which needs the
    // algorithm tables.
    // Without them the key simply does not open, which is reported below.
    if (!AlgorithmTablesRegistered()) {
        (void)RegisterAlgorithmTables();
    }
    PkeyPtr key;
    // bytes is non-empty here, so the first byte exists. 0x30 selects DER PKCS #8 and '-' selects
    // PEM; any other first byte leaves key null and ends in -41.
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == 0x30) {
        const unsigned char* p = Data(bytes);
        X509SigPtr encrypted(d2i_X509_SIG(nullptr, &p, static_cast<long>(bytes.size())));
        // A derivation cost out of all proportion is refused before any work.
        if (encrypted && !DerivationCostAcceptable(encrypted.get())) {
            return status::kWrongPassword;
        }
        if (encrypted) {
            // A view with no data pointer becomes an empty password so the decryptor gets a valid
            // pointer; the length is clamped to the int the library takes.
            const std::string_view pass = password.data() != nullptr ? password : "";
            PrivateKeyInfoPtr info(
                PKCS8_decrypt(encrypted.get(), pass.data(),
                              static_cast<int>(std::min<std::size_t>(
                                  pass.size(), static_cast<std::size_t>(INT32_MAX)))));
            // A wrong password gives no info and leaves key null, which is reported as -41 below.
            if (info) {
                key.reset(EVP_PKCS82PKEY(info.get()));
            }
        }
    } else if (first == '-') {
        if (!PemDerivationCostAcceptable(bytes)) {
            return status::kWrongPassword;
        }
        BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
        if (!bio) {
            return status::kAllocation;
        }
        std::string_view pass = password;
        // The view lives on this frame for the whole read; PemPassword reads it through the user
        // pointer.
        key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, PemPassword, &pass));
    }
    ERR_clear_error();
    // A key that loads but is not RSA is reported as a wrong password, the same as one that did
    // not load.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
        return status::kWrongPassword;
    }
    keyOut = std::move(key);
    return status::kOk;
}

CryptoStatus CryptoSession::KeysMatch(const EVP_PKEY* publicKey, const EVP_PKEY* privateKey) {
    if (publicKey == nullptr || privateKey == nullptr) {
        return status::kAllocation;
    }
    // EVP_PKEY_eq compares the public components. Only a result of 1 counts as a match; the
    // library's other results, different or not comparable, all give -44.
    const int same = EVP_PKEY_eq(publicKey, privateKey);
    ERR_clear_error();
    return same == 1 ? status::kOk : status::kKeyMismatch;
}

}  // namespace crypto
