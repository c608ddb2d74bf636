// Test fixture of the host link: an engine runtime on a manual clock, the
// in-process Java backend playing the host (its BridgeHolder class hands out
// a recording bridge object and keeps the client it is given), and the
// module's BridgeHolder built over them. Host calls into the module go
// through `api`, the VeloApi object the module registered, from threads of
// the test's choosing.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "host_link/bridge/bridge_holder.h"
#include "platform/engine/clock.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/java/java_class.h"
#include "platform/java/recording_object.h"
#include "platform/java/test_support.h"

namespace Mirelo::Testing {

struct BridgeFixture : Java::Testing::BackendFixture {
    Engine::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    // The host's bridge object (what IHost calls reach) and its static class.
    std::shared_ptr<Java::RecordingObject> bridge = std::make_shared<Java::RecordingObject>();
    std::shared_ptr<Java::RecordingObject> holderClass = DefineHostClasses();
    std::unique_ptr<Bridge::BridgeHolder> holder;
    // The VeloApi object the module handed to the host.
    Java::Object api;

    explicit BridgeFixture(Bridge::Client::VeloClient::LazyResponseReceiver receiver = {})
        : holder(std::make_unique<Bridge::BridgeHolder>(std::move(receiver))) {
        auto calls = holderClass->CallsTo("setVeloClient");
        if (!calls.empty()) api = calls.front().args.at(0).Get<Java::Object>();
    }
    ~BridgeFixture() override {
        // The host's references go before the module's objects.
        api = Java::Object();
        holderClass->Clear();
        holder.reset();
    }

    Bridge::Client::VeloClient& client() { return holder->GetClient(); }

    // Runs `call` on a thread of its own, as the host calls, and waits for it.
    static void OnHostThread(const std::function<void()>& call) {
        std::thread host(call);
        host.join();
    }

    void Frame(double dt = 1.0 / 60) { runtime.loop().Frame(dt); }

  private:
    std::shared_ptr<Java::RecordingObject> DefineHostClasses() {
        auto statics = std::make_shared<Java::RecordingObject>();
        statics->Answer("getAndroidHost", backend->NewObject(Java::Testing::kAndroidHost, bridge));
        backend->DefineClass(Java::Testing::kBridgeHolder, statics);
        return statics;
    }
};

}  // namespace Mirelo::Testing
