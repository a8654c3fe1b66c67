// Helpers shared by the key, request and file tests.
#pragma once

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/CryptoSession.h"

namespace keytest {

// One 1024-bit key for a whole test program: generation is the slow step.
inline const crypto::PkeyPtr& SharedKey() {
    static const crypto::PkeyPtr key = [] {
        crypto::PkeyPtr k;
        const crypto::CryptoStatus s = crypto::CryptoSession().GenerateKeyPair(1024, k);
        EXPECT_EQ(s, 0);
        return k;
    }();
    return key;
}

// The modulus in the upper-case hex that "openssl rsa -modulus" prints.
inline std::string ModulusHex(const crypto::PkeyPtr& key) {
    BIGNUM* n = nullptr;
    if (EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n) != 1) {
        return {};
    }
    char* hex = BN_bn2hex(n);
    std::string out = hex;
    OPENSSL_free(hex);
    BN_free(n);
    return out;
}

// Makes every write past `bytes` in a file fail (EFBIG) while it lives.
class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    sighandler_t previous_{};
};

// The names in a folder, to prove that no temporary file was left behind.
inline std::set<std::string> FolderNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A primitive item of "openssl asn1parse" output: its type and value.
struct Item {
    std::string type;
    std::string value;   // as printed: a hex dump, or the text when every byte is printable
    std::size_t length;  // content octets, from the "l=" field
};

inline std::vector<Item> ParseItems(const std::string& output) {
    std::vector<Item> items;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto at = line.find("prim: ");
        if (at == std::string::npos) {
            continue;
        }
        const auto lengthAt = line.find(" l=");
        const std::size_t length =
            lengthAt == std::string::npos ? 0 : std::stoul(line.substr(lengthAt + 3));
        const std::string rest = line.substr(at + 6);
        const auto colon = rest.find(':');
        std::string type = rest.substr(0, colon);
        type.erase(type.find_last_not_of(' ') + 1);
        items.push_back({type, colon == std::string::npos ? "" : rest.substr(colon + 1), length});
    }
    return items;
}

}  // namespace keytest
