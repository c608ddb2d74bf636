// The chest music on the shipped chest music set, timed by the frame loop's
// manual clock: the segment order and what each segment plays, the ending,
// stop and restart, the sources and their mixer groups, and the player going
// with its scene while a segment plays.
#include "chest/music/chest_music_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/container/di_container.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/assets/catalog.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/rx/scheduler.h"

namespace Mirelo::ChestScene {
namespace {

namespace fs = std::filesystem;
using Owner = ChestMusicPlayer::ChestOpenUIType;

// The environment variable wins; otherwise the search climbs from the working directory until it
// finds the chest audio set's index. Looking for that file, and not just for a folder named
// content, passes over unrelated folders. If nothing is found, the relative path is returned.
fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/chest_music_player/audio_sets/index.json"))
            return at / "content";
        // The parent of a root path is the root itself and never empty, so without this line the
        // loop would not end.
        if (at == at.parent_path()) break;
    }
    return "content";
}

// One segment of 5 s is 100 frames of this length, and its wait is 5 - 0.05 = 4.95 s.
constexpr double kFrame = 0.05;

// A segment as heard: the segment's name, "silence", or "?" for any other
// mix of what the five sources play.
struct Heard {
    std::string segment;
    double at;  // real time of the frame it was first heard in
    // The times are compared exactly, which works because Listen rounds them to hundredths of a
    // second.
    bool operator==(const Heard&) const = default;
    // gtest finds this function by its name and uses it to print a readable value, such as "A@5",
    // when a comparison fails.
    friend void PrintTo(const Heard& h, std::ostream* os) { *os << h.segment << "@" << h.at; }
};

// Between two segments the sources are silent for the one frame in which the
// first one's wait ends; this leaves those frames out.
std::vector<Heard> WithoutGaps(const std::vector<Heard>& heard) {
    std::vector<Heard> kept;
    for (size_t i = 0; i < heard.size(); ++i) {
        // A gap is a silence whose next change comes exactly one frame later: silence at 4.95
        // followed by A at 5 is dropped. A silence at the end of the list has no next entry and is
        // kept, so the end of the music can be checked.
        const bool gap = heard[i].segment == "silence" && i + 1 < heard.size() &&
                         std::abs(heard[i + 1].at - heard[i].at - kFrame) < 1e-6;
        if (!gap) kept.push_back(heard[i]);
    }
    return kept;
}

struct ChestMusicPlayerTest : Testing::BridgeFixture {
    DIContainer container;
    Engine::Scene* chestScene = nullptr;
    GameAudioPlayer* audio = nullptr;
    ChestMusicPlayer* player = nullptr;

    ChestMusicPlayerTest() {
        // The catalog must point at the shipped content before a test loads the audio set.
        Assets::Catalog::Current().SetRoot(ShippedContent());
        // This shared_ptr is built on an empty owner, so the container can hand out the bridge
        // holder without owning it; the fixture's holder must outlive its use.
        container.Add<Bridge::BridgeHolder>(
            std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
        AudioBundleManager::Register(container);
        audio = &Engine::World::Current()
                     .CreateGameObject("GameAudioPlayer")
                     .AddComponent<GameAudioPlayer>(container);
        chestScene = &Engine::World::Current().CreateScene("Chest");
        // A wait is shortened by the last frame's duration, so one frame of kFrame has to pass
        // before a player starts, or the first segment would not end at 4.95.
        Frame(kFrame);
    }

    AudioBundleManager& bundles() { return *container.GetObject<AudioBundleManager>(); }
    const ChestMusicPlayerAudioSets& sets() { return *bundles().chestMusicPlayerAudioSets(); }

    void LoadChestAudio() {
        bool loaded = false;
        bundles().LoadChestAudio().Subscribe([&](Rx::Unit) { loaded = true; });
        // Loading needs frames to run, and 20 of them, one second, are the limit.
        for (int i = 0; i < 20 && !loaded; ++i)
            Frame(kFrame);
        // ASSERT_TRUE returns only from this helper; the calling test is marked as failed but
        // carries on.
        ASSERT_TRUE(loaded);
    }
    ChestMusicPlayer& MakePlayer() {
        // Sources and Segment work on the player made last, so a test must call this before them.
        player = &chestScene->CreateGameObject("ChestBackground")
                      .AddComponent<ChestMusicPlayer>(container);
        return *player;
    }
    // This is the same clock that times the segments, so the times heard can be compared with
    // their lengths.
    double Now() { return Rx::Scheduler::RealTime().Now(); }

    std::vector<Engine::Ref<Audio::AudioSource>> Sources() const {
        // The order must match the clip lists in Segment, which compares position by position.
        return {player->audioMarimba(), player->audioDrum(), player->audioStrings(),
                player->audioGlockenspiel(), player->audioShaker()};
    }

    // What the five sources play now.
    std::string Segment() {
        std::vector<const Audio::AudioClip*> playing;
        for (const auto& source : Sources())
            playing.push_back(source && source->isPlaying() ? source->clip().get() : nullptr);
        // The set is dereferenced without a check, so Segment may be called only after
        // LoadChestAudio has succeeded.
        const auto& s = sets();
        auto c = [](const ZtAudioClip& clip) { return clip.clip.get(); };
        const std::pair<const char*, std::vector<const Audio::AudioClip*>> segments[] = {
            {"silence", {nullptr, nullptr, nullptr, nullptr, nullptr}},
            {"intro", {c(s.IntroMarimba()), nullptr, c(s.IntroStrings()), nullptr, nullptr}},
            {"A", {c(s.LoopMarimba()), nullptr, c(s.LoopStrings()), nullptr, c(s.LoopShaker())}},
            {"B",
             {c(s.LoopMarimba()), nullptr, c(s.LoopStrings()), c(s.LoopGlockenspiel()),
              c(s.LoopShaker())}},
            {"C",
             {c(s.LoopMarimba()), c(s.LoopDrum()), c(s.LoopStrings()), nullptr, c(s.LoopShaker())}},
            {"D",
             {c(s.LoopMarimba()), c(s.LoopDrum()), c(s.LoopStrings()), c(s.LoopGlockenspiel()),
              c(s.LoopShaker())}},
            {"ending",
             {c(s.EndingMarimba()), nullptr, c(s.EndingStrings()), nullptr, c(s.EndingShaker())}},
        };
        // All five positions must match, so one track too many or too few gives "?" and not the
        // nearest segment.
        for (const auto& [name, clips] : segments)
            if (playing == clips) return name;
        return "?";
    }

    // Frames until `until` seconds after `start`, recording each change of
    // what is heard; `at(t)` runs once when t seconds have passed.
    std::vector<Heard> Listen(double start, double until, std::optional<double> atTime = {},
                              const std::function<void()>& at = {}) {
        // The first entry is what already sounds at the call, at time 0; a start is heard without
        // running a frame.
        std::vector<Heard> heard{{Segment(), 0.0}};
        bool ran = false;
        // Adding 0.05 again and again can land a hair under a round number; the 1e-9 here and in
        // the check below keeps that from costing an extra frame.
        while (Now() - start < until - 1e-9) {
            Frame(kFrame);
            const double t = Now() - start;
            if (atTime && !ran && t >= *atTime - 1e-9) {
                ran = true;
                at();
            }
            // The sounds are read after the hook has run, so a restart at 12 s is recorded at 12
            // and not a frame later.
            std::string now = Segment();
            if (now != heard.back().segment) heard.push_back({now, std::round(t * 100) / 100});
        }
        return heard;
    }
};

TEST_F(ChestMusicPlayerTest, SegmentsRunIntroABThenCAndDUntilTheEndingFollowsTheOneAskedDuring) {
    struct Case {
        const char* what;
        std::optional<double> trigger;  // seconds after the start
        std::vector<Heard> heard;
    };
    // Each segment starts 5 s after the one before; the last is silent from
    // the frame its wait ends in.
    const Case cases[] = {
        {"during the intro", 1.0, {{"intro", 0}, {"ending", 5}, {"silence", 9.95}}},
        {"during A", 6.0, {{"intro", 0}, {"A", 5}, {"ending", 10}, {"silence", 14.95}}},
        {"during the second C",
         27.0,
         {{"intro", 0},
          {"A", 5},
          {"B", 10},
          {"C", 15},
          {"D", 20},
          {"C", 25},
          {"ending", 30},
          {"silence", 34.95}}},
        {"never",
         std::nullopt,
         {{"intro", 0},
          {"A", 5},
          {"B", 10},
          {"C", 15},
          {"D", 20},
          {"C", 25},
          {"D", 30},
          {"C", 35}}},
    };
    LoadChestAudio();
    for (const Case& c : cases) {
        // The ending starts with the segment after the request: asked for at 27 s, during the C
        // that runs from 25 to 30, it begins at 30 and D is skipped. It falls silent at 30 + 4.95
        // = 34.95.
        SCOPED_TRACE(c.what);
        MakePlayer();
        const double start = Now();
        player->StartMusic();
        // Listening stops at 39 s, just before the case without a request would move on to D at
        // 40.
        std::vector<Heard> heard =
            Listen(start, 39.0, c.trigger, [&] { player->TriggerMoveToEnding(); });
        EXPECT_EQ(WithoutGaps(heard), c.heard);
        ASSERT_GE(heard.size(), 3u);
        // The unfiltered list still has the gap, which shows that the sources really stop between
        // segments.
        EXPECT_EQ(heard[1], (Heard{"silence", 4.95})) << "the intro's last frame";
        // Each case needs a player that has never started; the frame after lets the old one go
        // first.
        Engine::Object::Destroy(player->gameObject());
        Frame(kFrame);
    }
}

TEST_F(ChestMusicPlayerTest, FiveSourcesAreMadeOnceSilentOnWakeAndPlayIntoTheChestMusicGroups) {
    LoadChestAudio();
    MakePlayer();
    EXPECT_FALSE(player->audioMarimba()) << "nothing before the first start";
    player->StartMusic();
    const ChestMusicSettings& groups = audio->settings->chestMusic;
    const std::shared_ptr<Audio::AudioMixerGroup> expected[] = {
        groups.marimbaGroup, groups.drumGroup, groups.stringsGroup, groups.glockenspielGroup,
        groups.shakerGroup};
    const auto sources = Sources();
    for (size_t i = 0; i < sources.size(); ++i) {
        ASSERT_TRUE(sources[i]) << i;
        // A missing group would make the comparison below pass with null on both sides.
        ASSERT_NE(expected[i], nullptr) << i;
        EXPECT_EQ(sources[i]->outputAudioMixerGroup(), expected[i]) << i;
        EXPECT_FALSE(sources[i]->playOnAwake()) << i;
    }
    // A second start must reuse the sources: still five, and the same marimba object.
    player->StartMusic();
    EXPECT_EQ(player->gameObject().GetComponents<Audio::AudioSource>().size(), 5u);
    EXPECT_EQ(player->audioMarimba().Get(), sources[0].Get());
}

TEST_F(ChestMusicPlayerTest, StopMusicEndsTheSequenceAfterTheSegmentPlaying) {
    LoadChestAudio();
    MakePlayer();
    player->SetPurposeOpenUIType(Owner::ChestGemUIView);
    // StopMusic before a start returns early, so the recorded owner stays.
    player->StopMusic();
    EXPECT_EQ(player->PurposeOpenUIType(), Owner::ChestGemUIView) << "no start, no change";

    const double start = Now();
    player->StartMusic();
    // At 7 s segment A, from 5 to 10, is playing. The routine ends there, but A's own timer still
    // stops the sources at 9.95, and neither B nor the ending follows.
    std::vector<Heard> heard = Listen(start, 20.0, 7.0, [&] { player->StopMusic(); });
    EXPECT_EQ(WithoutGaps(heard), (std::vector<Heard>{{"intro", 0}, {"A", 5}, {"silence", 9.95}}));
    EXPECT_EQ(player->PurposeOpenUIType(), Owner::None);
}

TEST_F(ChestMusicPlayerTest, AStartDuringTheMusicPlaysAWholeIntroAgain) {
    LoadChestAudio();
    MakePlayer();
    const double start = Now();
    player->StartMusic();
    // The restart comes during B, whose wait would end at 14.95. If that wait were not cancelled,
    // it would stop the new intro after about 3 s.
    std::vector<Heard> heard = Listen(start, 20.0, 12.0, [&] { player->StartMusic(); });
    // The restart stops B and plays the intro for its full 5 s, then A.
    EXPECT_EQ(WithoutGaps(heard),
              (std::vector<Heard>{{"intro", 0}, {"A", 5}, {"B", 10}, {"intro", 12}, {"A", 17}}));
}

TEST_F(ChestMusicPlayerTest, WithoutTheSetTheMusicIsSilentUntilAStartFindsIt) {
    MakePlayer();
    player->StartMusic();
    EXPECT_FALSE(player->isInitialized());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the chest music set is not loaded"));
    LoadChestAudio();
    // Loading the set changes nothing by itself: the segments are built only in a start, so the
    // silent sequence stays silent.
    EXPECT_EQ(Segment(), "silence");
    player->StartMusic();
    EXPECT_TRUE(player->isInitialized());
    EXPECT_EQ(Segment(), "intro");
}

TEST_F(ChestMusicPlayerTest, UnloadingTheSceneDuringASegmentEndsItsWait) {
    LoadChestAudio();
    MakePlayer();
    player->StartMusic();
    Engine::Ref<ChestMusicPlayer> alive(player);
    const auto sources = Sources();
    // Forty frames are 2 s, well inside the intro's wait of 4.95 s, so the scene is unloaded while
    // the timer is pending.
    for (int i = 0; i < 40; ++i)
        Frame(kFrame);

    Engine::World::Current().UnloadSceneAsync(*chestScene);
    for (int i = 0; i < 3; ++i)
        Frame(kFrame);
    EXPECT_FALSE(alive);
    for (const auto& source : sources)
        EXPECT_FALSE(source);
    // The timer itself must be gone, not just find an empty Ref when it fires.
    EXPECT_EQ(Rx::Detail::CurrentSchedulerCore()->PendingTimers(), 0u);
    // Another 10 s run far past the moment the wait would have ended, so a callback left behind
    // would have its chance to log an error.
    for (int i = 0; i < 200; ++i)
        Frame(kFrame);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
}

}  // namespace
}  // namespace Mirelo::ChestScene
