// The outfit in use: loading by key, the current outfit yielded without a
// load, the previous handle kept until released, load errors, and the
// main-thread hop of a call from another thread.
#include "core/outfits/outfit_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/catalog.h"
#include "platform/engine/clock.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Mirelo {
namespace {

namespace fs = std::filesystem;

// Records what one LoadOutfit stream delivers. The two flags tell a normal end from an error,
// which an empty values list alone could not.
struct Heard {
    std::vector<OutfitManager::OutfitRef> values;
    bool completed = false;
    bool failed = false;
};

// Gives each test its own runtime and a temporary content folder with outfits 1 to 3, so any other
// id has no asset. Loads are delivered when a test runs a frame, which lets it look at the state
// before and after arrival.
struct OutfitManagerTest : ::testing::Test {
    Engine::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    fs::path root = Engine::MakeTempDirectory("mirelo-outfits");
    // Held by pointer so the destructor can end the manager first, while the runtime and the
    // content folder still exist.
    std::unique_ptr<OutfitManager> manager = std::make_unique<OutfitManager>();

    OutfitManagerTest() {
        for (int id = 1; id <= 3; ++id) {
            // For id 2 this gives outfit_2/data/outfit_2.asset, holding {"id": 2, "name_key":
            // "outfit_2_name"}; the path has to match the key that LoadOutfitAssets asks for.
            const fs::path folder = root / ("outfit_" + std::to_string(id)) / "data";
            fs::create_directories(folder);
            std::ofstream(folder / ("outfit_" + std::to_string(id) + ".asset"))
                << R"({"id": )" << id << R"(, "name_key": "outfit_)" << id << R"(_name"})";
        }
        Assets::Catalog::Current().SetRoot(root);
    }
    ~OutfitManagerTest() override {
        manager.reset();
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Frame() { runtime.loop().Frame(1.0 / 60); }

    // Subscribes without running a frame. The callbacks share ownership of the record, so it stays
    // valid for as long as the stream holds them.
    std::shared_ptr<Heard> Load(int id) {
        auto heard = std::make_shared<Heard>();
        manager->LoadOutfit(id).Subscribe(
            [heard](const OutfitManager::OutfitRef& outfit) { heard->values.push_back(outfit); },
            [heard](const Rx::Error&) { heard->failed = true; },
            [heard] { heard->completed = true; });
        return heard;
    }
    // Loads and runs the frame that delivers it.
    OutfitManager::OutfitRef Loaded(int id) {
        auto heard = Load(id);
        Frame();
        EXPECT_TRUE(heard->completed) << "outfit " << id;
        // A failed load gives an empty reference here rather than a read from an empty vector.
        return heard->values.empty() ? OutfitManager::OutfitRef() : heard->values.front();
    }
    // Counts the catalog's references by asset key, which shows whether the manager's handles
    // still hold an outfit.
    static int References(int id) {
        return Assets::Catalog::Current().ReferenceCount(Data::OutfitData::AssetKey(id));
    }
};

TEST_F(OutfitManagerTest, LoadingMakesTheOutfitCurrentOnceItHasArrived) {
    std::vector<int> published;
    auto sub = manager->CurrentOutfit().Subscribe([&](const OutfitManager::OutfitRef& outfit) {
        published.push_back(outfit ? outfit->id : 0);
    });
    auto heard = Load(2);
    // The load has started but no frame has run, so neither the stream nor the current outfit may
    // have changed.
    EXPECT_TRUE(heard->values.empty());
    EXPECT_FALSE(manager->CurrentOutfit().Value());
    Frame();
    ASSERT_EQ(heard->values.size(), 1u);
    EXPECT_TRUE(heard->completed);
    EXPECT_EQ(heard->values[0]->id, 2);
    EXPECT_EQ(heard->values[0]->name_key, "outfit_2_name");
    EXPECT_EQ(manager->CurrentOutfit().Value(), heard->values[0]);
    // The 0 is the empty value heard on subscribing, and the 2 is the loaded outfit.
    EXPECT_EQ(published, (std::vector<int>{0, 2}));
    // The one reference is the manager's handle; the OutfitRef kept in heard adds none.
    EXPECT_EQ(References(2), 1);
    EXPECT_FALSE(manager->HasLastOutfitHandle());
    sub.Dispose();
}

TEST_F(OutfitManagerTest, TheCurrentOutfitIsYieldedAtOnceWithoutALoad) {
    OutfitManager::OutfitRef first = Loaded(1);
    const size_t entries = Assets::Catalog::Current().EntryCount();
    // No frame follows: the call is already on the main thread and the id matches, so the
    // coroutine ends before LoadOutfit returns.
    auto again = Load(1);
    ASSERT_EQ(again->values.size(), 1u) << "at once, on the main thread";
    EXPECT_TRUE(again->completed);
    EXPECT_EQ(again->values[0], first);
    EXPECT_EQ(References(1), 1);
    EXPECT_EQ(Assets::Catalog::Current().EntryCount(), entries);
    EXPECT_FALSE(manager->HasLastOutfitHandle()) << "no handle shift";
}

TEST_F(OutfitManagerTest, ThePreviousOutfitStaysLoadedUntilReleased) {
    Loaded(2);
    Loaded(3);
    EXPECT_EQ(manager->CurrentOutfit().Value()->id, 3);
    EXPECT_TRUE(manager->HasLastOutfitHandle());
    EXPECT_EQ(References(2), 1) << "held for the mascot until it has switched";

    manager->ReleaseLastOutfitData();
    EXPECT_EQ(References(2), 0);
    EXPECT_FALSE(manager->HasLastOutfitHandle());
    // Drops earlier log lines so that the check below sees the second release alone.
    log.Clear();
    manager->ReleaseLastOutfitData();
    EXPECT_FALSE(log.Contains("Release of the asset")) << "a second release does nothing";
    EXPECT_EQ(References(3), 1);
}

// The first release finds no handle at all, the second finds a current one but no previous one;
// outfit 1 must stay loaded through both.
TEST_F(OutfitManagerTest, ReleasingBeforeASecondOutfitDoesNothing) {
    manager->ReleaseLastOutfitData();
    Loaded(1);
    manager->ReleaseLastOutfitData();
    EXPECT_EQ(References(1), 1);
    EXPECT_EQ(manager->CurrentOutfit().Value()->id, 1);
}

TEST_F(OutfitManagerTest, AnUnreleasedPreviousOutfitIsReleasedWhenAnotherTakesItsSlot) {
    Loaded(1);
    Loaded(2);
    // Before this load the current handle is 2 and the last is 1. Moving 2 into the last slot
    // overwrites 1, whose count falls to 0.
    Loaded(3);  // 1 was never released
    EXPECT_EQ(References(1), 0);
    EXPECT_EQ(References(2), 1);
    EXPECT_EQ(References(3), 1);
}

TEST_F(OutfitManagerTest, AnOutfitWithoutAssetFailsAndChangesNothing) {
    OutfitManager::OutfitRef current = Loaded(1);
    // Outfit 9 has no file, so the error leaves the coroutine at its await, before any handle
    // moves or the current outfit is set.
    auto heard = Load(9);
    Frame();
    EXPECT_TRUE(heard->failed);
    EXPECT_TRUE(heard->values.empty());
    EXPECT_EQ(manager->CurrentOutfit().Value(), current);
    EXPECT_FALSE(manager->HasLastOutfitHandle());
    EXPECT_EQ(References(1), 1);
}

TEST_F(OutfitManagerTest, ACallFromAnotherThreadIsServedOnTheMainThread) {
    auto heard = std::make_shared<Heard>();
    // Joining before any frame runs keeps the captured references valid and leaves the work queued
    // for the main thread.
    std::thread([&] {
        manager->LoadOutfit(2).Subscribe(
            [heard](const OutfitManager::OutfitRef& outfit) { heard->values.push_back(outfit); },
            [heard](const Rx::Error&) { heard->failed = true; },
            [heard] { heard->completed = true; });
    }).join();
    // The hop to the main thread and the load may need separate frames. The limit of three makes a
    // stream that never completes fail the check below instead of hanging the test.
    for (int i = 0; i < 3 && !heard->completed; ++i)
        Frame();
    ASSERT_EQ(heard->values.size(), 1u);
    EXPECT_EQ(heard->values[0]->id, 2);
    EXPECT_EQ(manager->CurrentOutfit().Value()->id, 2);
}

}  // namespace
}  // namespace Mirelo
