// Any bytes through the file checks: identification, then the envelope,
// renewal, request, certificate and key reports, with both passwords given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crypto/Algorithms.h"
#include "inspect/Inspector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = crypto::RegisterAlgorithmTables();
    (void)registered;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    inspect::InspectOptions options;
    options.keyPassword = "Prueba2004";
    options.revocationPassword = "Revoca2004";
    const inspect::Report report = inspect::InspectBytes(bytes, "fuzz", options);
    (void)inspect::RenderReport(report);
    return 0;
}
