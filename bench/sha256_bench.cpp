#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "files/sha256.h"

namespace {

// Hashing runs while the jar arrives in chunks of up to 64 KiB; measure
// throughput over buffers of that size and larger.
void Sha256Update(benchmark::State& state) {
    const std::string buffer(static_cast<std::size_t>(state.range(0)), '\x5a');
    for (auto _ : state) {
        halcyon::Sha256 hasher;
        hasher.update(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(hasher.hexDigest());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(Sha256Update)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);

// The same bytes fed in odd-sized pieces, so partial blocks are copied.
void Sha256UpdateOddChunks(benchmark::State& state) {
    const std::string buffer(16 << 20, '\x5a');
    const std::size_t chunk = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        halcyon::Sha256 hasher;
        for (std::size_t at = 0; at < buffer.size(); at += chunk) {
            hasher.update(buffer.data() + at, std::min(chunk, buffer.size() - at));
        }
        benchmark::DoNotOptimize(hasher.hexDigest());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(Sha256UpdateOddChunks)->Arg(1000)->Arg(65535);

// Each engine on 64 KiB chunks: 0 portable, 1 x86 extensions, 2 ARM extensions.
void Sha256EngineUpdate(benchmark::State& state) {
    const auto engine = static_cast<halcyon::Sha256Engine>(state.range(0));
    if (!halcyon::Sha256::available(engine)) {
        state.SkipWithMessage("this processor cannot run the engine");
        return;
    }
    const std::string buffer(64 << 10, '\x5a');
    for (auto _ : state) {
        halcyon::Sha256 hasher(engine);
        hasher.update(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(hasher.hexDigest());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(Sha256EngineUpdate)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
