/*
 * Turns the endpoint records into request text: a path with its query for each record, and a JSON
 * body for the two that send one. Each uri() joins fixed path text with the record's current field
 * values, passing integers through Id and date-times through QueryDateTime. Nothing is stored
 * between calls, so a field changed after one read shows in the next. The text begins with a slash
 * and holds no scheme or host, which the sender has to put in front.
 */
#include "host_link/api/endpoints.h"

#include "platform/json/json.h"

namespace Mirelo::Utility::Endpoints {

namespace Detail {

// Escapes the plus sign alone and copies every other character, so it suits round-trip date text
// but is no general query encoder. A value ending in "+08:00" comes out ending in "%2B08:00"; one
// ending in "Z" is unchanged.
std::string QueryDateTime(const Json::DateTime& value) {
    std::string text = value.ToRoundTripString();
    std::string escaped;
    // One "+" grows from one character to three, so two spare characters hold a text with a single
    // offset sign without growing the buffer again.
    escaped.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '+')
            escaped += "%2B";
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace Detail

namespace {
// Takes 64 bits so that int gids widen without loss and user ids share the same path. No range
// check is made: a record left at its default gives 0, and a negative value keeps its minus sign.
std::string Id(int64_t value) {
    return std::to_string(value);
}
}  // namespace

std::string ClaimAchievementEndpoint::uri() const {
    return "/achievements/" + Id(aid) + "/claim";
}

std::string CompleteAchievementGoalEndpoint::uri() const {
    return "/goals/" + Id(gid) + "/complete";
}

std::string CompleteStoryLineEndpoint::uri() const {
    return "/story_lines/" + Id(story_line_id) + "/story_line_progresses";
}

std::optional<std::string> CompleteStoryLineEndpoint::body() const {
    Json::Value body = Json::Value::object();
    // Tests whether a list is present, not whether it has entries. Choices 3 and 7 are serialized
    // first and then stored as a string, while an empty but present list still sends the text of
    // an empty array rather than null.
    body["payload"] = user_choices ? Json::Value(Json::ToJson(*user_choices)) : Json::Value();
    return Json::Dump(body);
}

std::string GetAchievementEndpoint::uri() const {
    return "/achievements/" + Id(aid);
}

// Neither the order of the two times nor the length of the range is checked here.
std::string GetBuildingPartsEndpoint::uri() const {
    return "/building_parts?from=" + Detail::QueryDateTime(from) +
           "&to=" + Detail::QueryDateTime(to);
}

std::string GetBuildingStateEndpoint::uri() const {
    return "/building_states?island_id=" + Id(island_id) + "&building_id=" + Id(building_id);
}

// The path says buildings, not building_states: this call lists Models::Building entries, while
// GetBuildingStateEndpoint uses the other path for the states of one building.
std::string GetBuildingStatesEndpoint::uri() const {
    return "/buildings?island_id=" + Id(island_id);
}

std::string GetChestStatusEndpoint::uri() const {
    return "/unlocks/chest_with_key_status";
}

std::string GetCompletedIslandsEndpoint::uri() const {
    return "/islands/finished";
}

std::string GetCurrentIslandEndpoint::uri() const {
    return "/islands/current";
}

std::string GetGameConstantsEndpoint::uri() const {
    return "/gaming_constants";
}

std::string GetGemProductIslandsEndpoint::uri() const {
    return "/gem_products/islands";
}

std::string GetIslandsEndpoint::uri() const {
    return "/islands";
}

std::string GetIslandStatusEndpoint::uri() const {
    return "/islands/" + Id(island_id) + "/status";
}

std::string GetOpenChestsEndpoint::uri() const {
    return "/opened_chests?from=" + Detail::QueryDateTime(from) +
           "&to=" + Detail::QueryDateTime(to);
}

std::string GetSeenIslandDiaryPagesEndpoint::uri() const {
    return "/islands/" + Id(islandId) + "/diary_pages/seen";
}

std::string GetSeenIslandsEndpoint::uri() const {
    return "/islands/seen";
}

std::string GetStoryLineEndPoint::uri() const {
    return "/story_lines?island_id=" + Id(island_id);
}

// The query flag is fixed because the response body has a created_at field to fill beside each
// gid.
std::string GetUnlockedIslandsEndpoint::uri() const {
    return "/islands/unlocked?with_created_at=true";
}

std::string GetUserCharityEndpoint::uri() const {
    return "/users/" + Id(user_id) + "/charity_energy";
}

std::string GetUserGemEndpoint::uri() const {
    return "/users/" + Id(user_id) + "/gem";
}

std::string GetViewedInhabitantsEndpoint::uri() const {
    return "/inhabitants/seen?island_id=" + Id(island_id);
}

std::string MarkDiaryPageAsSeenEndpoint::uri() const {
    return "/diary_pages/" + Id(diary_page_gid) + "/mark_as_seen";
}

std::string MarkInhabitantAsSeenEndpoint::uri() const {
    return "/inhabitants/" + Id(inhabitant_id) + "/mark_as_seen";
}

std::string MarkIslandAsCompletedEndpoint::uri() const {
    return "/islands/" + Id(island_gid) + "/mark_as_finished";
}

std::string MarkIslandAsCurrentEndpoint::uri() const {
    return "/islands/" + Id(island_gid) + "/mark_as_current";
}

std::string MarkIslandAsSeenEndpoint::uri() const {
    return "/islands/" + Id(island_gid) + "/mark_as_seen";
}

std::string OpenChestEndpoint::uri() const {
    return "/islands/" + Id(island_id) + "/open_chest_with_key";
}

// Carries no island id, unlike OpenChestEndpoint, so the two paths cannot be built from one
// pattern.
std::string OpenGemChestEndpoint::uri() const {
    return "/unlocks/open_gem_chest_with_key";
}

std::string PurchaseGemProductEndpoint::uri() const {
    return "/gem_products/" + Id(product_gid) + "/purchases";
}

std::optional<std::string> PurchaseGemProductEndpoint::body() const {
    Json::Value body = Json::Value::object();
    // Written on every call, so a record left at its default sends 0 rather than leaving the key
    // out.
    body["expected_price"] = expected_price;
    return Json::Dump(body);
}

std::string UpgradeBuildingEndpoint::uri() const {
    return "/building_states/" + Id(building_state_gid) + "/upgrade";
}

}  // namespace Mirelo::Utility::Endpoints
