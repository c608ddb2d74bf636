// Shared by the bridge's tests: names of the host's classes and a fixture
// with a fresh in-process backend made active for the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/java/backend.h"
#include "platform/java/in_process_backend.h"
#include "platform/java/java_exception.h"

namespace Java::Testing {

inline constexpr const char* kBridgeHolder =
    "com.tavrinex.orvalapp.feature.game.velo.bridge.BridgeHolder";
inline constexpr const char* kVeloApi =
    "com.tavrinex.orvalapp.feature.game.velo.bridge.api.VeloApi";
inline constexpr const char* kAndroidHost =
    "com.tavrinex.orvalapp.feature.game.velo.bridge.AndroidHost";

struct BackendFixture : ::testing::Test {
    std::shared_ptr<InProcessBackend> backend = std::make_shared<InProcessBackend>();
    ScopedBackend active{backend};
};

// The JavaException a call throws; fails the test when it throws none.
inline JavaError JavaErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const JavaException& e) {
        return e.error();
    }
    ADD_FAILURE() << "no JavaException";
    return {};
}

}  // namespace Java::Testing
