// Cost of the frame loop itself.
#include <benchmark/benchmark.h>

#include "platform/engine/runtime.h"

namespace {

void BM_EmptyFrame(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(Engine::RuntimeOptions{.clock = &clock});
    for (auto _ : state) runtime.loop().Frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
