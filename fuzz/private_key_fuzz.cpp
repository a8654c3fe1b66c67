// Key file bytes through the private-key loader, with a fixed password.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = crypto::RegisterAlgorithmTables();
    (void)registered;
    const crypto::CryptoSession session;
    crypto::PkeyPtr key;
    (void)session.LoadPrivateKeyBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                      "Prueba2004", key);
    return 0;
}
