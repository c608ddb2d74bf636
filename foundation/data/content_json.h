// Reading authored content from JSON, shared by the content definitions.
// Members are matched as the general JSON reader matches them (the exact
// name, else ignoring case), absent members keep their defaults, unknown
// members are ignored, and values go through the JSON layer's conversions.
// Every fault throws Json::JsonMappingError whose path names the member, e.g.
// "buildings[2].levelSizeDatas[1]".
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/data/building_size.h"
#include "platform/assets/fwd.h"
#include "platform/engine/animation_curve.h"
#include "platform/json/json.h"
#include "platform/tween/ease.h"

namespace Mirelo::Data::ContentJson {

// Runs `read` and puts `segment` (a member name or "[i]") in front of the path
// of the mapping error it throws.
template <class F>
decltype(auto) Within(const std::string& segment, F&& read) {
    try {
        return std::forward<F>(read)();
    } catch (const Json::JsonMappingError& error) {
        throw error.WithOuter(segment);
    }
}

// Throws unless `value` is a JSON object.
void RequireObject(const Json::Value& value);

// The member called `name`; null when absent.
const Json::Value* Find(const Json::Value& object, std::string_view name);

// Reads a member of a type the JSON layer knows (numbers, bools, strings,
// lists of them); absent keeps `out`.
template <class T>
void Read(const Json::Value& object, std::string_view name, T& out) {
    if (const Json::Value* member = Find(object, name))
        Within(std::string(name), [&] { Json::ReadInto(*member, out); });
}

// Calls `each(element)` for every element of an array member, inside the
// element's path; an absent or null member has no elements.
template <class F>
void ForEach(const Json::Value& object, std::string_view name, F&& each) {
    const Json::Value* member = Find(object, name);
    if (!member || member->is_null()) return;
    Within(std::string(name), [&] {
        if (!member->is_array())
            throw Json::JsonMappingError("", "expected an array, got " + Json::Dump(*member));
        for (std::size_t i = 0; i < member->size(); ++i)
            Within("[" + std::to_string(i) + "]", [&] { each((*member)[i]); });
    });
}

// A size by its name ("S20") or its number (1).
BuildingSize ReadBuildingSize(const Json::Value& value);
// An ease by its name ("InOutSine", any case) or its number.
Tween::Ease ReadEase(const Json::Value& value);
// An object template by its name in the engine's template registry; null or
// "" is none. The name is not looked up here: templates may be registered
// after the content has loaded, and instantiating an unknown one throws.
std::shared_ptr<Assets::ObjectTemplate> ReadTemplate(const Json::Value& value);
// A curve: {"keys": [...], "preWrapMode": "Clamp", "postWrapMode": "Loop"}
// or just the key array; a key is [time, value], [time, value, inTangent,
// outTangent] or {"time", "value", "inTangent", "outTangent"}.
Engine::AnimationCurve ReadCurve(const Json::Value& value);

}  // namespace Mirelo::Data::ContentJson
