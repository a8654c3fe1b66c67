#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test twice:
# once in a hardened release build, once under AddressSanitizer and UBSan;
# then builds the Debian package from the release build and checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --parallel "$jobs"
(cd build/release && ctest --output-on-failure --parallel "$jobs")
scripts/package-check.sh build/release

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVARNOKE_SANITIZE=ON -DVARNOKE_BENCHMARKS=OFF
cmake --build build/asan --parallel "$jobs"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure --parallel "$jobs")
