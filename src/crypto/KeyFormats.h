// Small integer choices that callers pass to the key and request operations,
// and the module-wide indicator left by a failed Base64 encoding.
#pragma once

#include <cstdint>

namespace crypto {

// Digest of ComputeDigest and of the request signature. Any other value
// means MD5 for ComputeDigest and SHA-1 for CreateRequest.
//
// The system's OpenSSL 3 lacks MD2: ComputeDigest with kMd2 gives -40 and
// CreateRequest gives -43, writing nothing.
enum class DigestKind : int {
    kMd5 = 1,
    kSha1 = 2,
    kMd2 = 3,  // unsupported (see above)
    kMd4 = 4,
    kRipemd160 = 5,
};

// Cipher that protects a private key file. Any other value means DES-CBC.
//
// The system's OpenSSL 3 lacks IDEA and RC5: WritePrivateKey and
// WritePrivateKeyFile with kIdeaCbc or kRc5Cbc give -52, and no key file is
// created (an earlier file of that name is left as it was).
enum class CipherKind : int {
    kDesCbc = 1,
    kRc2Cbc64 = 2,
    kBlowfishCbc = 3,
    kRc4 = 4,
    kIdeaCbc = 5,  // unsupported (see above)
    kCast5Cbc = 6,
    kRc5Cbc = 7,  // unsupported (see above)
    kAes128Cbc = 8,
};

// Layout of a private key file. Any value other than kTraditionalPem means
// kPkcs8Der.
enum class KeyFileFormat : int {
    kPkcs8Der = 1,        // our *.key files
    kTraditionalPem = 2,  // "RSA PRIVATE KEY" with PEM encryption
};

// Set to 2 when EncodeBase64 refuses an output buffer that is too small;
// nothing clears it except ClearBase64Error.
int Base64Error();
void ClearBase64Error();

}  // namespace crypto
