// Cost of the scene graph: the per-frame dispatch of component updates, and a
// lookup by type over every loaded object.
//
// Both report nanoseconds per item through a counter: value = items * 1e-9
// with kIsIterationInvariantRate | kInvert, which the framework turns into
// cpu seconds / (iterations * items * 1e-9), i.e. ns per item per iteration.
// (The console shows inverted rates with an "s" unit; the number is in ns.)
#include <benchmark/benchmark.h>

#include "platform/engine/runtime.h"
#include "platform/engine/world.h"

namespace {

using namespace Engine;

class IdleUpdate : public Component {
  public:
    void Update() override {}
};

class Target : public Component {};

benchmark::Counter NanosecondsPer(int64_t items) {
    return benchmark::Counter(
        static_cast<double>(items) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One frame with N components whose Update does nothing.
void BM_FrameWithIdleUpdates(benchmark::State& state) {
    const int64_t count = state.range(0);
    ManualClock clock;
    Runtime runtime(RuntimeOptions{.clock = &clock});
    World& world = World::Current();
    for (int64_t i = 0; i < count; ++i)
        world.CreateGameObject("Idle").AddComponent<IdleUpdate>();
    runtime.loop().Frame(1.0 / 60);  // runs their Starts
    for (auto _ : state)
        runtime.loop().Frame(1.0 / 60);
    state.counters["ns_per_component"] = NanosecondsPer(count);
}
BENCHMARK(BM_FrameWithIdleUpdates)->Arg(10000);

// FindObjectOfType<T> where the only T sits on the last of N objects.
void BM_FindObjectOfTypeAmong(benchmark::State& state) {
    const int64_t count = state.range(0);
    ManualClock clock;
    Runtime runtime(RuntimeOptions{.clock = &clock});
    World& world = World::Current();
    for (int64_t i = 0; i + 1 < count; ++i)
        world.CreateGameObject("Idle").AddComponent<IdleUpdate>();
    world.CreateGameObject("Last").AddComponent<Target>();
    for (auto _ : state)
        benchmark::DoNotOptimize(world.FindObjectOfType<Target>());
    state.counters["ns_per_object"] = NanosecondsPer(count);
}
BENCHMARK(BM_FindObjectOfTypeAmong)->Arg(10000);

}  // namespace
