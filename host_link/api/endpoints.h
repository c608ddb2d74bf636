// Every game-server call as a small value record: the values that go into
// its path, query or body, its method, and its result type (a response body
// of its own, a shared model, a list, or the raw body text for IEndpoint<>).
// Properties are computed on each read. Integers go into a uri as decimal
// digits and date-times in their round-trip form with seven fractional
// digits and "Z" or the offset, the "+" of an offset written as "%2B" so
// query decoding does not read it as a space.
//
// Each record also names itself (typeName, the short name sent with every
// request) and says whether it may be sent again after a timeout
// (isIdempotent: false for the calls that spend or grant something).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host_link/api/api_provider_types.h"
#include "host_link/api/endpoint_models.h"
#include "platform/json/date_time.h"
#include "platform/json/record.h"

namespace Mirelo::Utility::Endpoints {

using Method = ApiDetail::Method;

namespace Detail {

// The parts every record shares, from the record's static members.
template <class Self, class Result = void>
class Endpoint : public ApiDetail::IEndpoint<Result> {
  public:
    // Self is still an incomplete type while this base is being instantiated. Its static members
    // can therefore be read inside function bodies such as this one, which are compiled later, but
    // not in the declarations of this class.
    Method method() const override { return Self::httpMethod; }
    // No body at all, which is a different answer from an empty string. A record that sends data
    // overrides this; the others need do nothing.
    std::optional<std::string> body() const override { return std::nullopt; }
    // The string is built on the first call and kept until the program ends, so the returned view
    // stays valid; a view of a local string would dangle. Each record is its own instantiation and
    // so has its own name, for example "Mirelo.Utility.Endpoints+GetIslandsEndpoint".
    // Initialization of a local static is thread-safe in C++.
    std::string_view fullTypeName() const override {
        static const std::string name = "Mirelo.Utility.Endpoints+" + std::string(Self::typeName);
        return name;
    }
    // Reports the record's own flag and takes no account of the HTTP method, so a PUT can be
    // marked either way.
    bool IsIdempotent() const override { return Self::isIdempotent; }
};

// "2024-05-01T00:00:00.0000000%2B08:00".
std::string QueryDateTime(const Json::DateTime& value);

}  // namespace Detail

// ---- Response bodies of single records (named below as Record::ResponseBody).

struct GetBuildingPartsEndpointResponseBody {
    // One entry of the list that GetBuildingPartsEndpoint returns. It names the island and the
    // building an amount belongs to, but has no time, so an entry cannot be placed within the
    // requested range.
    int island_gid = 0;
    int amount = 0;
    int building_gid = 0;

    // Compares every member in declaration order, so a new field takes part without a change here.
    // Each member's type must itself be comparable, or this operator is deleted.
    bool operator==(const GetBuildingPartsEndpointResponseBody&) const = default;
    // The response bodies in this header share this one set of options, so a change to
    // ServerModelOptions reaches all of them.
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    // Ties each JSON key to its member. Unlike the comparison, this list is kept by hand: a field
    // added to the struct but not here is left out of the mapping.
    static auto JsonFields() {
        using B = GetBuildingPartsEndpointResponseBody;
        // The quoted text is the key in the JSON and the member pointer is the C++ side. Renaming
        // a member leaves the JSON as it was, while editing the text changes what is matched.
        return Json::Fields(Json::Field("island_gid", &B::island_gid),
                            Json::Field("amount", &B::amount),
                            Json::Field("building_gid", &B::building_gid));
    }
};

// Combines the key and energy counters with three separate lists of island gids. An island may
// stand in several lists or in none, so absence from one says nothing about the others.
struct GetChestStatusEndpointResponseBody {
    // A point in time, whereas chest_with_key_interval is a length in seconds; the two must not be
    // mixed without conversion.
    Json::DateTime next_chest_with_key_at;
    int keys_left = 0;
    int water_energy = 0;
    std::vector<int> island_gids_with_chest_with_key;
    int chest_with_key_interval = 0;  // seconds
    int water_energy_per_key = 0;
    std::vector<int> island_gids_with_building_parts_left;
    std::vector<int> island_gids_with_diaries_left;

    bool operator==(const GetChestStatusEndpointResponseBody&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using B = GetChestStatusEndpointResponseBody;
        return Json::Fields(
            Json::Field("next_chest_with_key_at", &B::next_chest_with_key_at),
            Json::Field("keys_left", &B::keys_left), Json::Field("water_energy", &B::water_energy),
            Json::Field("island_gids_with_chest_with_key", &B::island_gids_with_chest_with_key),
            Json::Field("chest_with_key_interval", &B::chest_with_key_interval),
            Json::Field("water_energy_per_key", &B::water_energy_per_key),
            Json::Field("island_gids_with_building_parts_left",
                        &B::island_gids_with_building_parts_left),
            Json::Field("island_gids_with_diaries_left", &B::island_gids_with_diaries_left));
    }
};

// Product descriptions and unlocked ids arrive as two lists. Nothing in this struct checks that an
// unlocked id has an entry in products, and the lists may differ in length.
struct GetGemProductIslandsEndpointResponseBody {
    std::vector<Models::Product> products;
    std::vector<int> unlocked_product_ids;

    bool operator==(const GetGemProductIslandsEndpointResponseBody&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using B = GetGemProductIslandsEndpointResponseBody;
        return Json::Fields(Json::Field("products", &B::products),
                            Json::Field("unlocked_product_ids", &B::unlocked_product_ids));
    }
};

// Gathers the state of one island in a single reply. All members are lists that start out empty,
// so a default-constructed value describes an island with nothing upgraded, available or visible.
struct GetIslandStatusEndpointResponseBody {
    std::vector<Models::BuildingLevel> upgraded_building_levels;
    std::vector<Models::BuildingPart> building_parts_available;
    // Plain gids, whereas unlocked_inhabitant_infos holds records; the two lists are separate and
    // need not match in length or order.
    std::vector<int> visible_inhabitant_gids;
    std::vector<Models::StoryLineProgress> story_line_progresses;
    std::vector<Models::Diary> diaries;
    std::vector<Models::UnlockedInhabitantInfo> unlocked_inhabitant_infos;

    bool operator==(const GetIslandStatusEndpointResponseBody&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using B = GetIslandStatusEndpointResponseBody;
        return Json::Fields(
            Json::Field("upgraded_building_levels", &B::upgraded_building_levels),
            Json::Field("building_parts_available", &B::building_parts_available),
            Json::Field("visible_inhabitant_gids", &B::visible_inhabitant_gids),
            Json::Field("story_line_progresses", &B::story_line_progresses),
            Json::Field("diaries", &B::diaries),
            Json::Field("unlocked_inhabitant_infos", &B::unlocked_inhabitant_infos));
    }
};

// One entry of the list for a time range: an island and an amount. The entry has no time of its
// own, so a finer split needs a narrower range in the request.
struct GetOpenChestsEndpointResponseBody {
    int island_gid = 0;
    int amount = 0;

    bool operator==(const GetOpenChestsEndpointResponseBody&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using B = GetOpenChestsEndpointResponseBody;
        return Json::Fields(Json::Field("island_gid", &B::island_gid),
                            Json::Field("amount", &B::amount));
    }
};

// Pairs a gid with a time, which is why GetUnlockedIslandsEndpoint returns a list of objects where
// the completed and seen calls return bare integers.
struct GetUnlockedIslandsEndpointResponseBody {
    int gid = 0;                // island gid
    Json::DateTime created_at;  // when the island was unlocked

    bool operator==(const GetUnlockedIslandsEndpointResponseBody&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using B = GetUnlockedIslandsEndpointResponseBody;
        return Json::Fields(Json::Field("gid", &B::gid), Json::Field("created_at", &B::created_at));
    }
};

// The number arrives inside an object, as in {"charity_energy": 5}, so the result type has to be
// this wrapper and not a plain int.
struct GetUserCharityEndpointResponseBody {
    int charity_energy = 0;

    bool operator==(const GetUserCharityEndpointResponseBody&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        return Json::Fields(
            Json::Field("charity_energy", &GetUserCharityEndpointResponseBody::charity_energy));
    }
};

// Wraps one number, as in {"gem": 12}, for the same reason as the charity body.
struct GetUserGemEndpointResponseBody {
    int gem = 0;

    bool operator==(const GetUserGemEndpointResponseBody&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        return Json::Fields(Json::Field("gem", &GetUserGemEndpointResponseBody::gem));
    }
};

// Carries the rewards together with the next chest time, the keys left and the water energy. Those
// three use the same names as in GetChestStatusEndpointResponseBody, so a caller can refresh that
// state from this reply.
struct OpenChestEndpointResponseBody {
    Json::DateTime next_chest_with_key_at;
    int keys_left = 0;
    int water_energy = 0;
    // Starts empty, as does diary_pages, and gem_amount starts at zero; the three kinds of reward
    // are independent, so a reader should not expect exactly one to be filled.
    std::vector<Models::BuildingPartReward> building_parts;
    std::vector<Models::DiaryPage> diary_pages;
    int gem_amount = 0;

    bool operator==(const OpenChestEndpointResponseBody&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using B = OpenChestEndpointResponseBody;
        return Json::Fields(
            Json::Field("next_chest_with_key_at", &B::next_chest_with_key_at),
            Json::Field("keys_left", &B::keys_left), Json::Field("water_energy", &B::water_energy),
            Json::Field("building_parts", &B::building_parts),
            Json::Field("diary_pages", &B::diary_pages), Json::Field("gem_amount", &B::gem_amount));
    }
};

// Has the same fields as OpenChestEndpointResponseBody but is a separate type with no common base.
// A field added to both replies must be added in both structs and in both field lists.
struct OpenGemChestEndpointResponseBody {
    Json::DateTime next_chest_with_key_at;
    int keys_left = 0;
    int water_energy = 0;
    std::vector<Models::BuildingPartReward> building_parts;
    std::vector<Models::DiaryPage> diary_pages;
    int gem_amount = 0;

    bool operator==(const OpenGemChestEndpointResponseBody&) const = default;
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using B = OpenGemChestEndpointResponseBody;
        return Json::Fields(
            Json::Field("next_chest_with_key_at", &B::next_chest_with_key_at),
            Json::Field("keys_left", &B::keys_left), Json::Field("water_energy", &B::water_energy),
            Json::Field("building_parts", &B::building_parts),
            Json::Field("diary_pages", &B::diary_pages), Json::Field("gem_amount", &B::gem_amount));
    }
};

// ---- The records.

class ClaimAchievementEndpoint : public Detail::Endpoint<ClaimAchievementEndpoint> {
  public:
    // Detail::Endpoint reads these three constants by name, so each record has to declare
    // typeName, httpMethod and isIdempotent with exactly these spellings; a missing one stops
    // compilation. The text is typed by hand, so renaming the class does not rename what is sent.
    static constexpr std::string_view typeName = "ClaimAchievementEndpoint";
    static constexpr Method httpMethod = Method::PUT;
    // Marked as not repeatable although the method is PUT, which HTTP defines as idempotent. A
    // sender must go by this flag and not by the method.
    static constexpr bool isIdempotent = false;

    ClaimAchievementEndpoint() = default;
    // In aid(aid) the outer name is the member and the inner one the parameter. The constructor is
    // explicit so that a bare int does not silently turn into a claim request.
    explicit ClaimAchievementEndpoint(int aid) : aid(aid) {}
    std::string uri() const override;

    // Public and not const, so it can be set after default construction; uri() must be read after
    // that, or the path names achievement 0.
    int aid = 0;
};

// Also a PUT on a single id, but flagged as repeatable, unlike ClaimAchievementEndpoint. With gid
// 5 the path is "/goals/5/complete".
class CompleteAchievementGoalEndpoint : public Detail::Endpoint<CompleteAchievementGoalEndpoint> {
  public:
    static constexpr std::string_view typeName = "CompleteAchievementGoalEndpoint";
    static constexpr Method httpMethod = Method::PUT;
    static constexpr bool isIdempotent = true;

    CompleteAchievementGoalEndpoint() = default;
    explicit CompleteAchievementGoalEndpoint(int gid) : gid(gid) {}
    std::string uri() const override;

    int gid = 0;
};

// Body {"payload": the choices' JSON array text}, so the choices travel as a
// string; no list gives "payload": null.
class CompleteStoryLineEndpoint : public Detail::Endpoint<CompleteStoryLineEndpoint> {
  public:
    static constexpr std::string_view typeName = "CompleteStoryLineEndpoint";
    static constexpr Method httpMethod = Method::POST;
    static constexpr bool isIdempotent = false;

    CompleteStoryLineEndpoint() = default;
    // The list is taken by value and moved into the member, so a caller that hands over a
    // temporary avoids copying the integers. Pass std::nullopt for no list; an empty vector counts
    // as a list.
    CompleteStoryLineEndpoint(int story_line_id, std::optional<std::vector<int>> user_choices)
        : story_line_id(story_line_id), user_choices(std::move(user_choices)) {}
    std::string uri() const override;
    std::optional<std::string> body() const override;

    // Goes into the path only; the body holds the choices and does not repeat this id.
    int story_line_id = 0;
    std::optional<std::vector<int>> user_choices;  // chosen story node ids, in order
};

// Names a result type, so the reply is read as one Models::Achievement. ClaimAchievementEndpoint
// takes the same kind of id but leaves Result at void.
class GetAchievementEndpoint
    : public Detail::Endpoint<GetAchievementEndpoint, Models::Achievement> {
  public:
    static constexpr std::string_view typeName = "GetAchievementEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetAchievementEndpoint() = default;
    explicit GetAchievementEndpoint(int aid) : aid(aid) {}
    std::string uri() const override;

    int aid = 0;
};

// Asks for a time range and gets a list, so a range without entries can be an empty result. The
// element type is also reachable as GetBuildingPartsEndpoint::ResponseBody; the alias names one
// element, not the whole list.
class GetBuildingPartsEndpoint
    : public Detail::Endpoint<GetBuildingPartsEndpoint,
                              std::vector<GetBuildingPartsEndpointResponseBody>> {
  public:
    using ResponseBody = GetBuildingPartsEndpointResponseBody;
    static constexpr std::string_view typeName = "GetBuildingPartsEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetBuildingPartsEndpoint() = default;
    // Start first, then end. Both have the same type, so the compiler does not notice swapped
    // arguments.
    GetBuildingPartsEndpoint(Json::DateTime from, Json::DateTime to) : from(from), to(to) {}
    std::string uri() const override;

    Json::DateTime from;
    Json::DateTime to;
};

// Returns a list even though both an island and a building are given, so the caller has to cope
// with an empty result and should not take the first entry unchecked.
class GetBuildingStateEndpoint
    : public Detail::Endpoint<GetBuildingStateEndpoint, std::vector<Models::BuildingState>> {
  public:
    static constexpr std::string_view typeName = "GetBuildingStateEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetBuildingStateEndpoint() = default;
    // Two ints in a row: the island comes first, and a swap compiles and yields a valid-looking
    // path for another pair.
    GetBuildingStateEndpoint(int islandId, int buildingId)
        : island_id(islandId), building_id(buildingId) {}
    std::string uri() const override;

    int island_id = 0;
    int building_id = 0;
};

// Covers a whole island, so it takes no building id, and its elements are Models::Building rather
// than the Models::BuildingState of the singular call.
class GetBuildingStatesEndpoint
    : public Detail::Endpoint<GetBuildingStatesEndpoint, std::vector<Models::Building>> {
  public:
    static constexpr std::string_view typeName = "GetBuildingStatesEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetBuildingStatesEndpoint() = default;
    explicit GetBuildingStatesEndpoint(int island_id) : island_id(island_id) {}
    std::string uri() const override;

    int island_id = 0;
};

// Needs no values, so it declares no constructor and the implicit default one is enough. The same
// holds for the other records whose path is fixed.
class GetChestStatusEndpoint
    : public Detail::Endpoint<GetChestStatusEndpoint, GetChestStatusEndpointResponseBody> {
  public:
    using ResponseBody = GetChestStatusEndpointResponseBody;
    static constexpr std::string_view typeName = "GetChestStatusEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    std::string uri() const override;
};

// Island gids.
class GetCompletedIslandsEndpoint
    : public Detail::Endpoint<GetCompletedIslandsEndpoint, std::vector<int>> {
  public:
    static constexpr std::string_view typeName = "GetCompletedIslandsEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    std::string uri() const override;
};

// The result is a single Models::Island, not a list, so the type itself has no way to say that
// there is no current island.
class GetCurrentIslandEndpoint : public Detail::Endpoint<GetCurrentIslandEndpoint, Models::Island> {
  public:
    static constexpr std::string_view typeName = "GetCurrentIslandEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    std::string uri() const override;
};

// One shared model for the whole reply, with no parameter to narrow it.
class GetGameConstantsEndpoint
    : public Detail::Endpoint<GetGameConstantsEndpoint, Models::GameConstants> {
  public:
    static constexpr std::string_view typeName = "GetGameConstantsEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    std::string uri() const override;
};

// The result is the wrapper struct with both lists, not a list of products, so callers reach the
// products through its products member.
class GetGemProductIslandsEndpoint
    : public Detail::Endpoint<GetGemProductIslandsEndpoint,
                              GetGemProductIslandsEndpointResponseBody> {
  public:
    using ResponseBody = GetGemProductIslandsEndpointResponseBody;
    static constexpr std::string_view typeName = "GetGemProductIslandsEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    std::string uri() const override;
};

// Returns full Models::Island records, while the completed and seen calls give only gids that have
// to be looked up.
class GetIslandsEndpoint
    : public Detail::Endpoint<GetIslandsEndpoint, std::vector<Models::Island>> {
  public:
    static constexpr std::string_view typeName = "GetIslandsEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    std::string uri() const override;
};

// One request for everything in GetIslandStatusEndpointResponseBody. The island id sits in the
// path, as in "/islands/4/status", not in the query as for the building calls.
class GetIslandStatusEndpoint
    : public Detail::Endpoint<GetIslandStatusEndpoint, GetIslandStatusEndpointResponseBody> {
  public:
    using ResponseBody = GetIslandStatusEndpointResponseBody;
    static constexpr std::string_view typeName = "GetIslandStatusEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetIslandStatusEndpoint() = default;
    explicit GetIslandStatusEndpoint(int island_id) : island_id(island_id) {}
    std::string uri() const override;

    int island_id = 0;
};

// Uses the same from and to pair as GetBuildingPartsEndpoint, with its own path and element type.
class GetOpenChestsEndpoint
    : public Detail::Endpoint<GetOpenChestsEndpoint,
                              std::vector<GetOpenChestsEndpointResponseBody>> {
  public:
    using ResponseBody = GetOpenChestsEndpointResponseBody;
    static constexpr std::string_view typeName = "GetOpenChestsEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetOpenChestsEndpoint() = default;
    // Takes the start before the end; the values are stored as given and converted to query text
    // only when uri() is called.
    GetOpenChestsEndpoint(Json::DateTime from, Json::DateTime to) : from(from), to(to) {}
    std::string uri() const override;

    Json::DateTime from;
    Json::DateTime to;
};

// Diary page gids.
class GetSeenIslandDiaryPagesEndpoint
    : public Detail::Endpoint<GetSeenIslandDiaryPagesEndpoint, std::vector<int>> {
  public:
    static constexpr std::string_view typeName = "GetSeenIslandDiaryPagesEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetSeenIslandDiaryPagesEndpoint() = default;
    explicit GetSeenIslandDiaryPagesEndpoint(int islandId) : islandId(islandId) {}
    std::string uri() const override;

    // Spelled in camel case here, while the other records that hold an island id call it island_id
    // or island_gid. Code that sets the member by name has to follow this spelling.
    int islandId = 0;
};

// Island gids.
class GetSeenIslandsEndpoint : public Detail::Endpoint<GetSeenIslandsEndpoint, std::vector<int>> {
  public:
    static constexpr std::string_view typeName = "GetSeenIslandsEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    std::string uri() const override;
};

// "EndPoint" with its capital P: the name the server side knows.
class GetStoryLineEndPoint
    : public Detail::Endpoint<GetStoryLineEndPoint, std::vector<Models::StoryLine>> {
  public:
    static constexpr std::string_view typeName = "GetStoryLineEndPoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetStoryLineEndPoint() = default;
    // The parameter and the member differ in spelling; the member that uri() reads is island_id.
    explicit GetStoryLineEndPoint(int islandId) : island_id(islandId) {}
    std::string uri() const override;

    int island_id = 0;
};

// The only one of the island list calls with a per-island time beside the gid; callers that want
// just the gids have to pick them out of the objects.
class GetUnlockedIslandsEndpoint
    : public Detail::Endpoint<GetUnlockedIslandsEndpoint,
                              std::vector<GetUnlockedIslandsEndpointResponseBody>> {
  public:
    using ResponseBody = GetUnlockedIslandsEndpointResponseBody;
    static constexpr std::string_view typeName = "GetUnlockedIslandsEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    std::string uri() const override;
};

class GetUserCharityEndpoint
    : public Detail::Endpoint<GetUserCharityEndpoint, GetUserCharityEndpointResponseBody> {
  public:
    using ResponseBody = GetUserCharityEndpointResponseBody;
    static constexpr std::string_view typeName = "GetUserCharityEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetUserCharityEndpoint() = default;
    // User ids are 64-bit here, unlike the int gids elsewhere in this header. Holding one in an
    // int on the way in could cut off its upper half.
    explicit GetUserCharityEndpoint(int64_t user_id) : user_id(user_id) {}
    std::string uri() const override;

    int64_t user_id = 0;
};

// Takes the same 64-bit user id as GetUserCharityEndpoint but returns another wrapper, so the gem
// count and the charity energy need two requests.
class GetUserGemEndpoint
    : public Detail::Endpoint<GetUserGemEndpoint, GetUserGemEndpointResponseBody> {
  public:
    using ResponseBody = GetUserGemEndpointResponseBody;
    static constexpr std::string_view typeName = "GetUserGemEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetUserGemEndpoint() = default;
    explicit GetUserGemEndpoint(int64_t user_id) : user_id(user_id) {}
    std::string uri() const override;

    int64_t user_id = 0;
};

// Inhabitant gids.
class GetViewedInhabitantsEndpoint
    : public Detail::Endpoint<GetViewedInhabitantsEndpoint, std::vector<int>> {
  public:
    static constexpr std::string_view typeName = "GetViewedInhabitantsEndpoint";
    static constexpr Method httpMethod = Method::GET;
    static constexpr bool isIdempotent = true;

    GetViewedInhabitantsEndpoint() = default;
    explicit GetViewedInhabitantsEndpoint(int island_id) : island_id(island_id) {}
    std::string uri() const override;

    int island_id = 0;
};

// Sends everything in the path and has no body, although it is a PUT. Its gid is that of a diary
// page, the same kind that GetSeenIslandDiaryPagesEndpoint lists.
class MarkDiaryPageAsSeenEndpoint : public Detail::Endpoint<MarkDiaryPageAsSeenEndpoint> {
  public:
    static constexpr std::string_view typeName = "MarkDiaryPageAsSeenEndpoint";
    static constexpr Method httpMethod = Method::PUT;
    static constexpr bool isIdempotent = true;

    MarkDiaryPageAsSeenEndpoint() = default;
    explicit MarkDiaryPageAsSeenEndpoint(int diary_page_gid) : diary_page_gid(diary_page_gid) {}
    std::string uri() const override;

    int diary_page_gid = 0;
};

// The island is not part of this request, whereas GetViewedInhabitantsEndpoint needs one to list
// the inhabitants already seen.
class MarkInhabitantAsSeenEndpoint : public Detail::Endpoint<MarkInhabitantAsSeenEndpoint> {
  public:
    static constexpr std::string_view typeName = "MarkInhabitantAsSeenEndpoint";
    static constexpr Method httpMethod = Method::PUT;
    static constexpr bool isIdempotent = true;

    MarkInhabitantAsSeenEndpoint() = default;
    explicit MarkInhabitantAsSeenEndpoint(int inhabitant_id) : inhabitant_id(inhabitant_id) {}
    std::string uri() const override;

    int inhabitant_id = 0;
};

// The class says completed where the path says "mark_as_finished"; GetCompletedIslandsEndpoint has
// the same difference with "/islands/finished". Changing the class name must not carry over into
// the path.
class MarkIslandAsCompletedEndpoint : public Detail::Endpoint<MarkIslandAsCompletedEndpoint> {
  public:
    static constexpr std::string_view typeName = "MarkIslandAsCompletedEndpoint";
    static constexpr Method httpMethod = Method::PUT;
    static constexpr bool isIdempotent = true;

    MarkIslandAsCompletedEndpoint() = default;
    explicit MarkIslandAsCompletedEndpoint(int island_gid) : island_gid(island_gid) {}
    std::string uri() const override;

    int island_gid = 0;
};

// Writes what GetCurrentIslandEndpoint reads. The reply is not parsed into an island, so a caller
// that wants the record has to ask for it separately.
class MarkIslandAsCurrentEndpoint : public Detail::Endpoint<MarkIslandAsCurrentEndpoint> {
  public:
    static constexpr std::string_view typeName = "MarkIslandAsCurrentEndpoint";
    static constexpr Method httpMethod = Method::PUT;
    static constexpr bool isIdempotent = true;

    MarkIslandAsCurrentEndpoint() = default;
    explicit MarkIslandAsCurrentEndpoint(int island_gid) : island_gid(island_gid) {}
    std::string uri() const override;

    int island_gid = 0;
};

// Shares its path prefix and field with the completed and current calls; only the last path
// segment tells the three apart, so that segment must stay distinct.
class MarkIslandAsSeenEndpoint : public Detail::Endpoint<MarkIslandAsSeenEndpoint> {
  public:
    static constexpr std::string_view typeName = "MarkIslandAsSeenEndpoint";
    static constexpr Method httpMethod = Method::PUT;
    static constexpr bool isIdempotent = true;

    MarkIslandAsSeenEndpoint() = default;
    explicit MarkIslandAsSeenEndpoint(int island_gid) : island_gid(island_gid) {}
    std::string uri() const override;

    int island_gid = 0;
};

// A PUT flagged as not repeatable: it spends a key, and the reply is where the rewards are listed.
// After a timeout the caller cannot tell from this record whether the chest was opened.
class OpenChestEndpoint
    : public Detail::Endpoint<OpenChestEndpoint, OpenChestEndpointResponseBody> {
  public:
    using ResponseBody = OpenChestEndpointResponseBody;
    static constexpr std::string_view typeName = "OpenChestEndpoint";
    static constexpr Method httpMethod = Method::PUT;
    static constexpr bool isIdempotent = false;

    OpenChestEndpoint() = default;
    explicit OpenChestEndpoint(int island_id) : island_id(island_id) {}
    std::string uri() const override;

    int island_id = 0;
};

// Takes no island id and so needs no constructor. The result is its own body type, which means
// code written for OpenChestEndpointResponseBody does not accept it without a conversion or a
// template.
class OpenGemChestEndpoint
    : public Detail::Endpoint<OpenGemChestEndpoint, OpenGemChestEndpointResponseBody> {
  public:
    using ResponseBody = OpenGemChestEndpointResponseBody;
    static constexpr std::string_view typeName = "OpenGemChestEndpoint";
    static constexpr Method httpMethod = Method::PUT;
    static constexpr bool isIdempotent = false;

    std::string uri() const override;
};

// Body {"expected_price": n}: the gems the caller expects to pay.
class PurchaseGemProductEndpoint : public Detail::Endpoint<PurchaseGemProductEndpoint> {
  public:
    static constexpr std::string_view typeName = "PurchaseGemProductEndpoint";
    static constexpr Method httpMethod = Method::POST;
    static constexpr bool isIdempotent = false;

    PurchaseGemProductEndpoint() = default;
    // Both arguments are integers, so swapped values still compile in a call with parentheses, and
    // a large price would be narrowed to int. The product comes first.
    PurchaseGemProductEndpoint(int product_gid, int64_t expected_price)
        : product_gid(product_gid), expected_price(expected_price) {}
    std::string uri() const override;
    std::optional<std::string> body() const override;

    int product_gid = 0;
    // 64 bits wide, unlike the gid beside it, and passed to the JSON body as it stands. No sign or
    // range check is made here.
    int64_t expected_price = 0;
};

// A POST without a body.
class UpgradeBuildingEndpoint : public Detail::Endpoint<UpgradeBuildingEndpoint> {
  public:
    static constexpr std::string_view typeName = "UpgradeBuildingEndpoint";
    static constexpr Method httpMethod = Method::POST;
    static constexpr bool isIdempotent = false;

    UpgradeBuildingEndpoint() = default;
    // Wants the gid of a building state, since the path begins with "/building_states/", and not
    // the building id that GetBuildingStateEndpoint takes. Both are plain ints, so the compiler
    // cannot tell them apart.
    explicit UpgradeBuildingEndpoint(int building_state_gid)
        : building_state_gid(building_state_gid) {}
    std::string uri() const override;

    int building_state_gid = 0;
};

}  // namespace Mirelo::Utility::Endpoints
