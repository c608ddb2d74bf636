// What a record type needs to be kept by JsonSaveLoader and JsonRepository:
// a whole saved record (IEntity) with a JSON field table, a parameterless
// constructor giving every saved field its default, and its full type name,
// which names its folder:
//
//   static constexpr std::string_view FullTypeName = "Mirelo.SaveSystem.UserSaveData";
#pragma once

#include <concepts>
#include <string_view>

#include "foundation/save_system/i_persistent_data.h"
#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

template <class T>
concept SaveRecord = std::derived_from<T, IEntity<T>> && Json::Record<T> &&
    std::default_initializable<T> && std::copy_constructible<T> && requires {
    { T::FullTypeName } -> std::convertible_to<std::string_view>;
};

}  // namespace Mirelo::SaveSystem
