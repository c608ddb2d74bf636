/*
 * Checks mixer volumes by reading stored values back and by listening to what reaches a memory
 * sink. The listening tests loop a constant 0.5 clip into a group, mix 10 ms at a time and expect
 * a level of 0.5 times the product of the gains on its path. The rest need no world: they drive
 * AudioMixer directly to check names, bad values, refused routes and building from JSON.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/audio_test_world.h"
#include "platform/audio/decibel.h"
#include "platform/audio/test_sound_files.h"
#include "platform/engine/log.h"

namespace Audio {
namespace {

using Testing::AudioWorld;
using Testing::ConstantClip;

// Members are initialised in order, so game must stay above music. Both start at unity gain, so
// Music is heard at 0.5 until a test changes a volume.
struct MixerVolumes : AudioWorld {
    std::shared_ptr<AudioMixer> game = AudioMixer::Create("GameAudioMixer");
    std::shared_ptr<AudioMixerGroup> music = game->AddGroup("Music");

    // A looping source of constant 0.5 into `group`; returns the level heard
    // over the next 10 ms.
    AudioSource& PlayInto(std::shared_ptr<AudioMixerGroup> group) {
        auto& source = MakeSource();
        source.SetClip(ConstantClip(4800, 0.5f));
        source.SetLoop(true);
        source.SetOutputAudioMixerGroup(std::move(group));
        source.Play();
        return source;
    }
    float NextLevel() {
        // Clearing makes index 0 the first sample of the new frame. Checking the whole frame
        // against it lets that one sample stand for the level.
        sink.Clear();
        Frame(0.01);
        EXPECT_EQ(sink.frames(), 480);
        EXPECT_TRUE(FramesEqual(0, sink.frames(), sink.Left(0), 1e-6f));
        return sink.Left(0);
    }
};

TEST_F(MixerVolumes, ANamedParameterSetsItsGroupsVolumeInDecibels) {
    game->ExposeParameter("MusicVolume", music);
    PlayInto(music);
    struct Case {
        float db, gain, stored;
    };
    // Linear gain is 10^(db/20), so -6.0206 dB halves and 20 dB gives 10. Storage is clamped: -200
    // reads back as -80, which is silence, and 40 reads back as 20, heard as 0.5 x 10 = 5 because
    // the sink does not clip.
    for (Case c : {Case{0.f, 1.f, 0.f}, Case{-6.0206f, 0.5f, -6.0206f}, Case{-20.f, 0.1f, -20.f},
                   Case{6.0206f, 2.f, 6.0206f}, Case{-80.f, 0.f, -80.f}, Case{-200.f, 0.f, -80.f},
                   Case{40.f, 10.f, 20.f}}) {
        SCOPED_TRACE(c.db);
        ASSERT_TRUE(game->SetFloat("MusicVolume", c.db));
        float stored = 1234;
        ASSERT_TRUE(game->GetFloat("MusicVolume", stored));
        EXPECT_FLOAT_EQ(stored, c.stored);
        EXPECT_NEAR(NextLevel(), 0.5f * c.gain, 1e-4f);
    }
}

TEST_F(MixerVolumes, GainsMultiplyAlongTheGroupsAndIntoAnotherMixer) {
    auto background = game->AddGroup("Background", nullptr, 0.0f);
    game->ExposeParameter("BackgroundVolume", background);
    game->ExposeParameter("MasterVolume", game->master());
    auto chest = AudioMixer::Create("ChestMusicAudioMixer");
    auto marimba = chest->AddGroup("Marimba", nullptr, -6.0206f);
    chest->SetOutputAudioMixerGroup(background);
    EXPECT_EQ(chest->master()->parent(), background);
    PlayInto(marimba);

    // The path is Marimba, chest Master, Background, game Master: 0.5 x 0.5 x 1 x 1 x 1 = 0.25.
    // Halving the game Master then gives 0.125.
    EXPECT_NEAR(NextLevel(), 0.25f, 1e-4f);
    game->SetFloat("MasterVolume", -6.0206f);
    EXPECT_NEAR(NextLevel(), 0.125f, 1e-4f);
    game->SetFloat("BackgroundVolume", -80.0f);
    // Exact comparison works here because -80 dB converts to a gain of exactly 0, not to the
    // 0.0001 that the formula would give.
    EXPECT_EQ(NextLevel(), 0.0f);
}

TEST_F(MixerVolumes, AGroupOutlivingItsMixerStillPlays) {
    auto& source = PlayInto(music);
    game->SetOutputAudioMixerGroup(nullptr);
    std::weak_ptr<AudioMixer> gone = game;
    // Groups point to their mixer weakly but to their parent strongly. The source therefore keeps
    // Music and its Master alive, and their gains still apply after the mixer is gone.
    game.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(source.outputAudioMixerGroup()->audioMixer(), nullptr);
    EXPECT_NEAR(NextLevel(), 0.5f, 1e-6f);
}

TEST(AudioMixerParameters, AnUnknownNameIsRefusedAndLoggedOnce) {
    auto mixer = AudioMixer::Create("IslandMusicAudioMixer");
    auto bell = mixer->AddGroup("Bell", nullptr, -3.0f);
    mixer->ExposeParameter("BellVolume", bell);
    Engine::LogCapture log;

    // Four failing calls with the same misspelt name, across SetFloat, GetFloat and ClearFloat,
    // share a single warning. The 7 shows that a failed GetFloat leaves its output argument alone.
    EXPECT_FALSE(mixer->SetFloat("BelVolume", -10.0f));
    EXPECT_FALSE(mixer->SetFloat("BelVolume", -20.0f));
    float value = 7.0f;
    EXPECT_FALSE(mixer->GetFloat("BelVolume", value));
    EXPECT_EQ(value, 7.0f);
    EXPECT_FALSE(mixer->ClearFloat("BelVolume"));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "'BelVolume'"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "IslandMusicAudioMixer"));
    EXPECT_FLOAT_EQ(bell->volumeDb(), -3.0f);

    // The name is known here, so the NaN itself is refused, as an error, and the volume stays.
    EXPECT_FALSE(mixer->SetFloat("BellVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "BellVolume"));
    EXPECT_FLOAT_EQ(bell->volumeDb(), -3.0f);

    EXPECT_TRUE(mixer->SetFloat("BellVolume", -40.0f));
    EXPECT_TRUE(mixer->ClearFloat("BellVolume"));
    ASSERT_TRUE(mixer->GetFloat("BellVolume", value));
    EXPECT_FLOAT_EQ(value, -3.0f);
}

TEST(AudioMixerRouting, RefusesDuplicatesForeignGroupsAndLoops) {
    auto a = AudioMixer::Create("A");
    auto b = AudioMixer::Create("B");
    auto aSfx = a->AddGroup("SFX");
    auto bMusic = b->AddGroup("Music");
    EXPECT_THROW(a->AddGroup("SFX"), AudioMixerError);
    EXPECT_THROW(a->AddGroup("Child", bMusic), AudioMixerError);
    EXPECT_THROW(a->ExposeParameter("MusicVolume", bMusic), AudioMixerError);
    a->ExposeParameter("SfxVolume", aSfx);
    EXPECT_THROW(a->ExposeParameter("SfxVolume", aSfx), AudioMixerError);

    EXPECT_THROW(a->SetOutputAudioMixerGroup(aSfx), AudioMixerError);
    b->SetOutputAudioMixerGroup(aSfx);
    // B already plays into A's SFX, so this would close the ring Music, B's Master, SFX, A's
    // Master and back to Music, and a gain product along it would never end. The refused call
    // leaves A's output null.
    EXPECT_THROW(a->SetOutputAudioMixerGroup(bMusic), AudioMixerError);
    EXPECT_EQ(a->outputAudioMixerGroup(), nullptr);
}

TEST(AudioMixerJson, BuildsGroupsAndParametersFromADescription) {
    auto mixer = AudioMixer::FromJson(R"({
        "name": "ChestMusicAudioMixer",
        "masterVolume": -2,
        "groups": [
            {"name": "Music"},
            {"name": "Marimba", "parent": "Music", "volume": -6},
            {"name": "Drum", "parent": "Music"}
        ],
        "parameters": [
            {"name": "MarimbaVolume", "group": "Marimba"},
            {"name": "DrumVolume", "group": "Drum"}
        ]
    })");
    EXPECT_EQ(mixer->name(), "ChestMusicAudioMixer");
    ASSERT_EQ(mixer->groups().size(), 4u);
    auto marimba = mixer->FindGroup("Marimba");
    ASSERT_TRUE(marimba);
    EXPECT_EQ(marimba->parent(), mixer->FindGroup("Music"));
    EXPECT_EQ(mixer->FindGroup("Music")->parent(), mixer->master());
    EXPECT_EQ(marimba->audioMixer(), mixer);
    EXPECT_FLOAT_EQ(marimba->volumeDb(), -6.0f);
    // Gains multiply, so decibels add: Marimba -6, Music 0 and Master -2 make -8.
    EXPECT_NEAR(marimba->EffectiveGain(), DbToLinear(-8.0f), 1e-6f);
    EXPECT_EQ(mixer->parameterNames(), (std::vector<std::string>{"DrumVolume", "MarimbaVolume"}));
    EXPECT_TRUE(mixer->SetFloat("DrumVolume", -12.0f));
    EXPECT_FLOAT_EQ(mixer->FindGroup("Drum")->volumeDb(), -12.0f);
}

TEST(AudioMixerJson, ABadDescriptionNamesTheFileAndTheProblem) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // In the parameter case the quotes matter: 'Bell' must be named as the missing group, and
    // BellVolume alone would not match.
    for (Case c : {
             Case{"{\"groups\": [", "malformed JSON"},
             Case{"[1, 2]", "JSON object"},
             Case{R"({"groups": [{"name": "Bell", "parent": "Island"}]})", "'Island'"},
             Case{R"({"groups": [{"name": "Bell"}, {"name": "Bell"}]})", "'Bell'"},
             Case{R"({"parameters": [{"name": "BellVolume", "group": "Bell"}]})", "'Bell'"},
             Case{R"({"groups": [{"name": "Bell", "volume": "loud"}]})", "volume"},
             Case{R"({"groups": [{"parent": "Master"}]})", "name"},
         }) {
        SCOPED_TRACE(c.json);
        try {
            AudioMixer::FromJson(c.json, "content/island/mixer.json");
            ADD_FAILURE() << "no error";
        } catch (const AudioMixerError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("content/island/mixer.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
    EXPECT_THROW(AudioMixer::Load("/no/such/mixer.json"), AudioMixerError);
}

}  // namespace
}  // namespace Audio
