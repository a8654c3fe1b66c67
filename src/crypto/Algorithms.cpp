#include "crypto/Algorithms.h"

#include <openssl/provider.h>

namespace crypto {
namespace {

OSSL_PROVIDER* legacyProvider = nullptr;
OSSL_PROVIDER* defaultProvider = nullptr;

}  // namespace

bool RegisterAlgorithmTables() {
    // Loading the legacy provider explicitly stops the default one from being
    // loaded implicitly, so both are loaded here.
    if (defaultProvider == nullptr) {
        defaultProvider = OSSL_PROVIDER_load(nullptr, "default");
    }
    if (legacyProvider == nullptr) {
        legacyProvider = OSSL_PROVIDER_load(nullptr, "legacy");
    }
    return AlgorithmTablesRegistered();
}

void ReleaseAlgorithmTables() {
    if (legacyProvider != nullptr) {
        OSSL_PROVIDER_unload(legacyProvider);
        legacyProvider = nullptr;
    }
    if (defaultProvider != nullptr) {
        OSSL_PROVIDER_unload(defaultProvider);
        defaultProvider = nullptr;
    }
}

bool AlgorithmTablesRegistered() {
    return legacyProvider != nullptr && defaultProvider != nullptr;
}

}  // namespace crypto
