// The audio sets: loading the shipped sets by key, the once-only chest and
// island loads with their shared pending stream and retry after a failure,
// broken set indexes, and the handles' release.
#include "core/audio/audio_bundle_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/container/di_container.h"
#include "platform/assets/catalog.h"
#include "platform/engine/clock.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Mirelo {
namespace {

namespace fs = std::filesystem;

fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    // Run by hand: the nearest folder up from here that holds the content.
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/general/audio_sets/index.json")) return at / "content";
        if (at == at.parent_path()) break;
    }
    return "content";
}

// What one stream delivered, and whether its sets were there when it emitted.
struct Heard {
    int values = 0;
    bool completed = false;
    bool failed = false;
    bool setsStoredFirst = false;
};

struct AudioBundleManagerTest : ::testing::Test {
    Engine::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    std::unique_ptr<AudioBundleManager> manager = std::make_unique<AudioBundleManager>();

    AudioBundleManagerTest() { Assets::Catalog::Current().SetRoot(ShippedContent()); }

    void Frame() { runtime.loop().Frame(1.0 / 60); }

    std::shared_ptr<Heard> Listen(const Rx::Observable<Rx::Unit>& stream,
                                  std::function<bool()> stored) {
        auto heard = std::make_shared<Heard>();
        stream.Subscribe(
            [heard, stored](Rx::Unit) {
                ++heard->values;
                heard->setsStoredFirst = stored();
            },
            [heard](const Rx::Error&) { heard->failed = true; },
            [heard] { heard->completed = true; });
        return heard;
    }
    std::function<bool()> ChestStored() {
        return [this] {
            return manager->chestRewardAudioSets() && manager->chestMusicPlayerAudioSets();
        };
    }
    static int References(const char* key) {
        return Assets::Catalog::Current().ReferenceCount(key);
    }
};

// The names of the set's members that hold no clip.
template <class Set>
std::vector<std::string> MembersWithoutClip(const Set& set) {
    std::vector<std::string> missing;
    for (size_t i = 0; i < Set::kCount; ++i)
        if (!set.GetAudioClip(static_cast<typename Set::Type>(i)))
            missing.emplace_back(Set::kNames[i]);
    return missing;
}

TEST_F(AudioBundleManagerTest, InitStoresTheGeneralAndHomeSetsOnceBothHaveLoaded) {
    auto heard = Listen(manager->Init(),
                        [this] { return manager->generalAudioSets() && manager->homeAudioSets(); });
    EXPECT_EQ(manager->generalAudioSets(), nullptr) << "null until the loads have run";
    EXPECT_EQ(heard->values, 0);
    Frame();
    EXPECT_EQ(heard->values, 1);
    EXPECT_TRUE(heard->completed);
    EXPECT_TRUE(heard->setsStoredFirst);
    ASSERT_NE(manager->generalAudioSets(), nullptr);
    EXPECT_NE(manager->generalAudioSets()->TapBtn().clip, nullptr);
    EXPECT_NE(manager->homeAudioSets()->WaterBallExplodeEnd().clip, nullptr);
    EXPECT_EQ(manager->islandAudioSets(), nullptr) << "loaded only when asked";
    EXPECT_EQ(manager->chestRewardAudioSets(), nullptr);
}

TEST_F(AudioBundleManagerTest, EveryShippedSetHasAClipForEachMember) {
    manager->Init().Subscribe([](Rx::Unit) {});
    manager->LoadChestAudio().Subscribe([](Rx::Unit) {});
    manager->LoadIslandAudio().Subscribe([](Rx::Unit) {});
    Frame();
    ASSERT_TRUE(manager->generalAudioSets() && manager->homeAudioSets() &&
                manager->islandAudioSets() && manager->chestRewardAudioSets() &&
                manager->chestMusicPlayerAudioSets());
    const std::vector<std::string> none;
    EXPECT_EQ(MembersWithoutClip(*manager->generalAudioSets()), none);
    EXPECT_EQ(MembersWithoutClip(*manager->homeAudioSets()), none);
    EXPECT_EQ(MembersWithoutClip(*manager->islandAudioSets()), none);
    EXPECT_EQ(MembersWithoutClip(*manager->chestRewardAudioSets()), none);
    EXPECT_EQ(MembersWithoutClip(*manager->chestMusicPlayerAudioSets()), none);
    EXPECT_FALSE(log.Contains("[AudioSets]"));
    // Members read the entry of their enumerator.
    const auto& island = *manager->islandAudioSets();
    EXPECT_EQ(island.IslandBird2().clip,
              island.GetAudioClip(IslandAudioSets::IslandAudioType::ISLAND_BRID_2).clip);
    EXPECT_NE(island.IslandBird2().clip, island.IslandBird1().clip);
    EXPECT_EQ(island.IslandBird2().clip->name().find("island_brid_2") != std::string::npos, true)
        << island.IslandBird2().clip->name();
}

TEST_F(AudioBundleManagerTest, ChestLoadsAskedTwiceInOneFrameShareOneLoad) {
    auto first = Listen(manager->LoadChestAudio(), ChestStored());
    auto second = Listen(manager->LoadChestAudio(), ChestStored());
    EXPECT_EQ(References(AudioBundleManager::CHEST_REWARD_AUDIO_SETS_ADDRESS), 1);
    EXPECT_EQ(second->values, 0) << "the second waits for the sets too";
    Frame();
    for (const auto& heard : {first, second}) {
        EXPECT_EQ(heard->values, 1);
        EXPECT_TRUE(heard->completed);
        EXPECT_TRUE(heard->setsStoredFirst);
    }

    // Loaded: at once, with no new load.
    const size_t entries = Assets::Catalog::Current().EntryCount();
    auto later = Listen(manager->LoadChestAudio(), ChestStored());
    EXPECT_EQ(later->values, 1);
    EXPECT_TRUE(later->completed);
    EXPECT_EQ(Assets::Catalog::Current().EntryCount(), entries);
    EXPECT_EQ(References(AudioBundleManager::CHEST_REWARD_AUDIO_SETS_ADDRESS), 1);
}

TEST_F(AudioBundleManagerTest, AFailedChestLoadIsTriedAgainByTheNextCall) {
    const fs::path root = Engine::MakeTempDirectory("mirelo-audio");
    fs::copy(ShippedContent() / "chest_reward", root / "chest_reward", fs::copy_options::recursive);
    fs::copy(ShippedContent() / "chest_music_player", root / "chest_music_player",
             fs::copy_options::recursive);
    const fs::path arrow = root / "chest_reward/audio_sets/arrow.wav";
    fs::rename(arrow, root / "arrow.wav");
    std::ofstream(arrow) << "not a sound";
    Assets::Catalog::Current().SetRoot(root);

    auto failed = Listen(manager->LoadChestAudio(), ChestStored());
    Frame();
    EXPECT_TRUE(failed->failed);
    EXPECT_EQ(manager->chestRewardAudioSets(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "arrow.wav"));

    fs::remove(arrow);
    fs::rename(root / "arrow.wav", arrow);
    auto retried = Listen(manager->LoadChestAudio(), ChestStored());
    EXPECT_EQ(retried->values, 0) << "a new load, not the failed one";
    Frame();
    EXPECT_EQ(retried->values, 1);
    EXPECT_TRUE(retried->setsStoredFirst);
    fs::remove_all(root);
}

TEST_F(AudioBundleManagerTest, ABrokenIndexFailsItsLoadNamingTheProblem) {
    struct Case {
        const char* name;
        const char* index;
        const char* logged;
    };
    const Case cases[] = {
        {"not JSON", "{", "island/audio_sets"},
        {"no clip list", R"({"clips": 3})", "no \"clips\" list"},
        {"an entry without a file", R"({"clips": [{"name": "ISLAND_BELL"}]})", "lacks"},
        {"a file outside the set",
         R"({"clips": [{"name": "ISLAND_BELL", "file": "../../general/audio_sets/tap_btn.wav"}]})",
         "outside its set"},
        {"a missing file", R"({"clips": [{"name": "ISLAND_BELL", "file": "nope.wav"}]})",
         "nope.wav"},
    };
    for (const Case& c : cases) {
        const fs::path root = Engine::MakeTempDirectory("mirelo-audio");
        fs::copy(ShippedContent() / "general", root / "general", fs::copy_options::recursive);
        fs::create_directories(root / "island/audio_sets");
        std::ofstream(root / "island/audio_sets/index.json") << c.index;
        Assets::Catalog::Current().SetRoot(root);
        log.Clear();

        AudioBundleManager fresh;
        auto heard = Listen(fresh.LoadIslandAudio(), [&] { return fresh.islandAudioSets(); });
        Frame();
        EXPECT_TRUE(heard->failed) << c.name;
        EXPECT_EQ(fresh.islandAudioSets(), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        fs::remove_all(root);
    }
}

TEST_F(AudioBundleManagerTest, UnknownAndMissingMembersAreLoggedAndLeftEmpty) {
    const fs::path root = Engine::MakeTempDirectory("mirelo-audio");
    fs::create_directories(root / "general/audio_sets");
    fs::copy(ShippedContent() / "general/audio_sets/tap_btn.wav",
             root / "general/audio_sets/tap_btn.wav");
    std::ofstream(root / "general/audio_sets/index.json")
        << R"({"clips": [{"name": "TAP_BTN", "file": "tap_btn.wav"},
                         {"name": "DRUM_ROLL", "file": "tap_btn.wav"}]})";
    fs::copy(ShippedContent() / "home", root / "home", fs::copy_options::recursive);
    Assets::Catalog::Current().SetRoot(root);

    auto heard = Listen(manager->Init(), [] { return true; });
    Frame();
    ASSERT_EQ(heard->values, 1);
    const GeneralAudioSets& general = *manager->generalAudioSets();
    EXPECT_NE(general.TapBtn().clip, nullptr);
    EXPECT_EQ(MembersWithoutClip(general),
              (std::vector<std::string>{"CANCEL_BTN", "GET_GEM", "PHOTO"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "DRUM_ROLL"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "CANCEL_BTN"));
    fs::remove_all(root);
}

TEST_F(AudioBundleManagerTest, InitAgainReplacesItsHandlesAndTheManagerReleasesAll) {
    manager->Init().Subscribe([](Rx::Unit) {});
    manager->LoadIslandAudio().Subscribe([](Rx::Unit) {});
    Frame();
    manager->Init().Subscribe([](Rx::Unit) {});
    Frame();
    EXPECT_EQ(References(AudioBundleManager::GENERAL_AUDIO_SETS_ADDRESS), 1);
    EXPECT_EQ(References(AudioBundleManager::HOME_AUDIO_SETS_ADDRESS), 1);
    EXPECT_NE(manager->generalAudioSets(), nullptr);

    manager.reset();
    EXPECT_EQ(References(AudioBundleManager::GENERAL_AUDIO_SETS_ADDRESS), 0);
    EXPECT_EQ(References(AudioBundleManager::HOME_AUDIO_SETS_ADDRESS), 0);
    EXPECT_EQ(References(AudioBundleManager::ISLNAD_AUDIO_SETS_ADDRESS), 0);
}

TEST_F(AudioBundleManagerTest, TheContainerHandsOutOneManagerUnderBothKeys) {
    DIContainer container;
    AudioBundleManager::Register(container);
    IAudioBundleManager* asInterface = container.GetObject<IAudioBundleManager>();
    EXPECT_EQ(asInterface, container.GetObject<AudioBundleManager>());
}

}  // namespace
}  // namespace Mirelo
