// Base64 encoding of save records: small records are the common case, so the
// cost must follow the input size (no fixed-size scratch buffer per call).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/storage/crypto/Crypto.h"

namespace {

void BM_Base64Encode(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
    for (auto _ : state) benchmark::DoNotOptimize(foundation::crypto::Base64Encode(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Encode)->Arg(64)->Arg(1024)->Arg(64 * 1024)->Arg(4 * 1024 * 1024);

}  // namespace

BENCHMARK_MAIN();
