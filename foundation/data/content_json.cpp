/*
 * Turns JSON values into the types that authored content uses: sizes, eases, templates and
 * animation curves. Each reader checks the shape of its value first and reports a bad one through
 * Mismatch. Errors start with an empty path here, and the Within calls around the readers add
 * segments from the inside out as the exception passes, so a reader needs no knowledge of where
 * its value sits.
 */
#include "foundation/data/content_json.h"

#include "platform/assets/object_template.h"

namespace Mirelo::Data::ContentJson {

namespace {

// Being noreturn lets the readers end in this call without a return value after it.
[[noreturn]] void Mismatch(const Json::Value& value, const std::string& expected) {
    throw Json::JsonMappingError("", "expected " + expected + ", got " + Json::Dump(value));
}

Engine::CurveWrapMode ReadWrapMode(const Json::Value& value) {
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        if (Json::Detail::EqualsIgnoreCase(name, "Clamp")) return Engine::CurveWrapMode::Clamp;
        if (Json::Detail::EqualsIgnoreCase(name, "Loop")) return Engine::CurveWrapMode::Loop;
        if (Json::Detail::EqualsIgnoreCase(name, "PingPong"))
            return Engine::CurveWrapMode::PingPong;
    }
    Mismatch(value, "\"Clamp\", \"Loop\" or \"PingPong\"");
}

Engine::Keyframe ReadKey(const Json::Value& value) {
    Engine::Keyframe key;
    if (value.is_array()) {
        if (value.size() != 2 && value.size() != 4)
            Mismatch(value, "[time, value] or [time, value, inTangent, outTangent]");
        // The pointers stand in array order, so [time, value] fills the first two and leaves both
        // tangents at their defaults. Three numbers are refused above, as they would give one
        // tangent without the other.
        float* parts[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
        for (size_t i = 0; i < value.size(); ++i)
            Within("[" + std::to_string(i) + "]", [&] { Json::ReadInto(value[i], *parts[i]); });
        return key;
    }
    RequireObject(value);
    Read(value, "time", key.time);
    Read(value, "value", key.value);
    Read(value, "inTangent", key.inTangent);
    Read(value, "outTangent", key.outTangent);
    return key;
}

}  // namespace

void RequireObject(const Json::Value& value) {
    if (!value.is_object()) Mismatch(value, "an object");
}

const Json::Value* Find(const Json::Value& object, std::string_view name) {
    RequireObject(object);
    if (auto it = object.find(name); it != object.end()) return &*it;
    // Reached only when no member has the exact name, so "id" wins over "ID" if both are present.
    // Among several inexact matches the first in iteration order is taken.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (Json::Detail::EqualsIgnoreCase(it.key(), name)) return &*it;
    return nullptr;
}

BuildingSize ReadBuildingSize(const Json::Value& value) {
    if (value.is_string()) {
        // An unknown name does not return here but falls through to the Mismatch at the end, as an
        // out-of-range number does.
        if (auto size = BuildingSizeFromName(value.get_ref<const std::string&>())) return *size;
    } else if (value.is_number_integer()) {
        // Read as 64 bits so the range is tested before narrowing; 4294967296 cast straight to a
        // 32-bit int would become 0 and pass as S10.
        auto number = value.get<int64_t>();
        if (number >= 0 && number <= int(BuildingSize::S50)) return BuildingSize(int(number));
    }
    Mismatch(value, "a building size (\"S10\" to \"S50\", or 0 to 4)");
}

Tween::Ease ReadEase(const Json::Value& value) {
    if (value.is_string()) {
        if (auto ease = Tween::EaseFromName(value.get_ref<const std::string&>())) return *ease;
    } else if (value.is_number_integer()) {
        auto number = value.get<int64_t>();
        // InOutBounce is the upper bound, so an ease with a higher value could not be read by
        // number.
        if (number >= 0 && number <= int(Tween::Ease::InOutBounce)) return Tween::Ease(int(number));
    }
    Mismatch(value, "an ease name such as \"InOutSine\"");
}

std::shared_ptr<Assets::ObjectTemplate> ReadTemplate(const Json::Value& value) {
    if (value.is_null()) return nullptr;
    if (!value.is_string()) Mismatch(value, "an object template name");
    const auto& name = value.get_ref<const std::string&>();
    if (name.empty()) return nullptr;
    return std::make_shared<Assets::ObjectTemplate>(name);
}

Engine::AnimationCurve ReadCurve(const Json::Value& value) {
    Engine::AnimationCurve curve;
    auto readKeys = [&](const Json::Value& keys) {
        if (!keys.is_array()) Mismatch(keys, "an array of keys");
        for (size_t i = 0; i < keys.size(); ++i)
            Within("[" + std::to_string(i) + "]", [&] { curve.AddKey(ReadKey(keys[i])); });
    };
    // In the bare form a bad second key is reported as "[1]"; in the object form below it is
    // "keys[1]".
    if (value.is_array()) {
        readKeys(value);
        return curve;
    }
    RequireObject(value);
    // Without "keys" the curve stays empty, though its wrap modes are still read.
    if (const Json::Value* keys = Find(value, "keys")) Within("keys", [&] { readKeys(*keys); });
    if (const Json::Value* mode = Find(value, "preWrapMode"))
        curve.preWrapMode = Within("preWrapMode", [&] { return ReadWrapMode(*mode); });
    if (const Json::Value* mode = Find(value, "postWrapMode"))
        curve.postWrapMode = Within("postWrapMode", [&] { return ReadWrapMode(*mode); });
    return curve;
}

}  // namespace Mirelo::Data::ContentJson
