// The element-by-element reader for arrays whose every element must carry
// every member of its record (the host's task and outfit lists): the same
// matching rules as Json::FromJson, but a member missing from any element, at
// any depth, is a JsonMappingError naming it ("[3].checkListItemCount").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/convert.h"
#include "platform/json/json.h"

namespace Json {

// A record read from one object; every member must be present.
template <Record T>
T FromValueStrict(const Value& value) {
    T result{};
    Detail::ReadRecord(value, result, Detail::ReadContext{.strict = true});
    return result;
}

// The text must be a JSON array of objects.
template <Record T>
std::vector<T> ReadStrictArray(std::string_view text) {
    Value array = Parse(text);
    if (!array.is_array()) Detail::ThrowMismatch(array, "an array");
    std::vector<T> result;
    result.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        try {
            result.push_back(FromValueStrict<T>(array[i]));
        } catch (const JsonMappingError& error) {
            throw error.WithOuter("[" + std::to_string(i) + "]");
        }
    }
    return result;
}

}  // namespace Json
