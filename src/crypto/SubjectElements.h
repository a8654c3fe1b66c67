// What is read from a request or certificate: the six subject elements, and
// a certificate's profile.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "crypto/Status.h"

namespace crypto {

// One element of a name. `value` holds the content octets of the stored
// string, read as Windows-1252 characters; `shortName` is the library's
// short name of the element. Both stay empty when the name lacks it.
struct SubjectElement {
    std::string value;
    std::string shortName;
};

// In the order of the request's subject rows: x500UniqueIdentifier (RFC),
// serialNumber (CURP), emailAddress, commonName, organizationName,
// organizationalUnitName.
inline constexpr std::size_t kSubjectElementCount = 6;
using SubjectElements = std::array<SubjectElement, kSubjectElementCount>;

enum SubjectElementIndex : int {
    kRfcElement = 0,
    kCurpElement = 1,
    kEmailElement = 2,
    kNameElement = 3,
    kCompanyNameElement = 4,
    kUnitElement = 5,
};

// The library's identifiers of the six elements, in element order, and of
// the request attribute (challengePassword).
inline constexpr std::array<int, kSubjectElementCount> kSubjectElementIds = {503, 105, 48,
                                                                             13,  17,  18};
inline constexpr std::array<int, 1> kRequestAttributeIds = {54};

// A certificate's profile.
enum CertificateType : int {
    kUnidentifiedCertificate = 0,
    kAdvancedSignatureCertificate = 1,  // FEA
    kDigitalSealCertificate = 2,
    kForeignCertificate = 3,  // not issued by the authority
};

// Request kinds that ReadRequest knows.
inline constexpr int kAdvancedSignatureRequest = 1;
inline constexpr int kSealRequest = 2;

}  // namespace crypto
