// The device metrics the host pushes: scale factor, safe-area insets and the
// store build of the host.
#pragma once

#include <cstdint>

#include "platform/json/record.h"

namespace Mirelo::Bridge::Client {

// Single bits, so a test can match several stores with one mask; 0 names no
// store (the host has not told yet).
enum class StoreType : uint8_t { AppStore = 1, GooglePlay = 2, China = 4 };

struct DeviceInfo {
    // A decoded member the host leaves out stays 0; the stream's first value
    // is Initial().
    float scaleFactor = 0;
    float topPadding = 0;     // safe-area inset at the top, in pixels
    float bottomPadding = 0;  // safe-area inset at the bottom, in pixels
    StoreType storeType{};

    static constexpr DeviceInfo Initial() { return {1, 0, 0, StoreType{}}; }

    bool operator==(const DeviceInfo&) const = default;

    static auto JsonFields() {
        return Json::Fields(Json::Field("scaleFactor", &DeviceInfo::scaleFactor),
                            Json::Field("topPadding", &DeviceInfo::topPadding),
                            Json::Field("bottomPadding", &DeviceInfo::bottomPadding),
                            Json::Field("storeType", &DeviceInfo::storeType));
    }
};

}  // namespace Mirelo::Bridge::Client
