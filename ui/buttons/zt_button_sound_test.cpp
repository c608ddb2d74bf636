// The press sound through the shipped general audio set and the game's
// sound-effect player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "platform/assets/catalog.h"
#include "platform/audio/audio_source.h"
#include "ui/buttons/zt_button.h"
#include "ui/buttons/zt_button_test_support.h"

namespace Mirelo {
namespace {

namespace fs = std::filesystem;

// Finds the content folder wherever the test is started from: the environment variable wins, then
// the nearest folder upwards from the working directory that holds the audio set index, and last a
// path relative to the working directory.
fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/general/audio_sets/index.json")) return at / "content";
        // A root path is its own parent and never becomes empty, so without this the loop would
        // not end.
        if (at == at.parent_path()) break;
    }
    return "content";
}

struct ZtButtonSoundTest : Testing::ButtonFixture {
    Engine::GameObject& go = MakeButtonObject();
    ZtButton& button = go.AddComponent<ZtButton>(container);
    GameAudioPlayer* player = nullptr;

    ZtButtonSoundTest() {
        Assets::Catalog::Current().SetRoot(ShippedContent());
        AudioBundleManager::Register(container);
        player = &Make("GameAudioPlayer").AddComponent<GameAudioPlayer>(container);
        Frame(0.01);
    }

    bool Playing() const {
        for (const auto& source : player->audioSources())
            if (source && source->isPlaying()) return true;
        return false;
    }

    // Subscribes to the load and runs frames until it reports, 20 at most, so a load that never
    // ends fails instead of hanging. The assertion leaves only this helper; the calling test goes
    // on.
    void LoadGeneralSet() {
        bool loaded = false;
        subscriptions.Add(container.GetObject<AudioBundleManager>()->Init().Subscribe(
            [&](Rx::Unit) { loaded = true; }));
        for (int i = 0; i < 20 && !loaded; ++i)
            Frame(0.01);
        ASSERT_TRUE(loaded);
    }
};

TEST_F(ZtButtonSoundTest, PressPlaysTheGeneralSetsClipThroughTheSoundEffectPlayer) {
    LoadGeneralSet();
    for (ZtButtonSoundType type : {ZtButtonSoundType::Normal, ZtButtonSoundType::Close}) {
        // Silences the sources left over from the previous round, so that a playing source
        // afterwards can only come from the new press.
        for (const auto& source : player->audioSources())
            source->Stop();
        ASSERT_FALSE(Playing());
        button.soundType = type;
        Press(kOnButton);
        EXPECT_TRUE(Playing()) << static_cast<int>(type);
        Release(kOnButton);
    }
    button.playSound = false;
    for (const auto& source : player->audioSources())
        source->Stop();
    Press(kOnButton);
    EXPECT_FALSE(Playing());
}

// LoadGeneralSet() is deliberately not called here. The press must still change the state, log a
// warning instead of playing, and end in a click.
TEST_F(ZtButtonSoundTest, BeforeTheSetIsLoadedThePressStillWorksSilently) {
    int clicks = 0;
    subscriptions.Add(button.ButtonDidClick().Subscribe([&](Rx::Unit) { ++clicks; }));
    Press(kOnButton);
    EXPECT_EQ(button.state(), ZtButtonState::Hovered);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "general audio set is not loaded"));
    Release(kOnButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Mirelo
