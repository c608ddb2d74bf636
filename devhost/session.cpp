/*
 * Plays a list of script steps against the game module, with a simulated host and a mock server
 * around it, and returns whether the run met the script's demands. SetUp puts the clock, log,
 * host, runtime and server in place; Run then hands the steps one by one to Execute, whose Start
 * case brings the module up. Steps that act on the module post calls to it or push touches, then
 * run frames until the traffic has died down. One manual clock stands behind the frames, the log
 * stamps and the module's idea of now, so limits count simulated time. A failed step throws
 * StepFailure and ends the script, but the summary and the saved host state still follow.
 */
#include "devhost/session.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "chest/chest_scenes.h"
#include "chest/chest_services.h"
#include "core/audio/game_audio_player.h"
#include "core/constants/gem_product_manager.h"
#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/startup/game_manager.h"
#include "core/startup/i_palette_asset.h"
#include "core/startup/i_scene_manager.h"
#include "core/startup/logger.h"
#include "core/sync/sync_manager.h"
#include "devhost/dev_host.h"
#include "devhost/session_log.h"
#include "devhost/session_touches.h"
#include "foundation/threading/main_thread_dispatcher.h"
#include "foundation/utility/time_stamp_util.h"
#include "home/home_scenes.h"
#include "home/home_services.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/dialogs/dialog.h"
#include "host_link/dialogs/dialog_manager.h"
#include "host_link/mock/mock_server.h"
#include "island/island_scenes.h"
#include "island/island_services.h"
#include "platform/assets/catalog.h"
#include "platform/audio/software_mixer.h"
#include "platform/audio/wav_file_sink.h"
#include "platform/engine/clock.h"
#include "platform/engine/file_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_registry.h"
#include "platform/engine/world.h"
#include "platform/gfx/device.h"
#include "platform/gfx/device_service.h"
#include "platform/gfx/scene/asset_loaders.h"
#include "platform/gfx/scene/screen_capture.h"
#include "platform/input/touch.h"
#include "platform/java/backend.h"
#include "platform/java/in_process_backend.h"
#include "tutorial/tutorial_services.h"
#include "ui/navigation/navigation_back_key.h"
#include "ui/scenes/transition_ui_view.h"
#include "ui/services/ui_services.h"
#include "ui/theme/colors.h"

namespace Mirelo::DevHost {

namespace fs = std::filesystem;

namespace {

// Quiet time after which the module counts as settled: longer than the
// user sync's settle delay.
constexpr double kQuietSeconds = 1.0;
// These limits are simulated seconds, which RunUntil and Settle turn into a number of frames, so a
// slow machine does not trip them. At 60 fps the 30 seconds here are 1800 frames.
constexpr double kReadyTimeout = 30;
constexpr double kSettleTimeout = 90;
constexpr double kSceneTimeout = 30;
// Past the mascot's half second; the second tap well inside the board's
// double-tap window.
constexpr double kLongPressSeconds = 0.7;
constexpr double kDoubleTapGapSeconds = 0.1;

// Ends the script. Run puts just the line number before this message, whereas other exceptions
// also get the step's text, so the thrower should name the step itself.
class StepFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The host's wall clock: the session's start time plus the simulated time.
// The module reads "now" from it too, so both sides agree.
std::atomic<const Engine::ManualClock*> gClock{nullptr};
// Unix milliseconds at simulated time zero, set in SetUp before the module is given ModuleNow.
// Atomic, like the clock pointer, so it can be loaded from any thread.
std::atomic<int64_t> gUnixBaseMs{0};

// With a base of 1,700,000,000,000 and 2.5 simulated seconds the result is 1,700,000,002,500.
// Rounding instead of truncating keeps a sum of frame times that ends a hair below a whole
// millisecond from losing that millisecond. Without a clock the base itself is returned.
int64_t UnixNowMs() {
    const Engine::ManualClock* clock = gClock.load();
    double elapsed = clock ? clock->Now() : 0.0;
    return gUnixBaseMs.load() + static_cast<int64_t>(std::llround(elapsed * 1000.0));
}

// Handed over by address as the module's now source, so it carries no session with it and reaches
// the clock through the globals above.
Json::DateTime ModuleNow() {
    return Utility::TimeStampUtil::FromUnixtime(UnixNowMs(), false, true);
}

// The palette of content/, installed by the start-up object.
class CatalogPalette final : public IPaletteAsset {
  public:
    // Blocks until the load has ended, so on return the colors are either enabled or reported
    // missing. A failed load does not throw; its error goes through the engine log, where
    // OnEngineLog can count it against the run.
    void Install() override {
        _handle = Assets::Catalog::Current().LoadAssetAsync<Colors>(std::string(Colors::kAssetKey));
        Assets::AssetRef<Colors> colors = _handle.WaitForCompletion();
        if (!colors) {
            Engine::Log::Error("[devhost :] the palette " + std::string(Colors::kAssetKey) +
                               " did not load");
            return;
        }
        colors->OnEnable();
    }

  private:
    Assets::AssetHandle<Colors> _handle;
};

// The array [1,2,5] becomes "1,2,5". An empty array and a value that is no array both give "none",
// so callers can pass the null they get for a missing field.
std::string ListText(const Json::Value& list) {
    if (!list.is_array()) return "none";
    std::string text;
    for (const Json::Value& item : list)
        text += (text.empty() ? "" : ",") + Json::Dump(item);
    return text.empty() ? "none" : text;
}

}  // namespace

// The order of the members matters, as they are destroyed in reverse: the clock is declared before
// the log, the runtime and the host, which all read it, and so outlives them.
struct Session::Impl {
    SessionOptions options;
    Engine::ManualClock clock;
    SessionLog log{[this] { return clock.Now(); }};
    std::shared_ptr<Java::InProcessBackend> backend = std::make_shared<Java::InProcessBackend>();
    Java::ScopedBackend activeBackend{backend};
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<DevHost> host;
    std::unique_ptr<Utility::API::Mock::MockServer> server;
    std::shared_ptr<CatalogPalette> palette = std::make_shared<CatalogPalette>();
    Engine::Log::Subscription logSubscription;
    // Turned on once Start has added the Logger component. From then on OnEngineLog leaves
    // main-thread messages to that component, so they are not shown twice. Atomic because messages
    // also arrive from other threads.
    std::atomic<bool> loggerForwards{false};
    // Guards moduleErrors and expectedErrors: a log message from any thread may touch both while
    // the main thread adds an expectation or checks the end.
    std::mutex errorMutex;
    std::vector<std::string> moduleErrors;
    // Errors the script expects: the text, the step's line, whether one came.
    struct ExpectedError {
        std::string text;
        // Points into the vector given to Run, which has to stay alive and unchanged until
        // CheckEnd has read the line and text.
        const Step* step;
        bool seen = false;
    };
    std::vector<ExpectedError> expectedErrors;
    // Steps that need the module test this through NeedStarted. Steps that mainly change the host
    // use it to decide whether the module must be told now or will be told by Start.
    bool started = false;
    // The content scene the host was last told has loaded.
    std::optional<int> shownScene;
    int screenshots = 0;
    // Lets Run name the line of a failure. It keeps pointing at the last step after the loop, so a
    // failure while settling at the end is reported under that step's line. Null until the first
    // step runs.
    const Step* current = nullptr;
    // The host's outfit list once a script has set it: count and locked.
    std::optional<std::pair<int, int>> outfits;

    explicit Impl(SessionOptions o) : options(std::move(o)) {}

    // Read by SetUp and written by Finish, which is how a later run on the same data folder picks
    // up the host's state.
    std::string StateFile() const { return options.dataFolder + "/devhost/host_state.json"; }
    // The saved record that Expect and Summary read back. For user 42 it is 42.json in the user
    // folder under the data folder.
    std::string UserFile() const {
        return options.dataFolder + "/" + kUserFolder + "/" + std::to_string(options.userId) +
               ".json";
    }

    // The order counts. The folders exist before the log file is opened in one of them, the clock
    // is published before the host gets a function that reads it, and the host's state is loaded
    // before lastClock is used to pick the start time. The runtime comes before the device service
    // that is fetched from it.
    void SetUp() {
        fs::create_directories(options.dataFolder + "/devhost");
        fs::create_directories(options.dataFolder + "/cache");
        fs::create_directories(options.outputFolder);
        log.OpenFile(options.outputFolder + "/session.log");

        gClock.store(&clock);
        host = std::make_unique<DevHost>(
            backend, log, [] { return UnixNowMs() / 1000; }, options.userId);
        // The thread that builds the session becomes the main thread for the log, so Run, which
        // drives the frames, belongs on the same one.
        Engine::Log::SetMainThread(std::this_thread::get_id());
        logSubscription = Engine::Log::AddListener(
            [this](const Engine::LogMessage& message) { OnEngineLog(message); });
        bool resumed = host->LoadState(StateFile());
        // A second run starts after the first one's last second, whatever the
        // real clock says, so stamps of the two runs never collide.
        int64_t realNowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        // lastClock counts seconds, hence the factor. If the last run ended at second
        // 1,700,000,100 and the real clock shows 1,700,000,050,000 ms, the larger value,
        // 1,700,000,101,000, becomes the base. Once the real clock is past that, the real time is
        // used.
        gUnixBaseMs.store(std::max(realNowMs, (host->lastClock() + 1) * 1000));
        Utility::TimeStampUtil::SetNowSourceForTesting(&ModuleNow);

        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{
            .clock = &clock,
            .persistentDataPath = options.dataFolder,
            .streamingAssetsPath = options.contentFolder,
            .temporaryCachePath = options.dataFolder + "/cache",
            .version = options.version,
        });
        Gfx::RegisterAssetLoaders();
        // Half a phone screen keeps software drawing quick.
        Gfx::DeviceService::SetDefaultOptions(
            Gfx::DeviceOptions{.screenWidth = 540, .screenHeight = 1170});
        // A phone has its GPU before the first scene: materials made while
        // a scene loads find their shaders.
        runtime->Service<Gfx::DeviceService>();
        // The mock server below is built from the catalog's assets, so the root must be set first.
        Assets::Catalog::Current().SetRoot(options.contentFolder);
        server = Utility::API::Mock::MockServer::FromAssets(Assets::Catalog::Current());
        host->SetServer(server.get());
        // The host needs its server before it can replay, so this follows SetServer. A count of
        // zero logs nothing.
        if (size_t replayed = host->ReplayServerChanges())
            log.Line("session", "the mock server took again the " + std::to_string(replayed) +
                                    " changes of earlier runs");
        host->Install();

        log.Line("session", "run " + std::to_string(host->runNumber()) + " on this data folder" +
                                (resumed ? " (the host's tasks carried over)" : " (fresh host)"));
    }

    // Sorts the engine's messages as they come, on whichever thread logged them. An error either
    // ticks off an expectation or lands in moduleErrors, which makes CheckEnd fail the run. While
    // the host is offline errors do neither, so an ExpectError step is not met by an error logged
    // during that time.
    void OnEngineLog(const Engine::LogMessage& message) {
        const bool isError =
            message.type == Engine::LogType::Error || message.type == Engine::LogType::Exception;
        // Failed server calls are what an offline host asks for.
        if (isError && !(host && host->offline())) {
            std::lock_guard lock(errorMutex);
            // The loop does not stop at the first match: with the expected texts "sync" and
            // "timeout", the message "sync timeout" marks both as seen. Seen expectations stay in
            // the list, so repeats of the same error are accepted too.
            bool expected = false;
            for (ExpectedError& error : expectedErrors)
                if (message.condition.find(error.text) != std::string::npos)
                    expected = error.seen = true;
            if (!expected) moduleErrors.push_back(message.condition);
        }
        // Main-thread messages reach the host through the module's Logger
        // once it runs; the rest are shown here.
        if (!message.onMainThread || !loggerForwards.load())
            log.Line("log", std::string(Engine::LogTypeName(message.type)) + ": " +
                                SessionLog::Shorten(message.condition, 300));
    }

    // ---- time

    double dt() const { return 1.0 / options.fps; }

    // All simulated time passes through here, one frame of 1/fps seconds at a time, with the
    // host's jobs run after the module's frame. An exception from the loop becomes a StepFailure;
    // one from the host's jobs reaches Run as it is.
    void Frame() {
        try {
            runtime->loop().Frame(dt());
        } catch (const std::exception& e) {
            throw StepFailure(std::string("a frame failed: ") + e.what());
        }
        host->RunHostJobs();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Rounds up and gives at least one frame: at 30 fps, 0.11 s is 3.3 and becomes 4 frames, and 0
    // s becomes 1. Taking off 1e-9 first keeps a product that floating point leaves just above a
    // whole number from costing an extra frame.
    int FramesFor(double seconds) const {
        return std::max(1, static_cast<int>(std::ceil(seconds * options.fps - 1e-9)));
    }

    // Tests the condition before each frame, so one that already holds costs no frame, and once
    // more after the last frame, so a change made by that frame still counts. Returns false on
    // timeout and leaves the failure message to the caller.
    template <class Condition>
    bool RunUntil(Condition condition, double timeout) {
        const int most = FramesFor(timeout);
        for (int i = 0; i < most; ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }

    // Frames until no request waits for its answer and neither side has
    // done anything for a while.
    void Settle(const std::string& what, double timeout = kSettleTimeout) {
        // At 60 fps a settled state takes 60 quiet frames in a row, out of at most 5400 with the
        // default timeout. Even an idle module therefore uses up a simulated second per call.
        const int quietNeeded = FramesFor(kQuietSeconds);
        const int most = FramesFor(timeout);
        int quiet = 0;
        // Read before the first frame, so that whatever a freshly posted call sets off in that
        // frame shows up as a change.
        uint64_t last = host->activity();
        for (int i = 0; i < most; ++i) {
            Frame();
            uint64_t now = host->activity();
            // An unchanged counter alone is not enough: while a request waits for a slow answer
            // nothing else may happen, and the step would end too early. One busy frame starts the
            // count again from zero.
            if (now == last && host->OutstandingRequests() == 0) {
                if (++quiet >= quietNeeded) return;
            } else {
                quiet = 0;
            }
            last = now;
        }
        throw StepFailure(what + ": still busy after " + std::to_string(int(timeout)) +
                          " s of simulated time (" + std::to_string(host->OutstandingRequests()) +
                          " requests waiting for their answer)");
    }

    // ---- steps

    void NeedStarted(const Step& step) {
        if (!started)
            throw StepFailure(step.text + ": the module is not started (use start first)");
    }

    // Carries out one step. Language, Tasks, Complete and Outfits also work before Start: they
    // then change what the session and the host hold, and Start passes the language, the open
    // tasks and the outfits on. Steps that have to reach the running module call NeedStarted
    // first, so a script in the wrong order fails with a clear message.
    void Execute(const Step& step) {
        current = &step;
        log.Line("step", "line " + std::to_string(step.line) + ": " + step.text);
        switch (step.kind) {
            case StepKind::Start:
                Start(step);
                break;
            case StepKind::Language:
                host->SetLanguage(step.name);
                if (started) {
                    // The functions given to Post here and below capture copies of their
                    // arguments, so they do not depend on the step or on locals still being there
                    // when the host runs them.
                    host->Post("setLanguageCode(\"" + step.name + "\")",
                               [code = step.name](const Java::Object& api) {
                                   api.Call<void>("setLanguageCode", code);
                               });
                    Settle(step.text);
                }
                break;
            case StepKind::TutorialFinished:
                NeedStarted(step);
                host->Post("setTutorialScriptIsFinished(\"" + step.name + "\", " +
                               (step.flag ? "true" : "false") + ")",
                           [name = step.name, flag = step.flag](const Java::Object& api) {
                               api.Call<void>("setTutorialScriptIsFinished", name, flag);
                           });
                Settle(step.text);
                break;
            case StepKind::Tasks:
                host->AddTasks(step.number, step.secondNumber);
                if (started) PushTasks(false, step.text);
                break;
            case StepKind::Complete:
                Complete(step);
                break;
            case StepKind::Sync:
                NeedStarted(step);
                host->Post("syncAll()", [](const Java::Object& api) { api.Call<void>("syncAll"); });
                Settle(step.text);
                break;
            case StepKind::Scene:
                NeedStarted(step);
                SwitchScene(step);
                break;
            case StepKind::Screenshot:
                NeedStarted(step);
                Screenshot(step);
                break;
            case StepKind::Wait:
                // A frame count takes precedence over seconds, and a step with neither runs one
                // frame. There is no settling here, so a script can stop in the middle of an
                // animation or a request.
                Frames(step.frames > 0 ? step.frames : FramesFor(step.seconds));
                break;
            case StepKind::BuyIsland:
                NeedStarted(step);
                BuyIsland(step);
                break;
            case StepKind::Answer:
                // Every word other than "ok" and "cancel" ends up as None.
                host->SetAnswer(step.name, step.answer == "ok"       ? DevHost::Answer::Ok
                                           : step.answer == "cancel" ? DevHost::Answer::Cancel
                                                                     : DevHost::Answer::None);
                break;
            case StepKind::Offline:
                host->SetOffline(step.flag);
                break;
            case StepKind::Expect:
                Expect(step);
                break;
            case StepKind::Back:
                NeedStarted(step);
                Back(step);
                break;
            case StepKind::Outfits:
                outfits = std::pair{step.number, step.secondNumber};
                if (started) PushOutfits(step.text);
                break;
            case StepKind::TapBall:
            case StepKind::DoubleTapBall:
                NeedStarted(step);
                TapBall(step);
                break;
            case StepKind::PressMascot: {
                NeedStarted(step);
                std::string why;
                // The finders in SessionTouches give either a point or, in why, the reason there
                // is none. The point is looked up just before the touch, after earlier steps have
                // run their frames, so it fits the current layout.
                std::optional<Engine::Vector2> at = SessionTouches::Mascot(why);
                if (!at) throw StepFailure(step.text + ": " + why);
                Touch(*at, kLongPressSeconds);
                Settle(step.text);
                break;
            }
            case StepKind::Click: {
                NeedStarted(step);
                std::string why;
                std::optional<Engine::Vector2> at = SessionTouches::Button(step.name, why);
                if (!at) throw StepFailure(step.text + ": " + why);
                Touch(*at, 0);
                Settle(step.text);
                break;
            }
            case StepKind::ExpectError: {
                // Covers errors from this step on. One logged earlier has already been put in
                // moduleErrors and still fails the run, so the script has to place this step
                // before the one that causes the error.
                std::lock_guard lock(errorMutex);
                expectedErrors.push_back({step.name, &step});
                break;
            }
        }
    }

    // Brings the module up once per session. Services are registered first, then the back key and
    // the scenes, then the first calls are posted, and after that the game object is built whose
    // components run the module. Tasks and outfits wait until the module has reported ready.
    void Start(const Step& step) {
        if (started) throw StepFailure(step.text + ": the module is already started");
        // Registrations of the layers above the app core, before the
        // container is first read.
        Tutorial::TutorialServices::Provide();
        UiServices::Provide();
        HomeScene::HomeServices::Provide();
        IslandScene::IslandServices::Provide();
        ChestScene::ChestServices::Provide();
        Utility::MainThreadDispatcher::worker();

        DIContainer& container = DIContainer::instance();
        Bridge::BridgeHolder* holder = container.GetObject<Bridge::BridgeHolder>();
        // The holder supplies the client that the back key registers with, and the host needs a
        // client of its own before calls into the module make sense, so the start stops here if
        // either is missing.
        if (!holder || !host->HasClient())
            throw StepFailure(step.text + ": the module did not register its client");
        Navigation::NavigationBackKey::Register(holder->GetClient());
        // The content scenes, loaded by name on the host's scene switches.
        HomeScene::HomeScenes::Register();
        IslandScene::IslandScenes::Register();
        ChestScene::ChestScenes::Register();

        // What a device tells the module as soon as its view exists.
        const std::string language = host->language();
        host->Post(
            "setDeviceInfo({\"scaleFactor\":2,\"topPadding\":24,\"bottomPadding\":16,"
            "\"storeType\":2})",
            [](const Java::Object& api) {
                api.Call<void>("setDeviceInfo",
                               std::string(R"({"scaleFactor":2,"topPadding":24,)"
                                           R"("bottomPadding":16,"storeType":2})"));
            });
        host->Post("setLanguageCode(\"" + language + "\")", [language](const Java::Object& api) {
            api.Call<void>("setLanguageCode", language);
        });

        Engine::GameObject& object = Engine::World::Current().CreateGameObject("GameManager");
        GameManager& gameManager = object.AddComponent<GameManager>();
        // No frame has run since the component was added, so the palette is in place before the
        // first one.
        gameManager.colors = palette;
        object.AddComponent<Logger>();
        // Sound effects play over its source pool; everything mixed goes to
        // session.wav in the output folder.
        GameAudioPlayer& audio = object.AddComponent<GameAudioPlayer>();
        audio.audioSourceCount = 4;
        Audio::SoftwareMixer::Current().EmplaceSink<Audio::WavFileSink>(options.outputFolder +
                                                                       "/session.wav");
        // The first scene also holds the overlay that hides scene changes.
        if (Engine::Scene* first = Engine::World::Current().GetActiveScene())
            TransitionOverlay::Create(*first);
        // Set after the Logger component exists; until then OnEngineLog writes main-thread
        // messages itself and none are lost in between.
        loggerForwards.store(true);
        started = true;

        // The frames run here are the module's first, so the calls posted above and the start of
        // the game object play out during this wait.
        if (!RunUntil([this] { return host->Count("onReady") > 0; }, kReadyTimeout))
            throw StepFailure(step.text + ": the module did not report ready within " +
                              std::to_string(int(kReadyTimeout)) + " s");
        log.Line("session", "the module is ready");
        // Covers tasks carried over from an earlier run as well as those added by steps before
        // this one. With no open tasks the module gets no setTasks call at all.
        if (host->OpenTaskCount() > 0) PushTasks(false, step.text);
        if (outfits) PushOutfits(step.text);
        Settle(step.text);
    }

    // Reads outfits without a check, so callers must have set it first. The JSON is built from the
    // count and the locked number kept there.
    void PushOutfits(const std::string& what) {
        const std::string json = DevHost::OutfitsJson(outfits->first, outfits->second);
        host->Post("setOutfits(" + json + ")",
                   [json](const Java::Object& api) { api.Call<void>("setOutfits", json); });
        Settle(what);
    }

    // ---- touches: one finger through the touch input, as on a device

    // Down, held for `seconds` (at least a frame), up.
    void Touch(Engine::Vector2 at, double seconds) {
        Input::InputSource& input = Input::Touch::Current().source();
        input.PushTouch(0, Input::TouchPhase::Began, at);
        // Frames have to run between down and up, or both would fall into the same frame. At 60
        // fps a 0.7 s press holds the finger for 42 frames, and a tap with 0 seconds for one. The
        // frame after the up lets the release be handled before another touch begins.
        Frames(FramesFor(seconds));
        input.PushTouch(0, Input::TouchPhase::Ended, at);
        Frame();
    }

    void TapBall(const Step& step) {
        // Scripts count balls from 1 and the host's list from 0, so ball 3 is index 2. The index
        // is turned into the task's id, by which the ball is then found on the screen.
        std::optional<int32_t> id = host->OpenTaskId(static_cast<size_t>(step.number - 1));
        if (!id)
            throw StepFailure(step.text + ": the host has only " +
                              std::to_string(host->OpenTaskCount()) + " open tasks");
        std::string why;
        std::optional<Engine::Vector2> at = SessionTouches::Ball(*id, why);
        if (!at) throw StepFailure(step.text + ": " + why);
        log.Line("session", std::string(step.kind == StepKind::TapBall ? "tap" : "double tap") +
                                " on the ball of task " + std::to_string(*id));
        Touch(*at, 0);
        if (step.kind == StepKind::DoubleTapBall) {
            // At 60 fps this adds 6 frames to the one Touch runs after lifting the finger, so the
            // second down comes 7 frames, about 0.12 s, after the up. Calling Settle here instead
            // would take at least a second and turn the double tap into two single ones. The
            // second tap uses the point found before the first.
            Frames(FramesFor(kDoubleTapGapSeconds));
            Touch(*at, 0);
        }
        Settle(step.text);
    }

    // Sends the whole list of open tasks, not just what changed. The JSON and the session id are
    // taken now, so the module gets the list as it stood when the call was posted.
    void PushTasks(bool withCompleteAnimation, const std::string& what) {
        const std::string json = host->OpenTasksJson();
        const int32_t sessionId = host->sessionId();
        host->Post("setTasks(" + std::to_string(host->OpenTaskCount()) + " open tasks, " +
                       (withCompleteAnimation ? "true" : "false") + ", " +
                       std::to_string(sessionId) + ")",
                   [json, withCompleteAnimation, sessionId](const Java::Object& api) {
                       api.Call<void>("setTasks", json, withCompleteAnimation, sessionId);
                   });
        Settle(what);
    }

    void Complete(const Step& step) {
        // Checked before anything changes, so a step that asks for too many tasks completes none
        // of them.
        if (host->OpenTaskCount() < static_cast<size_t>(step.number))
            throw StepFailure(step.text + ": the host has only " +
                              std::to_string(host->OpenTaskCount()) + " open tasks");
        std::vector<HostTask> done = host->CompleteTasks(step.number);
        int energy = 0;
        // This sum is for the log line alone and is not sent. Three tasks with one great ball
        // among them show as 1 + 2 + 1 = 4 energy.
        for (const HostTask& task : done)
            energy += task.isGreatBall ? 2 : 1;
        log.Line("host", "completed " + std::to_string(done.size()) + " tasks (" +
                             std::to_string(energy) + " energy)" +
                             (started ? "" : " while the module is not running"));
        if (!started) return;
        const std::string json = DevHost::TasksJson(done);
        // The finished tasks go out first, then PushTasks sends the remaining list with the
        // animation flag set. No frames are run between the two posts, and the settling inside
        // PushTasks covers both.
        host->Post("convertToEnergy(" + std::to_string(done.size()) + " tasks)",
                   [json](const Java::Object& api) { api.Call<void>("convertToEnergy", json); });
        PushTasks(true, step.text);
    }

    void SwitchScene(const Step& step) {
        try {
            // Asked for just to see whether it is registered; the result is dropped. A missing
            // scene manager or an unregistered scene is logged as a skip and does not fail the
            // script.
            DIContainer::instance().GetObject<ISceneManager>();
        } catch (const DIContainer::KeyNotFoundException&) {
            log.Line("skip", step.text + ": this build has no scene switching yet");
            return;
        }
        if (!Engine::SceneRegistry::IsRegistered(SceneName(step.number))) {
            log.Line("skip",
                     step.text + ": this build has no " + SceneName(step.number) + " scene yet");
            return;
        }
        // For a scene already on show the call is still made, but no new onSceneLoaded is waited
        // for, as that wait could run into the timeout. Settling is enough.
        if (shownScene == step.number) {
            host->Post("switchScene(" + std::to_string(step.number) + ")",
                       [scene = step.number](const Java::Object& api) {
                           api.Call<void>("switchScene", static_cast<int32_t>(scene));
                       });
            Settle(step.text);
            log.Line("session", std::string(SceneName(step.number)) + " was already shown");
            return;
        }
        // Taken before the call is posted, so loads from earlier steps cannot satisfy the wait:
        // with 2 loads so far it ends at the third.
        const size_t loadedBefore = host->Count("onSceneLoaded");
        host->Post("switchScene(" + std::to_string(step.number) + ")",
                   [scene = step.number](const Java::Object& api) {
                       api.Call<void>("switchScene", static_cast<int32_t>(scene));
                   });
        if (!RunUntil([&] { return host->Count("onSceneLoaded") > loadedBefore; }, kSceneTimeout))
            throw StepFailure(step.text + ": the scene did not load within " +
                              std::to_string(int(kSceneTimeout)) + " s");
        // A load alone does not prove the switch worked, so the scene number the module reported
        // must match the one asked for. shownScene changes after that check, and a failed switch
        // leaves it as it was.
        auto loaded = host->LastCall("onSceneLoaded");
        if (!loaded || loaded->args.empty() || loaded->args[0].Get<int32_t>() != step.number)
            throw StepFailure(step.text + ": the host was told another scene loaded");
        shownScene = step.number;
        Settle(step.text);
    }

    // The back key waits on its own thread until the main thread has popped,
    // so the frames go on meanwhile.
    void Back(const Step& step) {
        Java::Object api = host->api();
        std::atomic<bool> done{false};
        // Plain variables are enough here: the presser writes them before it ends, and they are
        // read after the join.
        bool popped = false;
        std::string error;
        Engine::FrameLoop& loop = runtime->loop();
        // Counted before the thread starts; otherwise the press might already be in the number and
        // its arrival would go unnoticed.
        const size_t postsBefore = loop.PendingPosts();
        std::thread presser([&] {
            try {
                popped = api.Call<bool>("onBackButtonClick");
            } catch (const std::exception& e) {
                // An exception that left the thread's function would end the process, so its text
                // is carried over and thrown as a step failure on the main thread.
                error = e.what();
            }
            done.store(true);
        });
        // The next frame starts only once the press is queued for the main
        // thread, so the session does not depend on how fast that thread is.
        // Likewise the frame after the one that pops waits for the answer.
        auto waitReal = [&](const std::function<bool()>& ready) {
            // Measured in real time because the other thread does not follow the simulated clock.
            // After 5 seconds the wait gives up without failing, and RunUntil below decides
            // whether the answer came.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!ready() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        };
        // The first half of the condition covers a press that returns or fails without queuing
        // anything for the main thread; there would be no new post to wait for.
        waitReal([&] { return done.load() || loop.PendingPosts() > postsBefore; });
        const size_t loadedBefore = host->Count("onSceneLoaded");
        if (!done.load()) {
            Frame();
            waitReal([&] { return done.load(); });
        }
        bool answered = RunUntil([&] { return done.load(); }, kSceneTimeout);
        presser.join();
        if (!answered) throw StepFailure(step.text + ": the back key got no answer");
        if (!error.empty()) throw StepFailure(step.text + ": onBackButtonClick failed: " + error);
        log.Line("host", std::string("onBackButtonClick() -> ") + (popped ? "true" : "false"));
        Settle(step.text);
        // Going back may load another scene. shownScene has to follow it, or the next switch would
        // compare with the wrong scene and unnamed screenshots would carry the wrong name. If no
        // scene was loaded it stays as it is.
        if (host->Count("onSceneLoaded") > loadedBefore) {
            auto loaded = host->LastCall("onSceneLoaded");
            if (loaded && !loaded->args.empty()) shownScene = loaded->args[0].Get<int32_t>();
        }
    }

    void Screenshot(const Step& step) {
        if (!shownScene) {
            log.Line("skip", step.text + ": no content scene is shown");
            return;
        }
        // Counts named shots as well, so the numbers tell the position among all shots taken:
        // after an unnamed first and a named second one, the next unnamed file starts with "03-".
        ++screenshots;
        char number[16];
        std::snprintf(number, sizeof number, "%02d", screenshots);
        const std::string file =
            (step.name.empty() ? std::string(number) + "-" + SceneName(*shownScene) : step.name) +
            ".png";
        Gfx::Device* device = Gfx::Device::TryCurrent();
        // With no current device yet, the one from the runtime's device service is used, and the
        // frame below draws on it before the capture.
        if (!device) device = &runtime->Service<Gfx::DeviceService>().device();
        // A frame drawn with the device in place.
        Frame();
        if (!Gfx::ScreenCapture::CaptureScreenshot(options.outputFolder + "/" + file))
            throw StepFailure(step.text + ": the screenshot could not be written");
        log.Line("shot", file + " (" + std::to_string(device->screenWidth()) + "x" +
                             std::to_string(device->screenHeight()) + ")");
    }

    void BuyIsland(const Step& step) {
        DIContainer& container = DIContainer::instance();
        // The prices may be absent, in which case the list of islands on sale stays empty and the
        // step fails with "on sale: none".
        auto prices = container.GetObject<GemProductManager>()->GemProductStatus().Value();
        std::optional<SaveSystem::IslandProduct> product;
        std::string onSale;
        if (prices)
            for (const SaveSystem::IslandProduct& item : prices->islandProducts) {
                // The loop goes on after a match so that the failure message can list every island
                // on sale. If an island were listed twice, the later entry would be bought.
                onSale += (onSale.empty() ? "" : ", ") + std::to_string(item.islandId);
                if (item.islandId == step.number) product = item;
            }
        if (!product)
            throw StepFailure(step.text + ": island " + std::to_string(step.number) +
                              " is not on sale (on sale: " + (onSale.empty() ? "none" : onSale) +
                              "; a sync fetches the prices)");
        log.Line("session", "buying island " + std::to_string(product->islandId) + ": product " +
                                std::to_string(product->productId) + " for " +
                                std::to_string(product->price) + " gems");
        // As the island select screen does: the player confirms in the host's
        // dialog, then the purchase, then the user and island syncs.
        Utility::ConfirmDialog dialog(
            "Unlock this island for " + std::to_string(product->price) + " gems?", "Unlock",
            "Cancel", "Island " + std::to_string(product->islandId));
        std::optional<bool> confirmed;
        Await<bool>(container.GetObject<Utility::DialogManager>()->Show(dialog),
                    step.text + ": the confirm dialog", [&](bool value) { confirmed = value; });
        // A stream that ends without a value counts as a refusal, like an explicit no. Declining
        // is a valid outcome: the step settles and passes with nothing bought.
        if (!confirmed.value_or(false)) {
            log.Line("session", "the player declined the purchase");
            Settle(step.text);
            return;
        }
        // Await returns once a stream has ended without an error, so the user sync starts after
        // the purchase is through and the island sync after the user sync. A failure in one of
        // them leaves out the rest.
        Await<Rx::Unit>(container.GetObject<IslandManager>()->PurchaseIsland(
                            product->islandId, product->productId, product->price),
                        step.text + ": the purchase");
        SyncManager& sync = *container.GetObject<SyncManager>();
        Await<Rx::Unit>(sync.SyncUserStatus(options.userId, true, std::nullopt),
                        step.text + ": the user sync");
        Await<Rx::Unit>(sync.SyncIslandStatus(product->islandId), step.text + ": the island sync");
        Settle(step.text);
    }

    // Frames until the stream ends; its error, or no end within the
    // timeout, fails the step.
    template <class T>
    void Await(const Rx::Observable<T>& stream, const std::string& what,
               std::function<void(const T&)> onValue = {}) {
        struct State {
            bool ended = false;
            std::string error;
        };
        // Shared with the callbacks so that a stream which ends after this call has timed out
        // still finds the state alive.
        auto state = std::make_shared<State>();
        stream.Subscribe(
            [onValue](const T& value) {
                if (onValue) onValue(value);
            },
            [state](const Rx::Error& e) {
                state->error = Engine::Log::Describe(e);
                state->ended = true;
            },
            [state] { state->ended = true; });
        // A stream that ends during Subscribe passes at once without a frame. An error also sets
        // ended, so a failed stream is reported below without waiting for the timeout.
        if (!RunUntil([state] { return state->ended; }, kSettleTimeout))
            throw StepFailure(what + " did not end within " + std::to_string(int(kSettleTimeout)) +
                              " s (" + std::to_string(host->OutstandingRequests()) +
                              " requests waiting for their answer)");
        if (!state->error.empty()) throw StepFailure(what + " failed: " + state->error);
    }

    // Reads the file anew each time, so it shows what the module has really saved, not what it
    // holds in memory. A missing file and one that does not parse both give null, which callers
    // tell apart from a record with is_object.
    Json::Value SavedUser() {
        std::optional<std::string> text = Engine::ReadFileText(UserFile());
        if (!text) return Json::Value();
        try {
            return Json::Parse(*text);
        } catch (const std::exception&) {
            return Json::Value();
        }
    }

    // The field as the script names it.
    static std::string ScriptField(const Step& step) {
        // Cuts out the second word: in "expect keys 3" the spaces are at 6 and 11, so 4 characters
        // from position 7 give "keys". Without a second space the rest of the text is taken.
        auto space = step.text.find(' ');
        auto next = step.text.find(' ', space + 1);
        return step.text.substr(space + 1, next - space - 1);
    }

    // Compares one field of the saved record with the script and runs no frames, so it relies on
    // the steps before it having let the module finish saving.
    void Expect(const Step& step) {
        Json::Value user = SavedUser();
        if (!user.is_object())
            throw StepFailure(step.text + ": no readable saved user record (" +
                              std::string(kUserFolder) + "/" + std::to_string(options.userId) +
                              ".json)");
        // A field of the wrong type is treated like an absent one: a "3" saved as a string is
        // reported as missing.
        auto number = [&](const char* key) -> std::optional<int64_t> {
            if (!user.contains(key) || !user[key].is_number_integer()) return std::nullopt;
            return user[key].get<int64_t>();
        };
        auto check = [&](const char* key) {
            std::optional<int64_t> value = number(key);
            if (!value || *value != step.number)
                throw StepFailure(step.text + ": the saved user record has " + ScriptField(step) +
                                  " " + (value ? std::to_string(*value) : std::string("missing")));
        };
        switch (step.field) {
            case ExpectField::Keys:
                check("keysLeft");
                break;
            case ExpectField::Energy:
                check("energy");
                break;
            case ExpectField::Gems:
                check("gemAmount");
                break;
            case ExpectField::CurrentIsland:
                check("currentIslandId");
                break;
            case ExpectField::UnlockedIslands: {
                std::vector<int> saved;
                if (user.contains("unlockedIslandIds") && user["unlockedIslandIds"].is_array())
                    for (const Json::Value& id : user["unlockedIslandIds"])
                        if (id.is_number_integer()) saved.push_back(id.get<int>());
                // Compared as sequences, so the order counts: a saved [2,1] does not match an
                // expected [1,2]. Entries that are not integers were left out above, but the
                // message shows the list as saved.
                if (saved != step.numbers)
                    throw StepFailure(step.text + ": the saved user record has unlocked islands " +
                                      ListText(user.value("unlockedIslandIds", Json::Value())));
                break;
            }
        }
        log.Line("check", step.text + ": ok");
    }

    // ---- the end

    void Summary() {
        // Also written after a failed step or a module that never started, so each part copes with
        // a missing record, missing calls and an empty folder.
        log.Plain("---- summary");
        Json::Value user = SavedUser();
        if (user.is_object()) {
            log.Plain("user " + std::to_string(options.userId) + ": gems " +
                      Json::Dump(user.value("gemAmount", Json::Value())) + ", energy " +
                      Json::Dump(user.value("energy", Json::Value())) + ", keys " +
                      Json::Dump(user.value("keysLeft", Json::Value())) + ", unlocked islands " +
                      ListText(user.value("unlockedIslandIds", Json::Value())) +
                      ", current island " +
                      Json::Dump(user.value("currentIslandId", Json::Value())) + ", seen islands " +
                      ListText(user.value("seenIslandIds", Json::Value())));
        } else {
            log.Plain("user " + std::to_string(options.userId) + ": no readable saved record");
        }
        // Every saved file, by its path under the data folder.
        std::vector<std::string> files;
        std::error_code ec;
        // With the error code the walk simply ends when a folder cannot be read, instead of
        // throwing and taking the rest of the summary with it.
        for (auto it = fs::recursive_directory_iterator(options.dataFolder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::string relative = fs::relative(it->path(), options.dataFolder).generic_string();
            // A match at position 0 means the path starts with that folder. These hold the host's
            // own state, the cache and the run's output, not what the module saved.
            if (relative.rfind("devhost/", 0) == 0 || relative.rfind("cache/", 0) == 0 ||
                relative.rfind("output/", 0) == 0)
                continue;
            files.push_back(relative + " (" + std::to_string(it->file_size()) + " bytes)");
        }
        // The order in which a folder is walked is unspecified; sorting keeps the summaries of two
        // runs comparable.
        std::sort(files.begin(), files.end());
        log.Plain("saved files:");
        for (const std::string& file : files)
            log.Plain("  " + file);
        size_t requests = host->Requests().size();
        log.Plain("host calls: " + std::to_string(host->Calls().size()) +
                  ", requests: " + std::to_string(requests));
        // What the host shows, as the module last left it.
        auto lastFlag = [this](const char* method) -> std::string {
            auto call = host->LastCall(method);
            // A method that was not called, was called without arguments, or got something other
            // than a bool first shows as "never set", which keeps it apart from "off".
            if (!call || call->args.empty() || !call->args[0].TryGet<bool>()) return "never set";
            return *call->args[0].TryGet<bool>() ? "on" : "off";
        };
        log.Plain(std::string("bottom panel ") + lastFlag("setBottomPanelVisibility") +
                  ", loading view " + lastFlag("setLoadingViewEnable") + ", touches " +
                  lastFlag("setTouchEventEnable"));
        // The map keeps the names sorted, so the text does not depend on the order of the events.
        // Two events named "open" show as "open x2".
        std::map<std::string, int> events;
        for (const Java::RecordedCall& call : host->Calls())
            if (call.method == "logAnalyticsEvent" && !call.args.empty())
                if (const auto* name = call.args[0].TryGet<std::string>()) ++events[*name];
        std::string eventText;
        for (const auto& [name, count] : events)
            eventText += (eventText.empty() ? "" : ", ") + name + " x" + std::to_string(count);
        log.Plain(
            "notifications scheduled: " + std::to_string(host->Count("scheduleNotification")) +
            ", analytics events: " + (eventText.empty() ? "none" : eventText) +
            ", tutorials completed: " + std::to_string(host->Count("completeTutorial")));
    }

    // Returns the first problem found, or an empty text for a good run. Unanswered requests come
    // first, then failed host calls, expected errors that did not come, and unexpected module
    // errors. Run asks for it when the steps themselves passed, so it does not replace a step's
    // own message.
    std::string CheckEnd() {
        for (const SentRequest& request : host->Requests())
            if (!request.answered)
                return "request #" + std::to_string(request.number) + " " + request.name +
                       " never got an answer";
        std::vector<std::string> hostErrors = host->Errors();
        if (!hostErrors.empty()) return "a host call into the module failed: " + hostErrors.front();
        std::lock_guard lock(errorMutex);
        for (const ExpectedError& error : expectedErrors)
            if (!error.seen)
                return "line " + std::to_string(error.step->line) + ": " + error.step->text +
                       ": the module logged no such error";
        if (!moduleErrors.empty())
            return "the module logged " + std::to_string(moduleErrors.size()) +
                   " errors, the first: " + SessionLog::Shorten(moduleErrors.front(), 300);
        return {};
    }

    // Runs after failed scripts too, so the next run on this data folder carries on from where
    // this one stopped.
    void Finish() {
        // The process ends without tearing the runtime down: save the device
        // preferences as the engine does when the application quits.
        if (runtime) runtime->prefs().Save();
        host->SaveState(StateFile());
        host->WriteCalls(options.outputFolder + "/host_calls.jsonl");
    }
};

Session::Session(SessionOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {
    _impl->SetUp();
}

Session::~Session() {
    // The now source reads the clock inside _impl, which is destroyed after this body, so the
    // module is detached from it first.
    Utility::TimeStampUtil::SetNowSourceForTesting(nullptr);
}

// Plays the steps in order up to the first failure and returns 0 for a good run and 1 for a failed
// one.
int Session::Run(const std::vector<Step>& steps) {
    Impl& s = *_impl;
    try {
        for (const Step& step : steps)
            s.Execute(step);
        // Gives requests still on their way the chance to be answered; CheckEnd would otherwise
        // report them as unanswered.
        if (s.started) s.Settle("the end of the session");
    } catch (const StepFailure& failure) {
        _failure = s.current ? "line " + std::to_string(s.current->line) + ": " + failure.what()
                             : failure.what();
    } catch (const std::exception& e) {
        // Unlike a StepFailure, these messages do not know the script, so the step's text is added
        // to the line number.
        _failure =
            (s.current ? "line " + std::to_string(s.current->line) + ": " + s.current->text + ": "
                       : std::string()) +
            e.what();
    }
    if (_failure.empty()) _failure = s.CheckEnd();
    s.Summary();
    s.Finish();
    if (!_failure.empty()) {
        s.log.Plain("FAILED: " + _failure);
        return 1;
    }
    s.log.Plain("session complete");
    return 0;
}

}  // namespace Mirelo::DevHost
