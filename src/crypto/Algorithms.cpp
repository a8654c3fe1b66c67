#include "crypto/Algorithms.h"

#include "crypto/OpenSslHandles.h"

namespace crypto {
namespace {

// The loaded providers. Never destroyed with the process's statics: the
// library cleans itself up at exit, and unloading after that would touch
// freed state, so only ReleaseAlgorithmTables unloads them.
ProviderPtr& LegacyProvider() {
    static auto* provider = new ProviderPtr();
    return *provider;
}
ProviderPtr& DefaultProvider() {
    static auto* provider = new ProviderPtr();
    return *provider;
}

}  // namespace

bool RegisterAlgorithmTables() {
    // Loading the legacy provider explicitly stops the default one from being
    // loaded implicitly, so both are loaded here.
    if (!DefaultProvider()) {
        DefaultProvider().reset(OSSL_PROVIDER_load(nullptr, "default"));
    }
    if (!LegacyProvider()) {
        LegacyProvider().reset(OSSL_PROVIDER_load(nullptr, "legacy"));
    }
    return AlgorithmTablesRegistered();
}

void ReleaseAlgorithmTables() {
    LegacyProvider().reset();
    DefaultProvider().reset();
}

bool AlgorithmTablesRegistered() {
    return LegacyProvider() && DefaultProvider();
}

}  // namespace crypto
