// How a record declares its saved members for the JSON layer: one static
// JsonFields() list, in the order the members are written.
//
//   struct BuildingProgress {
//       int buildingGid = 0;
//       std::vector<int> skins;
//       int64_t saveKey() const { return buildingGid; }
//       static auto JsonFields() {
//           return Json::Fields(Json::Field("buildingGid", &BuildingProgress::buildingGid),
//                               Json::Field("skins", &BuildingProgress::skins),
//                               Json::Property("saveKey", &BuildingProgress::saveKey));
//       }
//       // Optional: options other than the defaults, and a hook run after reading.
//       static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
//       void AfterJsonRead();
//   };
//
// Member types: bool, the integer types, enums (as their number), float,
// double, std::string, DateTime, Guid, Json::Value, std::optional of any of
// these (null when empty), std::vector and std::map<std::string, ...> of any
// of these, and other records.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

namespace Json {

// A JSON tree that keeps the order of object members.
using Value = nlohmann::ordered_json;

enum class Naming {
    AsDeclared,  // the name given to Field, e.g. "nextChestWithKeyAt"
    SnakeCase,   // that name in snake_case, e.g. "next_chest_with_key_at"
};

enum class NullPolicy {
    Error,  // a JSON null is a mapping error
    Empty,  // a JSON null reads as the empty list, map or default record
};

struct RecordOptions {
    Naming naming = Naming::AsDeclared;
    // Nulls in list, map and nested-record members of this record. Numbers,
    // booleans and date-times never take null (use std::optional); a string
    // takes null as "".
    NullPolicy nulls = NullPolicy::Error;
};

// Save records and host payloads: names as written, a null list fails the read.
inline constexpr RecordOptions SaveRecordOptions{};
// The game server's models: snake_case names, a null list reads as empty.
inline constexpr RecordOptions ServerModelOptions{Naming::SnakeCase, NullPolicy::Empty};

// "nextChestWithKeyAt" -> "next_chest_with_key_at"; "HTTPServer" -> "http_server".
std::string ToSnakeCase(std::string_view name);

template <class T, class M>
struct FieldEntry {
    std::string_view name;
    M T::*member;
    bool required;
};

// Written and never read (a JSON member of that name is ignored).
template <class T, class R>
struct PropertyEntry {
    std::string_view name;
    R (T::*getter)() const;
};

// A member that is read when present and otherwise keeps its default.
template <class T, class M>
constexpr FieldEntry<T, M> Field(std::string_view name, M T::*member) {
    return {name, member, false};
}

// A member whose absence is a mapping error.
template <class T, class M>
constexpr FieldEntry<T, M> RequiredField(std::string_view name, M T::*member) {
    return {name, member, true};
}

template <class T, class R>
constexpr PropertyEntry<T, R> Property(std::string_view name, R (T::*getter)() const) {
    return {name, getter};
}

template <class T, class R>
constexpr PropertyEntry<T, R> Property(std::string_view name, R (T::*getter)() const noexcept) {
    return {name, getter};
}

template <class... Entries>
constexpr std::tuple<Entries...> Fields(Entries... entries) {
    return std::tuple<Entries...>(entries...);
}

template <class T>
concept Record = requires {
    T::JsonFields();
};

}  // namespace Json
