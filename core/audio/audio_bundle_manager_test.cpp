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

// The environment variable wins when it is set. If the search finds nothing, the relative path is
// returned as it is, and the tests then fail on their loads.
fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    // Run by hand: the nearest folder up from here that holds the content.
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/general/audio_sets/index.json")) return at / "content";
        // A root folder is its own parent, so without this the loop would never end there.
        if (at == at.parent_path()) break;
    }
    return "content";
}

// What one stream delivered, and whether its sets were there when it emitted.
struct Heard {
    // Counted rather than flagged, so that a stream emitting twice shows as 2.
    int values = 0;
    bool completed = false;
    bool failed = false;
    bool setsStoredFirst = false;
};

// Member order matters: the clock comes before the runtime that takes its address, and the manager
// comes last, so it is destroyed first, while the runtime still exists.
struct AudioBundleManagerTest : ::testing::Test {
    Engine::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    std::unique_ptr<AudioBundleManager> manager = std::make_unique<AudioBundleManager>();

    AudioBundleManagerTest() { Assets::Catalog::Current().SetRoot(ShippedContent()); }

    // The tests rely on one such frame being enough to finish the loads started before it.
    void Frame() { runtime.loop().Frame(1.0 / 60); }

    // The callbacks share ownership of the result, so it stays valid however long the stream keeps
    // them. `stored` is called inside the emission, which is what proves that the sets were in
    // place by then and not merely by the end of the frame.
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
    static int References(const char* key) {
        return Assets::Catalog::Current().ReferenceCount(key);
    }
};

// The names of the set's members that hold no clip.
template <class Set>
std::vector<std::string> MembersWithoutClip(const Set& set) {
    std::vector<std::string> missing;
    // The counter serves both as the enumerator and as the index of its name, so this holds for
    // sets whose values run from 0 to kCount - 1.
    for (size_t i = 0; i < Set::kCount; ++i)
        if (!set.GetAudioClip(static_cast<typename Set::Type>(i)))
            missing.emplace_back(Set::kNames[i]);
    return missing;
}

// The checks before the frame show that calling Init stores nothing by itself; the later null
// checks show that it leaves the island and chest reward sets alone.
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

// All three loads are started in the same frame, so this also covers the loads running side by
// side.
TEST_F(AudioBundleManagerTest, EveryShippedSetHasAClipForEachMember) {
    manager->Init().Subscribe([](Rx::Unit) {});
    manager->LoadChestAudio().Subscribe([](Rx::Unit) {});
    manager->LoadIslandAudio().Subscribe([](Rx::Unit) {});
    Frame();
    // Stops the test here if a load failed, since the lines below dereference the sets.
    ASSERT_TRUE(manager->generalAudioSets() && manager->homeAudioSets() &&
                manager->islandAudioSets() && manager->chestRewardAudioSets() &&
                manager->chestMusicPlayerAudioSets());
    const std::vector<std::string> none;
    EXPECT_EQ(MembersWithoutClip(*manager->generalAudioSets()), none);
    EXPECT_EQ(MembersWithoutClip(*manager->homeAudioSets()), none);
    EXPECT_EQ(MembersWithoutClip(*manager->islandAudioSets()), none);
    EXPECT_EQ(MembersWithoutClip(*manager->chestRewardAudioSets()), none);
    EXPECT_EQ(MembersWithoutClip(*manager->chestMusicPlayerAudioSets()), none);
    // Both the unknown-name and the missing-clip warning begin with this tag, so its absence means
    // that names and index entries match in both directions.
    EXPECT_FALSE(log.Contains("[AudioSets]"));
    // Members read the entry of their enumerator.
    const auto& island = *manager->islandAudioSets();
    EXPECT_EQ(island.IslandBird2().clip,
              island.GetAudioClip(IslandAudioSets::IslandAudioType::ISLAND_BRID_2).clip);
    // The two birds must differ, otherwise an accessor that read its neighbour's entry would pass
    // the check above.
    EXPECT_NE(island.IslandBird2().clip, island.IslandBird1().clip);
    EXPECT_EQ(island.IslandBird2().clip->name().find("island_brid_2") != std::string::npos, true)
        << island.IslandBird2().clip->name();
}

// The two once-only loads, each with the folders it reads and one clip of it.
struct OnceOnlyLoad {
    const char* name;
    std::function<Rx::Observable<Rx::Unit>(AudioBundleManager&)> load;
    // Takes the manager as an argument because the tests replace the manager for each case.
    std::function<bool(const AudioBundleManager&)> stored;
    // The key whose references are counted. The chest load has two keys, and only the reward one
    // is watched.
    const char* key;
    // What a temporary content root must contain for this load to succeed.
    std::vector<const char*> folders;
    // Relative to the content root. The retry test spoils this file and later puts it back.
    const char* clip;
};

// Runs both loads through the same tests. The chest counts as stored only when both of its sets
// are there.
std::vector<OnceOnlyLoad> OnceOnlyLoads() {
    return {
        {"chest",
         [](AudioBundleManager& m) { return m.LoadChestAudio(); },
         [](const AudioBundleManager& m) {
             return m.chestRewardAudioSets() && m.chestMusicPlayerAudioSets();
         },
         AudioBundleManager::CHEST_REWARD_AUDIO_SETS_ADDRESS,
         {"chest_reward", "chest_music_player"},
         "chest_reward/audio_sets/arrow.wav"},
        {"island",
         [](AudioBundleManager& m) { return m.LoadIslandAudio(); },
         [](const AudioBundleManager& m) { return m.islandAudioSets() != nullptr; },
         AudioBundleManager::ISLNAD_AUDIO_SETS_ADDRESS,
         {"island"},
         "island/audio_sets/island_lake.wav"},
    };
}

// Both calls come before the frame, so the second one meets a load that is still running.
TEST_F(AudioBundleManagerTest, OnceOnlyLoadsAskedTwiceInOneFrameShareOneLoad) {
    for (const OnceOnlyLoad& c : OnceOnlyLoads()) {
        // The once-only flags live in the manager, so each case needs a new one; replacing it also
        // destroys the previous case's manager.
        manager = std::make_unique<AudioBundleManager>();
        auto stored = [this, &c] { return c.stored(*manager); };
        auto first = Listen(c.load(*manager), stored);
        auto second = Listen(c.load(*manager), stored);
        EXPECT_EQ(References(c.key), 1) << c.name;
        EXPECT_EQ(second->values, 0) << c.name << ": the second waits for the sets too";
        Frame();
        for (const auto& heard : {first, second}) {
            EXPECT_EQ(heard->values, 1) << c.name;
            EXPECT_TRUE(heard->completed) << c.name;
            EXPECT_TRUE(heard->setsStoredFirst) << c.name;
        }

        // Loaded: at once, with no new load.
        const size_t entries = Assets::Catalog::Current().EntryCount();
        // No frame runs between this call and the checks, so a value of 1 means that the stream
        // emitted while it was being subscribed to.
        auto later = Listen(c.load(*manager), stored);
        EXPECT_EQ(later->values, 1) << c.name;
        EXPECT_TRUE(later->completed) << c.name;
        EXPECT_EQ(Assets::Catalog::Current().EntryCount(), entries) << c.name;
        EXPECT_EQ(References(c.key), 1) << c.name;
    }
}

// Spoils one clip in a copy of the content, expects the load to fail, then restores the clip and
// expects the same manager to load it.
TEST_F(AudioBundleManagerTest, AFailedOnceOnlyLoadIsTriedAgainByTheNextCall) {
    for (const OnceOnlyLoad& c : OnceOnlyLoads()) {
        const fs::path root = Engine::MakeTempDirectory("mirelo-audio");
        for (const char* folder : c.folders)
            fs::copy(ShippedContent() / folder, root / folder, fs::copy_options::recursive);
        const fs::path clip = root / c.clip;
        // The clip is moved aside and text takes its name, so the index still points to an
        // existing file and the failure comes from decoding it.
        fs::rename(clip, root / "kept.wav");
        std::ofstream(clip) << "not a sound";
        // Not put back at the end: the fixture's constructor sets the root again for each test.
        Assets::Catalog::Current().SetRoot(root);
        manager = std::make_unique<AudioBundleManager>();
        // Cleared for each case, so that the entry found below cannot come from the one before.
        log.Clear();
        auto stored = [this, &c] { return c.stored(*manager); };

        auto failed = Listen(c.load(*manager), stored);
        Frame();
        EXPECT_TRUE(failed->failed) << c.name;
        EXPECT_FALSE(stored()) << c.name;
        // The logged exception must name the clip file, so that the broken asset can be found from
        // the log alone.
        EXPECT_TRUE(log.Contains(Engine::LogType::Exception, clip.filename().string())) << c.name;

        fs::remove(clip);
        fs::rename(root / "kept.wav", clip);
        auto retried = Listen(c.load(*manager), stored);
        EXPECT_EQ(retried->values, 0) << c.name << ": a new load, not the failed one";
        Frame();
        EXPECT_EQ(retried->values, 1) << c.name;
        EXPECT_TRUE(retried->setsStoredFirst) << c.name;
        // The manager lets go of its sets before their files are deleted.
        manager.reset();
        fs::remove_all(root);
    }
}

TEST_F(AudioBundleManagerTest, ABrokenIndexFailsItsLoadNamingTheProblem) {
    struct Case {
        // `index` is the whole text of the set's index.json, and `logged` is a piece of text that
        // the log must hold after the failed load.
        const char* name;
        const char* index;
        const char* logged;
    };
    // Each case stops at a later step than the one before: parsing, the list check, the entry
    // check, the path check and reading the file. For the first, only the asset key is expected,
    // which leaves the parser's own wording free to change.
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
        // Makes the file named by the "outside its set" case exist: from island/audio_sets,
        // "../../general/audio_sets/tap_btn.wav" leads to this copy. The load can then fail only
        // through the path check, not because the file is missing.
        fs::copy(ShippedContent() / "general", root / "general", fs::copy_options::recursive);
        fs::create_directories(root / "island/audio_sets");
        std::ofstream(root / "island/audio_sets/index.json") << c.index;
        Assets::Catalog::Current().SetRoot(root);
        log.Clear();

        // Local to the loop, so no flag or handle carries over to the next case.
        AudioBundleManager fresh;
        auto heard = Listen(fresh.LoadIslandAudio(), [&] { return fresh.islandAudioSets(); });
        Frame();
        EXPECT_TRUE(heard->failed) << c.name;
        EXPECT_EQ(fresh.islandAudioSets(), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        fs::remove_all(root);
    }
}

// The index gives one known name and one unknown name. The load must still succeed, with a warning
// for each mismatch.
TEST_F(AudioBundleManagerTest, UnknownAndMissingMembersAreLoggedAndLeftEmpty) {
    const fs::path root = Engine::MakeTempDirectory("mirelo-audio");
    fs::create_directories(root / "general/audio_sets");
    fs::copy(ShippedContent() / "general/audio_sets/tap_btn.wav",
             root / "general/audio_sets/tap_btn.wav");
    std::ofstream(root / "general/audio_sets/index.json")
        << R"({"clips": [{"name": "TAP_BTN", "file": "tap_btn.wav"},
                         {"name": "DRUM_ROLL", "file": "tap_btn.wav"}]})";
    // Init waits for the home set too, and without it the stream would fail before the general set
    // was stored.
    fs::copy(ShippedContent() / "home", root / "home", fs::copy_options::recursive);
    Assets::Catalog::Current().SetRoot(root);

    auto heard = Listen(manager->Init(), [] { return true; });
    Frame();
    ASSERT_EQ(heard->values, 1);
    const GeneralAudioSets& general = *manager->generalAudioSets();
    EXPECT_NE(general.TapBtn().clip, nullptr);
    // TAP_BTN is the only member given a clip, so the other three are listed, in the order of the
    // set's names.
    EXPECT_EQ(MembersWithoutClip(general),
              (std::vector<std::string>{"CANCEL_BTN", "GET_GEM", "PHOTO"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "DRUM_ROLL"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "CANCEL_BTN"));
    fs::remove_all(root);
}

// After the second Init the count must be 1, not 2, which shows that assigning the new handle
// released the old one.
TEST_F(AudioBundleManagerTest, InitAgainReplacesItsHandlesAndTheManagerReleasesAll) {
    manager->Init().Subscribe([](Rx::Unit) {});
    manager->LoadIslandAudio().Subscribe([](Rx::Unit) {});
    Frame();
    manager->Init().Subscribe([](Rx::Unit) {});
    Frame();
    EXPECT_EQ(References(AudioBundleManager::GENERAL_AUDIO_SETS_ADDRESS), 1);
    EXPECT_EQ(References(AudioBundleManager::HOME_AUDIO_SETS_ADDRESS), 1);
    EXPECT_NE(manager->generalAudioSets(), nullptr);

    // Destroying the manager must bring the count of each set loaded here down to 0.
    manager.reset();
    EXPECT_EQ(References(AudioBundleManager::GENERAL_AUDIO_SETS_ADDRESS), 0);
    EXPECT_EQ(References(AudioBundleManager::HOME_AUDIO_SETS_ADDRESS), 0);
    EXPECT_EQ(References(AudioBundleManager::ISLNAD_AUDIO_SETS_ADDRESS), 0);
}

// The interface's factory returns a pointer that owns nothing, so equal addresses show that it
// leads to the container's own manager and not to a second one.
TEST_F(AudioBundleManagerTest, TheContainerHandsOutOneManagerUnderBothKeys) {
    DIContainer container;
    AudioBundleManager::Register(container);
    IAudioBundleManager* asInterface = container.GetObject<IAudioBundleManager>();
    EXPECT_EQ(asInterface, container.GetObject<AudioBundleManager>());
}

}  // namespace
}  // namespace Mirelo
