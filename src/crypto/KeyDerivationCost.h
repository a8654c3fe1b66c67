// How much work an encrypted private key asks of the password-based key
// derivation, judged from its parameters before anything is derived. A key
// file from elsewhere could otherwise keep the program busy for minutes (a
// PBKDF2 count of 2^31-1, or a huge scrypt parallelization).
#pragma once

#include <openssl/x509.h>

#include <cstdint>
#include <string_view>

namespace crypto {

// Iteration counts (PBKDF2, and the PKCS #5 v1.5 and PKCS #12 schemes) up to
// this are derived. Our own key files use 2048; this is a thousand times
// that, above the published recommendations for PBKDF2 with HMAC-SHA1
// (1,300,000), and costs about half a second with a one-block key.
inline constexpr std::uint64_t kMaxIterations = 2'000'000;

// scrypt work, N × r × p, up to this is derived: eight times the usual
// interactive setting (N 16384, r 8, p 1), about the cost of kMaxIterations.
// The library separately refuses more than 32 MB of memory.
inline constexpr std::uint64_t kMaxScryptWork = std::uint64_t{1} << 20;

// False when the key's encryption asks for more derivation work than the
// bounds above, or names PBES2 with parameters that cannot be read. A scheme
// without a cost to judge passes: decryption refuses what it cannot use.
[[nodiscard]] bool DerivationCostAcceptable(const X509_SIG* encrypted);

// DerivationCostAcceptable for every encrypted PKCS #8 block of PEM text.
[[nodiscard]] bool PemDerivationCostAcceptable(std::string_view pem);

}  // namespace crypto
