/*
 * Inspects a file the program reads or writes (request, certificate, private key, envelope or
 * renewal package) and builds a Report of marked lines at indent levels. InspectFile reads the
 * file with a size bound, and InspectBytes picks the kind through IdentifyBytes and hands it to
 * one Describe function. Packages nest: their signer certificate is described at level 1 and their
 * requests below it. The Identity those describers return lets the package check each request's
 * RFC against the signer's. Each OpenSSL call is followed by ERR_clear_error, so a failed parse
 * leaves no queued error to confuse a later call.
 */
#include "inspect/Inspector.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "archive/ReadArchive.h"
#include "crypto/CryptoSession.h"
#include "crypto/OpenSslHandles.h"
#include "crypto/SubjectElements.h"
#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "text/Cp1252.h"
#include "text/Format.h"
#include "text/SubjectText.h"

namespace inspect {
namespace {

using crypto::CryptoSession;
using crypto::PkeyPtr;
using crypto::SubjectElements;

using X509ReqPtr = crypto::X509ReqPtr;
using X509Ptr = crypto::X509Ptr;
using Pkcs7Ptr = crypto::Pkcs7Ptr;
using BioPtr = crypto::BioPtr;

// Requests and certificates the program reads are at most this long.
constexpr std::size_t kProgramBufferSize = 8192;

// Views an OpenSSL byte buffer as chars without copying; the view is valid only while the buffer
// lives.
std::string_view Bytes(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A value from a file, safe to show on one line: control characters would
// let a crafted file write lines of its own into the report.
std::string Shown(std::string_view value) {
    // Each byte below 0x20, and 0x7F, is replaced one for one by a substitute byte, so the length
    // is unchanged. Bytes of 0x80 and above pass through untouched.
    std::string out(value);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
            c = '\xB7';
        }
    }
    return out;
}

// "principal / representative" as its two parts, whole.
struct Pair {
    std::string principal;
    std::string representative;
};
Pair SplitPair(std::string_view value) {
    Pair pair;
    // Both parts get room for the whole value plus one, capped at INT_MAX because the size
    // parameters are int.
    const int room = static_cast<int>(std::min<std::size_t>(value.size() + 1, INT_MAX));
    text::SplitSlashPair(value, pair.principal, room, &pair.representative, room);
    return pair;
}

// The identity a request or certificate carries, for the checks between
// files.
struct Identity {
    std::string rfcElement;  // as stored, "RFC / representative RFC" included
    std::string rfc;         // the taxpayer's part
};

// On failure it adds one level-0 problem line and leaves `bytes` unchanged. Callers that want
// their own message pass a throwaway Report.
bool ReadFileBounded(const std::filesystem::path& path, std::string& bytes, Report& report) {
    platform::ReadResult read = platform::ReadRegularFile(path, kMaxFileSize);
    switch (read.failure) {
        case platform::ReadFailure::kNone:
            bytes = std::move(read.bytes);
            return true;
        case platform::ReadFailure::kCannotOpen:
        case platform::ReadFailure::kNotRegular:
            report.Add(Mark::kProblem, 0, "El archivo no existe o no es un archivo regular"_w);
            break;
        case platform::ReadFailure::kTooBig:
            report.Add(Mark::kProblem, 0,
                       "El archivo es demasiado grande para ser de este programa"_w);
            break;
        case platform::ReadFailure::kReadError:
            report.Add(Mark::kProblem, 0, "El archivo no se puede leer"_w);
            break;
    }
    return false;
}

// ---- time

std::string TimeText(const ASN1_TIME* time) {
    std::tm t{};
    if (time == nullptr || ASN1_TIME_to_tm(time, &t) != 1) {
        return std::string("no válida"_w);
    }
    char out[40];
    // tm_mon counts from 0 and tm_year from 1900, so tm_mon 0 with tm_year 124 prints month 01 of
    // year 2024.
    std::snprintf(out, sizeof out, "%02d/%02d/%04d %02d:%02d:%02d UTC", t.tm_mday, t.tm_mon + 1,
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return out;
}

// -1, 0 or 1 as the time is before, at or after "now" of the clock seam;
// 2 when the time cannot be read.
int CompareWithNow(const ASN1_TIME* time) {
    std::tm t{};
    if (time == nullptr || ASN1_TIME_to_tm(time, &t) != 1) {
        return 2;
    }
    const platform::DateTime now = platform::CurrentClock().UtcNow();
    // The fields are packed into one number, not a true count of seconds. Each factor exceeds its
    // field's largest value, so numeric order matches calendar order. For example, month 1 day 31
    // gives 1*32+31=63, and month 2 day 1 gives 65.
    const long long a =
        (((static_cast<long long>(t.tm_year + 1900) * 13 + t.tm_mon + 1) * 32 + t.tm_mday) * 24 +
         t.tm_hour) *
            3600 +
        t.tm_min * 60 + t.tm_sec;
    const long long b =
        (((static_cast<long long>(now.year) * 13 + now.month) * 32 + now.day) * 24 + now.hour) *
            3600 +
        now.minute * 60 + now.second;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// ---- keys

void DescribePublicKey(const EVP_PKEY* key, Report& report, int level) {
    BIGNUM* exponent = nullptr;
    // EVP_PKEY_get_bn_param allocates a new BIGNUM, which `held` then owns. Keys that are not RSA,
    // or whose exponent cannot be read, get a problem line instead.
    if (key == nullptr || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA ||
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &exponent) != 1) {
        ERR_clear_error();
        report.Add(Mark::kProblem, level, "Clave pública"_w, "no es una clave RSA válida"_w);
        return;
    }
    const crypto::BignumPtr held(exponent);
    const crypto::LibraryTextPtr decimal(BN_bn2dec(held.get()));
    report.Add(Mark::kInfo, level, "Clave pública"_w,
               text::Format("RSA de %d bits, exponente %s"_w,
                            {EVP_PKEY_get_bits(key), decimal ? decimal.get() : "?"}));
}

// ---- subjects

void AddElement(Report& report, int level, std::string_view label, std::string_view value) {
    if (!value.empty()) {
        report.Add(Mark::kInfo, level, label, Shown(value));
    }
}

Identity DescribeSubject(const SubjectElements& subject, Report& report, int level) {
    // The stored value is kept whole in the Identity, because the RFC cross-checks search it,
    // while the report shows its two parts separately.
    const std::string& rfcValue = subject[crypto::kRfcElement].value;
    const Pair rfc = SplitPair(rfcValue);
    if (rfc.principal.empty()) {
        report.Add(Mark::kProblem, level, "RFC"_w, "no se encuentra o no se puede leer"_w);
    } else {
        report.Add(Mark::kInfo, level, "RFC"_w, Shown(rfc.principal));
    }
    AddElement(report, level, "RFC del representante legal"_w, rfc.representative);
    const Pair curp = SplitPair(subject[crypto::kCurpElement].value);
    AddElement(report, level, "CURP"_w, curp.principal);
    AddElement(report, level, "CURP del representante legal"_w, curp.representative);
    AddElement(report, level, "Correo electrónico"_w, subject[crypto::kEmailElement].value);
    AddElement(report, level, "Nombre"_w, subject[crypto::kNameElement].value);
    AddElement(report, level, "Razón social"_w, subject[crypto::kCompanyNameElement].value);
    AddElement(report, level, "Unidad o sucursal"_w, subject[crypto::kUnitElement].value);
    return Identity{rfcValue, rfc.principal};
}

// ---- requests

X509ReqPtr ParseRequest(std::string_view der) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    X509ReqPtr request(d2i_X509_REQ(nullptr, &p, static_cast<long>(der.size())));
    ERR_clear_error();
    // A valid request followed by extra bytes is rejected, so that IdentifyBytes does not take a
    // longer DER file for a request.
    if (request && p != reinterpret_cast<const unsigned char*>(der.data()) + der.size()) {
        request.reset();  // bytes after the request: not a request file
    }
    return request;
}

void CheckRevocationCode(const Identity& identity, std::string_view code,
                         const InspectOptions& options, Report& report, int level) {
    if (code.empty()) {
        report.Add(Mark::kProblem, level, "Código de revocación"_w, "no se encuentra"_w);
        return;
    }
    report.Add(Mark::kInfo, level, "Código de revocación"_w, "presente"_w);
    // Without a revocation password, only the presence of the code can be reported.
    if (!options.revocationPassword) {
        return;
    }
    std::string expected;
    // The expected code is recomputed from the taxpayer's RFC part and the given password. A
    // failed computation counts the same as a mismatch.
    if (CryptoSession().ComputeRevocationCode(identity.rfc, *options.revocationPassword,
                                              expected) == crypto::status::kOk &&
        expected == code) {
        report.Add(Mark::kHolds, level,
                   "La contraseña de revocación corresponde al código del requerimiento"_w);
    } else {
        report.Add(Mark::kProblem, level,
                   "La contraseña de revocación no corresponde al código del requerimiento"_w);
    }
}

// Describes a request; none when the bytes hold no request.
std::optional<Identity> DescribeRequest(std::string_view der, const InspectOptions& options,
                                        Report& report, int level) {
    X509ReqPtr request = ParseRequest(der);
    SubjectElements subject{};
    std::vector<crypto::SubjectElement> attributes;
    if (!request || CryptoSession().DecodeRequest(
                        der, &subject, &attributes, nullptr, crypto::kSubjectElementIds,
                        crypto::kRequestAttributeIds) != crypto::status::kOk) {
        ERR_clear_error();
        report.Add(Mark::kProblem, level, "Requerimiento"_w, "no válido, no se puede leer"_w);
        return std::nullopt;
    }
    // A unit element marks a seal request and an e-mail marks an advanced-signature request. When
    // both are present, seal wins because it is tested first.
    const bool seal = !subject[crypto::kUnitElement].value.empty();
    const bool advanced = !subject[crypto::kEmailElement].value.empty();
    report.Add(advanced || seal ? Mark::kInfo : Mark::kProblem, level, "Tipo de requerimiento"_w,
               seal       ? "Sello Digital"_w
               : advanced ? "Firma Electrónica Avanzada"_w
                          : "no identificado: no tiene correo electrónico ni unidad"_w);
    const Identity identity = DescribeSubject(subject, report, level);
    EVP_PKEY* key = X509_REQ_get0_pubkey(request.get());
    DescribePublicKey(key, report, level);
    // The request is verified against its own public key. This shows that the holder of that key
    // signed it, not who the holder is.
    const bool signatureHolds = key != nullptr && X509_REQ_verify(request.get(), key) == 1;
    ERR_clear_error();
    report.Add(signatureHolds ? Mark::kHolds : Mark::kProblem, level, "Firma del requerimiento"_w,
               signatureHolds ? "válida"_w : "no válida"_w);
    // The first decoded attribute, ordered by kRequestAttributeIds, is taken as the revocation
    // code. With no attributes the code is empty and reported missing.
    const std::string code = attributes.empty() ? std::string() : attributes.front().value;
    CheckRevocationCode(identity, code, options, report, level);
    // An oversized request is still described in full; the size is flagged as an extra problem.
    if (der.size() > kProgramBufferSize) {
        report.Add(Mark::kProblem, level, "Tamaño"_w,
                   "mayor a 8192 bytes, el programa no lo puede leer"_w);
    }
    return identity;
}

// ---- certificates

X509Ptr ParseCertificate(std::string_view bytes) {
    X509Ptr certificate;
    // DER starts with the ASN.1 SEQUENCE tag, so any other first byte is tried as PEM text.
    if (!bytes.empty() && bytes.front() == '\x30') {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
        certificate.reset(d2i_X509(nullptr, &p, static_cast<long>(bytes.size())));
    } else if (!bytes.empty()) {
        BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
        if (bio) {
            certificate.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
        }
    }
    ERR_clear_error();
    return certificate;
}

std::string SerialText(const X509* certificate) {
    const ASN1_INTEGER* serial = X509_get0_serialNumber(certificate);
    const unsigned char* data = ASN1_STRING_get0_data(serial);
    const int length = ASN1_STRING_length(serial);
    // An empty serial is not printable and gives an empty hex string.
    bool printable = length > 0;
    for (int i = 0; i < length; ++i) {
        printable = printable && data[i] >= 0x20 && data[i] < 0x7F;
    }
    if (printable) {
        return std::string(Bytes(data, static_cast<std::size_t>(length)));
    }
    std::string hex;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Two upper-case digits per byte: bytes 0x01 0xAB give "01AB".
    for (int i = 0; i < length; ++i) {
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 0x0F];
    }
    return hex;
}

void DescribeValidity(const X509* certificate, Report& report, int level) {
    const ASN1_TIME* from = X509_get0_notBefore(certificate);
    const ASN1_TIME* to = X509_get0_notAfter(certificate);
    report.Add(Mark::kInfo, level, "Vigencia"_w,
               text::Format("del %s al %s"_w, {TimeText(from), TimeText(to)}));
    // Both bounds are strict, and an unreadable time compares as 2, so a bound equal to now or one
    // that cannot be read makes the certificate not in force.
    const bool inForce = CompareWithNow(from) == -1 && CompareWithNow(to) == 1;
    report.Add(inForce ? Mark::kHolds : Mark::kProblem, level, "Vigente hoy"_w,
               inForce ? "sí"_w : "no, está fuera de vigencia"_w);
}

void DescribeProfile(std::string_view bytes, Report& report, int level) {
    int type = crypto::kUnidentifiedCertificate;
    const crypto::CryptoStatus s = CryptoSession().DetermineCertificateType(bytes, type);
    if (s != crypto::status::kOk) {
        report.Add(Mark::kProblem, level, "Formato"_w,
                   text::Format("Número de error (%d) No se pudo leer el tipo de certificado"_w,
                                {static_cast<int>(s)}));
        return;
    }
    switch (type) {
        case crypto::kAdvancedSignatureCertificate:
            report.Add(Mark::kHolds, level, "Formato"_w,
                       "El certificado corresponde al formato de Firma Electrónica Avanzada"_w);
            break;
        case crypto::kDigitalSealCertificate:
            report.Add(Mark::kHolds, level, "Formato"_w,
                       "El certificado corresponde al formato de Sello Digital"_w);
            break;
        case crypto::kForeignCertificate:
            report.Add(Mark::kProblem, level, "Formato"_w,
                       "El certificado no fue expedido por el QTA"_w);
            break;
        default:
            report.Add(Mark::kProblem, level, "Formato"_w,
                       "Formato de Certificado no identificado"_w);
            break;
    }
}

std::optional<Identity> DescribeCertificate(std::string_view bytes, Report& report, int level) {
    X509Ptr certificate = ParseCertificate(bytes);
    SubjectElements subject{};
    SubjectElements issuer{};
    if (!certificate || CryptoSession().DecodeCertificate(
                            bytes, &subject, &issuer, nullptr, nullptr, nullptr, nullptr,
                            crypto::kSubjectElementIds) != crypto::status::kOk) {
        ERR_clear_error();
        report.Add(Mark::kProblem, level, "Certificado"_w, "no válido, no se puede leer"_w);
        return std::nullopt;
    }
    const Identity identity = DescribeSubject(subject, report, level);
    // The issuer is named by its company-name element when present, otherwise by its name element.
    const std::string& issuerName = !issuer[crypto::kCompanyNameElement].value.empty()
                                        ? issuer[crypto::kCompanyNameElement].value
                                        : issuer[crypto::kNameElement].value;
    report.Add(Mark::kInfo, level, "Emisor"_w,
               issuerName.empty() ? std::string("no indicado"_w) : Shown(issuerName));
    report.Add(Mark::kInfo, level, "Número de serie"_w, SerialText(certificate.get()));
    DescribeValidity(certificate.get(), report, level);
    DescribeProfile(bytes, report, level);
    return identity;
}

// ---- private keys

// The public key of a request or certificate file; none with a problem
// reported.
PkeyPtr CounterpartKey(const std::filesystem::path& path, Report& report) {
    std::string bytes;
    // The read problem goes to a throwaway report, and a single message naming the comparison file
    // replaces it.
    Report ignored;
    if (!ReadFileBounded(path, bytes, ignored)) {
        report.Add(Mark::kProblem, 0, "El archivo para comparar no se puede leer"_w);
        return nullptr;
    }
    PkeyPtr key;
    // The file is tried as a request before a certificate. The get_pubkey calls return a new
    // reference, which `key` owns.
    if (X509ReqPtr request = ParseRequest(bytes)) {
        key.reset(X509_REQ_get_pubkey(request.get()));
    } else if (X509Ptr certificate = ParseCertificate(bytes)) {
        key.reset(X509_get_pubkey(certificate.get()));
    } else {
        report.Add(Mark::kProblem, 0,
                   "El archivo para comparar no es un requerimiento ni un certificado"_w);
    }
    ERR_clear_error();
    return key;
}

void DescribePrivateKey(std::string_view bytes, const InspectOptions& options, Report& report) {
    if (!options.keyPassword) {
        report.Add(Mark::kProblem, 0, "Contraseña de la clave privada"_w, "no proporcionada"_w);
        return;
    }
    PkeyPtr key;
    if (CryptoSession().LoadPrivateKeyBytes(bytes, *options.keyPassword, key) !=
        crypto::status::kOk) {
        report.Add(Mark::kProblem, 0, "Contraseña de la clave privada"_w,
                   "no válida: no abre la clave privada"_w);
        return;
    }
    report.Add(Mark::kHolds, 0, "Contraseña de la clave privada"_w, "abre la clave privada"_w);
    DescribePublicKey(key.get(), report, 0);
    if (!options.counterpart) {
        return;
    }
    // The file name is converted to the report's encoding before it is shown.
    const std::string name = text::Utf8ToCp1252(options.counterpart->filename().string());
    PkeyPtr other = CounterpartKey(*options.counterpart, report);
    if (!other) {
        return;
    }
    // A key that does not match is reported at level 0 next to the counterpart's name, just as a
    // match is.
    const bool match = CryptoSession::KeysMatch(other.get(), key.get()) == crypto::status::kOk;
    report.Add(match ? Mark::kHolds : Mark::kProblem, 0,
               match ? "La clave privada corresponde a"_w : "La clave privada no corresponde a"_w,
               Shown(name));
}

// ---- signed packages

Pkcs7Ptr ParsePackage(std::string_view der) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    Pkcs7Ptr package(d2i_PKCS7(nullptr, &p, static_cast<long>(der.size())));
    ERR_clear_error();
    // Only signed data that embeds its content is kept. This lets PackageContent follow
    // d.sign->contents->d.data without checking each pointer.
    if (package &&
        (!PKCS7_type_is_signed(package.get()) || package->d.sign == nullptr ||
         package->d.sign->contents == nullptr || !PKCS7_type_is_data(package->d.sign->contents) ||
         package->d.sign->contents->d.data == nullptr)) {
        package.reset();
    }
    return package;
}

std::string_view PackageContent(const PKCS7* package) {
    const ASN1_OCTET_STRING* data = package->d.sign->contents->d.data;
    return Bytes(ASN1_STRING_get0_data(data), static_cast<std::size_t>(ASN1_STRING_length(data)));
}

bool IsArchive(std::string_view content) {
    // The content is an archive when it begins with the archive signature; this decides between
    // envelope and renewal.
    return content.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}

// The signature over the content, without judging the signer's chain: the
// authority checks that; here the content must be what was signed.
bool SignatureHolds(PKCS7* package) {
    const crypto::X509StorePtr store(X509_STORE_new());
    BioPtr out(BIO_new(BIO_s_mem()));
    // The store is empty and PKCS7_NOVERIFY skips the chain check, so only the digest and
    // signature over the embedded content are tested. PKCS7_BINARY keeps the content from being
    // translated as text.
    const bool holds = store && out &&
                       PKCS7_verify(package, nullptr, store.get(), nullptr, out.get(),
                                    PKCS7_NOVERIFY | PKCS7_BINARY) == 1;
    ERR_clear_error();
    return holds;
}

std::string SigningTimeText(PKCS7* package) {
    STACK_OF(PKCS7_SIGNER_INFO)* signers = PKCS7_get_signer_info(package);
    // Only the first signer's time is read. An empty result is shown as "no indicada" by the
    // caller.
    if (signers == nullptr || sk_PKCS7_SIGNER_INFO_num(signers) < 1) {
        return {};
    }
    const ASN1_TYPE* attribute =
        PKCS7_get_signed_attribute(sk_PKCS7_SIGNER_INFO_value(signers, 0), NID_pkcs9_signingTime);
    if (attribute == nullptr) {
        return {};
    }
    if (attribute->type == V_ASN1_UTCTIME) {
        return TimeText(attribute->value.utctime);
    }
    if (attribute->type == V_ASN1_GENERALIZEDTIME) {
        return TimeText(attribute->value.generalizedtime);
    }
    // A signing-time attribute of any other ASN.1 type is shown as not valid.
    return std::string("no válida"_w);
}

// The signer's certificate as DER bytes; empty when the package names none.
std::string SignerCertificate(PKCS7* package) {
    // The signers are returned borrowed from the package. The first is encoded back to DER so that
    // DescribeCertificate reads it through the same path as a certificate file.
    const crypto::BorrowedX509StackPtr signers(PKCS7_get0_signers(package, nullptr, 0));
    ERR_clear_error();
    if (!signers || sk_X509_num(signers.get()) < 1) {
        return {};
    }
    unsigned char* out = nullptr;
    const int length = i2d_X509(sk_X509_value(signers.get(), 0), &out);
    const crypto::LibraryBytesPtr der(out);
    return length > 0 ? std::string(Bytes(der.get(), static_cast<std::size_t>(length)))
                      : std::string();
}

std::string_view ArchiveProblem(archive::ReadArchiveResult result) {
    switch (result) {
        case archive::ReadArchiveResult::kNotAnArchive:
            return "no válido, no es un archivo comprimido"_w;
        case archive::ReadArchiveResult::kTooManyEntries:
            return "no válido, tiene demasiados archivos"_w;
        case archive::ReadArchiveResult::kEntryTooLarge:
            return "no válido, sus archivos son demasiado grandes"_w;
        case archive::ReadArchiveResult::kDamaged:
        // The caller never passes kOk; the case is listed only to complete the switch, and it
        // falls through to "damaged".
        case archive::ReadArchiveResult::kOk:
            break;
    }
    return "no válido, está dañado"_w;
}

void DescribeEnvelopeContent(std::string_view content, const std::optional<Identity>& signer,
                             const InspectOptions& options, Report& report) {
    std::vector<archive::ArchiveEntry> entries;
    const archive::ReadArchiveResult result = archive::ReadArchive(content, entries);
    if (result != archive::ReadArchiveResult::kOk) {
        report.Add(Mark::kProblem, 0, "Archivo comprimido"_w, ArchiveProblem(result));
        return;
    }
    // An envelope with no requests is marked as a problem, but its count is still shown.
    report.Add(entries.empty() ? Mark::kProblem : Mark::kInfo, 0, "Requerimientos en el sobre"_w,
               text::Format("%u"_w, {static_cast<unsigned long long>(entries.size())}));
    int number = 0;
    for (const archive::ArchiveEntry& entry : entries) {
        report.Add(Mark::kInfo, 1, text::Format("Requerimiento %d"_w, {++number}),
                   Shown(entry.name));
        const std::optional<Identity> identity = DescribeRequest(entry.data, options, report, 2);
        // The check runs only when both identities were read and the signer has an RFC. The
        // signer's RFC may appear anywhere in the request's stored element, so it matches either
        // the taxpayer's part or the representative's.
        if (identity && signer && !signer->rfc.empty()) {
            const bool mine = identity->rfcElement.find(signer->rfc) != std::string::npos;
            report.Add(mine ? Mark::kHolds : Mark::kProblem, 2,
                       mine ? "El RFC corresponde al del firmante"_w
                            : "El RFC no corresponde al del firmante"_w);
        }
    }
}

void DescribePackage(std::string_view der, const InspectOptions& options, Report& report) {
    Pkcs7Ptr package = ParsePackage(der);
    if (!package) {
        report.Add(Mark::kProblem, 0, "Paquete firmado"_w, "no válido, no se puede leer"_w);
        return;
    }
    const bool holds = SignatureHolds(package.get());
    report.Add(holds ? Mark::kHolds : Mark::kProblem, 0, "Firma del paquete"_w,
               holds ? "válida, el contenido está íntegro"_w
                     : "no válida: el contenido fue alterado o la firma está dañada"_w);
    const std::string time = SigningTimeText(package.get());
    report.Add(Mark::kInfo, 0, "Fecha de firma"_w, time.empty() ? "no indicada"_w : time);
    std::optional<Identity> signer;
    const std::string certificate = SignerCertificate(package.get());
    if (certificate.empty()) {
        report.Add(Mark::kProblem, 0, "Certificado del firmante"_w, "no se encuentra"_w);
    } else {
        report.Add(Mark::kInfo, 0, "Certificado del firmante"_w);
        signer = DescribeCertificate(certificate, report, 1);
    }
    const std::string_view content = PackageContent(package.get());
    // report.type was set by IdentifyBytes before this call. An envelope holds an archive of
    // requests, and a renewal holds a single request.
    if (report.type == FileType::kEnvelope) {
        DescribeEnvelopeContent(content, signer, options, report);
        return;
    }
    report.Add(Mark::kInfo, 0, "Requerimiento firmado"_w);
    const std::optional<Identity> request = DescribeRequest(content, options, report, 1);
    if (request && signer && !signer->rfc.empty()) {
        const bool mine = request->rfcElement.find(signer->rfc) != std::string::npos;
        report.Add(mine ? Mark::kHolds : Mark::kProblem, 1,
                   mine ? "El RFC corresponde al del firmante"_w
                        : "El RFC no corresponde al del firmante"_w);
    }
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

FileType IdentifyBytes(std::string_view bytes) {
    // The order matters. PEM labels come first, then a DER request, whose parse refuses trailing
    // bytes, then a DER certificate, then a signed package, and an encrypted PKCS#8 key last.
    if (StartsWith(bytes, "-----BEGIN CERTIFICATE-----")) {
        return FileType::kCertificate;
    }
    // The private-key label is looked for only within the first 64 bytes. This covers both the
    // plain and the encrypted PEM labels.
    if (StartsWith(bytes, "-----BEGIN") &&
        bytes.substr(0, 64).find("PRIVATE KEY-----") != std::string_view::npos) {
        return FileType::kPrivateKey;
    }
    if (ParseRequest(bytes)) {
        return FileType::kRequest;
    }
    if (!bytes.empty() && bytes.front() == '\x30' && ParseCertificate(bytes)) {
        return FileType::kCertificate;
    }
    // The package kind is decided by its content alone; the signature is checked later, in
    // DescribePackage.
    if (Pkcs7Ptr package = ParsePackage(bytes)) {
        return IsArchive(PackageContent(package.get())) ? FileType::kEnvelope : FileType::kRenewal;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const crypto::X509SigPtr encrypted(d2i_X509_SIG(nullptr, &p, static_cast<long>(bytes.size())));
    ERR_clear_error();
    if (encrypted) {
        return FileType::kPrivateKey;
    }
    return FileType::kUnknown;
}

Report InspectBytes(std::string_view bytes, std::string_view fileName,
                    const InspectOptions& options) {
    Report report;
    report.fileName = Shown(fileName);
    // The type is stored before dispatch because DescribePackage reads it to tell an envelope from
    // a renewal.
    report.type = IdentifyBytes(bytes);
    switch (report.type) {
        case FileType::kRequest:
            (void)DescribeRequest(bytes, options, report, 0);
            break;
        case FileType::kCertificate:
            (void)DescribeCertificate(bytes, report, 0);
            break;
        case FileType::kPrivateKey:
            DescribePrivateKey(bytes, options, report);
            break;
        case FileType::kEnvelope:
        case FileType::kRenewal:
            DescribePackage(bytes, options, report);
            break;
        case FileType::kUnknown:
            report.Add(Mark::kProblem, 0, "Contenido"_w,
                       "no válido: no es un requerimiento, certificado, clave privada, "
                       "sobre ni archivo de renovación"_w);
            break;
    }
    return report;
}

FileType IdentifyFile(const std::filesystem::path& path) {
    std::string bytes;
    Report ignored;
    // Any read failure is reported as an unknown type.
    return ReadFileBounded(path, bytes, ignored) ? IdentifyBytes(bytes) : FileType::kUnknown;
}

Report InspectFile(const std::filesystem::path& path, const InspectOptions& options) {
    const std::string name = text::Utf8ToCp1252(path.string());
    std::string bytes;
    // The failed report carries only the name and the read problem. Its type is whatever Report
    // starts with.
    Report failed;
    failed.fileName = Shown(name);
    if (!ReadFileBounded(path, bytes, failed)) {
        return failed;
    }
    return InspectBytes(bytes, name, options);
}

}  // namespace inspect
