// What the signing benchmarks share: shell commands that must succeed, a
// scratch folder, and a signer's key and certificate made once with the
// openssl command line.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

// Runs a shell command; a failure ends the benchmark at once.
inline void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::abort();
    }
}

// A fresh folder under /tmp.
inline std::filesystem::path MakeScratchFolder() {
    char pattern[] = "/tmp/varnoke-bench-XXXXXX";
    return mkdtemp(pattern);
}

// Writes into dir a 1024-bit RSA key (k.pem), a self-signed certificate for it
// (c.pem, and c.cer in DER) and the key encrypted under password (k.key,
// PKCS #8 DER).
inline void MakeSigner(const std::filesystem::path& dir, const std::string& password) {
    const std::string d = dir.string();
    Run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + d +
        "/k.pem 2>/dev/null");
    Run("openssl req -new -x509 -key " + d + "/k.pem -subj '/CN=JUAN PEREZ' -days 365 -out " + d +
        "/c.pem");
    Run("openssl x509 -in " + d + "/c.pem -outform DER -out " + d + "/c.cer");
    Run("openssl pkcs8 -topk8 -v2 des-cbc -iter 2048 -provider legacy -provider default -in " + d +
        "/k.pem -outform DER -out " + d + "/k.key -passout pass:" + password);
}

}  // namespace bench
