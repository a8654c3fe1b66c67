// Small integer choices that callers pass to the key and request operations,
// and the module-wide indicator left by a failed Base64 encoding.
#pragma once

#include <cstdint>

namespace crypto {

// Digest of ComputeDigest and of the request signature. Any other value
// means MD5 for ComputeDigest and SHA-1 for CreateRequest.
using DigestKind = int;
namespace digest {
inline constexpr DigestKind kMd5 = 1;
inline constexpr DigestKind kSha1 = 2;
inline constexpr DigestKind kMd2 = 3;
inline constexpr DigestKind kMd4 = 4;
inline constexpr DigestKind kRipemd160 = 5;
}  // namespace digest

// Cipher that protects a private key file. Any other value means DES-CBC.
using CipherKind = int;
namespace cipher {
inline constexpr CipherKind kDesCbc = 1;
inline constexpr CipherKind kRc2Cbc64 = 2;
inline constexpr CipherKind kBlowfishCbc = 3;
inline constexpr CipherKind kRc4 = 4;
inline constexpr CipherKind kIdeaCbc = 5;
inline constexpr CipherKind kCast5Cbc = 6;
inline constexpr CipherKind kRc5Cbc = 7;
inline constexpr CipherKind kAes128Cbc = 8;
}  // namespace cipher

// Layout of a private key file. Any value other than kTraditionalPem means
// kPkcs8Der.
using KeyFileFormat = int;
namespace keyfile {
inline constexpr KeyFileFormat kPkcs8Der = 1;        // our *.key files
inline constexpr KeyFileFormat kTraditionalPem = 2;  // "RSA PRIVATE KEY" with PEM encryption
}  // namespace keyfile

// Set to 2 when EncodeBase64 refuses an output buffer that is too small;
// nothing clears it except ClearBase64Error.
int Base64Error();
void ClearBase64Error();

}  // namespace crypto
