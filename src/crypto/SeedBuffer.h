// Seed material gathered from mouse movements before a key pair is made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace crypto {

inline constexpr int kSeedSize = 1024;

struct SeedState {
    std::array<unsigned char, kSeedSize> bytes{};
    // True when the last collection ended before every sample was taken.
    bool truncated = false;

    // Prepares a collection: zero bytes and the flag set until one completes.
    void Prepare() {
        bytes.fill(0);
        truncated = true;
    }
};

// The process-wide seed buffer and truncation flag of the key generation.
SeedState& SharedSeed();

// The byte a sample contributes: the lowest byte of x * 1000 + y + n in 32-bit
// arithmetic (x and y are the pointer position, n the sample number from 1).
constexpr unsigned char SampleByte(int x, int y, int n) {
    const std::uint32_t value = static_cast<std::uint32_t>(x) * 1000u +
                                static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(n);
    return static_cast<unsigned char>(value & 0xFFu);
}

// The progress position after sample n, or -1 when the bar does not move
// (it moves every tenth sample and stops at its maximum of 100).
constexpr int ProgressAfterSample(int n) {
    if (n <= 0 || n % 10 != 0) {
        return -1;
    }
    return n / 10 > 100 ? 100 : n / 10;
}

// Adds the collected bytes to OpenSSL's random pool.
void FeedRandomPool(const SeedState& seed);

}  // namespace crypto
