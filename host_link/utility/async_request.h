// One request of the request channel: a name and a payload that goes to the
// host as JSON. The payload is turned into a JSON tree when the request is
// made and written as compact text when it is sent.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/json/json.h"

namespace Mirelo::Utility {

// The request names the host understands.
namespace AsyncRequestType {
inline constexpr std::string_view DIALOG = "DIALOG";
inline constexpr std::string_view NETWORK = "NETWORK";
inline constexpr std::string_view TUTORIAL_FINGER = "TUTORIAL_FINGER";
inline constexpr std::string_view TUTORIAL_DIALOGUE = "TUTORIAL_DIALOGUE";
inline constexpr std::string_view TUTORIAL_PAGES = "TUTORIAL_PAGES";
inline constexpr std::string_view DATA_SYNC = "DATA_SYNC";
inline constexpr std::string_view SHARE = "SHARE";
}  // namespace AsyncRequestType

struct AsyncRequest {
    // An empty object as payload, written as {}.
    explicit AsyncRequest(std::string name) : name(std::move(name)) {}
    // Any value the JSON writer can write: a record, a Json::Value, a map, ...
    template <class T>
    AsyncRequest(std::string name, const T& payload)
        : name(std::move(name)), payload(Json::ToValue(payload)) {}

    std::string name;
    Json::Value payload = Json::Value::object();
};

}  // namespace Mirelo::Utility
