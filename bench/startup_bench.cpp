// Start-up from the start-up object's wake to the host hearing
// ClientDidReady, on a returning user's device: the save files of every
// store and the last active version are there before the wake, the host
// answers every call at once (three tasks completed since the last sync) and
// "NETWORK" goes to the development mock server with the shipped mock data.
// The save files are made once, by a first full start-up and sync, and laid
// into each run's fresh persistent-data folder before its wake. Services above
// core are the start-up tests' fakes; the game audio is faked (the module's
// own work) or the real manager loading the shipped general and home sets.
// Counter per start-up: the frames it took, one physics step each (one
// dispatcher advance per frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/core_bench_support.h"
#include "core/startup/start_up_test_fixture.h"
#include "host_link/mock/mock_data_loader.h"
#include "platform/assets/catalog.h"
#include "platform/engine/file_util.h"

namespace {

namespace fs = std::filesystem;
using Mirelo::Testing::StartUpFixture;
using Mirelo::Utility::API::Mock::MockData;

struct StartUpHost : StartUpFixture {
    using StartUpFixture::StartUpFixture;
    void TestBody() override {}
};

constexpr const char* kCompletedTasks =
    R"([{"id":1,"title":"a","tagColor":0,"tagTextColor":0,"tagShadowColor":0,"isGreatBall":false,
         "dueDate":0,"isReminderEnabled":false,"checkListItemCount":0},
        {"id":2,"title":"b","tagColor":0,"tagTextColor":0,"tagShadowColor":0,"isGreatBall":true,
         "dueDate":0,"isReminderEnabled":false,"checkListItemCount":0},
        {"id":3,"title":"c","tagColor":0,"tagTextColor":0,"tagShadowColor":0,"isGreatBall":false,
         "dueDate":0,"isReminderEnabled":false,"checkListItemCount":0}])";

// The shipped mock tables, read once.
const MockData& ShippedMockData() {
    static const MockData data = [] {
        std::string runtimeFolder;
        MockData loaded;
        {
            StartUpHost host;
            runtimeFolder = host.runtime.application().persistentDataPath();
            Assets::Catalog::Current().SetRoot(MireloBench::ShippedContent());
            loaded = Mirelo::Utility::API::Mock::MockDataLoader::LoadMockData(
                Assets::Catalog::Current());
        }
        MireloBench::RemoveRuntimeFolder(runtimeFolder);
        return loaded;
    }();
    return data;
}

std::optional<std::string> AudioContent(bool shippedAudio) {
    if (!shippedAudio) return std::nullopt;
    return MireloBench::ShippedContent();
}

// A host for one start-up: a returning user, the tutorial done.
std::unique_ptr<StartUpHost> MakeHost(bool shippedAudio) {
    const MockData& data = ShippedMockData();  // before the host: one runtime at a time
    auto host = std::make_unique<StartUpHost>(AudioContent(shippedAudio));
    host->server.data() = data;
    host->tutorial.finished = true;
    host->bridge->Answer("getCompletedTasks", std::string(kCompletedTasks));
    return host;
}

void MarkVersionAsLastActive(StartUpHost& host) {
    host.Get<Mirelo::PlayerPrefsManager>().SetLastActiveVersion(
        host.runtime.application().version());
}

// The save files a first start-up and its sync leave, copied into a folder
// of their own; empty when a store's file is missing.
std::string MakeSaveFiles(bool shippedAudio) {
    std::string saved;
    std::string runtimeFolder;
    {
        auto host = MakeHost(shippedAudio);
        runtimeFolder = host->runtime.application().persistentDataPath();
        MarkVersionAsLastActive(*host);
        host->StartUp();
        host->Frames(400);  // the background sync ends
        const bool complete = host->bridge->Count("onReady") == 1 &&
                              host->SaveExists(StartUpFixture::kUserFolder, host->kUserId) &&
                              host->SaveExists(StartUpFixture::kIslandFolder, 1) &&
                              host->SaveExists(StartUpFixture::kConstantsFolder, 0) &&
                              host->SaveExists(StartUpFixture::kPricesFolder, 0);
        if (complete) {
            saved = Engine::MakeTempDirectory("mirelo-startup-bench");
            for (const char* folder :
                 {StartUpFixture::kUserFolder, StartUpFixture::kIslandFolder,
                  StartUpFixture::kConstantsFolder, StartUpFixture::kPricesFolder})
                fs::copy(fs::path(runtimeFolder) / folder, fs::path(saved) / folder,
                         fs::copy_options::recursive);
        }
    }
    MireloBench::RemoveRuntimeFolder(runtimeFolder);
    return saved;
}

void BM_StartUp(benchmark::State& state) {
    const bool shippedAudio = state.range(0) != 0;
    const std::string saved = MakeSaveFiles(shippedAudio);
    if (saved.empty()) {
        state.SkipWithError("the first start-up left no save file of some store");
        return;
    }

    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = MakeHost(shippedAudio);
        const std::string persistent = host->runtime.application().persistentDataPath();
        fs::copy(saved, persistent, fs::copy_options::recursive);
        MarkVersionAsLastActive(*host);
        state.ResumeTiming();

        host->Wake();
        const int taken = host->RunUntilReady();

        state.PauseTiming();
        const bool ready = host->bridge->Count("onReady") == 1;
        frames += taken;
        host.reset();
        MireloBench::RemoveRuntimeFolder(persistent);
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("the host never heard that the module is ready");
            break;
        }
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    std::error_code ec;
    fs::remove_all(saved, ec);
}
BENCHMARK(BM_StartUp)
    ->ArgName("shippedAudio")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
