/*
 * Tests the content generator from two sides: what is committed under content/, and the drawing
 * and sound code itself. One test regenerates the files into a temporary folder and compares
 * bytes, so a change that alters output fails until content_gen is run on content/ again. Others
 * read the committed JSON, sheets and clips below ContentRoot() and check names, placement and
 * audio properties. The last two work on Sound and Canvas objects in memory and read no files.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/file_util.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_sheet.h"
#include "tools/content_gen/canvas.h"
#include "tools/content_gen/content_generator.h"
#include "tools/content_gen/sound.h"

namespace ContentGen {
namespace {

namespace fs = std::filesystem;

// An empty MIRELO_SOURCE_DIR counts as unset. The null check has to come first, because getenv
// returns null for a variable that does not exist.
fs::path ContentRoot() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR"); source && *source)
        return fs::path(source) / "content";
    // Run by hand: this file sits in <repository>/tools/content_gen/.
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

// A missing file is recorded as a failure without ending the test, and the caller gets an empty
// object, on which a later at() throws. Malformed JSON throws from parse.
nlohmann::json ReadJson(const fs::path& path) {
    auto text = Engine::ReadFileText(path.string());
    if (!text) {
        ADD_FAILURE() << "missing " << path;
        return nlohmann::json::object();
    }
    return nlohmann::json::parse(*text);
}

// Compares in both directions: each generated file must exist in content/ with the same bytes, and
// the generator's folders must hold no other regular files.
TEST(ContentGenTest, CommittedContentIsExactlyWhatAFreshRunWrites) {
    const auto files = GenerateContent();
    const fs::path temp = Engine::MakeTempDirectory("content-gen");
    WriteContent(files, temp);

    std::set<std::string> generated;
    for (const GeneratedFile& file : files) {
        generated.insert(file.path);
        auto fresh = Engine::ReadFileBytes((temp / file.path).string());
        auto committed = Engine::ReadFileBytes((ContentRoot() / file.path).string());
        ASSERT_TRUE(fresh) << file.path;
        EXPECT_TRUE(committed) << file.path << " is not committed; run content_gen on content/";
        if (committed) {
            EXPECT_TRUE(*committed == *fresh)
                << file.path << " differs from a fresh run; run content_gen on content/";
        }
    }
    // This pass finds leftovers, such as the picture of a sprite sheet that was renamed. A folder
    // absent from content/ can be skipped, because the loop above has already reported its files
    // as not committed.
    for (const std::string& folder : GeneratedFolders(files)) {
        const fs::path dir = ContentRoot() / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            // Joined with a plain '/' so that the text matches GeneratedFile::path on platforms
            // with another separator.
            std::string path = folder + "/" + entry.path().filename().string();
            EXPECT_TRUE(generated.count(path))
                << path << " is stale: the generator no longer writes it";
        }
    }
    fs::remove_all(temp);
}

TEST(ContentGenTest, TheIslandSheetHoldsEverySpriteTheIslandContentNames) {
    const nlohmann::json island = ReadJson(ContentRoot() / "island_1_island/data/data.asset");
    const nlohmann::json mock = ReadJson(ContentRoot() / "mock/mock_data_island_1.asset");
    auto sheet = Gfx::SpriteSheet::LoadFiles((ContentRoot() / "island_1_ui/index.json").string());
    const std::string id = std::to_string(island.at("id").get<int>());

    std::vector<std::string> names = {"header_island_" + id, "header_island_" + id + "_bg",
                                      "island_" + id + "_ground"};
    for (const auto& building : island.at("buildings")) {
        // With three entries in levelSizeDatas and a server state at level 4, levels becomes 4 and
        // models 1 to 4 are required. A building without the list starts from 0 and depends on the
        // states alone.
        const int gid = building.at("id").get<int>();
        // Levels: as many as the size list or the server's states have, whichever is more.
        int levels =
            static_cast<int>(building.value("levelSizeDatas", nlohmann::json::array()).size());
        for (const auto& state : mock.at("buildingStateJson")) {
            if (state.at("building_id").get<int>() == gid)
                levels = std::max(levels, state.at("level").get<int>());
        }
        // With no levels the loop below would ask for no models, and the building would pass
        // unchecked.
        EXPECT_GT(levels, 0) << "building " << gid;
        const std::string b = std::to_string(gid);
        names.push_back("building_icon_" + b);
        for (int level = 1; level <= levels; ++level) {
            const std::string model = "building_" + b + "_level_" + std::to_string(level);
            names.push_back(model);
            // Skins are required at each level, giving names such as building_2_level_3_skin_1.
            for (const auto& skin : building.value("buildingSkins", nlohmann::json::array()))
                names.push_back(model + "_skin_" + std::to_string(skin.at("id").get<int>()));
        }
    }
    for (const auto& inhabitant : island.at("inhabitants")) {
        const std::string gid = std::to_string(inhabitant.at("id").get<int>());
        names.push_back("characters_icon_" + gid);
        names.push_back("characters_avatar_" + gid);
        names.push_back("inhabitant_" + gid);
    }
    // EXPECT rather than ASSERT, so one run lists all the missing names.
    for (const std::string& name : names)
        EXPECT_TRUE(sheet->Find(name)) << name;
}

TEST(ContentGenTest, EveryIslandOnTheServerHasItsPlaceholderPicture) {
    const nlohmann::json products = ReadJson(ContentRoot() / "mock/mock_data_products.asset");
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(products.at("islandsJson").empty());
    for (const auto& island : products.at("islandsJson")) {
        const std::string name =
            "placeholder_island_" + std::to_string(island.at("gid").get<int>());
        auto sheet = Gfx::SpriteSheet::LoadFiles((ContentRoot() / name / "index.json").string());
        EXPECT_TRUE(sheet->Find(name)) << name;
    }
}

TEST(ContentGenTest, SheetSpritesNeverOverlap) {
    for (const char* key : {"island_1_ui", "general_ui"}) {
        auto sheet = Gfx::SpriteSheet::LoadFiles((ContentRoot() / key / "index.json").string());
        const auto& sprites = sheet->sprites();
        ASSERT_FALSE(sprites.empty()) << key;
        // Starting j at i + 1 visits each pair once and never compares a sprite with itself.
        for (size_t i = 0; i < sprites.size(); ++i) {
            for (size_t j = i + 1; j < sprites.size(); ++j) {
                const auto& a = sprites[i]->rect();
                const auto& b = sprites[j]->rect();
                // Two rectangles are apart if one ends at or before the other's start on either
                // axis. Touching is allowed: a sprite at x 0 with width 10 and one at x 10 share
                // no pixel.
                bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                             a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart)
                    << key << ": " << sprites[i]->name() << " and " << sprites[j]->name();
            }
        }
    }
}

// An audio set's folder below the content root, and its clip names in the order index.json must
// list them.
struct AudioSetCase {
    std::string key;
    std::vector<std::string> names;
};

// Names are compared letter for letter with the index, so their spelling has to stay as it is
// there. The chest music set must stay last, because ChestMusicClipsLastExactlyOneTwoBarSegment
// takes it with back().
const std::vector<AudioSetCase> kAudioSets = {
    {"general/audio_sets", {"CANCEL_BTN", "GET_GEM", "PHOTO", "TAP_BTN"}},
    {"home/audio_sets",
     {"GET_KEY", "WATERBALL_COME_OUT", "WATERBALL_EXPODE_A", "WATERBALL_EXPODE_B",
      "WATERBALL_EXPODE_END"}},
    {"island/audio_sets",
     {"ISLAND_BELL", "ISLAND_BGM_SOFT", "ISLAND_BRID_1", "ISLAND_BRID_2", "ISLAND_LAKE",
      "ISLAND_WAVE", "ISLAND_WIND_1", "ISLAND_WIND_2", "NEW_RESIDENT", "RESIDENT_JUMPING"}},
    {"chest_reward/audio_sets", {"COMONENT_FLASH", "ARROW", "GET_REWARD", "OPEN_CHEST"}},
    {"chest_music_player/audio_sets",
     {"ENDING_MARIMBA", "ENDING_SHAKER", "ENDING_STRINGS", "INTRO_MARIMBA", "INTRO_STRINGS",
      "LOOP_DRUM", "LOOP_GLOCKENSPIEL", "LOOP_MARIMBA", "LOOP_SHAKER", "LOOP_STRINGS"}},
};

// Finds the clip's file through the index instead of building a file name from the clip name. An
// unknown name gives a recorded failure and a null pointer, so callers must check the result
// before using it.
std::shared_ptr<Audio::AudioClip> LoadClip(const std::string& key, const std::string& name) {
    const nlohmann::json index = ReadJson(ContentRoot() / key / "index.json");
    for (const auto& clip : index.at("clips")) {
        if (clip.at("name") == name)
            return Audio::AudioClip::FromFile(
                (ContentRoot() / key / clip.at("file").get<std::string>()).string());
    }
    ADD_FAILURE() << key << " has no clip " << name;
    return nullptr;
}

TEST(ContentGenTest, AudioSetsListTheirClipsInEnumeratorOrderAndEachDecodes) {
    for (const AudioSetCase& set : kAudioSets) {
        const nlohmann::json index = ReadJson(ContentRoot() / set.key / "index.json");
        const auto& clips = index.at("clips");
        // This must stop the test on a mismatch, because the loop indexes set.names by the
        // position in clips.
        ASSERT_EQ(clips.size(), set.names.size()) << set.key;
        for (size_t i = 0; i < clips.size(); ++i) {
            const auto& clip = clips[i];
            // Compared by position, so two swapped clips fail even though both names are present.
            EXPECT_EQ(clip.at("name"), set.names[i]) << set.key << " entry " << i;
            const float volume = clip.at("volume").get<float>();
            EXPECT_TRUE(volume > 0 && volume <= 1) << set.names[i];
            auto decoded = Audio::AudioClip::FromFile(
                (ContentRoot() / set.key / clip.at("file").get<std::string>()).string());
            EXPECT_EQ(decoded->channels(), 1) << set.names[i];
            // A lower bound in seconds, to catch a clip that decodes but holds next to nothing.
            EXPECT_GT(decoded->length(), 0.05) << set.names[i];
        }
    }
}

TEST(ContentGenTest, ChestMusicClipsLastExactlyOneTwoBarSegment) {
    // 96 beats a minute, eight beats a segment; the player cuts every segment at 5 s.
    for (const std::string& name : kAudioSets.back().names) {
        auto clip = LoadClip("chest_music_player/audio_sets", name);
        ASSERT_TRUE(clip);
        // One beat lasts 60 / 96 = 0.625 s, and eight of them make 5 s. The tolerance is the
        // length of one sample, so rounding to whole samples passes.
        EXPECT_NEAR(clip->length(), 5.0, 1.0 / clip->frequency()) << name;
    }
}

// The step over a looping clip's seam, and the largest step near it.
std::pair<float, float> SeamAndLocalStep(const Sound& sound) {
    auto data = sound.samples();
    float local = 0;
    // Covers the 49 steps after the first sample and the 49 before the last. The sound needs at
    // least 50 samples, or the indexes run out of the data.
    for (size_t i = 1; i < 50; ++i) {
        local = std::max(local, std::fabs(data[i] - data[i - 1]));
        const size_t j = data.size() - i;
        local = std::max(local, std::fabs(data[j] - data[j - 1]));
    }
    // The seam is the jump from the last sample back to the first, which is what a looping player
    // produces.
    return {std::fabs(data.front() - data.back()), local};
}

TEST(ContentGenTest, LoopsJoinTheirEndToTheirStartWithoutAClick) {
    struct Case {
        const char* what;
        Sound sound;
    };
    // A plain cut of either would end near full level and start at 0.
    Sound crossfaded(8000, 1.1);
    crossfaded.AddNote(0, 1.1, 100.25, 1.0f, {0, 0, 0});
    crossfaded.CrossfadeEnds(0.1);
    Sound wrapped(8000, 1.0);
    // Wrapping is switched on before the note is added. The note starts at 0.9 and lasts 0.3 in a
    // sound of length 1.0, so its last 0.2 has to land at the start.
    wrapped.SetWrap(true);
    wrapped.AddNote(0.9, 0.3, 102.5, 1.0f, {0.01, 0, 0.05});
    for (Case& c : std::vector<Case>{{"crossfaded", std::move(crossfaded)},
                                     {"wrapped", std::move(wrapped)}}) {
        auto [seam, local] = SeamAndLocalStep(c.sound);
        // In a silent sound both steps are 0 and the comparison below would pass, so some movement
        // near the seam is required.
        EXPECT_GT(local, 0) << c.what;
        EXPECT_LE(seam, local) << c.what;
    }
}

TEST(ContentGenTest, BlockDigitsAreTenDistinctGlyphs) {
    std::vector<std::vector<uint8_t>> glyphs;
    for (char digit = '0'; digit <= '9'; ++digit) {
        // The canvas is exactly one glyph at cell size 1, with the digit centred on (1.5, 2.5).
        Canvas c(3, 5);
        c.DrawDigits(std::string(1, digit), 1.5f, 2.5f, 1, {255, 255, 255, 255});
        glyphs.push_back(c.PixelsBottomUp());
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Comparing pairs alone would still let one digit be blank, since a blank differs from the
        // other nine.
        EXPECT_NE(std::count(glyphs[i].begin(), glyphs[i].end(), 255), 0) << i << " draws nothing";
        for (size_t j = i + 1; j < glyphs.size(); ++j)
            EXPECT_NE(glyphs[i], glyphs[j]) << i << " and " << j;
    }
    // Anything but digits is skipped: "a1-" is the glyph of "1" alone.
    Canvas mixed(3, 5);
    mixed.DrawDigits("a1-", 1.5f, 2.5f, 1, {255, 255, 255, 255});
    // The digit also sits where it would alone, so skipped characters take up no width.
    EXPECT_EQ(mixed.PixelsBottomUp(), glyphs[1]);
}

}  // namespace
}  // namespace ContentGen
