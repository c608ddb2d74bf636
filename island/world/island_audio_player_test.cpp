// The island ambience on the shipped island audio set, timed by the frame
// loop's manual clock: layer routing and volumes, the fade cycle, layers that
// do not play, and an island change stopping everything, pending starts too.
#include "island/world/island_audio_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/audio/island_audio_sets.h"
#include "core/container/di_container.h"
#include "foundation/data/island_data.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/assets/catalog.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace Mirelo::IslandScene {
namespace {

namespace fs = std::filesystem;

// Finds the content folder from MIRELO_SOURCE_DIR when that is set, otherwise by walking up from
// the working directory to the first folder that holds the audio set index; a relative path is the
// last resort.
fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/island/audio_sets/index.json")) return at / "content";
        // The parent of a root path is the root itself, which is not empty, so the loop needs this
        // exit to end.
        if (at == at.parent_path()) break;
    }
    return "content";
}

// Seconds per simulated frame, so 20 frames make one second of the tests' time.
constexpr double kFrame = 0.05;

// Puts the audio bundle manager and both players on one container and loads the island set before
// a test body runs.
struct IslandAudioPlayerTest : Testing::BridgeFixture {
    DIContainer container;
    GameAudioPlayer* audio = nullptr;
    IslandAudioPlayer* player = nullptr;

    IslandAudioPlayerTest() {
        Assets::Catalog::Current().SetRoot(ShippedContent());
        // The aliasing constructor with an empty owner makes a shared_ptr that deletes nothing:
        // the fixture keeps ownership of the holder.
        container.Add<Bridge::BridgeHolder>(
            std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
        AudioBundleManager::Register(container);
        // The game audio player comes first, since the island player looks up its instance and
        // settings a single time.
        audio = &Engine::World::Current()
                     .CreateGameObject("GameAudioPlayer")
                     .AddComponent<GameAudioPlayer>(container);
        player = &Engine::World::Current()
                      .CreateGameObject("IslandAudio")
                      .AddComponent<IslandAudioPlayer>(container);
        Frame(kFrame);
        bool loaded = false;
        container.GetObject<AudioBundleManager>()->LoadIslandAudio().Subscribe(
            [&](Rx::Unit) { loaded = true; });
        // Pumps at most 20 frames, one second, for the load to report. GoogleTest's ASSERT macros
        // cannot be used in a constructor, so a failed load is recorded and the test body still
        // runs.
        for (int i = 0; i < 20 && !loaded; ++i)
            Frame(kFrame);
        EXPECT_TRUE(loaded);
    }
    // Advances whole frames until the given time has passed. The small tolerance absorbs rounding
    // in the repeated sum, so Run(0.5) gives 10 frames and not an occasional 11th.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            Frame(kFrame);
    }
    const IslandAudioSets& sets() {
        return *container.GetObject<AudioBundleManager>()->islandAudioSets();
    }
    IslandMusicSettings& music() { return audio->settings->islandMusic; }
};

TEST_F(IslandAudioPlayerTest, LayersPlayTheirClipsIntoTheirGroupsAtTheIslandsVolumes) {
    Data::IslandData island;
    island.id = 3;
    island.bgmVolume = 0.9f;
    island.windVolume = 0.1f;
    island.waveVolume = 0.2f;
    island.birdVolume = 0.3f;
    island.lakeVolume = 0.4f;
    island.bellVolume = 0.5f;
    player->PlayIslandSound(island);
    Run(0.2);

    struct Layer {
        Engine::Ref<Audio::AudioSource> source;
        const ZtAudioClip& clip;
        std::shared_ptr<Audio::AudioMixerGroup> group;
    };
    const IslandMusicSettings& m = music();
    const Layer layers[] = {
        {player->audioWind1, sets().IslandWind1(), m.windGroup},
        {player->audioWind2, sets().IslandWind2(), m.windGroup},
        {player->audioWave, sets().IslandWave(), m.waveGroup},
        {player->audioBird1, sets().IslandBird1(), m.birdGroup},
        {player->audioBird2, sets().IslandBird2(), m.birdGroup},
        {player->audioLake, sets().IslandLake(), m.lakeGroup},
        {player->audioBell, sets().IslandBell(), m.bellGroup},
        {player->audioBgm, sets().IslandBgmSoft(), m.bgmGroup},
    };
    for (size_t i = 0; i < std::size(layers); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(layers[i].source);
        ASSERT_TRUE(layers[i].group);
        EXPECT_TRUE(layers[i].source->isPlaying());
        EXPECT_EQ(layers[i].source->clip(), layers[i].clip.clip);
        EXPECT_EQ(layers[i].source->outputAudioMixerGroup(), layers[i].group);
        EXPECT_TRUE(layers[i].source->loop());
    }
    EXPECT_FLOAT_EQ(player->audioBgm->volume(), 1.0f);  // the melody has no fade
    // The island's volumes land on the shared settings, not on the sources: the melody's source
    // stays at 1 while its group is at 0.9.
    EXPECT_FLOAT_EQ(m.bgmVolume.Value(), 0.9f);
    EXPECT_FLOAT_EQ(m.windVolume.Value(), 0.1f);
    EXPECT_FLOAT_EQ(m.waveVolume.Value(), 0.2f);
    EXPECT_FLOAT_EQ(m.birdVolume.Value(), 0.3f);
    EXPECT_FLOAT_EQ(m.lakeVolume.Value(), 0.4f);
    EXPECT_FLOAT_EQ(m.bellVolume.Value(), 0.5f);
}

// Follows one layer through a single fade cycle. The bounds of 0.1 and 0.9 are wide, so neither
// the shape of the ease nor a frame of start delay decides the result.
TEST_F(IslandAudioPlayerTest, DefaultFadeRisesHoldsAndFallsToSilenceOnce) {
    Data::IslandData island;
    player->PlayIslandSound(island);
    Frame(kFrame);  // the start hop
    Audio::AudioSource& wave = *player->audioWave;
    ASSERT_TRUE(wave.isPlaying());
    Run(0.5);
    EXPECT_GT(wave.volume(), 0.1f);
    EXPECT_LT(wave.volume(), 0.9f);
    Run(1.0);
    EXPECT_FLOAT_EQ(wave.volume(), 1.0f);
    Run(5.0);  // 6.5 s in: still held
    EXPECT_FLOAT_EQ(wave.volume(), 1.0f);
    Run(1.0);  // 7.5 s: fading out
    EXPECT_LT(wave.volume(), 0.9f);
    EXPECT_GT(wave.volume(), 0.1f);
    Run(1.0);
    EXPECT_FLOAT_EQ(wave.volume(), 0.0f);
    Run(5.0);
    EXPECT_FLOAT_EQ(wave.volume(), 0.0f);
    EXPECT_TRUE(wave.isPlaying());  // the clip runs on, silent
}

TEST_F(IslandAudioPlayerTest, LoopingFadeStartsAgainFromSilence) {
    Data::IslandData island;
    island.lakeAudioSettings.fadeLoop = true;
    island.lakeAudioSettings.fadeOutDelay = 0;
    island.lakeAudioSettings.fadeLoopDelay = 1;
    // One cycle: in 1 s, held 1 s, out 1 s, silent 1 s.
    player->PlayIslandSound(island);
    Frame(kFrame);
    Audio::AudioSource& lake = *player->audioLake;
    // 3.5 s falls in the silent last second of the four-second cycle.
    Run(3.5);
    EXPECT_FLOAT_EQ(lake.volume(), 0.0f);
    Run(1.0);  // 4.5 s: half way into the second fade in
    EXPECT_GT(lake.volume(), 0.1f);
    EXPECT_LT(lake.volume(), 0.9f);
    // 5.5 s is 1.5 s into the second cycle, in its hold.
    Run(1.0);
    EXPECT_FLOAT_EQ(lake.volume(), 1.0f);
}

// Turns layers off both ways, by the field and by the constructor argument; bird1 shows that a
// layer sharing bird2's group still plays.
TEST_F(IslandAudioPlayerTest, ALayerThatDoesNotPlayNeverStarts) {
    Data::IslandData island;
    island.bellAudioSettings.play = false;
    island.bird2AudioSettings = Data::IslandAudioSetting(false);
    player->PlayIslandSound(island);
    Run(2.0);
    EXPECT_FALSE(player->audioBell->isPlaying());
    EXPECT_FALSE(player->audioBird2->isPlaying());
    EXPECT_TRUE(player->audioBird1->isPlaying());
}

// The bell of a is due at 3 s, but b replaces that island at 1 s and the run goes on to 5 s. The
// bell of b is off, so a playing bell could only be the late start of a.
TEST_F(IslandAudioPlayerTest, AnotherIslandCancelsTheFirstIslandsPendingLayers) {
    Data::IslandData a;
    a.id = 1;
    a.bellAudioSettings.startDelay = 3;
    Data::IslandData b;
    b.id = 2;
    b.bellAudioSettings.play = false;
    player->PlayIslandSound(a);
    Run(1.0);
    player->PlayIslandSound(b);
    Run(4.0);
    EXPECT_FALSE(player->audioBell->isPlaying());
    EXPECT_TRUE(player->audioWind1->isPlaying());
}

TEST_F(IslandAudioPlayerTest, ClearAllStopsEverySourceAndFade) {
    Data::IslandData island;
    player->PlayIslandSound(island);
    Run(0.5);
    ASSERT_FALSE(player->fadeSequences().empty());
    player->ClearAll();
    for (auto* source :
         {&player->audioWind1, &player->audioWind2, &player->audioWave, &player->audioBird1,
          &player->audioBird2, &player->audioLake, &player->audioBell, &player->audioBgm})
        EXPECT_FALSE((*source)->isPlaying());
    // The clear came half way up the fade in. A surviving fade would go on to 1 within the next
    // second, so an unchanged volume shows that the fade was killed and not only that the clip
    // stopped.
    const float volume = player->audioWave->volume();
    Run(1.0);
    EXPECT_FLOAT_EQ(player->audioWave->volume(), volume);
    EXPECT_TRUE(player->fadeSequences().empty());
}

}  // namespace
}  // namespace Mirelo::IslandScene
