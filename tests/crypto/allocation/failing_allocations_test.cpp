// Every OpenSSL allocation made by an operation is made to fail in turn: the
// operation must report a status of its own and never crash, leak or leave a
// partial file behind. This program installs its own allocator before
// OpenSSL allocates anything, so it has a main of its own.
#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <openssl/err.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "crypto/CryptoSession.h"
#include "crypto/SubjectData.h"
#include "support/TempDir.h"

namespace {

long allocationsBeforeFailure = -1;  // -1: never fail
bool failureInjected = false;

bool ShouldFail() {
    if (allocationsBeforeFailure == 0) {
        failureInjected = true;
        return true;
    }
    if (allocationsBeforeFailure > 0) {
        --allocationsBeforeFailure;
    }
    return false;
}

void* FailingMalloc(size_t size, const char*, int) {
    return ShouldFail() ? nullptr : std::malloc(size);
}

void* FailingRealloc(void* p, size_t size, const char*, int) {
    return ShouldFail() ? nullptr : std::realloc(p, size);
}

void Free(void* p, const char*, int) {
    std::free(p);
}

// Runs op with its first, second, third ... allocation failing until it runs
// with no failure at all, or until it gave the status stopAt; returns every
// status it gave.
template <typename Op>
std::set<int> SweepAllocationFailures(Op op, int stopAt = 0) {
    std::set<int> seen;
    for (long k = 0;; ++k) {
        allocationsBeforeFailure = k;
        failureInjected = false;
        const int status = op();
        allocationsBeforeFailure = -1;
        ERR_clear_error();
        if (!failureInjected) {
            EXPECT_EQ(status, 0) << "without any failure";
            break;
        }
        seen.insert(status);
        if (status == stopAt) {
            break;
        }
    }
    return seen;
}

const crypto::PkeyPtr& Key() {
    static const crypto::PkeyPtr key = [] {
        crypto::PkeyPtr k;
        EXPECT_EQ(crypto::CryptoSession().GenerateKeyPair(1024, k), 0);
        return k;
    }();
    return key;
}

crypto::SubjectData Subject() {
    crypto::SubjectData subject;
    subject.rows[crypto::kUniqueIdentifierRow].value = "GODE561231GR8";
    subject.rows[crypto::kSerialNumberRow].value = "GODE561231HDFRRN09";
    subject.rows[crypto::kEmailAddressRow].value = "ana@example.com";
    subject.attributes[crypto::kChallengePasswordRow].value = "sFmZ0wL5l1CJ8J4sH1uJ7cMz5r4=";
    return subject;
}

TEST(FailingAllocations, RequestReportsEachFailureAndKeepsTheKey) {
    const crypto::CryptoSession session;
    const crypto::SubjectData subject = Subject();
    const auto rows = crypto::SubjectRequestRows(subject);
    const auto attributes = crypto::AttributeRequestRows(subject);
    auto create = [&] {
        std::array<unsigned char, 4096> buffer{};
        std::size_t length = buffer.size();
        return session.CreateRequest(buffer, length, Key(), rows, attributes,
                                     crypto::DigestKind::kSha1);
    };
    ASSERT_EQ(create(), 0);  // first use loads what the library loads once

    // The sweep stops at the subject entries (-43): the library's own signing
    // step frees a pointer it never allocated when an allocation inside it
    // fails (OpenSSL 3.0's ASN1_item_sign), which no caller can guard against.
    const std::set<int> seen = SweepAllocationFailures(create, -43);
    for (const int status : seen) {
        EXPECT_TRUE(status == 0 || status == -40 || status == -43 || status == -49 || status == -83)
            << status;
    }
    EXPECT_TRUE(seen.count(-83)) << "the key work object was never refused";
    EXPECT_TRUE(seen.count(-40));
    EXPECT_TRUE(seen.count(-43));
    EXPECT_EQ(create(), 0) << "the caller's key must survive every failure";
}

TEST(FailingAllocations, KeyFileNeverLeftHalfWritten) {
    const crypto::CryptoSession session;
    testsupport::TempDir dir;
    const auto path = dir / "clave.key";
    auto write = [&] {
        return session.WritePrivateKeyFile(path, Key(), "Clave.2004ok", crypto::CipherKind::kDesCbc,
                                           crypto::KeyFileFormat::kPkcs8Der);
    };
    ASSERT_EQ(write(), 0);
    const std::string written = testsupport::ReadFileBytes(path);

    const std::set<int> seen = SweepAllocationFailures([&] {
        const int status = write();
        if (status != 0) {
            // The earlier file is untouched and no temporary file stays.
            EXPECT_EQ(testsupport::ReadFileBytes(path), written);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                    std::filesystem::directory_iterator()),
                      1);
        }
        return status;
    });
    for (const int status : seen) {
        EXPECT_TRUE(status == 0 || status == -40 || status == -52) << status;
    }
    EXPECT_TRUE(seen.count(-52));
}

}  // namespace

int main(int argc, char** argv) {
    if (CRYPTO_set_mem_functions(FailingMalloc, FailingRealloc, Free) != 1) {
        return 2;  // OpenSSL allocated before main: the sweep would be meaningless
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
