/*
 * Exercises UserManager by running its operations to the end and then checking the published
 * record, the saved file, the emitted events and the requests sent. SetUp loads the constants and
 * subscribes before a test acts, and each subscription appends to a vector of the fixture, so a
 * test sees what happened in order. Many tests start from Load, which writes a record, runs Init
 * and empties the vectors for energy, keys and publishing, so that later counts come from the
 * operation under test. Energy figures follow the rule with 5 energy per key unless a case sets
 * its own.
 */
#include "core/user/user_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/store_test_fixture.h"
#include "foundation/events/analytics_event.h"
#include "foundation/events/analytics_user_property.h"
#include "platform/engine/file_util.h"

namespace Mirelo {
namespace {

using SaveSystem::GameConstantsSaveData;
using SaveSystem::UserSaveData;
using Testing::CompletedTask;
using Testing::StoreFixture;
using AddKeys = UserManager::AddKeys;

// A record of the fixture's user with islands 1 and 2 unlocked and no marks added. The tests rely
// on this: island 2 is the one they mark, while 7 and 9 serve as islands that are not unlocked.
UserSaveData Saved(int energy, int keys, int64_t lastSyncAt) {
    UserSaveData record(StoreFixture::kUserId);
    record.energy = energy;
    record.keysLeft = keys;
    record.lastSyncAt = lastSyncAt;
    record.unlockedIslandIds = {1, 2};
    record.unlockedIslandCreatedTime = {100, 200};
    // Has to come after the lists are filled, since the indices are built from them.
    record.BuildIndex();
    return record;
}

// The store belongs to the base fixture, so it outlives the vectors and subscriptions declared
// here.
struct Users : StoreFixture {
    const std::string file = RecordPath<UserSaveData>(kUserId);
    std::vector<AddKeys> addKeys;
    std::vector<int> charged;
    std::vector<UserManager::Record> published;
    std::vector<Events::AnalyticsEvent> analytics;
    std::vector<Events::AnalyticsUserProperty> properties;
    // Declared last and therefore destroyed first: the callbacks write into the vectors above and
    // must be gone before those are.
    Rx::CompositeDisposable watching;

    // Constants loaded (5 energy per key) and the events watched.
    void SetUp() override {
        // Without this load the energy per key would be 0 and the rule would add energy without
        // ever making a key.
        ASSERT_TRUE(Run(constants().Init()).completed);
        Watch();
    }
    void Watch() {
        watching.Add(users().totalAddKeysEvent().Subscribe(
            [this](const AddKeys& k) { addKeys.push_back(k); }));
        watching.Add(
            users().energyDidCharge().Subscribe([this](int energy) { charged.push_back(energy); }));
        // A reactive property hands its current value to a new subscriber. Skip(1) drops that one,
        // so the vector holds only records published after SetUp.
        watching.Add(users().UserStatus().Skip(1).Subscribe(
            [this](const UserManager::Record& r) { published.push_back(r); }));
        watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                         *events, Events::EventNames::AnalyticsLogEvent)
                         .Subscribe([this](const Events::Event& e) {
                             analytics.push_back(*e.args.at(0).As<Events::AnalyticsEvent>());
                         }));
        watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                         *events, Events::EventNames::AnalyticsUpdateUserProperty)
                         .Subscribe([this](const Events::Event& e) {
                             properties.push_back(
                                 *e.args.at(0).As<Events::AnalyticsUserProperty>());
                         }));
    }
    // Init completes even when it runs into an error, so tests of a broken file or a failing host
    // can use this helper too and look for the warning in the log.
    void Init() { ASSERT_TRUE(Run(users().Init()).completed); }
    // Loads a saved record through Init, with no tasks to charge.
    void Load(const UserSaveData& record) {
        WriteRecord(record);
        // Emptied before Init, which would otherwise charge these tasks and change the energy and
        // keys the test has just chosen.
        completedTasks.clear();
        Init();
        // Cleared only after Init, because a charge without tasks still emits (0, false) and the
        // energy, and publishes once.
        addKeys.clear();
        charged.clear();
        published.clear();
    }
    // Returns the shared pointer, so comparing two results tells whether the very same record is
    // still published, not whether two records have equal contents.
    UserManager::Record Current() { return users().UserStatus().Value(); }
};

// ---- local state

TEST_F(Users, FirstLaunchMakesARecordForTheHostsUserAndChargesNothing) {
    completedTasks = {CompletedTask(1)};  // only what lies after "now" would count
    Init();
    // A new record is stamped with the present time, so the host is asked for tasks since kNow. A
    // stamp of 0 would ask for the player's whole past.
    EXPECT_EQ(CompletedTasksAskedSince(), (std::vector<int64_t>{kNow}));
    const UserManager::Record record = Current();
    EXPECT_EQ(record->userId, kUserId);
    EXPECT_EQ(record->gemAmount, 0);
    EXPECT_EQ(record->keysLeft, 0);
    EXPECT_EQ(record->currentIslandId, 1);
    EXPECT_EQ(record->lastSyncAt, kNow);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ReadRecord<UserSaveData>(kUserId)->userId, kUserId);
}

TEST_F(Users, InitChargesTheTasksCompletedSinceTheLastSync) {
    // The tasks below bring 1 + 1 + 2 = 4 energy. The total is 3 + 4 + 5 * 2 = 17, which makes 3
    // keys with 2 energy left, so one key is gained.
    WriteRecord(Saved(3, 2, kNow - 600));
    completedTasks = {CompletedTask(1), CompletedTask(2), CompletedTask(3, true)};
    SetNow(kNow + 60);
    Init();

    EXPECT_EQ(CompletedTasksAskedSince(), (std::vector<int64_t>{kNow - 600}));
    EXPECT_EQ(Current()->keysLeft, 3);
    EXPECT_EQ(Current()->energy, 2);
    EXPECT_EQ(users().latestLoginEnergy().Value(), 3);
    EXPECT_EQ(addKeys, (std::vector<AddKeys>{{1, false}}));
    EXPECT_EQ(charged, (std::vector<int>{2}));
    const std::optional<UserSaveData> saved = ReadRecord<UserSaveData>(kUserId);
    EXPECT_EQ(saved->lastSyncAt, kNow + 60);
    EXPECT_EQ(saved->keysLeft, 3);
}

TEST_F(Users, ABrokenFileWarnsKeepsTheRecordAndIsSetAsideByTheNextSave) {
    // JSON cut off in the middle of a name, so that parsing fails and not merely a missing field.
    WriteText(file, "{\"userId\": 42, \"gemAm");
    const UserManager::Record before = Current();
    Init();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[UserManager Init Exception:] "));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "\nStack Trace:"));
    EXPECT_EQ(Current(), before);

    // A charge goes to the host's user, not to the placeholder's "-1.json".
    ASSERT_TRUE(Run(users().Charge({CompletedTask(1)})).completed);
    // The published record is still the placeholder, so the charge starts from a new record for
    // the host's user id: 0 energy plus 1 for a normal task.
    EXPECT_EQ(Current()->userId, kUserId);
    EXPECT_EQ(Current()->energy, 1);
    EXPECT_FALSE(std::filesystem::exists(RecordPath<UserSaveData>(-1)));
    EXPECT_EQ(*Engine::ReadFileText(file + ".bad"), "{\"userId\": 42, \"gemAm");
    EXPECT_EQ(ReadRecord<UserSaveData>(kUserId)->energy, 1);
}

TEST_F(Users, AHostThatFailsToAnswerLeavesTheRecordAsItWas) {
    // Init cannot tell whose record to load without the user id, so the host's exception must end
    // it with nothing published.
    bridge->Fail("getUserId", "java.lang.IllegalStateException", "no user");
    const UserManager::Record before = Current();
    Init();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[UserManager Init Exception:] "));
    EXPECT_EQ(Current(), before);
}

// ---- the energy-to-key rule

TEST_F(Users, EnergyBecomesKeysAtTheEnergyPerKey) {
    struct Case {
        const char* name;
        int energy, keys, energyPerKey;  // 0: the constants were never loaded
        bool tutorial;
        int add;
        int wantKeys, wantEnergy;
        AddKeys wantEvent;
        int wantLatest;
    };
    const std::vector<Case> cases = {
        {"two normal and one great task", 3, 2, 5, false, 4, 3, 2, {1, false}, 3},
        {"the same in the home tutorial", 3, 2, 5, true, 4, 9, 0, {7, false}, 3},
        {"leaving the tutorial re-bases the keys", 0, 9, 5, false, 1, 9, 1, {0, false}, 0},
        {"no energy still re-bases", 4, 1, 3, false, 0, 2, 1, {0, false}, 0},
        {"no key gained", 1, 0, 5, false, 2, 0, 3, {0, false}, 1},
        {"an energy per key of 0 converts nothing", 1, 3, 0, false, 2, 3, 3, {0, false}, 1},
    };
    // Each case gets its own container and store, because latestLoginEnergy keeps the first value
    // it takes and the constants stay loaded once set. The six cases would otherwise influence one
    // another.
    for (const Case& c : cases) {
        StoreFixture::SetNow(kNow);
        DIContainer local;
        // An aliasing shared_ptr with an empty owner: it points at the fixture's gameManager but
        // never deletes it.
        local.Register<IGameManager>(
            [&] { return std::shared_ptr<IGameManager>(std::shared_ptr<void>(), &gameManager); });
        local.Register<GameConstantsManager>(
            [&] { return std::make_shared<GameConstantsManager>(local); });
        // Skipped for 0, which leaves the constants unloaded; that is how the last case reaches an
        // energy per key of 0.
        if (c.energyPerKey > 0) {
            ASSERT_TRUE(Run(local.GetObject<GameConstantsManager>()->Update(
                                GameConstantsSaveData(c.energyPerKey, 36000)))
                            .completed);
        }
        // The energy per key is read at each AddingEnergy, so setting the flag before that call is
        // enough. In the tutorial case the expected figures correspond to 1 energy per key: 3 + 4
        // + 1 * 2 = 9 keys, 7 of them gained, with no energy left.
        gameManager.tutorial = c.tutorial;
        UserManager store(local);
        std::vector<AddKeys> events;
        std::vector<int> energies;
        // Both subscriptions are declared after the store and the vectors, so they end before
        // anything their callbacks touch is destroyed.
        Rx::ScopedDisposable a =
            store.totalAddKeysEvent().Subscribe([&](const AddKeys& k) { events.push_back(k); });
        Rx::ScopedDisposable b =
            store.energyDidCharge().Subscribe([&](int e) { energies.push_back(e); });

        UserSaveData record = Saved(c.energy, c.keys, kNow);
        // Works on the local record alone. The case "no energy still re-bases" gives 4 + 0 + 3 * 1
        // = 7, hence 2 keys and 1 energy, yet the event says 0 keys because no energy was added.
        UserSaveData& result = store.AddingEnergy(c.add, record);
        EXPECT_EQ(&result, &record) << c.name;
        EXPECT_EQ(record.keysLeft, c.wantKeys) << c.name;
        EXPECT_EQ(record.energy, c.wantEnergy) << c.name;
        EXPECT_EQ(events, (std::vector<AddKeys>{c.wantEvent})) << c.name;
        EXPECT_EQ(energies, (std::vector<int>{c.wantEnergy})) << c.name;
        EXPECT_EQ(store.latestLoginEnergy().Value(), c.wantLatest) << c.name;
    }
    // The flag lives in the fixture and not in the case's container, so it is put back by hand.
    gameManager.tutorial = false;
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "energy per key is 0"));
}

TEST_F(Users, LatestLoginEnergyIsTakenOnceUntilCleanedUp) {
    // The energy runs 2, 2, 3, 4 over the first three charges. The first positive charge records
    // the 2 it found, and the next one leaves that alone. After the clean-up the third task's
    // charge finds 4, so 4 is recorded.
    Load(Saved(2, 0, kNow));
    ASSERT_TRUE(Run(users().Charge({})).completed);
    EXPECT_EQ(users().latestLoginEnergy().Value(), 0) << "a charge of 0 never sets it";
    ASSERT_TRUE(Run(users().Charge({CompletedTask(1)})).completed);
    EXPECT_EQ(users().latestLoginEnergy().Value(), 2);
    ASSERT_TRUE(Run(users().Charge({CompletedTask(2)})).completed);
    EXPECT_EQ(users().latestLoginEnergy().Value(), 2) << "already set";

    users().CleanUpLatestLoginEnergy();
    EXPECT_EQ(users().latestLoginEnergy().Value(), 0);
    ASSERT_TRUE(Run(users().Charge({CompletedTask(3)})).completed);
    EXPECT_EQ(users().latestLoginEnergy().Value(), 4);
}

TEST_F(Users, AnEmptyChargeStillFiresStampsAndSaves) {
    // One key and 3 energy give 3 + 0 + 5 * 1 = 8, which converts back to the same 1 key and 3
    // energy. What changes is the stamp, and it must reach the file, or the next Init would ask
    // the host for an older span again.
    Load(Saved(3, 1, kNow - 100));
    SetNow(kNow + 5);
    ASSERT_TRUE(Run(users().Charge({})).completed);
    EXPECT_EQ(addKeys, (std::vector<AddKeys>{{0, false}}));
    EXPECT_EQ(charged, (std::vector<int>{3}));
    EXPECT_EQ(published.size(), 1u);
    EXPECT_EQ(ReadRecord<UserSaveData>(kUserId)->lastSyncAt, kNow + 5);
}

TEST_F(Users, AChargeFromAHostThreadRunsOnTheMainThread) {
    Load(Saved(0, 0, kNow));
    Rx::Observable<Rx::Unit> charge;
    // A great and a normal task bring 2 + 1 = 3 energy. Off the main thread the call only queues
    // the work, so the checks right after it must find nothing published and no event.
    OnHostThread([&] { charge = users().Charge({CompletedTask(1, true), CompletedTask(2)}); });
    EXPECT_TRUE(published.empty()) << "nothing before the queue drains";
    EXPECT_TRUE(addKeys.empty());
    ASSERT_TRUE(Run(charge).completed);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0]->energy, 3);
    EXPECT_EQ(ReadRecord<UserSaveData>(kUserId)->energy, 3);
}

TEST_F(Users, AFailedSaveReachesTheCallerAndPublishesNothing) {
    Load(Saved(1, 0, kNow));
    const UserManager::Record before = Current();
    // A folder where the file should be: the save cannot replace it.
    std::filesystem::remove(file);
    // create_directories cannot make a folder where a regular file stands, so the file has to be
    // removed first. The inner folder keeps the outer one from being empty.
    std::filesystem::create_directories(file + "/blocked");
    const auto charge = Run(users().Charge({CompletedTask(1)}));
    EXPECT_TRUE(charge.error) << "the charge should fail";
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(Current()->energy, 1) << "the published record is not changed in place";
}

// ---- publishing

TEST_F(Users, EveryUpdatePublishesAndSetsTheIslandCount) {
    Init();
    published.clear();
    // Init publishes through the same path and so sets the property as well; both vectors are
    // emptied to count the two updates below alone.
    properties.clear();
    auto record = std::make_shared<UserSaveData>(Saved(0, 0, kNow));
    ASSERT_TRUE(Run(users().Update(record)).completed);
    ASSERT_TRUE(Run(users().Update(record)).completed);
    EXPECT_EQ(published.size(), 2u) << "the same record twice notifies twice";
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].name, "island_count");
    // Saved unlocks islands 1 and 2, and the property carries their number as text.
    EXPECT_EQ(properties[0].value, "2");

    // A null record still completes the stream; the count of published records staying at 2 shows
    // that subscribers were not told.
    EXPECT_TRUE(Run(users().Update(nullptr)).completed);
    EXPECT_EQ(published.size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning,
                             "[UserManager Update Warnging:] saveData get null!!  Please checking "
                             "saveData passing!!"));
}

TEST_F(Users, AnUpdateWhoseCurrentIslandIsNotUnlockedMakesIsland1Current) {
    // Load leaves a stored file behind, and this is needed: the current island is corrected when
    // that file merges the new record.
    Load(Saved(0, 0, kNow));
    auto record = std::make_shared<UserSaveData>(Saved(0, 0, kNow));
    record->currentIslandId = 7;
    ASSERT_TRUE(Run(users().Update(record)).completed);
    EXPECT_EQ(users().CurrentIslandId(), 1);
    EXPECT_EQ(ReadRecord<UserSaveData>(kUserId)->currentIslandId, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "currentIslandId: 7"));
}

TEST_F(Users, ClearStartsAFreshRecord) {
    // Load also empties the host's completed tasks, so the Init inside Clear has nothing to charge
    // and 0 keys and 0 energy can be expected.
    Load(Saved(4, 3, kNow - 100));
    ASSERT_TRUE(Run(users().Clear()).completed);
    EXPECT_EQ(Current()->keysLeft, 0);
    EXPECT_EQ(Current()->energy, 0);
    EXPECT_EQ(ReadRecord<UserSaveData>(kUserId)->keysLeft, 0);
}

// ---- island marks

TEST_F(Users, SeenAndCompletedMarksGoToTheServerOnceAndStandLocallyWhenOffline) {
    struct Case {
        const char* name;
        bool completed;  // else seen
        bool offline;
        const char* request;
    };
    const std::vector<Case> cases = {
        {"seen", false, false, "PUT /islands/2/mark_as_seen"},
        {"seen offline", false, true, "PUT /islands/2/mark_as_seen"},
        {"completed", true, false, "PUT /islands/2/mark_as_finished"},
        {"completed offline", true, true, "PUT /islands/2/mark_as_finished"},
    };
    for (const Case& c : cases) {
        Load(Saved(0, 0, kNow));
        analytics.clear();
        offline = c.offline;
        auto mark = [&] {
            return c.completed ? users().MarkIslandAsCompleted(2) : users().MarkIslandAsSeen(2);
        };
        // The counter runs over all cases, so each case compares with its own starting value. The
        // seen cases share one request text, as do the completed ones.
        const size_t sentBefore = CountRequests(c.request);
        const auto first = Run(mark());
        EXPECT_TRUE(first.completed) << c.name << ": " << first.message();
        // The exact number of sends is left open here; it only serves as the mark that the
        // repeated call further down must not move.
        const size_t sent = CountRequests(c.request);
        EXPECT_GT(sent, sentBefore) << c.name;
        const std::optional<UserSaveData> saved = ReadRecord<UserSaveData>(kUserId);
        const std::vector<int>& ids =
            c.completed ? saved->completedIslandIds : saved->seenIslandIds;
        EXPECT_EQ(ids, (std::vector<int>{2})) << c.name;
        EXPECT_TRUE(c.completed ? Current()->IsIslandCompleted(2) : Current()->IsIslandSeen(2))
            << c.name;
        // The analytics event depends on the server having taken the mark, so a completion made
        // offline is stored locally without one.
        if (c.completed && !c.offline) {
            ASSERT_EQ(analytics.size(), 1u) << c.name;
            EXPECT_EQ(analytics[0].name, "island_complete");
            EXPECT_EQ(analytics[0].parameters.at("island_id"), 2);
        } else {
            EXPECT_TRUE(analytics.empty()) << c.name;
        }

        // Marked already: nothing is sent or saved.
        published.clear();
        EXPECT_TRUE(Run(mark()).completed) << c.name;
        EXPECT_EQ(CountRequests(c.request), sent) << c.name;
        EXPECT_TRUE(published.empty()) << c.name;
        // The next case needs island 2 unmarked again, so the file with this case's mark goes
        // before Load writes a new one.
        std::filesystem::remove(file);
    }
}

TEST_F(Users, MarkAsCurrentSyncsTheUserWithTheCallersConfig) {
    Load(Saved(0, 0, kNow));
    const Utility::APIProvider::Config quick{5.0, 3};
    const auto mark = Run(users().MarkIslandAsCurrent(2, quick));
    EXPECT_TRUE(mark.completed) << mark.message();
    EXPECT_EQ(CountRequests("PUT /islands/2/mark_as_current"), 1u);
    ASSERT_EQ(sync.calls.size(), 1u);
    EXPECT_EQ(sync.calls[0].userId, kUserId);
    // The sync has to pass its errors on, because a failed sync must lead to the local mark and
    // reach the caller.
    EXPECT_TRUE(sync.calls[0].isRethrow);
    ASSERT_TRUE(sync.calls[0].config.has_value());
    EXPECT_EQ(sync.calls[0].config->timeout, 5.0);
}

TEST_F(Users, MarkAsCurrentOfflineMarksLocallyAndPassesTheErrorOn) {
    struct Case {
        const char* name;
        int island;
        int wantCurrent;
    };
    // Island 9 is not in the unlocked list, so the local mark's save turns the current island back
    // to 1, while the caller still gets the network error.
    for (const Case& c : {Case{"an unlocked island", 2, 2}, Case{"a locked island", 9, 1}}) {
        Load(Saved(0, 0, kNow));
        offline = true;
        const auto mark = Run(users().MarkIslandAsCurrent(c.island), 200);
        EXPECT_TRUE(mark.FailedWith<Utility::APIProvider::NetworkUnavailable>())
            << c.name << ": " << mark.message();
        EXPECT_EQ(users().CurrentIslandId(), c.wantCurrent) << c.name;
        EXPECT_EQ(ReadRecord<UserSaveData>(kUserId)->currentIslandId, c.wantCurrent) << c.name;
        // The user sync follows only a server mark that succeeded, so an offline mark must not
        // start one.
        EXPECT_TRUE(sync.calls.empty()) << c.name;
        offline = false;
    }
}

TEST_F(Users, AFailedSyncAfterTheMarkAlsoMarksLocally) {
    Load(Saved(0, 0, kNow));
    // The server takes the mark here and only the step after it fails, which must end in the same
    // local mark as a failed request.
    sync.behaviour = [](const Testing::FakeUserStatusSync::Call&) {
        return Rx::Throw<Rx::Unit>(std::runtime_error("sync failed"));
    };
    const auto mark = Run(users().MarkIslandAsCurrent(2));
    EXPECT_EQ(mark.message(), "sync failed");
    EXPECT_EQ(users().CurrentIslandId(), 2);
}

}  // namespace
}  // namespace Mirelo
