// The game server's shared models, read from its answers. Members carry the
// server's own snake_case names, which are also the JSON names. Missing
// members keep their zero value and unknown ones are ignored; a null list or
// nested object reads as empty, a null integer, boolean or date-time fails
// the read (required_story_line_id alone takes null). These are not the save
// records of the same short names; the server sync copies them into those.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/date_time.h"
#include "platform/json/record.h"

namespace Mirelo::Utility::Endpoints::Models {

// Held by value in Achievement::goals. It carries both achievement_id and achievement_aid, while
// Achievement itself has only aid, so aid is the value the two records share.
struct AchievementGoal {
    int achievement_id = 0;
    int achievement_aid = 0;
    int gid = 0;
    std::string title;
    int target = 0;
    // Kept as the server's text, so a value this program does not know still reads; code that
    // branches on it needs a case for unknown text.
    std::string judge_type;

    // The defaulted comparison covers every member, so a new member takes part in it without an
    // edit here.
    bool operator==(const AchievementGoal&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    // Only members listed here are read. One that is declared but not listed keeps its initial
    // value whatever the answer holds, and nothing reports it. For example, {"target":5} gives
    // target 5, zeros for the other integers and empty strings.
    static auto JsonFields() {
        using M = AchievementGoal;
        return Json::Fields(Json::Field("achievement_id", &M::achievement_id),
                            Json::Field("achievement_aid", &M::achievement_aid),
                            Json::Field("gid", &M::gid), Json::Field("title", &M::title),
                            Json::Field("target", &M::target),
                            Json::Field("judge_type", &M::judge_type));
    }
};

struct AchievementReward {
    // Takes just the amount from the nested object; whatever else the server puts there is
    // ignored.
    struct Rewardable {
        int amount = 0;

        bool operator==(const Rewardable&) const = default;
        // A nested record names its own options, as the enclosing record does for itself.
        static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
        static auto JsonFields() {
            return Json::Fields(Json::Field("amount", &Rewardable::amount));
        }
    };

    int achievement_id = 0;
    std::string rewardable_type;
    int rewardable_id = 0;
    // Not optional, so a missing or null object ends up as a Rewardable with amount 0 and cannot
    // be told from a real 0.
    Rewardable rewardable;
    std::string title;
    // Read independently of rewardable.amount: {"amount":3,"rewardable":{"amount":50}} gives 3
    // here and 50 there. Nothing in this record combines the two.
    int amount = 0;
    std::string reward_type;

    bool operator==(const AchievementReward&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using M = AchievementReward;
        return Json::Fields(Json::Field("achievement_id", &M::achievement_id),
                            Json::Field("rewardable_type", &M::rewardable_type),
                            Json::Field("rewardable_id", &M::rewardable_id),
                            Json::Field("rewardable", &M::rewardable),
                            Json::Field("title", &M::title), Json::Field("amount", &M::amount),
                            Json::Field("reward_type", &M::reward_type));
    }
};

// Holds its goals and rewards by value, so a copy of an achievement is complete in itself and
// shares nothing with the original.
struct Achievement {
    int aid = 0;
    std::string title;
    std::string state;
    // A missing flag reads as false, so automatic claiming has to be stated by the server.
    bool should_auto_claim = false;
    std::vector<AchievementGoal> goals;
    std::vector<AchievementReward> achievement_rewards;

    // The lists compare element by element in order, so the same goals in another order make two
    // achievements unequal.
    bool operator==(const Achievement&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using M = Achievement;
        return Json::Fields(Json::Field("aid", &M::aid), Json::Field("title", &M::title),
                            Json::Field("state", &M::state),
                            Json::Field("should_auto_claim", &M::should_auto_claim),
                            Json::Field("goals", &M::goals),
                            Json::Field("achievement_rewards", &M::achievement_rewards));
    }
};

// The requirements tied to one level of a building. A requirement missing from the answer reads as
// 0, the same as one the server sends as 0.
struct BuildingState {
    int id = 0;
    int building_id = 0;
    int level = 0;
    int required_gem_amount = 0;
    int required_building_parts_amount = 0;
    // Optional so that no requirement stays distinct from the number 0: a missing member and null
    // both leave it empty, while 0 would be a set value. Test it with has_value before use.
    std::optional<int> required_story_line_id;

    bool operator==(const BuildingState&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using M = BuildingState;
        return Json::Fields(
            Json::Field("id", &M::id), Json::Field("building_id", &M::building_id),
            Json::Field("level", &M::level),
            Json::Field("required_gem_amount", &M::required_gem_amount),
            Json::Field("required_building_parts_amount", &M::required_building_parts_amount),
            Json::Field("required_story_line_id", &M::required_story_line_id));
    }
};

// A building with its list of states. The record does not check that the building_id of each state
// matches this building.
struct Building {
    int id = 0;
    int gid = 0;
    int island_id = 0;
    std::string title;
    bool is_main = false;
    // Can be empty after a successful read, and no order is enforced here, so look a state up by
    // its level and not by its index.
    std::vector<BuildingState> building_states;

    bool operator==(const Building&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using M = Building;
        return Json::Fields(Json::Field("id", &M::id), Json::Field("gid", &M::gid),
                            Json::Field("island_id", &M::island_id),
                            Json::Field("title", &M::title), Json::Field("is_main", &M::is_main),
                            Json::Field("building_states", &M::building_states));
    }
};

// Pairs a building gid with a level. It has no title or states, so those have to come from a
// Building with the same gid.
struct BuildingLevel {
    int gid = 0;             // building gid
    int building_level = 0;  // the level the building has reached

    bool operator==(const BuildingLevel&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("gid", &BuildingLevel::gid),
                            Json::Field("building_level", &BuildingLevel::building_level));
    }
};

struct BuildingPart {
    int gid = 0;  // building gid
    // Counts parts, not buildings, and is a plain int: a negative number from the server would be
    // stored as it is.
    int building_parts_available = 0;

    bool operator==(const BuildingPart&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        return Json::Fields(
            Json::Field("gid", &BuildingPart::gid),
            Json::Field("building_parts_available", &BuildingPart::building_parts_available));
    }
};

// The JSON name here is building_gid, where BuildingLevel and BuildingPart use gid for the same
// value. The names are not interchangeable: {"gid":4,"amount":2} would read without an error as
// building_gid 0 and amount 2.
struct BuildingPartReward {
    int building_gid = 0;
    int amount = 0;

    bool operator==(const BuildingPartReward&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("building_gid", &BuildingPartReward::building_gid),
                            Json::Field("amount", &BuildingPartReward::amount));
    }
};

// Names its diary through diary_gid, so a page can still be matched to its diary outside the Diary
// that lists it.
struct DiaryPage {
    int gid = 0;
    int diary_gid = 0;

    bool operator==(const DiaryPage&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("gid", &DiaryPage::gid),
                            Json::Field("diary_gid", &DiaryPage::diary_gid));
    }
};

struct Diary {
    int gid = 0;
    int inhabitant_gid = 0;
    int diary_pages_count = 0;
    // Read separately from the list below, with no check that they agree: a count of 3 with a null
    // list gives 3 and no pages. Use the list's own size when indexing into it.
    int unlocked_diary_pages_count = 0;
    std::vector<DiaryPage> unlocked_diary_pages;

    bool operator==(const Diary&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using M = Diary;
        return Json::Fields(
            Json::Field("gid", &M::gid), Json::Field("inhabitant_gid", &M::inhabitant_gid),
            Json::Field("diary_pages_count", &M::diary_pages_count),
            Json::Field("unlocked_diary_pages_count", &M::unlocked_diary_pages_count),
            Json::Field("unlocked_diary_pages", &M::unlocked_diary_pages));
    }
};

// Balance values set by the server. A constant missing from the answer is left at 0 without an
// error, so code that divides by one or waits for one has to allow for 0.
struct GameConstants {
    int water_energy_per_key = 0;
    int chest_with_key_interval = 0;  // seconds

    bool operator==(const GameConstants&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        return Json::Fields(
            Json::Field("water_energy_per_key", &GameConstants::water_energy_per_key),
            Json::Field("chest_with_key_interval", &GameConstants::chest_with_key_interval));
    }
};

struct Island {
    int id = 0;
    int gid = 0;
    std::string title;

    bool operator==(const Island&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("id", &Island::id), Json::Field("gid", &Island::gid),
                            Json::Field("title", &Island::title));
    }
};

// The thing sold is named by productable_type and productable_id together, the same type and
// number pair as in AchievementReward; the number alone does not say which kind of record it
// belongs to.
struct Product {
    int id = 0;
    int price = 0;  // gems
    std::string title;
    std::string product_type;
    std::string productable_type;
    int productable_id = 0;

    bool operator==(const Product&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using M = Product;
        return Json::Fields(Json::Field("id", &M::id), Json::Field("price", &M::price),
                            Json::Field("title", &M::title),
                            Json::Field("product_type", &M::product_type),
                            Json::Field("productable_type", &M::productable_type),
                            Json::Field("productable_id", &M::productable_id));
    }
};

// Maps a story line's server id to its story gid.
struct StoryLine {
    int id = 0;
    int gid = 0;

    bool operator==(const StoryLine&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("id", &StoryLine::id), Json::Field("gid", &StoryLine::gid));
    }
};

// Reading this record does not parse the payload. The answer carries it as a string, such as
// "[3,7]", and it stays text until a second parse, so malformed array text goes unnoticed here.
struct StoryLineProgress {
    int story_line_id = 0;
    // The chosen node ids as JSON array text, as CompleteStoryLineEndpoint sends them.
    std::string payload;

    // Compares the payload as text, so "[3,7]" and "[3, 7]" are unequal although they hold the
    // same nodes.
    bool operator==(const StoryLineProgress&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("story_line_id", &StoryLineProgress::story_line_id),
                            Json::Field("payload", &StoryLineProgress::payload));
    }
};

// Both times are plain values and not optionals, so a missing one keeps the default DateTime and
// the record has no way to mark it as absent.
struct UnlockedInhabitantInfo {
    int gid = 0;
    Json::DateTime unlocked_at;
    Json::DateTime visible_since;

    // Relies on DateTime having its own equality; without one this operator would be deleted and
    // comparisons would not compile.
    bool operator==(const UnlockedInhabitantInfo&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using M = UnlockedInhabitantInfo;
        return Json::Fields(Json::Field("gid", &M::gid),
                            Json::Field("unlocked_at", &M::unlocked_at),
                            Json::Field("visible_since", &M::visible_since));
    }
};

}  // namespace Mirelo::Utility::Endpoints::Models
