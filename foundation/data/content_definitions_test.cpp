/*
 * Pins how authored islands, buildings, inhabitants and outfits are read from JSON: their
 * defaults, text and asset keys, level sizes, clamped volumes and the path that each fault
 * reports. Two shared helpers check the defaults, both on a freshly constructed island and on one
 * read from an empty object, so the two ways of making one cannot drift apart. One large literal
 * feeds the main reading test, and a table of small ones drives the fault test. The content is
 * parsed from strings in the source, so no asset files are needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/data/island_data.h"
#include "foundation/data/outfit_data.h"
#include "platform/assets/object_template.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"

namespace Mirelo::Data {
namespace {

void ExpectDefaultSetting(const IslandAudioSetting& s, const char* which) {
    // The helper runs once for each of seven settings, so the trace adds the setting's name to a
    // failure, which would otherwise show just a line in this shared function.
    SCOPED_TRACE(which);
    EXPECT_TRUE(s.play);
    EXPECT_TRUE(s.loop);
    EXPECT_EQ(s.startDelay, 0);
    EXPECT_FALSE(s.fadeLoop);
    EXPECT_EQ(s.fadeLoopDelay, 0);
    EXPECT_EQ(s.fadeOutDelay, 5);
    EXPECT_EQ(s.fadeInOutDuration, 1);
    EXPECT_EQ(s.fadeInOutEase, Tween::Ease::InOutSine);
}

void ExpectDefaultIsland(const IslandData& island) {
    EXPECT_EQ(island.id, 0);
    EXPECT_EQ(island.islandPrefab, nullptr);
    EXPECT_TRUE(island.buildings.empty());
    EXPECT_TRUE(island.inhabitants.empty());
    EXPECT_TRUE(island.storyGraphs.empty());
    // The volumes default to 1, the top of the range that the clamping test below pins, so an
    // island that leaves them out is not muted.
    for (float volume : {island.bgmVolume, island.windVolume, island.waveVolume, island.birdVolume,
                         island.lakeVolume, island.bellVolume})
        EXPECT_EQ(volume, 1);
    ExpectDefaultSetting(island.wind1AudioSettings, "wind1");
    ExpectDefaultSetting(island.wind2AudioSettings, "wind2");
    ExpectDefaultSetting(island.waveAudioSettings, "wave");
    ExpectDefaultSetting(island.bird1AudioSettings, "bird1");
    ExpectDefaultSetting(island.bird2AudioSettings, "bird2");
    ExpectDefaultSetting(island.lakeAudioSettings, "lake");
    ExpectDefaultSetting(island.bellAudioSettings, "bell");
    EXPECT_EQ(island.introAnimData, nullptr);
}

TEST(ContentDefaults, ANewIslandAndAnEmptyIslandFileHaveTheSameDefaults) {
    ExpectDefaultIsland(IslandData());
    // No member is required, not even the id: an empty object must read without an error and give
    // the same values as the constructor.
    ExpectDefaultIsland(*IslandData::FromValue(Json::Parse("{}")));
}

TEST(ContentDefaults, BuildingsInhabitantsAndOutfitsStartAtTheirDefaults) {
    BuildingData building;
    EXPECT_EQ(building.id, 0);
    EXPECT_EQ(building.size, BuildingSize::S10);
    // Absent sizes are an unset optional, which differs from an authored empty list.
    EXPECT_FALSE(building.levelSizeDatas.has_value());
    EXPECT_TRUE(building.buildingSkins.empty());

    InhabitantData inhabitant;
    EXPECT_EQ(inhabitant.id, 0);
    EXPECT_TRUE(inhabitant.shouldShowNewResidentUI);
    EXPECT_EQ(inhabitant.requirement.building, nullptr);
    EXPECT_EQ(inhabitant.requirement.requiredLevel, 0);
    // An inhabitant authored without the flag still shows the pop-up.
    auto read = InhabitantData::FromValue(Json::Parse(R"({"id": 4})"), {});
    EXPECT_TRUE(read->shouldShowNewResidentUI);

    OutfitData outfit;
    EXPECT_EQ(outfit.id, 0);
    EXPECT_EQ(outfit.name_key, "");
    EXPECT_EQ(outfit.mascotPrefab, nullptr);
    EXPECT_EQ(outfit.themePrefab, nullptr);
}

// The flag goes into both play and loop as it is, not negated: passing true gives a setting that
// plays and loops, passing false one that does neither. The fade values keep their defaults in
// both cases.
TEST(ContentDefaults, TheClosedAudioSettingSetsOnlyPlayAndLoop) {
    for (bool isClose : {false, true}) {
        IslandAudioSetting setting(isClose);
        EXPECT_EQ(setting.play, isClose);
        EXPECT_EQ(setting.loop, isClose);
        EXPECT_EQ(setting.fadeOutDelay, 5);
        EXPECT_EQ(setting.fadeInOutDuration, 1);
        EXPECT_EQ(setting.fadeInOutEase, Tween::Ease::InOutSine);
    }
}

// The ids are set before the table is built, because the keys are computed while the array is
// initialized. The three ids differ, so a key made from the wrong object's id would fail.
// Inhabitant keys start with "cha_", and the asset keys come from static functions that need no
// loaded object.
TEST(ContentTextKeys, FormatTheIdIntoEachKey) {
    IslandData island;
    island.id = 3;
    BuildingData building;
    building.id = 27;
    InhabitantData inhabitant;
    inhabitant.id = 12;
    struct Case {
        std::string key, expected;
    } cases[] = {
        {island.GetNameKey(), "island_3_name"},
        {island.GetDescriptionKey(), "island_3_description"},
        {building.GetNameKey(), "building_27_name"},
        {building.GetDescriptionKey(), "building_27_description"},
        {inhabitant.GetNameKey(), "cha_12_name"},
        {inhabitant.GetDescriptionKey(), "cha_12_description"},
        {IslandData::AssetKey(3), "island_3_island/data/data.asset"},
        {OutfitData::AssetKey(2), "outfit_2/data/outfit_2.asset"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key, c.expected);
}

// Each building starts at S20, a size that none of the lists contains, so an untouched size cannot
// be mistaken for one taken from an entry. With three sizes, levels 2 and 3 take the second and
// third entry, while 4 and 0 fall just outside on either side. The last two cases show that an
// empty list and an absent one behave alike here.
TEST(BuildingLevelSize, TakesTheEntryOfTheLevelOnlyWhenThereIsOne) {
    using S = BuildingSize;
    struct Case {
        std::optional<std::vector<S>> sizes;
        int level;
        S expected;
        bool taken;
    } cases[] = {
        {std::vector<S>{S::S10, S::S30, S::S50}, 2, S::S30, true},
        {std::vector<S>{S::S10, S::S30, S::S50}, 3, S::S50, true},
        {std::vector<S>{S::S10, S::S30, S::S50}, 4, S::S20, false},
        {std::vector<S>{S::S10, S::S30, S::S50}, 0, S::S20, false},
        {std::vector<S>{}, 1, S::S20, false},
        {std::nullopt, 1, S::S20, false},
    };
    for (const auto& c : cases) {
        BuildingData building;
        building.size = S::S20;
        building.levelSizeDatas = c.sizes;
        EXPECT_EQ(building.ApplyLevelSize(c.level), c.taken) << "level " << c.level;
        EXPECT_EQ(building.size, c.expected) << "level " << c.level;
    }
}

// The literal mixes the accepted spellings on purpose to cover them: a size by name and by number,
// an ease in lower case and by number, a curve as an object and as a bare key array, and keys as
// pairs and as objects. Building 22 has nothing but an id, to show what absent members give. The
// volumes are fractions such as 0.25 and 0.125 that a float holds exactly, so they can be compared
// with EXPECT_EQ.
constexpr const char* kAuthoredIsland = R"({
  "id": 5,
  "islandPrefab": "IslandScene/Island_5",
  "buildings": [
    {"id": 21, "size": "S40", "levelSizeDatas": ["S10", 3], "buildingSkins": [{"id": 7}, {"id": 8}]},
    {"id": 22}
  ],
  "inhabitants": [
    {"id": 31, "shouldShowNewResidentUI": false, "requirement": {"building": 22, "requiredLevel": 3}},
    {"id": 32, "requirement": null}
  ],
  "storyGraphs": [{"fields": {"storyGid": 41}}, {"fields": {"storyGid": 42}}],
  "bgmVolume": 0.25, "windVolume": 0, "waveVolume": 0.5, "birdVolume": 0.75,
  "lakeVolume": 1, "bellVolume": 0.125,
  "wind1AudioSettings": {"play": false, "loop": false, "startDelay": 1.5, "fadeLoop": true,
                         "fadeLoopDelay": 2, "fadeOutDelay": 3, "fadeInOutDuration": 4,
                         "fadeInOutEase": "outquad"},
  "bellAudioSettings": {"fadeInOutEase": 1},
  "introAnimData": {"openCurves": [{"keys": [[0, 0], [1, 2]], "postWrapMode": "Loop"}],
                    "closeCurves": [[{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]]}
})";

TEST(IslandDataReading, ReadsEveryAuthoredValue) {
    auto island = IslandData::FromValue(Json::Parse(kAuthoredIsland));
    EXPECT_EQ(island->id, 5);
    // The ASSERT forms end the test at once, which keeps a null template or a short list from
    // being dereferenced in the lines that follow.
    ASSERT_NE(island->islandPrefab, nullptr);
    EXPECT_EQ(island->islandPrefab->name(), "IslandScene/Island_5");

    ASSERT_EQ(island->buildings.size(), 2u);
    const BuildingData& first = *island->buildings[0];
    EXPECT_EQ(first.id, 21);
    EXPECT_EQ(first.size, BuildingSize::S40);
    // The list was written as ["S10", 3]; number 3 is S40, so both spellings end up as the same
    // type in authored order.
    EXPECT_EQ(first.levelSizeDatas,
              (std::vector<BuildingSize>{BuildingSize::S10, BuildingSize::S40}));
    ASSERT_EQ(first.buildingSkins.size(), 2u);
    EXPECT_EQ(first.buildingSkins[1]->id, 8);
    // The loader ties each part to its island and building.
    EXPECT_EQ(first.islandId, 5);
    EXPECT_EQ(first.buildingSkins[1]->buildingId, 21);
    EXPECT_EQ(first.buildingSkins[1]->islandId, 5);
    EXPECT_EQ(first.FindSkin(7), first.buildingSkins[0]);
    EXPECT_EQ(first.FindSkin(9), nullptr);
    EXPECT_FALSE(island->buildings[1]->levelSizeDatas.has_value());

    ASSERT_EQ(island->inhabitants.size(), 2u);
    const InhabitantData& resident = *island->inhabitants[0];
    EXPECT_EQ(resident.id, 31);
    EXPECT_FALSE(resident.shouldShowNewResidentUI);
    EXPECT_EQ(resident.islandId, 5);
    EXPECT_EQ(resident.requirement.requiredLevel, 3);
    // The requirement is the island's own building, so a size set on it shows here too.
    EXPECT_EQ(resident.requirement.building, island->FindBuilding(22));
    // A requirement authored as null reads like a missing one and leaves the building null instead
    // of raising a fault.
    EXPECT_EQ(island->inhabitants[1]->requirement.building, nullptr);
    EXPECT_EQ(island->FindInhabitant(32), island->inhabitants[1]);

    ASSERT_EQ(island->storyGraphs.size(), 2u);
    EXPECT_EQ(island->storyGraphs[1]->storyGid, 42);
    // Lookup goes by the story's gid, 41, and not by its position; an unknown gid such as 43 gives
    // null.
    EXPECT_EQ(island->FindStoryGraph(41), island->storyGraphs[0]);
    EXPECT_EQ(island->FindStoryGraph(43), nullptr);

    EXPECT_EQ(island->bgmVolume, 0.25f);
    // An authored 0 must win over the default of 1, so zero is not treated as absent.
    EXPECT_EQ(island->windVolume, 0);
    EXPECT_EQ(island->birdVolume, 0.75f);
    EXPECT_EQ(island->bellVolume, 0.125f);

    const IslandAudioSetting& wind = island->wind1AudioSettings;
    EXPECT_FALSE(wind.play);
    EXPECT_FALSE(wind.loop);
    EXPECT_EQ(wind.startDelay, 1.5f);
    EXPECT_TRUE(wind.fadeLoop);
    EXPECT_EQ(wind.fadeLoopDelay, 2);
    EXPECT_EQ(wind.fadeOutDelay, 3);
    EXPECT_EQ(wind.fadeInOutDuration, 4);
    // Written as "outquad" in the content, so this also pins that ease names ignore case.
    EXPECT_EQ(wind.fadeInOutEase, Tween::Ease::OutQuad);
    // A setting authored in part keeps the defaults for the rest.
    EXPECT_EQ(island->bellAudioSettings.fadeInOutEase, Tween::Ease(1));
    EXPECT_EQ(island->bellAudioSettings.fadeOutDelay, 5);
    EXPECT_TRUE(island->bellAudioSettings.play);

    ASSERT_NE(island->introAnimData, nullptr);
    ASSERT_EQ(island->introAnimData->openCurves.size(), 1u);
    const auto& open = island->introAnimData->openCurves[0];
    EXPECT_EQ(open.length(), 2);
    EXPECT_EQ(open.postWrapMode, Engine::CurveWrapMode::Loop);
    // Time 1 is the curve's last key, [1, 2]. Although the curve loops after its end, the end
    // itself must still give 2 and not wrap round to the first key's 0.
    EXPECT_FLOAT_EQ(open.Evaluate(1), 2);
    ASSERT_EQ(island->introAnimData->closeCurves.size(), 1u);
    // This curve is a bare array of key objects; its second key leaves out the tangents, which
    // must equal those of a Keyframe built from time and value alone.
    EXPECT_EQ(island->introAnimData->closeCurves[0][1], (Engine::Keyframe{0.5f, 0}));
}

// The expected paths run from the island down to the offending member, with array indexes counted
// from 0. A repeated id is reported at the second element, the one that clashes: two buildings
// with id 1 give "buildings[1]". Number 9 fails as a size because the range ends at 4, and the key
// [2] fails because a key array needs two or four numbers.
TEST(IslandDataReading, ContentFaultsNameTheMemberAtFault) {
    struct Case {
        const char* json;
        const char* path;
    } cases[] = {
        {R"({"id": "one"})", "id"},
        {R"({"buildings": [{"id": 1}, {"id": 2, "size": "S60"}]})", "buildings[1].size"},
        {R"({"buildings": [{"id": 1, "levelSizeDatas": ["S10", 9]}]})",
         "buildings[0].levelSizeDatas[1]"},
        {R"({"buildings": [{"id": 1}, {"id": 1}]})", "buildings[1]"},
        {R"({"buildings": [{"id": 1, "buildingSkins": [{"id": 2}, {"id": 2}]}]})",
         "buildings[0].buildingSkins[1]"},
        {R"({"buildings": [{"id": 1}], "inhabitants": [{"id": 3, "requirement": {"building": 9}}]})",
         "inhabitants[0].requirement.building"},
        {R"({"inhabitants": [{"id": 3}, {"id": 3}]})", "inhabitants[1]"},
        {R"({"storyGraphs": [{"fields": {"storyGid": 4}}, {"fields": {"storyGid": 4}}]})",
         "storyGraphs[1]"},
        {R"({"waveAudioSettings": {"fadeInOutEase": "Wobble"}})",
         "waveAudioSettings.fadeInOutEase"},
        {R"({"introAnimData": {"openCurves": [{"keys": [[0, 1], [2]]}]}})",
         "introAnimData.openCurves[0].keys[1]"},
        {R"({"islandPrefab": 12})", "islandPrefab"},
        {R"({"buildings": {"id": 1}})", "buildings"},
    };
    for (const auto& c : cases) {
        // A plain try is used instead of EXPECT_THROW because the path of the caught error has to
        // be inspected. ADD_FAILURE does not stop the loop, so the remaining cases still run;
        // another exception type is not caught here and fails the test.
        try {
            IslandData::FromValue(Json::Parse(c.json));
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const Json::JsonMappingError& error) {
            EXPECT_EQ(error.path(), c.path) << c.json << ": " << error.what();
        }
    }
}

TEST(IslandDataReading, AVolumeOutsideItsRangeIsClampedWithAWarning) {
    // The capture must exist before the island is read, or the warnings would be missed. Of the
    // two volumes, 1.5 comes down to 1 and -2 goes up to 0, with one warning each, hence the count
    // of 2.
    Engine::LogCapture log;
    auto island = IslandData::FromValue(Json::Parse(R"({"waveVolume": 1.5, "bellVolume": -2})"));
    EXPECT_EQ(island->waveVolume, 1);
    EXPECT_EQ(island->bellVolume, 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "waveVolume"));
}

TEST(OutfitDataReading, ReadsItsKeysAndTemplates) {
    auto outfit = OutfitData::FromValue(Json::Parse(
        R"({"id": 2, "name_key": "outfit_2_name", "lock_key": "outfit_2_lock",
            "mascotPrefab": "HomeScene/Mascot_Outfit_2", "themePrefab": ""})"));
    EXPECT_EQ(outfit->id, 2);
    EXPECT_EQ(outfit->name_key, "outfit_2_name");
    EXPECT_EQ(outfit->lock_key, "outfit_2_lock");
    ASSERT_NE(outfit->mascotPrefab, nullptr);
    EXPECT_EQ(outfit->mascotPrefab->name(), "HomeScene/Mascot_Outfit_2");
    // An empty template name means no template, not a template with an empty name.
    EXPECT_EQ(outfit->themePrefab, nullptr);
    // A fractional id must be refused, not cut down to 2, which would silently name another
    // outfit.
    EXPECT_THROW(OutfitData::FromValue(Json::Parse(R"({"id": 2.5})")), Json::JsonMappingError);
}

}  // namespace
}  // namespace Mirelo::Data
