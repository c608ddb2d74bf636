// A local notification handed to the host to schedule. Its JSON keys are the
// field names; a missing deep link goes out as null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/record.h"

namespace Mirelo {

struct Notification {
    std::string id;
    std::string title;
    std::string message;
    int64_t notifyTime = 0;  // Unix seconds
    std::optional<std::string> deepLink;

    static auto JsonFields() {
        using N = Notification;
        return Json::Fields(Json::Field("id", &N::id), Json::Field("title", &N::title),
                            Json::Field("message", &N::message),
                            Json::Field("notifyTime", &N::notifyTime),
                            Json::Field("deepLink", &N::deepLink));
    }
};

}  // namespace Mirelo
