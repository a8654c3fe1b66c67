/*
 * Implements the checks the dialogs run on request, certificate and key files. Each check returns
 * a boolean and, on failure, leaves a Spanish Windows-1252 sentence in the caller's message. Files
 * are read through the instance's CryptoSession members into two fixed buffers owned by the
 * instance, and RequestBytes and CertificateBytes expose those bytes until the next read.
 * ReadRequest and ReadCertificate decode with the identifier list that FillIdentifierLists set,
 * then pass the subject table to ReadSubjectElement and CheckSubjectElement. ReadCertificate also
 * runs the validity, profile and key checks in a fixed order and stops at the first failure.
 */
#include "crypto/CryptoServices.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/UtcTime.h"
#include "text/Cp1252.h"
#include "text/Format.h"
#include "text/SubjectText.h"

namespace crypto {
namespace {

// The %s receives DisplayName's text for the element that failed CheckSubjectElement.
constexpr std::string_view kReadingError =
    "Error en la lectura %s, esto se debe a: \nQue no se tiene la estructura correcta, \nel "
    "elemento se localiza en otra especificación,\ntiene un tamaño mayor al especificado\nen el "
    "estándar , o bien, esta dañado "_w;
constexpr std::string_view kRequestCannotOpen = "El Requerimiento Dígital no se puede abrir"_w;
// The %d receives the request kind that ReadRequest did not recognise.
constexpr std::string_view kUnknownRequestKind =
    "No está definido el proceso para el tipo de \nRequerimiento a evaluar %d"_w;
constexpr std::string_view kCertificateCannotOpen = "El Certificado Dígital no puede abrirse"_w;
constexpr std::string_view kBadNotBefore = "En la fecha inicial del Certificado Dígital"_w;
constexpr std::string_view kBadNotAfter = "En la fecha final del Certificado Dígital"_w;
constexpr std::string_view kOutOfForce =
    "El Certificado Digital esta fuera de vigencia\nVerifique que la fecha y hora de su equipo "
    "sean correctas"_w;
// The %d receives the CryptoStatus that DetermineCertificateType returned.
constexpr std::string_view kTypeNotRead =
    "Número de error (%d) No se pudo leer el tipo de certificado"_w;
constexpr std::string_view kUnknownExpectedType =
    "No esta definido el tipo para el identificador %d"_w;
constexpr std::string_view kPasswordMissing = "Falta indicar la contraseña de la Clave Privada"_w;
constexpr std::string_view kKeyMismatch = "No corresponde la llave privada al Certificado"_w;
constexpr std::string_view kSpaceUnknown =
    "Error: No obtuvieron los datos al verificar el espacio en la unidad indicada"_w;
constexpr std::string_view kSpaceShort = "Error: No existe espacio suficiente"_w;

// CheckProfile indexes this by the classified type value, so entry i must be the text for type
// value i; a certificate of the wrong profile is described by the profile it has.
constexpr std::string_view kTypeTexts[] = {
    "Formato de Certificado no identificado"_w,
    "El certificado corresponde al formato de \nFirma Electrónica Avanzada"_w,
    "El certificado corresponde al formato de \nSello Digital"_w,
    "El certificado no fue expedido por el QTA "_w,
};

// The copy of an element that ReadSubjectElement splits is held in a
// 60-character scratch area.
constexpr std::size_t kScratchLength = 59;

// Names an element for kReadingError. The subject kind uses kNames by position in the subject
// table; any other kind knows only index 0. Other indexes give a numbered placeholder: kind 'S'
// with index 2 gives the e-mail name, and index 9 gives the placeholder with 9.
std::string DisplayName(char kind, int index) {
    if (kind == kSubjectKind) {
        static constexpr std::string_view kNames[] = {
            "del Registro Federal de Contribuyente (RFC)"_w,
            "de la Clave Única de Registro de Población (CURP)"_w,
            "del Correo Electrónico (EMAIL)"_w,
            "del Nombre"_w,
            "del Razón Social"_w,
            "del Nombre de la Unidad"_w,
        };
        if (index >= 0 && index < static_cast<int>(std::size(kNames))) {
            return std::string(kNames[index]);
        }
        return text::Format("del Elemento%d) no definido", {index});
    }
    if (index == 0) {
        return std::string("Contraseña de Revocación"_w);
    }
    return text::Format("del Elemento (%d) no definido)", {index});
}

// Turns an index outside the table, negatives included, into no value, so CheckSubjectElement
// reports it as a reading error instead of reading past the array.
std::optional<std::string_view> ElementValue(const SubjectElements& elements, int index) {
    if (index < 0 || index >= static_cast<int>(elements.size())) {
        return std::nullopt;
    }
    return std::string_view(elements[static_cast<std::size_t>(index)].value);
}

// A validity time as DecodeCertificate gives it: YYMMDDhhmmss of a UTCTime
// follows the two-digit year rule; the 14 digits of a GeneralizedTime carry
// their own century.
platform::UtcTime ParseValidity(std::string_view text) {
    // A 12-character UTCTime, or text of any other length, goes straight to the two-digit-year
    // parser and keeps its verdict.
    if (text.size() != 14) {
        return platform::ParseUtcTime(text);
    }
    // For 14 digits, the last twelve supply month to second; the two-digit year is then replaced
    // by the four leading digits, and validity is recomputed against that year.
    platform::UtcTime t = platform::ParseUtcTime(text.substr(2));
    int year = 0;
    bool digits = true;
    // A non-digit still feeds year but clears digits, so the result is marked invalid. Example:
    // "20510228235959" gives year 2051 and is valid, while "21000229000000" fails because 2100 has
    // 28 days in February.
    for (const char c : text.substr(0, 4)) {
        digits = digits && c >= '0' && c <= '9';
        year = year * 10 + (c - '0');
    }
    t.dateTime.year = year;
    const platform::DateTime& d = t.dateTime;
    t.valid = digits && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
              d.day <= platform::DaysInMonth(d.year, d.month) && d.hour >= 0 && d.hour <= 23 &&
              d.minute >= 0 && d.minute <= 59 && d.second >= 0 && d.second <= 59;
    return t;
}

// The certificate is in force only strictly between its validity times,
// both read as UTC, and the clock's UTC time to the second.
bool CheckInForce(std::string_view notBefore, std::string_view notAfter, std::string& message) {
    // Each bound is checked before the clock is read, so a malformed date names the bad bound
    // instead of being reported as out of force.
    const platform::UtcTime from = ParseValidity(notBefore);
    if (!from.valid) {
        message = kBadNotBefore;
        return false;
    }
    const platform::UtcTime to = ParseValidity(notAfter);
    if (!to.valid) {
        message = kBadNotAfter;
        return false;
    }
    const platform::DateTime now = platform::CurrentClock().UtcNow();
    // Both comparisons are strict: a clock equal to notBefore or notAfter, to the second, counts
    // as out of force.
    if (!platform::IsEarlier(from.dateTime, now) || !platform::IsEarlier(now, to.dateTime)) {
        message = kOutOfForce;
        return false;
    }
    return true;
}

// The certificate's profile must be the one expected.
bool CheckProfile(const CryptoSession& session, std::string_view certificate, int expectedType,
                  std::string& message) {
    // Classification comes first, so an unreadable certificate reports that even when expectedType
    // is out of range.
    int type = kUnidentifiedCertificate;
    const CryptoStatus classified = session.DetermineCertificateType(certificate, type);
    if (classified != status::kOk) {
        message = text::Format(kTypeNotRead, {classified});
        return false;
    }
    // Type is compared only after this range check; type itself comes from the session and is used
    // to index kTypeTexts.
    if (expectedType < kUnidentifiedCertificate || expectedType > kForeignCertificate) {
        message = text::Format(kUnknownExpectedType, {expectedType});
        return false;
    }
    if (type != expectedType) {
        // The message names the profile the certificate has, not the one expected.
        message = kTypeTexts[type];
        return false;
    }
    return true;
}

// The key file opens with the password (which must be given, even empty)
// and holds the private half of the certificate's key.
bool CheckKeyBelongs(const CryptoSession& session, const std::filesystem::path& keyPath,
                     std::optional<std::string_view> password, const EVP_PKEY* certificateKey,
                     std::string& message) {
    // An absent password stops here; an empty one is passed to the key loader as given.
    if (!password.has_value()) {
        message = kPasswordMissing;
        return false;
    }
    PkeyPtr privateKey;
    // The loader's status is turned into its description and becomes the message unchanged.
    const CryptoStatus loaded = session.LoadPrivateKey(keyPath, *password, privateKey);
    if (loaded != status::kOk) {
        message = text::Format("%s", {DescribeStatus(loaded)});
        return false;
    }
    // Any non-zero result, whether the keys differ or one is absent, is reported as a mismatch.
    if (CryptoSession::KeysMatch(certificateKey, privateKey.get()) != status::kOk) {
        message = kKeyMismatch;
        return false;
    }
    return true;
}

}  // namespace

// The lists are filled at construction, so ReadRequest and ReadCertificate work before the main
// window calls FillIdentifierLists again.
CryptoServices::CryptoServices() {
    FillIdentifierLists();
}

CryptoServices::~CryptoServices() = default;

CryptoServices& CryptoServices::Instance() {
    // Built on the first call and kept for the life of the process; the language initialises a
    // function-local static once.
    static CryptoServices instance;
    return instance;
}

void CryptoServices::FillIdentifierLists() {
    // Copies every identifier of the source lists into fixed arrays of kSubjectElementCount and 1
    // entries, so the source lists must not be longer than those arrays.
    std::copy(kSubjectElementIds.begin(), kSubjectElementIds.end(), elementIds_.begin());
    std::copy(kRequestAttributeIds.begin(), kRequestAttributeIds.end(), attributeIds_.begin());
}

std::string_view CryptoServices::RequestBytes() const {
    // The view covers only the bytes of the last successful read and is overwritten by the next
    // read into the same buffer.
    return {reinterpret_cast<const char*>(requestBuffer_.data()), requestLength_};
}

std::string_view CryptoServices::CertificateBytes() const {
    return {reinterpret_cast<const char*>(certificateBuffer_.data()), certificateLength_};
}

bool CryptoServices::CheckSubjectElement(char kind, const SubjectElements& elements, int index,
                                         int limit, std::string& message) const {
    // Cleared first so that a success leaves the message empty.
    message.clear();
    std::string copy;
    // Only the outcome is used; the copy is discarded, and ReadSubjectElement makes its own.
    if (text::CopyAllowedPrefix(ElementValue(elements, index), copy, limit)) {
        return true;
    }
    message = text::Format(kReadingError, {DisplayName(kind, index)});
    return false;
}

bool CryptoServices::ReadSubjectElement(const SubjectElements& elements, int index,
                                        std::string& principal, int principalSize,
                                        std::string* representative, int representativeSize,
                                        int limit, std::string& message) const {
    // Outputs are emptied before any check, so on failure the caller sees empty parts instead of
    // old values.
    principal.clear();
    if (representative != nullptr) {
        representative->clear();
    }
    if (!CheckSubjectElement(kSubjectKind, elements, index, limit, message)) {
        return false;
    }
    std::string copy;
    // Known to copy at least one character: the check above passed.
    (void)text::CopyAllowedPrefix(ElementValue(elements, index), copy, limit);
    // Truncation to the scratch length happens before splitting, so any representative text beyond
    // character 59 is lost.
    if (copy.size() > kScratchLength) {
        copy.resize(kScratchLength);
    }
    // The sizes count a terminator: with kRfcSize 14 the principal keeps at most 13 characters.
    text::SplitSlashPair(copy, principal, principalSize, representative, representativeSize);
    return true;
}

bool CryptoServices::ReadRequest(int requestKind, const std::filesystem::path& requestPath,
                                 std::string& rfcOut, std::string& message) {
    message.clear();
    rfcOut.clear();
    // The capacity passed in is the whole buffer, so a request over kBufferCapacity bytes is
    // refused with kRequestCannotOpen.
    std::size_t length = requestBuffer_.size();
    if (!requestSession_.ReadWholeFile(requestPath, requestBuffer_, length)) {
        message = kRequestCannotOpen;
        return false;
    }
    // requestLength_ changes only after a successful read. DecodeRequest is asked only for the
    // subject, with no attributes or key.
    requestLength_ = length;

    SubjectElements subject;
    const CryptoStatus decoded =
        requestSession_.DecodeRequest(RequestBytes(), &subject, nullptr, nullptr, elementIds_, {});
    if (decoded != status::kOk) {
        message = text::Format("%s", {DescribeStatus(decoded)});
        return false;
    }
    // The RFC check applies to every kind and runs before the kind is examined, so an unknown kind
    // is reported only for a request whose RFC reads.
    if (!ReadSubjectElement(subject, kRfcElement, rfcOut, kRfcSize, nullptr, 0, kRfcLimit,
                            message)) {
        return false;
    }
    // Each known kind checks the one further element it needs, with its own character limit.
    switch (requestKind) {
        case kAdvancedSignatureRequest:
            return CheckSubjectElement(kSubjectKind, subject, kEmailElement, kEmailLimit, message);
        case kSealRequest:
            return CheckSubjectElement(kSubjectKind, subject, kUnitElement, kNameLimit, message);
        default:
            message = text::Format(kUnknownRequestKind, {requestKind});
            return false;
    }
}

bool CryptoServices::ReadCertificate(int expectedType, const std::filesystem::path& certificatePath,
                                     SubjectElements* subjectOut, SubjectElements* issuerOut,
                                     const std::optional<std::filesystem::path>& keyPath,
                                     std::optional<std::string_view> password,
                                     std::string& serialOut, std::string& message) {
    message.clear();
    serialOut.clear();
    // Clearing buffer and length first means CertificateBytes is empty after a failed open,
    // whereas RequestBytes keeps the previous request after a failed read.
    certificateBuffer_.fill(0);
    certificateLength_ = 0;

    std::size_t length = certificateBuffer_.size();
    if (!certificateSession_.ReadWholeFile(certificatePath, certificateBuffer_, length)) {
        message = kCertificateCannotOpen;
        return false;
    }
    certificateLength_ = length;

    // Both keys live only for this call.
    PkeyPtr certificatePublicKey;
    SubjectElements subject;
    std::string notBefore;
    std::string notAfter;
    const CryptoStatus decoded = certificateSession_.DecodeCertificate(
        CertificateBytes(), &subject, issuerOut, &notBefore, &notAfter, &serialOut,
        &certificatePublicKey, elementIds_);
    // The subject is copied out even when decoding failed, so the caller may get a partly filled
    // or empty table with a false result.
    if (subjectOut != nullptr) {
        *subjectOut = subject;
    }
    if (decoded != status::kOk) {
        message = text::Format("%s", {DescribeStatus(decoded)});
        return false;
    }
    std::string rfc;
    // The checks run in this order and stop at the first failure, whose message remains: validity,
    // then RFC, then profile, then the key only when a key path is given.
    return CheckInForce(notBefore, notAfter, message) &&
           ReadSubjectElement(subject, kRfcElement, rfc, kRfcSize, nullptr, 0, kRfcLimit,
                              message) &&
           CheckProfile(certificateSession_, CertificateBytes(), expectedType, message) &&
           (!keyPath.has_value() ||
            CheckKeyBelongs(keySession_, *keyPath, password, certificatePublicKey.get(), message));
}

bool CryptoServices::CheckFreeSpace(const std::filesystem::path& path, std::int32_t bytesNeeded,
                                    std::string& messageOut) const {
    std::error_code error;
    // A relative path is made absolute first so that parent_path names a real folder: "data.bin"
    // resolves against the current folder. Failure here, or in the volume query, gives
    // kSpaceUnknown.
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    const std::optional<std::uint64_t> available =
        error ? std::nullopt : platform::CurrentFileSystem().AvailableBytes(full.parent_path());
    if (!available.has_value()) {
        messageOut = kSpaceUnknown;
        return false;
    }
    // A negative need widens to a huge unsigned one and is never met.
    const auto needed = static_cast<std::uint64_t>(static_cast<std::int64_t>(bytesNeeded));
    // An exact fit passes: 1000 bytes available for a need of 1000 returns true.
    if (*available >= needed) {
        return true;
    }
    messageOut = kSpaceShort;
    return false;
}

}  // namespace crypto
