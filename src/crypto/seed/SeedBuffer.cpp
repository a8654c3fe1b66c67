/*
 * Keeps one process-wide seed state, made on first call, and hands its bytes to OpenSSL's random
 * pool.
 */
#include "crypto/seed/SeedBuffer.h"

#include <openssl/rand.h>

namespace seed {

SeedState& SharedSeed() {
    static SeedState state;
    return state;
}

void FeedRandomPool(const SeedState& seed) {
    RAND_seed(seed.bytes.data(), static_cast<int>(seed.bytes.size()));
}

}  // namespace seed
