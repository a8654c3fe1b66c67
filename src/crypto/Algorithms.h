// The library's algorithm tables: registered once at start-up, released at
// exit. Our private key files use single DES-CBC, which OpenSSL 3 keeps in
// its "legacy" provider, so registration loads the legacy provider beside
// the default one.
#pragma once

namespace crypto {

// Loads the providers; true when both are available. Safe to call again.
[[nodiscard]] bool RegisterAlgorithmTables();

// Unloads what RegisterAlgorithmTables loaded.
void ReleaseAlgorithmTables();

// True between a successful registration and the release.
bool AlgorithmTablesRegistered();

}  // namespace crypto
