// The development mock server's own records: the rows of its in-memory
// tables and the bodies it answers with. Members carry the server's
// snake_case names, which are also their JSON names. Reading (authored data,
// request bodies) ignores unknown members, keeps defaults for missing ones
// and reads a null list as empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/date_time.h"
#include "platform/json/record.h"

namespace Mirelo::Utility::API::Mock {

// Shared by the records below through their JsonOptions, so a change here alters how they are all
// read and written. AsDeclared keeps the field names as they stand, and Empty lets "diary_pages":
// null read as an empty vector.
inline constexpr Json::RecordOptions MockRecordOptions{Json::Naming::AsDeclared,
                                                       Json::NullPolicy::Empty};

namespace ProductType {
inline constexpr std::string_view unlock = "unlock";
}  // namespace ProductType

namespace ProductableType {
// The productable_type of a product that unlocks an island.
inline constexpr std::string_view Island = "Island";
}  // namespace ProductableType

// Carries two keys that must not be swapped: id is the row id that a product's productable_id
// refers to, while gid is what buildings and inhabitants hold in island_id. An authored row of
// just {"gid": 4} reads with id 0.
struct Island {
    int id = 0;
    int gid = 0;
    std::string title;
    bool has_unlocked = false;
    int product_id = 0;
    bool has_seen = false;
    bool has_finished = false;
    bool is_current = false;
    Json::DateTime created_at;

    // The defaulted comparison covers each member, so two rows that differ just in created_at are
    // unequal.
    bool operator==(const Island&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    // Ties each JSON name to its member. A new member needs an entry here as well: without one it
    // takes no part in the JSON, though operator== still compares it.
    static auto JsonFields() {
        using M = Island;
        return Json::Fields(
            Json::Field("id", &M::id), Json::Field("gid", &M::gid), Json::Field("title", &M::title),
            Json::Field("has_unlocked", &M::has_unlocked),
            Json::Field("product_id", &M::product_id), Json::Field("has_seen", &M::has_seen),
            Json::Field("has_finished", &M::has_finished),
            Json::Field("is_current", &M::is_current), Json::Field("created_at", &M::created_at));
    }
};

// One level of a building; building_id is the building's gid.
struct BuildingState {
    // Island 1's authored rows use building gid * 100 + level, so level 2 of building 2 is 202.
    // Inhabitants and upgrade requests refer to a state by this id.
    int id = 0;
    int building_id = 0;
    // Counts from 1 in island 1's rows, so the default 0 matches none of those levels.
    int level = 0;
    int required_gem_amount = 0;
    // Belongs to this one level: level 1 of building 2 asks for 10 parts.
    int required_building_parts_amount = 0;
    // Optional, so that having no required story line stays distinct from a story line with id 0.
    std::optional<int> required_story_line_id;
    bool has_unlocked = false;

    bool operator==(const BuildingState&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = BuildingState;
        return Json::Fields(
            Json::Field("id", &M::id), Json::Field("building_id", &M::building_id),
            Json::Field("level", &M::level),
            Json::Field("required_gem_amount", &M::required_gem_amount),
            Json::Field("required_building_parts_amount", &M::required_building_parts_amount),
            Json::Field("required_story_line_id", &M::required_story_line_id),
            Json::Field("has_unlocked", &M::has_unlocked));
    }
};

// Has no separate row id: gid is the key that BuildingState::building_id refers to.
struct Building {
    int gid = 0;
    int island_id = 0;  // the island's gid
    std::string title;
    bool is_main = false;
    // Once joined, island 1's states stand in level order: index 0 holds level 1, index 1 level 2.
    std::vector<BuildingState> building_states;

    bool operator==(const Building&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = Building;
        return Json::Fields(Json::Field("gid", &M::gid), Json::Field("island_id", &M::island_id),
                            Json::Field("title", &M::title), Json::Field("is_main", &M::is_main),
                            Json::Field("building_states", &M::building_states));
    }
};

// Lives on its island once the building state building_state_id is unlocked.
struct Inhabitant {
    int gid = 0;
    // Matches BuildingState::id and not a building's gid. The value 202 means building 2 at level
    // 2, so renumbering the states breaks this link.
    int building_state_id = 0;
    std::string name;
    // The island's gid, as in Building, not its row id.
    int island_id = 0;
    bool has_seen = false;

    bool operator==(const Inhabitant&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = Inhabitant;
        return Json::Fields(Json::Field("gid", &M::gid),
                            Json::Field("building_state_id", &M::building_state_id),
                            Json::Field("name", &M::name), Json::Field("island_id", &M::island_id),
                            Json::Field("has_seen", &M::has_seen));
    }
};

// An entry of IslandStatus that pairs a building's gid with a level. Once states 201 and 202 have
// been upgraded, building 2 is listed as gid 2 with level 2.
struct UpgradedBuildingLevel {
    int gid = 0;
    int building_level = 0;

    bool operator==(const UpgradedBuildingLevel&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("gid", &UpgradedBuildingLevel::gid),
                            Json::Field("building_level", &UpgradedBuildingLevel::building_level));
    }
};

// The part count of one building inside an IslandStatus. It needs no island key, because a status
// is asked for one island at a time; BuildingParts is the form that names the island too.
struct BuildingPartsAvailable {
    int gid = 0;
    int building_parts_available = 0;

    bool operator==(const BuildingPartsAvailable&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("gid", &BuildingPartsAvailable::gid),
                            Json::Field("building_parts_available",
                                        &BuildingPartsAvailable::building_parts_available));
    }
};

// id is the server's row id, gid the story's gid.
struct StoryLine {
    // Stands before id, which matters when a row is written as a braced list: {1, 5, 5} is island
    // 1, row id 5, gid 5.
    int island_id = 0;
    // For island 1 this must equal gid, because the island scene posts a story under its gid and
    // the server looks for it by id.
    int id = 0;
    int gid = 0;
    std::string title;
    std::string payload;

    bool operator==(const StoryLine&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = StoryLine;
        return Json::Fields(Json::Field("island_id", &M::island_id), Json::Field("id", &M::id),
                            Json::Field("gid", &M::gid), Json::Field("title", &M::title),
                            Json::Field("payload", &M::payload));
    }
};

// Names its story by gid and by story line id. Where the two numbers differ, as they may outside
// island 1, they must not be used for each other.
struct StoryLineProgress {
    int story_gid = 0;
    int story_line_id = 0;
    int choice_node = 0;
    // Kept as text, so the nodes 0, 1, 2, 3 and 5 are "[0,1,2,3,5]". Comparison is by character:
    // the same list written with spaces counts as different.
    std::string payload;  // the chosen node ids as JSON array text

    bool operator==(const StoryLineProgress&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = StoryLineProgress;
        return Json::Fields(Json::Field("story_gid", &M::story_gid),
                            Json::Field("story_line_id", &M::story_line_id),
                            Json::Field("choice_node", &M::choice_node),
                            Json::Field("payload", &M::payload));
    }
};

// Holds two separate times, so the moment of unlocking and the start of being visible can differ.
struct UnlockedInhabitantInfo {
    int gid = 0;
    Json::DateTime unlocked_at;
    Json::DateTime visible_since;

    bool operator==(const UnlockedInhabitantInfo&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = UnlockedInhabitantInfo;
        return Json::Fields(Json::Field("gid", &M::gid),
                            Json::Field("unlocked_at", &M::unlocked_at),
                            Json::Field("visible_since", &M::visible_since));
    }
};

// A story progress request body. A missing choice_node reads as 0; payload
// stays empty when missing or null.
struct AddStoryLineProgressBody {
    // A plain int, so a body that leaves it out cannot be told from one that sends 0. payload is
    // optional and does keep a missing text apart from an empty one.
    int choice_node = 0;
    std::optional<std::string> payload;

    bool operator==(const AddStoryLineProgressBody&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("choice_node", &AddStoryLineProgressBody::choice_node),
                            Json::Field("payload", &AddStoryLineProgressBody::payload));
    }
};

// Belongs to a diary through diary_gid. The same record serves as authored row, as entry of Diary
// and as chest content, so a renamed field changes the JSON in all three places.
struct DiaryPage {
    int gid = 0;
    bool has_unlocked = false;
    bool has_seen = false;
    int diary_gid = 0;

    bool operator==(const DiaryPage&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = DiaryPage;
        return Json::Fields(
            Json::Field("gid", &M::gid), Json::Field("has_unlocked", &M::has_unlocked),
            Json::Field("has_seen", &M::has_seen), Json::Field("diary_gid", &M::diary_gid));
    }
};

struct Diary {
    int gid = 0;
    int inhabitant_gid = 0;
    // Both counts are stored beside the list and nothing in this record derives them, so code that
    // unlocks a page has to keep them in step. With one of three pages unlocked they are 3 and 1,
    // and the list holds one entry.
    int diary_pages_count = 0;
    int unlocked_diary_pages_count = 0;
    std::vector<DiaryPage> unlocked_diary_pages;

    bool operator==(const Diary&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = Diary;
        return Json::Fields(
            Json::Field("gid", &M::gid), Json::Field("inhabitant_gid", &M::inhabitant_gid),
            Json::Field("diary_pages_count", &M::diary_pages_count),
            Json::Field("unlocked_diary_pages_count", &M::unlocked_diary_pages_count),
            Json::Field("unlocked_diary_pages", &M::unlocked_diary_pages));
    }
};

// Gathers the progress on one island into a single answer body. It does not carry the island's
// gid, since the request already names it. The authored first session starts with four building
// levels, two diaries and no visible inhabitants.
struct IslandStatus {
    std::vector<UpgradedBuildingLevel> upgraded_building_levels;
    std::vector<BuildingPartsAvailable> building_parts_available;
    // Bare gids, not rows. In the authored first session the list is empty at the start and holds
    // 2 after building 2 has reached level 2.
    std::vector<int> visible_inhabitant_gids;
    std::vector<StoryLineProgress> story_line_progresses;
    // Uses the same record as the diary table, so a field added to Diary appears in the status as
    // well.
    std::vector<Diary> diaries;
    std::vector<UnlockedInhabitantInfo> unlocked_inhabitant_infos;

    bool operator==(const IslandStatus&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = IslandStatus;
        return Json::Fields(
            Json::Field("upgraded_building_levels", &M::upgraded_building_levels),
            Json::Field("building_parts_available", &M::building_parts_available),
            Json::Field("visible_inhabitant_gids", &M::visible_inhabitant_gids),
            Json::Field("story_line_progresses", &M::story_line_progresses),
            Json::Field("diaries", &M::diaries),
            Json::Field("unlocked_inhabitant_infos", &M::unlocked_inhabitant_infos));
    }
};

// A cut-down form of Island: it names the island by gid and leaves out the row id, so it cannot be
// matched with a product's productable_id directly.
struct UnlockedIslandInfo {
    int gid = 0;
    Json::DateTime created_at;

    bool operator==(const UnlockedIslandInfo&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("gid", &UnlockedIslandInfo::gid),
                            Json::Field("created_at", &UnlockedIslandInfo::created_at));
    }
};

// productable_id is the island's row id (Island::id) for island products.
struct Product {
    int id = 0;
    // 64 bits wide, unlike the ids; code that copies it into an int can lose part of a large
    // price. A purchase request sends it along with the product's id.
    int64_t price = 0;
    std::string title;
    std::string product_type;
    // Decides how productable_id is to be read. Compare it with ProductableType::Island before
    // looking the id up among the islands.
    std::string productable_type;
    // To get from a product to an island's gid, find the Island whose id equals this value and
    // take its gid; the two numbers need not match.
    int productable_id = 0;

    bool operator==(const Product&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = Product;
        return Json::Fields(Json::Field("id", &M::id), Json::Field("price", &M::price),
                            Json::Field("title", &M::title),
                            Json::Field("product_type", &M::product_type),
                            Json::Field("productable_type", &M::productable_type),
                            Json::Field("productable_id", &M::productable_id));
    }
};

// One building's share of a chest. The first chest of the authored session holds two such entries,
// 10 parts for building 1 and 10 for building 2.
struct BuildingPart {
    int building_gid = 0;
    int amount = 0;

    bool operator==(const BuildingPart&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("building_gid", &BuildingPart::building_gid),
                            Json::Field("amount", &BuildingPart::amount));
    }
};

struct ChestResponse {
    // A plain string, where Island::created_at is a Json::DateTime: the record itself does not
    // check the format, and two spellings of one moment compare as different.
    std::string next_chest_with_key_at;  // date-time text
    int keys_left = 0;
    int water_energy = 0;
    // A list, because one chest can hold parts for several buildings; empty means that it held
    // none.
    std::vector<BuildingPart> building_parts;
    // Full page rows with their diary_gid, so the receiver can tell which diary a page belongs to.
    std::vector<DiaryPage> diary_pages;
    int gem_amount = 0;

    bool operator==(const ChestResponse&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        using M = ChestResponse;
        return Json::Fields(
            Json::Field("next_chest_with_key_at", &M::next_chest_with_key_at),
            Json::Field("keys_left", &M::keys_left), Json::Field("water_energy", &M::water_energy),
            Json::Field("building_parts", &M::building_parts),
            Json::Field("diary_pages", &M::diary_pages), Json::Field("gem_amount", &M::gem_amount));
    }
};

// Both values default to 0, so a body that leaves one out reads as 0 and not as an error.
struct GameConstants {
    int water_energy_per_key = 0;
    // A wait of two hours is written as 7200.
    int chest_with_key_interval = 0;  // seconds

    bool operator==(const GameConstants&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        return Json::Fields(
            Json::Field("water_energy_per_key", &GameConstants::water_energy_per_key),
            Json::Field("chest_with_key_interval", &GameConstants::chest_with_key_interval));
    }
};

// Keyed by island_gid and building_gid together, so rows of several islands can share one table.
// Easily mistaken for BuildingPart, the chest entry, which has no island.
struct BuildingParts {
    int island_gid = 0;
    int building_gid = 0;
    int amount = 0;

    bool operator==(const BuildingParts&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("island_gid", &BuildingParts::island_gid),
                            Json::Field("building_gid", &BuildingParts::building_gid),
                            Json::Field("amount", &BuildingParts::amount));
    }
};

// One count per island, keyed by the island's gid and not its row id. A default row has amount 0.
struct OpenedChests {
    int island_gid = 0;
    int amount = 0;

    bool operator==(const OpenedChests&) const = default;
    static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("island_gid", &OpenedChests::island_gid),
                            Json::Field("amount", &OpenedChests::amount));
    }
};

}  // namespace Mirelo::Utility::API::Mock
