// Cost of stepping running tweens: 1,000 tweens per frame, reported as
// nanoseconds per tween per frame (the ns_per_tween counter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/runtime.h"
#include "platform/tween/tween.h"

namespace {

constexpr int kTweens = 1000;
constexpr double kFrame = 1.0 / 60;

// Runs frames for the benchmark loop and sets ns_per_tween: wall time of the
// loop divided by frames times tweens.
void RunFrames(benchmark::State& state, Engine::Runtime& runtime,
               const std::function<void()>& before = {}) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (before) before();
        runtime.loop().Frame(kFrame);
    }
    double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_tween"] =
        state.iterations() > 0 ? ns / (static_cast<double>(state.iterations()) * kTweens) : 0;
}

void BM_RunningFloatTweens(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(Engine::RuntimeOptions{.clock = &clock});
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.001f * i)
            .SetEase(Tween::Ease::InOutSine)
            .SetLoops(-1, Tween::LoopType::Yoyo);
    }
    RunFrames(state, runtime);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_RunningFloatTweens);

void BM_RunningVector3Tweens(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(Engine::RuntimeOptions{.clock = &clock});
    std::vector<Engine::Vector3> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        auto* v = &values[i];
        Tween::To([v] { return *v; }, [v](Engine::Vector3 x) { *v = x; }, Engine::Vector3{1, 2, 3},
                  2.0f)
            .SetEase(Tween::Ease::OutBack)
            .SetLoops(-1, Tween::LoopType::Restart);
    }
    RunFrames(state, runtime);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_RunningVector3Tweens);

// The same 1,000 float tweens as children of 100 looping sequences of 10.
void BM_TweensInSequences(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(Engine::RuntimeOptions{.clock = &clock});
    std::vector<float> values(kTweens);
    for (int s = 0; s < kTweens / 10; ++s) {
        auto seq = Tween::Sequence().SetLoops(-1, Tween::LoopType::Yoyo);
        for (int i = 0; i < 10; ++i) {
            float* v = &values[s * 10 + i];
            seq.Join(Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f));
        }
    }
    RunFrames(state, runtime);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweensInSequences);

// Short tweens made, run and auto-killed continuously: 100 made per frame,
// about 1,000 alive at a time (their creation is part of the cost).
void BM_TweenChurn(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(Engine::RuntimeOptions{.clock = &clock});
    std::vector<float> values(kTweens);
    int next = 0;
    auto spawn = [&] {
        float* v = &values[next++ % kTweens];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 10 * kFrame);
    };
    for (int i = 0; i < kTweens; ++i)
        spawn();
    RunFrames(state, runtime, [&] {
        for (int i = 0; i < kTweens / 10; ++i)
            spawn();
    });
}
BENCHMARK(BM_TweenChurn);

}  // namespace
