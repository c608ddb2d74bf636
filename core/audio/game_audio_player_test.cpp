// The sound-effect player: volumes in dB on their mixer parameters, the
// host's sound and music switches, the rotating source pool and null clips.
#include "core/audio/game_audio_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_sink.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/software_mixer.h"
#include "platform/engine/world.h"

namespace Mirelo {
namespace {

// Supplies a container that resolves to the fixture's own bridge, and a memory sink that records
// the mixed output so tests can measure what is heard.
struct GameAudioPlayerTest : Testing::BridgeFixture {
    DIContainer container;
    Audio::MemorySink& sink = Audio::SoftwareMixer::Current().EmplaceSink<Audio::MemorySink>();

    GameAudioPlayerTest() {
        // The shared pointer is built on an empty owner, so it points at the holder without owning
        // it; the container never deletes what the fixture still holds.
        container.Add<Bridge::BridgeHolder>(
            std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
    }

    // A player woken on an object of its own, with `sources` sources.
    GameAudioPlayer& MakePlayer(int sources = 1,
                                std::shared_ptr<GameAudioSettings> settings = nullptr) {
        Engine::GameObject& object = Engine::World::Current().CreateGameObject("GameAudioPlayer");
        // The object is inactive while the component is added, so Awake runs only at
        // SetActive(true), after the source count and the settings are in place.
        object.SetActive(false);
        auto& player = object.AddComponent<GameAudioPlayer>(container);
        player.audioSourceCount = sources;
        player.settings = std::move(settings);
        object.SetActive(true);
        return player;
    }

    static float Parameter(const std::shared_ptr<Audio::AudioMixer>& mixer, const char* name) {
        // Starts as not-a-number, which compares equal to nothing, so a failed read cannot pass
        // for an expected level.
        float value = std::numeric_limits<float>::quiet_NaN();
        EXPECT_TRUE(mixer->GetFloat(name, value)) << name;
        return value;
    }

    // A 10 ms clip of constant `level`.
    static ZtAudioClip Tone(float level = 0.5f) {
        return ZtAudioClip{
            Audio::AudioClip::Create("tone", 1, 48000, std::vector<float>(480, level))};
    }

    // Loudest absolute sample of the left channel from frame `from` to the end of the recording.
    // It is also 0 when nothing was rendered since `from`, so callers note the frame count, play,
    // and run a frame before asking.
    float Peak(int64_t from) const {
        float peak = 0;
        for (int64_t i = from; i < sink.frames(); ++i)
            peak = std::max(peak, std::abs(sink.Left(i)));
        return peak;
    }
};

TEST(GameAudioSettings, VolumeToDB) {
    struct Case {
        float volume;
        float db;
    };
    // Inside the range the scale is linear in dB: 0.25 * 80 - 80 = -60. The outer cases check the
    // clamping at both ends and the value that is not a number.
    const Case cases[] = {{-0.1f, -80}, {0, -80},  {0.25f, -60},        {0.5f, -40},
                          {1, 0},       {1.5f, 0}, {std::nanf(""), -80}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GameAudioSettings::VolumeToDB(c.volume), c.db) << c.volume;
}

TEST_F(GameAudioPlayerTest, EachVolumeDrivesItsOwnParameterInDecibels) {
    auto settings = GameAudioSettings::CreateDefault();
    GameAudioSettings& s = *settings;
    struct Binding {
        Rx::ReactiveProperty<float>* volume;
        std::shared_ptr<Audio::AudioMixer> mixer;
        const char* parameter;
    };
    // The parameter names are written out here rather than taken from the settings' constants, so
    // a changed constant makes the test fail.
    const std::vector<Binding> bindings = {
        {&s.soundEffectVolume, s.gameAudioMixer, "SoundEffectVolume"},
        {&s.backgroundVolume, s.gameAudioMixer, "BackgroundVolume"},
        {&s.chestMusic.marimbaVolume, s.chestMusicAudioMixer, "MarimbaVolume"},
        {&s.chestMusic.drumVolume, s.chestMusicAudioMixer, "DrumVolume"},
        {&s.chestMusic.stringsVolume, s.chestMusicAudioMixer, "StringsVolume"},
        {&s.chestMusic.glockenspielVolume, s.chestMusicAudioMixer, "GlockenspielVolume"},
        {&s.chestMusic.shakerVolume, s.chestMusicAudioMixer, "ShakerVolume"},
        {&s.islandMusic.bgmVolume, s.islandMusicAudioMixer, "BgmVolume"},
        {&s.islandMusic.bellVolume, s.islandMusicAudioMixer, "BellVolume"},
        {&s.islandMusic.birdVolume, s.islandMusicAudioMixer, "BirdVolume"},
        {&s.islandMusic.lakeVolume, s.islandMusicAudioMixer, "LakeVolume"},
        {&s.islandMusic.waveVolume, s.islandMusicAudioMixer, "WaveVolume"},
        {&s.islandMusic.windVolume, s.islandMusicAudioMixer, "WindVolume"},
    };
    // Set before the player wakes, so reading -40 afterwards shows that binding applies the value
    // already there and does not wait for a change.
    for (const Binding& b : bindings)
        b.volume->SetValue(0.5f);
    MakePlayer(1, settings);
    for (const Binding& b : bindings) {
        EXPECT_FLOAT_EQ(Parameter(b.mixer, b.parameter), -40) << b.parameter << " from the start";
        b.volume->SetValue(1);
    }
    // The switches have to be drained before the loop. Left in the queue, they would set their
    // volumes back to 1 during its first frame, and the posted update would read that 1 instead of
    // 0.25.
    Frame();  // the host's switches arrive, both on

    for (size_t i = 0; i < bindings.size(); ++i) {
        // Away from the main thread the change is only posted, so the mixer still shows the 0 dB
        // of the earlier volume 1 until the frame runs.
        OnHostThread([&] { bindings[i].volume->SetValue(0.25f); });
        EXPECT_FLOAT_EQ(Parameter(bindings[i].mixer, bindings[i].parameter), 0)
            << bindings[i].parameter << ": applied on the main thread only";
        Frame();
        // Reads every parameter, not just the changed one, so a volume wired to a second or wrong
        // parameter shows up: one must be at -60 and the rest at 0.
        for (size_t j = 0; j < bindings.size(); ++j)
            EXPECT_FLOAT_EQ(Parameter(bindings[j].mixer, bindings[j].parameter),
                            j == i ? -60.0f : 0.0f)
                << "after " << bindings[i].parameter << ": " << bindings[j].parameter;
        // No frame follows this change, so the 0 dB read next can only come from the direct path.
        bindings[i].volume->SetValue(1);
        EXPECT_FLOAT_EQ(Parameter(bindings[i].mixer, bindings[i].parameter), 0)
            << bindings[i].parameter << ": at once on the main thread";
    }
}

TEST_F(GameAudioPlayerTest, TheHostSwitchesMuteEffectsAndBackground) {
    GameAudioPlayer& player = MakePlayer();
    const auto& mixer = player.settings->gameAudioMixer;
    struct Step {
        const char* method;
        bool on;
        const char* parameter;
        float db;
    };
    // Each switch goes off before it goes on, since both start on; beginning with on would show no
    // change.
    const Step steps[] = {
        {"setSound", false, "SoundEffectVolume", -80},
        {"setSound", true, "SoundEffectVolume", 0},
        {"setMusic", false, "BackgroundVolume", -80},
        {"setMusic", true, "BackgroundVolume", 0},
    };
    for (const Step& step : steps) {
        // One frame is enough: it delivers the switch on the main thread, where the volume it sets
        // reaches the mixer at once.
        OnHostThread([&] { api.Call(step.method, step.on); });
        Frame();
        EXPECT_FLOAT_EQ(Parameter(mixer, step.parameter), step.db) << step.method << " " << step.on;
    }

    // Heard end to end: an effect is silent while the sound switch is off.
    OnHostThread([&] { api.Call("setSound", false); });
    Frame();
    // Taken after the frame that delivers the switch, so the peak covers only output rendered from
    // the effect onwards.
    int64_t from = sink.frames();
    player.PlaySoundEffect(Tone());
    Frame(0.05);
    // Exact silence is expected. As a plain gain, -80 dB would still leave 0.5 * 0.0001 = 0.00005,
    // so the lowest level has to render as nothing at all.
    EXPECT_EQ(Peak(from), 0.0f);
    OnHostThread([&] { api.Call("setSound", true); });
    Frame();
    from = sink.frames();
    player.PlaySoundEffect(Tone());
    Frame(0.05);
    // At 0 dB the gain is 1, so the tone's level of 0.5 comes through unchanged.
    EXPECT_NEAR(Peak(from), 0.5f, 1e-4f);
}

TEST_F(GameAudioPlayerTest, EffectsRotateOverThePoolInCreationOrder) {
    GameAudioPlayer& player = MakePlayer(3);
    // A copy taken before playing: it keeps the creation order while the player's own queue turns,
    // so pool[i] names the same source throughout.
    std::deque<Engine::Ref<Audio::AudioSource>> pool = player.audioSources();
    ASSERT_EQ(pool.size(), 3u);
    for (const auto& source : pool) {
        ASSERT_TRUE(source);
        EXPECT_EQ(source->outputAudioMixerGroup(), player.settings->soundEffectGroup);
        EXPECT_EQ(&source->gameObject(), &player.gameObject());
        EXPECT_FALSE(source->isPlaying());
    }
    // The fourth effect returns to the first source. Each tone ends before the next one starts, so
    // exactly one source is playing at each check.
    for (int expected : {0, 1, 2, 0}) {
        player.PlaySoundEffect(Tone());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pool[i]->isPlaying(), i == expected) << "effect on source " << expected;
        Frame(0.05);  // longer than the tone
    }
}

TEST_F(GameAudioPlayerTest, ANullClipIsRefusedWithAWarning) {
    // Two sources are needed here, because a pool of one looks the same whether or not it has
    // turned.
    GameAudioPlayer& player = MakePlayer(2);
    auto before = player.audioSources();
    player.PlaySoundEffect(ZtAudioClip{});
    EXPECT_TRUE(log.Contains("[GameAudioPlayer :] The audio clip trying to play is null."));
    EXPECT_EQ(player.audioSources(), before) << "the pool does not turn";
    for (const auto& source : before)
        EXPECT_FALSE(source->isPlaying());
}

TEST_F(GameAudioPlayerTest, AnEffectBeforeWakeBuildsThePool) {
    Engine::GameObject& object = Engine::World::Current().CreateGameObject("Sleeping");
    object.SetActive(false);
    auto& player = object.AddComponent<GameAudioPlayer>(container);
    player.audioSourceCount = 2;
    // The player has neither woken nor been given settings, so this call has to create both the
    // default settings and the pool.
    player.PlaySoundEffect(Tone());
    ASSERT_EQ(player.audioSources().size(), 2u);
    object.SetActive(true);
    // A second build would make the count 4.
    EXPECT_EQ(player.audioSources().size(), 2u) << "waking does not build a second pool";
}

}  // namespace
}  // namespace Mirelo
