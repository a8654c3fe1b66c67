// Request bytes through decoding and the element checks of ReadRequest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/Algorithms.h"
#include "crypto/CryptoServices.h"
#include "crypto/CryptoSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = crypto::RegisterAlgorithmTables();
    (void)registered;
    // Static, so it is built once and reused across inputs, as the algorithm tables above are
    // registered once.
    static crypto::CryptoServices services;
    const crypto::CryptoSession session;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    crypto::SubjectElements subject;
    std::vector<crypto::SubjectElement> attributes;
    crypto::PkeyPtr key;
    // The element checks run only on a full decode with the element and attribute identifiers. The
    // second decode, with no key and empty identifier lists, reuses subject and attributes as the
    // first left them.
    if (session.DecodeRequest(bytes, &subject, &attributes, &key, services.ElementIds(),
                              services.AttributeIds()) == crypto::status::kOk) {
        std::string message, rfc;
        (void)services.ReadSubjectElement(subject, crypto::kRfcElement, rfc, crypto::kRfcSize,
                                          nullptr, 0, crypto::kRfcLimit, message);
        (void)services.CheckSubjectElement(crypto::kSubjectKind, subject, crypto::kEmailElement,
                                           crypto::kEmailLimit, message);
        (void)services.CheckSubjectElement(crypto::kSubjectKind, subject, crypto::kUnitElement,
                                           crypto::kNameLimit, message);
    }
    (void)session.DecodeRequest(bytes, &subject, &attributes, nullptr, {}, {});
    // Always 0, so only crashes and sanitizer reports count as findings.
    return 0;
}
