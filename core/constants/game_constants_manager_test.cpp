/*
 * Tests the constants store through its public streams and the JSON file behind it. Each test runs
 * an operation to its end, then checks the two values, the file on disk or the captured log.
 * Stores built beside the fixture's own one show what survives a restart and what happens without
 * a start-up object.
 */
#include "core/constants/game_constants_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/state/store_test_fixture.h"
#include "host_link/api/endpoint_models.h"
#include "platform/engine/file_util.h"

namespace Mirelo {
namespace {

using SaveSystem::GameConstantsSaveData;
using Testing::StoreFixture;

struct Constants : StoreFixture {
    // Key 0 is the one the store loads, so this is the file it reads and writes.
    const std::string file = RecordPath<GameConstantsSaveData>(0);

    // ASSERT_TRUE returns only from this helper; after a failure the calling test is marked failed
    // but runs on.
    void InitAndWait() { ASSERT_TRUE(Run(constants().Init()).completed); }
};

TEST_F(Constants, ReadZeroBeforeTheFirstLoadAndDefaultsWithoutAFile) {
    EXPECT_EQ(constants().EnergyPerKey(), 0);
    EXPECT_EQ(constants().ChestWithKeyInterval(), 0);

    InitAndWait();
    EXPECT_EQ(constants().EnergyPerKey(), 5);
    EXPECT_EQ(constants().ChestWithKeyInterval(), 36000);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a load writes nothing";
}

TEST_F(Constants, TheTutorialGivesOneEnergyPerKeyUntilItEnds) {
    // 3 differs from both the tutorial's 1 and the default 5, so each expectation below can match
    // only one source.
    ASSERT_TRUE(Run(constants().Update(GameConstantsSaveData(3, 7200))).completed);
    gameManager.tutorial = true;
    EXPECT_EQ(constants().EnergyPerKey(), GameConstantsManager::ENERGY_PER_KEY_TUTORIAL);
    gameManager.tutorial = false;
    EXPECT_EQ(constants().EnergyPerKey(), 3) << "no reload is needed when the tutorial ends";
}

TEST_F(Constants, WithoutAStartUpObjectNoTutorialRuns) {
    struct Case {
        const char* name;
        bool registered;
    };
    // The first case makes GetObject return null, the second makes it throw KeyNotFoundException;
    // both must end in the stored value.
    for (const Case& c : {Case{"registered as null", true}, Case{"not registered", false}}) {
        DIContainer bare;
        if (c.registered)
            bare.Register<IGameManager>([] { return std::shared_ptr<IGameManager>(); });
        GameConstantsManager store(bare);
        ASSERT_TRUE(Run(store.Init()).completed) << c.name;
        EXPECT_EQ(store.EnergyPerKey(), 5) << c.name;
    }
}

TEST_F(Constants, AServerAnswerIsSavedForTheNextStart) {
    const auto answer = Json::FromJson<Utility::Endpoints::Models::GameConstants>(
        R"({"water_energy_per_key": 3, "chest_with_key_interval": 7200})");
    ASSERT_TRUE(Run(constants().Update(GameConstantsSaveData(answer.water_energy_per_key,
                                                             answer.chest_with_key_interval)))
                    .completed);
    EXPECT_EQ(constants().EnergyPerKey(), 3);
    // 7200 seconds / 3600 = 2 hours.
    EXPECT_EQ(constants().ChestWithKeyInterval() / 3600, 2) << "the key screen's hours";

    // A new store starts from 0, so 3 and 7200 can only have come from the file.
    GameConstantsManager nextStart(container);
    ASSERT_TRUE(Run(nextStart.Init()).completed);
    EXPECT_EQ(nextStart.EnergyPerKey(), 3);
    EXPECT_EQ(nextStart.ChestWithKeyInterval(), 7200);
}

TEST_F(Constants, ANonPositiveEnergyPerKeyIsRefused) {
    ASSERT_TRUE(Run(constants().Update(GameConstantsSaveData(4, 3600))).completed);
    // The exact text is kept, so any rewrite by the refused update would show in the comparison
    // below.
    const std::string saved = *Engine::ReadFileText(file);

    // An answer without the member reads it as 0.
    const auto answer = Json::FromJson<Utility::Endpoints::Models::GameConstants>(
        R"({"chest_with_key_interval": 7200})");
    const auto update = Run(constants().Update(
        GameConstantsSaveData(answer.water_energy_per_key, answer.chest_with_key_interval)));
    // A refusal ends the coroutine normally, so the stream completes instead of passing on an
    // error.
    EXPECT_TRUE(update.completed) << update.message();
    EXPECT_EQ(constants().EnergyPerKey(), 4);
    // The answer's 7200 was valid by itself, but the record is refused as a whole.
    EXPECT_EQ(constants().ChestWithKeyInterval(), 3600);
    EXPECT_EQ(*Engine::ReadFileText(file), saved);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "energy per key"));

    // A stored one reads as the default.
    WriteRecord(GameConstantsSaveData(-2, 1800));
    InitAndWait();
    EXPECT_EQ(constants().EnergyPerKey(), 5);
    // 1800 instead of the earlier 3600 shows that the interval was read from the new record while
    // the energy was replaced.
    EXPECT_EQ(constants().ChestWithKeyInterval(), 1800);
}

TEST_F(Constants, ABrokenFileWarnsAndFallsBackToTheDefaults) {
    ASSERT_TRUE(Run(constants().Update(GameConstantsSaveData(2, 600))).completed);
    // The text breaks off inside the second key. The energy of 2 before the break must not be
    // taken either.
    WriteText(file, "{\"waterEnergyPerKey\": 2, \"chestWith");
    InitAndWait();
    EXPECT_EQ(constants().EnergyPerKey(), 5);
    EXPECT_EQ(constants().ChestWithKeyInterval(), 36000);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[GameConstant Init Exception:] "));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "\nStack Trace:"));
}

TEST_F(Constants, ClearDeletesTheRecordAndReloadsTheDefaults) {
    ASSERT_TRUE(Run(constants().Update(GameConstantsSaveData(2, 600))).completed);
    // Without this check, a save that wrote nothing would let the test for deletion pass.
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(Run(constants().Clear()).completed);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(constants().EnergyPerKey(), 5);
    EXPECT_EQ(constants().ChestWithKeyInterval(), 36000);
}

TEST_F(Constants, AnUpdateFromAHostThreadTakesEffectOnTheMainThread) {
    Rx::Observable<Rx::Unit> update;
    // Off the main thread, the coroutine stops at its switch and waits in the queue, so the value
    // is still 0 at the next check.
    OnHostThread([&] { update = constants().Update(GameConstantsSaveData(7, 100)); });
    EXPECT_EQ(constants().EnergyPerKey(), 0) << "nothing before the queue drains";
    // The stream replays its end, so it does not matter that the work began before this
    // subscription.
    ASSERT_TRUE(Run(update).completed);
    EXPECT_EQ(constants().EnergyPerKey(), 7);
}

}  // namespace
}  // namespace Mirelo
