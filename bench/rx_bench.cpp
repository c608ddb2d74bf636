// Cost of pushing values through streams. Times are per pushed value
// (Google Benchmark reports them in ns per iteration).
#include <benchmark/benchmark.h>

#include "platform/rx/rx.h"

namespace {

void BM_SubjectOnNext(benchmark::State& state) {
    Rx::Subject<int> subject;
    int64_t sum = 0;
    std::vector<Rx::Disposable> subscriptions;
    for (int i = 0; i < state.range(0); ++i)
        subscriptions.push_back(subject.Subscribe([&](int v) { sum += v; }));
    int v = 0;
    for (auto _ : state)
        subject.OnNext(++v);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubjectOnNext)->Arg(1)->Arg(10);

void BM_ReactivePropertySet(benchmark::State& state) {
    Rx::ReactiveProperty<int> property(0);
    int64_t sum = 0;
    auto subscription = property.Subscribe([&](int v) { sum += v; });
    int v = 0;
    // Every set changes the value, so every set notifies.
    for (auto _ : state)
        property.SetValue(++v);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReactivePropertySet);

void BM_ChainOfFiveOperators(benchmark::State& state) {
    Rx::Subject<int> subject;
    int64_t sum = 0;
    auto subscription = subject.Where([](int v) { return v >= 0; })
                            .Select([](int v) { return v * 2; })
                            .DistinctUntilChanged()
                            .Skip(1)
                            .Do([](int) {})
                            .Subscribe([&](int v) { sum += v; });
    int v = 0;
    for (auto _ : state)
        subject.OnNext(++v);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ChainOfFiveOperators);

}  // namespace
