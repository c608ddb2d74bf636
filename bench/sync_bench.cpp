// A full server sync (constants, user, every unlocked island and the price
// list) against the development mock server with the shipped mock data, the
// host answering each "NETWORK" request at once inside its sendRequest.
// Counters per sync: the main-thread dispatcher advances it took (frames of
// one physics step each) and the server requests it sent. CPU time is the
// process's, so work on any thread counts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/core_bench_support.h"
#include "core/sync/scripted_host_fixture.h"
#include "host_link/mock/mock_data_loader.h"
#include "platform/assets/catalog.h"

namespace {

using Mirelo::Testing::ScriptedHostFixture;

struct SyncHost : ScriptedHostFixture {
    void TestBody() override {}
};

// Frames until the stream has ended; -1 when it has not after `maxFrames`.
template <class T>
int AdvancesUntilEnded(SyncHost& host, const Rx::Observable<T>& stream, int maxFrames = 2000) {
    auto ended = std::make_shared<bool>(false);
    stream.Subscribe([](const T&) {}, [ended](const Rx::Error&) { *ended = true; },
                     [ended] { *ended = true; });
    for (int frames = 0; frames < maxFrames; ++frames) {
        if (*ended) return frames;
        host.Frames(1);
    }
    return *ended ? maxFrames : -1;
}

void RunFullSyncs(benchmark::State& state, SyncHost& host) {
    Assets::Catalog::Current().SetRoot(MireloBench::ShippedContent());
    host.server.data() =
        Mirelo::Utility::API::Mock::MockDataLoader::LoadMockData(Assets::Catalog::Current());
    if (host.server.data().UnlockedIslandGids().empty()) {
        state.SkipWithError("the shipped mock data did not load");
        return;
    }
    // Start-up's order: the local state first, then one sync that writes
    // every store's file, so each measured sync replaces saved records.
    if (AdvancesUntilEnded(host, host.sync().InitAll()) < 0 ||
        AdvancesUntilEnded(host, host.sync().SyncAll()) < 0) {
        state.SkipWithError("the first sync did not end");
        return;
    }

    int64_t advances = 0;
    int64_t requests = 0;
    for (auto _ : state) {
        const size_t before = host.NetworkUris().size();
        const int taken = AdvancesUntilEnded(host, host.sync().SyncAll());
        if (taken < 0) {
            state.SkipWithError("a sync did not end");
            break;
        }
        advances += taken;
        requests += static_cast<int64_t>(host.NetworkUris().size() - before);
        host.bridge->Clear();  // keeps the host's call record from growing
    }
    state.counters["advances"] =
        benchmark::Counter(static_cast<double>(advances), benchmark::Counter::kAvgIterations);
    state.counters["requests"] =
        benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kAvgIterations);
}
void BM_FullSync(benchmark::State& state) {
    std::string runtimeFolder;
    {
        SyncHost host;
        runtimeFolder = host.runtime.application().persistentDataPath();
        RunFullSyncs(state, host);
    }
    MireloBench::RemoveRuntimeFolder(runtimeFolder);
}
BENCHMARK(BM_FullSync)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
