// Outcome codes of the cryptographic operations and their Spanish texts.
#pragma once

#include <cstdint>
#include <string>

namespace crypto {

// 0 is success; a failure is one of the negative codes below. The code is
// the whole value, so callers compare a status directly with a code.
using CryptoStatus = std::int32_t;

namespace status {
inline constexpr CryptoStatus kOk = 0;
inline constexpr CryptoStatus kNoOutputDestination = -64;  // NO_EST_SALIDA
inline constexpr CryptoStatus kBufferData = -60;           // no output buffer
inline constexpr CryptoStatus kRsaFileLoad = -56;          // key file cannot be opened
inline constexpr CryptoStatus kFileLoad = -55;             // certificate cannot be opened
inline constexpr CryptoStatus kRsaFileCreate = -52;        // key file cannot be written
inline constexpr CryptoStatus kInsecureKey = -51;          // fresh key fails its check
inline constexpr CryptoStatus kPkcsFileCreate = -49;       // request/package not written
inline constexpr CryptoStatus kRequestDecode = -46;        // request cannot be decoded
inline constexpr CryptoStatus kCertificateDecode = -45;    // certificate cannot be decoded
inline constexpr CryptoStatus kKeyMismatch = -44;          // key is not the certificate's
inline constexpr CryptoStatus kValueAssignment = -43;      // setting a value failed
inline constexpr CryptoStatus kWrongPassword = -41;        // key cannot be decrypted
inline constexpr CryptoStatus kAllocation = -40;           // work object not created
inline constexpr CryptoStatus kKeyObjectCreation = -83;    // outside the table
// A certificate whose subject has neither commonName, name nor
// organizationName cannot be classified; outside the table.
inline constexpr CryptoStatus kNoHolderName = -82;

inline constexpr CryptoStatus kFirstTableCode = -81;
inline constexpr CryptoStatus kLastTableCode = -40;
}  // namespace status

// The Windows-1252 text of a status: the table's text for -81 to -40,
// "No determinado (<value>)" for any other value.
std::string DescribeStatus(CryptoStatus status);

}  // namespace crypto
