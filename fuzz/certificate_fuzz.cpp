// Certificate bytes through decoding, classification and the element reads
// that ReadCertificate makes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "crypto/Algorithms.h"
#include "crypto/CryptoServices.h"
#include "crypto/CryptoSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Function-local statics: the tables are registered and the services built on the first input
    // only, then reused by every later input.
    static const bool registered = crypto::RegisterAlgorithmTables();
    (void)registered;
    static crypto::CryptoServices services;
    const crypto::CryptoSession session;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // These outputs are reused by the second decode below, which may start from whatever the first
    // decode left in them.
    crypto::SubjectElements subject;
    crypto::SubjectElements issuer;
    std::string notBefore, notAfter, serial;
    crypto::PkeyPtr key;
    // The element reads run only after a decode with the services' element identifiers returns
    // kOk; their results and messages are discarded.
    if (session.DecodeCertificate(bytes, &subject, &issuer, &notBefore, &notAfter, &serial, &key,
                                  services.ElementIds()) == crypto::status::kOk) {
        std::string message, principal, representative;
        (void)services.ReadSubjectElement(subject, crypto::kRfcElement, principal, crypto::kRfcSize,
                                          &representative, crypto::kRfcSize, crypto::kRfcLimit,
                                          message);
        (void)services.ReadSubjectElement(subject, crypto::kCurpElement, principal,
                                          crypto::kCurpSize, &representative, crypto::kCurpSize,
                                          crypto::kCurpLimit, message);
        (void)services.CheckSubjectElement(crypto::kSubjectKind, subject, crypto::kNameElement,
                                           crypto::kNameLimit, message);
    }
    // Without identifiers: the names' entries in order.
    (void)session.DecodeCertificate(bytes, &subject, &issuer, nullptr, nullptr, nullptr, nullptr,
                                    {});
    // type starts at -1 so that it is defined whatever the call leaves in it.
    int type = -1;
    (void)session.DetermineCertificateType(bytes, type);
    // Always 0, because libFuzzer counts only crashes and sanitizer reports as findings, not
    // return values.
    return 0;
}
