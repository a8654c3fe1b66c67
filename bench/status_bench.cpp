/*
 * Times DescribeStatus on one fixed code, with its result kept from being optimized away.
 */
#include <benchmark/benchmark.h>

#include "crypto/Status.h"

static void BM_DescribeStatus(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(crypto::DescribeStatus(-83));
    }
}
BENCHMARK(BM_DescribeStatus);
BENCHMARK_MAIN();
