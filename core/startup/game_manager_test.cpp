/*
 * Tests start-up, migration, notifications and host commands of GameManager against a recording
 * bridge and fake services. A test usually starts the module, calls the host API on the host's
 * thread, lets some frames pass so that the main thread handles the event, and then checks the
 * recorded calls, the fakes or the save files. Frames is therefore part of nearly every step:
 * without it the handlers have not run yet. Tests that compare counts take the number before the
 * action, because start-up itself already produces notifications and requests.
 */
#include "core/startup/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/startup/i_palette_asset.h"
#include "core/startup/i_shader_variant_collection.h"
#include "core/startup/start_up_test_fixture.h"
#include "foundation/events/analytics_event.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "foundation/utility/time_stamp_util.h"
#include "platform/engine/file_util.h"
#include "platform/engine/world.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo::Testing {
namespace {

using Json::Value;

// Counts the calls, so a test can tell one warm-up from none or several.
struct FakeShaders : IShaderVariantCollection {
    int warmed = 0;
    void WarmUp() override { ++warmed; }
};

// Counts the installs in the same way for the palette.
struct FakePalette : IPaletteAsset {
    int installed = 0;
    void Install() override { ++installed; }
};

// Adds two helpers to the start-up fixture. The parameterized suites below derive from it, so they
// start the module in the same way.
class GameManagerTest : public StartUpFixture {
  protected:
    void OnHost(const std::function<void()>& call) { OnHostThread(call); }

    // Each notification reaches the bridge as one JSON text in the first argument; this parses
    // them in sending order, so back() is the latest.
    std::vector<Value> Notifications() {
        std::vector<Value> sent;
        for (const auto& call : bridge->CallsTo("scheduleNotification"))
            sent.push_back(Json::Parse(call.args.at(0).Get<std::string>()));
        return sent;
    }
};

// Sets other paths first, so the final values can come only from the wake and not from an earlier
// test.
TEST_F(GameManagerTest, WakeStoresTheThreeDevicePaths) {
    SaveSystem::PersistencePaths::SetPersistentDataPath("/elsewhere/data");
    SaveSystem::PersistencePaths::SetStreamingAssetsPath("/elsewhere/assets");
    SaveSystem::PersistencePaths::SetTemporaryCachePath("/elsewhere/cache");
    Wake();
    EXPECT_EQ(GameManager::persistentDataPath(), runtime.application().persistentDataPath());
    EXPECT_EQ(GameManager::streamingAssetsPath(), runtime.application().streamingAssetsPath());
    EXPECT_EQ(GameManager::temporaryCachePath(), runtime.application().temporaryCachePath());
}

TEST_F(GameManagerTest, StartUpTellsTheHostItIsReadyAndOnlyThenStoresTheVersion) {
    auto shaders = std::make_shared<FakeShaders>();
    auto palette = std::make_shared<FakePalette>();
    std::string versionWhenReady;
    // Reads the stored version at the very moment of the ready call; that is how the order of the
    // two last steps becomes visible.
    onHostCall = [this, &versionWhenReady](const Java::RecordedCall& call) {
        if (call.method == "onReady") versionWhenReady = LastActiveVersion();
    };
    Wake();
    // Set between wake and the first frame: Start has not run yet and will find both.
    gameManager->shaderVariantCollection = shaders;
    gameManager->colors = palette;
    // The chain needs several frames, and how many is not fixed; the limit of 100 keeps a chain
    // that never gets ready from looping forever.
    for (int i = 0; i < 100 && !bridge->Count("onReady"); ++i)
        Frames(1);

    ASSERT_EQ(bridge->Count("onReady"), 1u);
    // "0.0.0" is the value when nothing is stored, so the version was written after the ready call
    // and not before.
    EXPECT_EQ(versionWhenReady, "0.0.0");
    EXPECT_EQ(LastActiveVersion(), runtime.application().version());
    EXPECT_EQ(shaders->warmed, 1);
    EXPECT_EQ(palette->installed, 1);
    EXPECT_EQ(screen.bound, 1);
    EXPECT_EQ(runtime.loop().targetFrameRate(), GameManager::kForegroundFrameRate);

    // The analytics forwarder exists from now on.
    Events::AnalyticsEventExtension::Log(Events::AnalyticsEvent("page_view"));
    // The count goes to 1 through the default store, which Awake provides, and the forwarder,
    // which the ready chain makes.
    EXPECT_EQ(bridge->Count("logAnalyticsEvent"), 1u);
}

TEST_F(GameManagerTest, StartUpLoadsTheLocalStateOfEveryStoreWhenTheServerIsAway) {
    WriteLocalState();
    // With the stored version equal to the current one Migrate returns at once, so the files just
    // written survive until the local load.
    Get<PlayerPrefsManager>().SetLastActiveVersion(runtime.application().version());
    tutorial.finished = true;  // else one energy makes a key
    GoOffline();
    StartUp();
    ASSERT_EQ(bridge->Count("onReady"), 1u);
    // The values checked from here on come from the files of WriteLocalState, as no server
    // answers.
    EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), 6);
    ASSERT_TRUE(Get<UserManager>().UserStatus().Value());
    EXPECT_EQ(Get<UserManager>().UserStatus().Value()->gemAmount, 7);
    ASSERT_TRUE(Get<IslandManager>().IslandStatus().Value());
    EXPECT_EQ(Get<IslandManager>().IslandStatus().Value()->visibleCharacterGids,
              (std::vector<int>{5}));
    EXPECT_EQ(Get<GemProductManager>().GemProductStatus().Value()->islandProducts.size(), 1u);
}

TEST_F(GameManagerTest, StartUpCallsTheHostInItsOrder) {
    WriteLocalState();
    Get<PlayerPrefsManager>().SetLastActiveVersion(runtime.application().version());
    StartUp();
    Frames(200);  // the background sync ends

    std::vector<std::string> calls;
    for (const auto& call : bridge->Calls())
        calls.push_back(call.method);
    // Gives the position of the first such call, or calls.size() when there is none. A method
    // never called therefore counts as later than everything.
    auto first = [&](const char* method) {
        return std::find(calls.begin(), calls.end(), method) - calls.begin();
    };
    const auto ready = first("onReady");
    // Rules out that case for the ready call, on which the comparisons below depend.
    ASSERT_LT(ready, static_cast<std::ptrdiff_t>(calls.size()));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "onReady"), 1);
    // The local loads ask for the user and the tasks completed since the last
    // sync before the server sync sends anything; it starts with the constants.
    EXPECT_LT(first("getUserId"), first("getCompletedTasks"));
    EXPECT_LT(first("getCompletedTasks"), first("sendRequest"));
    // A missing sendRequest would also pass the comparison above, so this makes sure that requests
    // were really sent.
    ASSERT_FALSE(NetworkUris().empty());
    EXPECT_EQ(NetworkUris().front(), "/gaming_constants");
    // Analytics reach the host only from the forwarder made just before the
    // ready call: the local user load's "island_count" never does, the
    // sync's does.
    EXPECT_GT(first("setUserProperty"), ready);
    EXPECT_GT(first("logAnalyticsEvent"), ready);
    // Completes the check against ready: the property was set after it and is not merely absent.
    EXPECT_LT(first("setUserProperty"), static_cast<std::ptrdiff_t>(calls.size()));
}

// The failing Init throws inside the ready chain, which skips both the ready call and the storing
// of the version.
TEST_F(GameManagerTest, AFailedAudioLoadStopsTheReadyChain) {
    audio.mode = FakeAudio::Mode::Fail;
    Wake();
    Frames(100);
    EXPECT_EQ(bridge->Count("onReady"), 0u);
    EXPECT_EQ(LastActiveVersion(), "0.0.0");
    EXPECT_TRUE(log.Contains("start-up stopped before the module was ready"));
}

// Covers the padding, with 10 above 9 in the middle part, and the largest value, 999999999, which
// still fits an int. Missing parts are not filled in: "2.9" packs to 2009 and "12" to 12.
TEST(GameManagerVersions, PackEachNumberIntoThreeDigits) {
    Engine::LogCapture log;
    struct Case {
        const char* text;
        int value;
    };
    for (Case c : {Case{"2.9.0", 2009000}, Case{"2.10.1", 2010001}, Case{"0.0.0", 0},
                   Case{"3.0.0", 3000000}, Case{"2.8.9", 2008009}, Case{"999.999.999", 999999999},
                   Case{"12", 12}, Case{"2.9", 2009}})
        EXPECT_EQ(GameManager::ProcessVersion(c.text), c.value) << c.text;
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

// Each text breaks one rule: no digits at all, text after a number, a part of 1000, a fourth part,
// a sign, a space, an empty part in the middle or at the end, and a number too large for int.
TEST(GameManagerVersions, TextsThatAreNotVersionsAreOlderThanEveryVersion) {
    for (const char* text : {"", "3.0.0-beta", "1.1000.0", "1.2.3.4", "a.b.c", "-1.0.0", "+1.0.0",
                             " 1.0.0", "1..0", "1.0.", "99999999999.0.0"}) {
        // A new capture for each text, so the count of one warning belongs to that text alone.
        Engine::LogCapture log;
        EXPECT_EQ(GameManager::ProcessVersion(text), -1) << '"' << text << '"';
        EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u) << '"' << text << '"';
    }
}

// One version pair; cleared is the expected result for the synced data.
struct MigrationCase {
    const char* name;
    const char* from;
    const char* current;
    bool cleared;
};

class GameManagerMigration : public GameManagerTest,
                             public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(GameManagerMigration, ClearsTheSyncedDataOfVersionsBelow290) {
    const MigrationCase c = GetParam();
    WriteLocalState();
    GameManager& manager = Wake();
    manager.SetEnabled(false);  // no start: only the migration runs
    // Only starts the clear, which is not awaited; the frames after it give the clear time to end.
    manager.Migrate(c.from, c.current);
    Frames(3);
    // The user store reloads after its clear and saves a fresh record.
    const bool userKept = Engine::ReadFileText(SavePath(kUserFolder, kUserId))
                              .value_or("")
                              .find(R"("gemAmount":7)") != std::string::npos;
    // The user file exists in both cases, so its content decides: the 7 gems of the prepared
    // record are either still there or not. The other stores are judged by whether their file
    // exists.
    EXPECT_EQ(!userKept, c.cleared);
    EXPECT_EQ(!SaveExists(kIslandFolder, 1), c.cleared);
    EXPECT_EQ(!SaveExists(kPricesFolder, 0), c.cleared);
    EXPECT_TRUE(SaveExists(kConstantsFolder, 0)) << "the constants are never cleared";
}

// "2.10.0" packs to 2010000 and is kept, although as plain text it would sort below "2.9.0".
// "1.0.0" is below the limit but equals the current version, so it is kept too. The unreadable one
// counts as -1 and is cleared.
INSTANTIATE_TEST_SUITE_P(Versions, GameManagerMigration,
                         ::testing::Values(MigrationCase{"older", "2.8.9", "3.0.0", true},
                                           MigrationCase{"firstRun", "0.0.0", "3.0.0", true},
                                           MigrationCase{"atTheLimit", "2.9.0", "3.0.0", false},
                                           MigrationCase{"newerMinor", "2.10.0", "3.0.0", false},
                                           MigrationCase{"sameVersion", "1.0.0", "1.0.0", false},
                                           MigrationCase{"unreadable", "3.0.0-beta", "3.1.0",
                                                         true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the migration through Start instead of calling it directly, so its place before the local
// load is tested as well.
TEST_F(GameManagerTest, AnUnreadableLastVersionClearsAndStartUpStillGetsReady) {
    WriteLocalState();
    Get<PlayerPrefsManager>().SetLastActiveVersion("3.0.0-beta");
    GoOffline();
    StartUp();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "3.0.0-beta"));
    EXPECT_EQ(bridge->Count("onReady"), 1u);
    // The prepared record had 7 gems; 0 means that a fresh record was loaded. Offline, the server
    // cannot have supplied the number.
    EXPECT_EQ(Get<UserManager>().UserStatus().Value()->gemAmount, 0)
        << "the local user record was cleared before the local load";
    EXPECT_EQ(LastActiveVersion(), runtime.application().version());
}

// One user record; secondsAhead counts from now and is negative for a time past. timed tells
// whether the chest time or 0 is expected.
struct ChestCase {
    const char* name;
    int keysLeft;
    int64_t secondsAhead;
    bool timed;
};

class GameManagerChestNotification : public GameManagerTest,
                                     public ::testing::WithParamInterface<ChestCase> {};

TEST_P(GameManagerChestNotification, FollowsEachPublishedUserRecord) {
    const ChestCase c = GetParam();
    StartUp();
    // The record published during start-up has already sent a notification, so only the difference
    // counts.
    const size_t before = Notifications().size();
    ASSERT_GE(before, 1u) << "the record published at start-up had its notification";

    auto record = std::make_shared<SaveSystem::UserSaveData>(kUserId);
    record->keysLeft = c.keysLeft;
    record->nextChestWithKeyAt = Utility::TimeStampUtil::NowInSeconds() + c.secondsAhead;
    const int64_t nextChest = record->nextChestWithKeyAt;
    Get<UserManager>().Update(record);
    Frames(2);

    std::vector<Value> sent = Notifications();
    // Exactly one more: each published record sends one notification, also when no chest is due.
    ASSERT_EQ(sent.size(), before + 1);
    const Value& notification = sent.back();
    EXPECT_EQ(notification["id"], "chest_openable");
    EXPECT_EQ(notification["title"], "text:notification_chest_title");
    EXPECT_EQ(notification["message"], "text:notification_chest_content");
    // Compared with the stored time and not with a new reading of the clock, which could have
    // moved on by a second.
    EXPECT_EQ(notification["notifyTime"].get<int64_t>(), c.timed ? nextChest : 0);
    EXPECT_TRUE(notification["deepLink"].is_null());
}

// The second case fails on the keys alone and the third on the time alone, so each half of the
// condition is tested by itself.
INSTANTIATE_TEST_SUITE_P(Records, GameManagerChestNotification,
                         ::testing::Values(ChestCase{"keysWaiting", 2, 3600, true},
                                           ChestCase{"noKeys", 0, 3600, false},
                                           ChestCase{"chestAlreadyOpenable", 2, -10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, AnInhabitantGetsANotificationOnlyWhenItAppearsLater) {
    StartUp();
    const size_t before = Notifications().size();
    const int64_t ahead = Utility::TimeStampUtil::NowInSeconds() + 7200;
    auto publish = [this](int gid, int64_t visibleSince) {
        SaveSystem::UnlockedInhabitantInfo info(gid, Json::DateTime::FromUnixTimeSeconds(0),
                                                Json::DateTime::FromUnixTimeSeconds(visibleSince));
        Get<Events::EventStore>().Publish(Events::Event{
            Events::EventNames::ScheduleInhabitantAppear, Events::EventValue(info), {}});
    };
    // Inhabitant 12 appears in two hours, 13 appeared a minute ago. Only the first may add a
    // notification, and its id shows which one it was.
    publish(12, ahead);
    publish(13, Utility::TimeStampUtil::NowInSeconds() - 60);
    Frames(2);

    std::vector<Value> sent = Notifications();
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back()["id"], "inhabitant_appear_12");
    // The "loc:" prefix shows that the text came from the localization service; the chest texts
    // carry "text:" because they come from the host directly.
    EXPECT_EQ(sent.back()["title"], "loc:notification_event_title");
    EXPECT_EQ(sent.back()["message"], "loc:notification_event_content");
    EXPECT_EQ(sent.back()["notifyTime"].get<int64_t>(), ahead);
}

TEST_F(GameManagerTest, TimeAndFrameRateFollowTheHostsLifeCycle) {
    StartUp();
    struct Step {
        const char* call;
        float timeScale;
        int frameRate;
    };
    // Each step changes what the one before left behind. pause keeps 120 frames per second, while
    // the background call also drops the rate to 1.
    for (Step step : {Step{"pause", 0, 120}, Step{"resume", 1, 120},
                      Step{"onAppEnteredBackground", 0, 1}, Step{"onAppEnterForeground", 1, 120}}) {
        // Called on the host's thread, so the change takes effect only in the frame that follows.
        OnHost([&] { api.Call<void>(step.call); });
        Frames(1);
        EXPECT_EQ(runtime.loop().timeScale(), step.timeScale) << step.call;
        EXPECT_EQ(runtime.loop().targetFrameRate(), step.frameRate) << step.call;
    }
}

TEST_F(GameManagerTest, HostCommandsReachTheirServices) {
    StartUp();
    // A sync requests the constants once, so counting that address counts the syncs. Start-up has
    // already made one, hence the count before the command.
    const size_t syncs = [this] {
        size_t n = 0;
        for (const auto& uri : NetworkUris())
            n += uri == "/gaming_constants";
        return n;
    }();
    // All commands are sent before a frame runs, so the two scene switches wait together and would
    // show if one held up the other.
    OnHost([&] {
        api.Call<void>("switchScene", int32_t{1});
        api.Call<void>("switchScene", int32_t{2});
        api.Call<void>("setIsStage", true);
        api.Call<void>("setLanguageCode", std::string("ar"));
        api.Call<void>("syncAll");
    });
    Frames(2);
    EXPECT_EQ(scenes.started, (std::vector<int32_t>{1, 2})) << "the second does not wait";
    EXPECT_TRUE(gameManager->isStage());
    ASSERT_FALSE(localization.codes.empty());
    // Looks at the last code only, as earlier ones may have been recorded before the command.
    EXPECT_EQ(localization.codes.back(), "ar");
    size_t after = 0;
    for (const auto& uri : NetworkUris())
        after += uri == "/gaming_constants";
    EXPECT_EQ(after, syncs + 1);
}

TEST_F(GameManagerTest, CompletedTasksChargeOnlyWhenThereAreAny) {
    StartUp();
    int charges = 0;
    auto counted = Get<UserManager>().energyDidCharge().Subscribe([&](int) { ++charges; });
    // An empty list is dropped before the user store is asked, so no charge is counted.
    OnHost([&] { api.Call<void>("convertToEnergy", std::string("[]")); });
    Frames(2);
    EXPECT_EQ(charges, 0);
    const std::string task =
        R"([{"id":1,"title":"t","tagColor":0,"tagTextColor":0,"tagShadowColor":0,
             "isGreatBall":true,"dueDate":0,"isReminderEnabled":false,"checkListItemCount":0}])";
    OnHost([&] { api.Call<void>("convertToEnergy", task); });
    Frames(2);
    EXPECT_EQ(charges, 1);
}

TEST_F(GameManagerTest, CompletedTasksBecomeKeysAtOnePerKeyWhileTheFirstHomeTutorialRuns) {
    WriteLocalState();  // 6 energy per key; no energy, no keys
    // Keeps the prepared record through the migration; its price of 6 energy per key is needed for
    // the numbers below.
    Get<PlayerPrefsManager>().SetLastActiveVersion(runtime.application().version());
    GoOffline();
    StartUp();
    ASSERT_EQ(bridge->Count("onReady"), 1u);
    Frames(200);  // the background sync has fallen back to the local records
    ASSERT_TRUE(gameManager->IsTutorialMode());

    // Collects the records published from now on. Skip(1) drops the current one, which is
    // delivered on subscribing.
    std::vector<UserManager::Record> published;
    auto watching = Get<UserManager>().UserStatus().Skip(1).Subscribe(
        [&](const UserManager::Record& r) { published.push_back(r); });
    // Completes a single task through the host: a great ball is worth 2 energy, another task 1.
    auto complete = [this](bool isGreatBall) {
        const std::string tasks =
            std::string(R"([{"id":1,"title":"t","tagColor":0,)") +
            R"("tagTextColor":0,"tagShadowColor":0,"isGreatBall":)" +
            (isGreatBall ? "true" : "false") +
            R"(,"dueDate":0,"isReminderEnabled":false,"checkListItemCount":0}])";
        OnHost([&] { api.Call<void>("convertToEnergy", tasks); });
        Frames(2);
    };
    // Reads the file again at each call, so the checks cover what was saved and not only what was
    // published.
    auto saved = [this](const char* member) {
        return Json::Parse(*Engine::ReadFileText(SavePath(kUserFolder, kUserId)))[member];
    };

    complete(true);  // 2 energy at 1 per key
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published.back()->keysLeft, 2);
    EXPECT_EQ(published.back()->energy, 0);
    EXPECT_EQ(saved("keysLeft"), 2);

    // Ends the tutorial, which changes the price of a key from 1 to 6 energy for the next charge.
    OnHost([&] { api.Call<void>("setTutorialScriptIsFinished", std::string("Tutorial_1"), true); });
    Frames(1);
    ASSERT_FALSE(gameManager->IsTutorialMode());
    complete(false);  // 1 + 6 x 2 at 6 per key: the held keys are re-based
    ASSERT_EQ(published.size(), 2u);
    // The 2 held keys count as 12 energy at the new price; with the 1 added that is 13, which
    // gives 2 keys and leaves 1.
    EXPECT_EQ(published.back()->keysLeft, 2);
    EXPECT_EQ(published.back()->energy, 1);
    EXPECT_EQ(saved("keysLeft"), 2);
    EXPECT_EQ(saved("energy"), 1);
}

TEST_F(GameManagerTest, TheTutorialFlagIsStoredOnTheMainThreadAndOnlyTutorial1Reports) {
    StartUp();
    std::vector<bool> reported;
    bool reportedOnMain = true;
    auto reports = gameManager->IsTutorialModeDidChange().Subscribe([&](bool finished) {
        // The flag and the thread are recorded together; a single report from another thread turns
        // reportedOnMain false for good.
        reported.push_back(finished);
        reportedOnMain = reportedOnMain && runtime.loop().IsMainThread();
    });
    OnHost([&] {
        api.Call<void>("setTutorialScriptIsFinished", std::string("Tutorial_2"), true);
        api.Call<void>("setTutorialScriptIsFinished", std::string("Tutorial_1"), true);
    });
    // Checked before any frame runs: the two calls have only been queued so far.
    EXPECT_TRUE(tutorial.calls.empty()) << "nothing is stored on the host's thread";
    Frames(1);
    ASSERT_EQ(tutorial.calls.size(), 2u);
    EXPECT_TRUE(tutorial.calls[0].onMainThread);
    EXPECT_TRUE(tutorial.calls[1].onMainThread);
    // Both scripts were stored, but Tutorial_2 sends no report, so a single entry is expected.
    EXPECT_EQ(reported, (std::vector<bool>{true}));
    EXPECT_TRUE(reportedOnMain);
    EXPECT_FALSE(gameManager->IsTutorialMode());

    OnHost(
        [&] { api.Call<void>("setTutorialScriptIsFinished", std::string("Tutorial_1"), false); });
    Frames(1);
    // The flag can also go back to unfinished; that is reported too, and the tutorial mode is on
    // again.
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    EXPECT_TRUE(gameManager->IsTutorialMode());
}

TEST_F(GameManagerTest, ClearingUserDataDropsThePreferencesLast) {
    StartUp();
    ASSERT_EQ(LastActiveVersion(), runtime.application().version());
    // Written after start-up, so the files are certain to exist when the clear command arrives.
    WriteLocalState();
    OnHost([&] { api.Call<void>("clearUserData"); });
    Frames(3);
    EXPECT_EQ(tutorial.resets, 1);
    EXPECT_FALSE(SaveExists(kIslandFolder, 1));
    EXPECT_FALSE(SaveExists(kPricesFolder, 0));
    EXPECT_TRUE(SaveExists(kConstantsFolder, 0));
    // Back to the value for "never stored", which shows that the preferences are gone as well.
    EXPECT_EQ(LastActiveVersion(), "0.0.0");
}

// The failed reset makes the combined clear end in an error, so the step that drops the
// preferences is never reached and the version stays.
TEST_F(GameManagerTest, AFailedTutorialResetKeepsThePreferences) {
    StartUp();
    tutorial.failReset = true;
    OnHost([&] { api.Call<void>("clearUserData"); });
    Frames(3);
    EXPECT_EQ(tutorial.resets, 1);
    EXPECT_EQ(LastActiveVersion(), runtime.application().version());
}

TEST_F(GameManagerTest, AddedGemsAreLoggedOnTheBusAndReachTheHostOnceReady) {
    // Holds the ready chain at the audio load: Start has subscribed the host events, but the
    // forwarder has not been made yet.
    audio.mode = FakeAudio::Mode::Pending;
    Wake();
    Frames(20);
    ASSERT_EQ(bridge->Count("onReady"), 0u);
    std::vector<Events::AnalyticsEvent> onBus;
    auto bus = Events::EventStoreReactiveExtensions::SubscribeEvent(
                   Get<Events::EventStore>(), Events::EventNames::AnalyticsLogEvent)
                   .Subscribe([&](const Events::Event& event) {
                       // The analytics event travels as the first argument of the bus event and is
                       // copied here, so it can be checked later.
                       onBus.push_back(*event.args.at(0).As<Events::AnalyticsEvent>());
                   });
    OnHost([&] { api.Call<void>("addGems", int32_t{3}, int32_t{8}); });
    Frames(1);
    ASSERT_EQ(onBus.size(), 1u);
    EXPECT_EQ(onBus[0].name, "reward_get");
    EXPECT_EQ(onBus[0].parameters.at("reward_name"), "gem");
    EXPECT_EQ(onBus[0].parameters.at("source"), "review");
    // The host reports the old and the new total, 3 and 8; the amount logged is the difference.
    EXPECT_EQ(onBus[0].parameters.at("amount"), 5);
    EXPECT_EQ(bridge->Count("logAnalyticsEvent"), 0u) << "no forwarder before the module is ready";

    // Lets the audio load end, so that the chain can go on to make the forwarder and report ready.
    audio.pending.OnNext(Rx::unit);
    audio.pending.OnCompleted();
    Frames(2);
    ASSERT_EQ(bridge->Count("onReady"), 1u);
    OnHost([&] { api.Call<void>("addGems", int32_t{8}, int32_t{10}); });
    Frames(1);
    // Only the second event is counted: the one logged before the forwarder existed is not sent
    // afterwards.
    EXPECT_EQ(bridge->Count("logAnalyticsEvent"), 1u);
}

TEST_F(GameManagerTest, DestructionUnbindsTheScreenAndEndsTheSubscriptions) {
    StartUp();
    Engine::World::Current().DestroyImmediate(&gameManager->gameObject());
    // The pointer is cleared because its object no longer exists.
    gameManager = nullptr;
    EXPECT_EQ(screen.unbound, 1);
    OnHost([&] { api.Call<void>("switchScene", int32_t{1}); });
    Frames(1);
    // The command is still accepted by the host API, but its subscription was disposed with the
    // object, so no switch starts.
    EXPECT_TRUE(scenes.started.empty());
}

}  // namespace
}  // namespace Mirelo::Testing
