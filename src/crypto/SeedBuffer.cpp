/*
 * Keeps one process-wide seed state and feeds all of its bytes to OpenSSL's random pool.
 */
#include "crypto/SeedBuffer.h"

#include <openssl/rand.h>

namespace crypto {

SeedState& SharedSeed() {
    static SeedState state;
    return state;
}

void FeedRandomPool(const SeedState& seed) {
    RAND_seed(seed.bytes.data(), static_cast<int>(seed.bytes.size()));
}

}  // namespace crypto
