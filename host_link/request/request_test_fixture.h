// Test fixture of the request channel: an engine runtime on a manual clock
// with the main-thread dispatcher's worker made, a fake host that records
// every sendRequest (and may answer or fail inside it), and the channel
// over that host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/threading/main_thread_dispatcher.h"
#include "host_link/request/async_request_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/json/json.h"

namespace Mirelo::Testing {

struct SentRequest {
    Json::Guid guid;
    std::string name;
    std::string payload;  // compact JSON, as the host receives it
    int64_t advance = 0;  // the dispatcher advance it went out on
};

class FakeRequestHost : public Utility::IAsyncRequestSender {
  public:
    // Runs inside each send, after it has been recorded.
    std::function<void(const Json::Guid&, const Utility::AsyncRequest&)> onSend;
    // Answers given inside the sends, one per send, in order, while any is
    // left; std::nullopt leaves that send unanswered.
    std::deque<std::optional<std::string>> script;
    Utility::AsyncRequestManager* answerThrough = nullptr;
    const int64_t* advances = nullptr;

    void SendRequest(const Json::Guid& guid, const Utility::AsyncRequest& request) override {
        std::optional<std::string> answer;
        {
            std::lock_guard lock(_mutex);
            _sent.push_back(
                {guid, request.name, Json::Dump(request.payload), advances ? *advances : 0});
            if (!script.empty()) {
                answer = script.front();
                script.pop_front();
            }
        }
        if (onSend) onSend(guid, request);
        if (answer && answerThrough) answerThrough->ReceiveResponse(guid, *answer);
    }

    std::vector<SentRequest> Sends() const {
        std::lock_guard lock(_mutex);
        return _sent;
    }
    size_t SendCount() const {
        std::lock_guard lock(_mutex);
        return _sent.size();
    }

  private:
    mutable std::mutex _mutex;
    std::vector<SentRequest> _sent;
};

struct RequestFixture : ::testing::Test {
    Engine::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    int64_t advances = 0;
    FakeRequestHost host;
    Utility::AsyncRequestManager manager{host};

    RequestFixture() {
        host.advances = &advances;
        host.answerThrough = &manager;
        // The dispatcher's worker, as start-up makes it on the main thread.
        Utility::MainThreadDispatcher::worker();
    }

    Engine::FrameLoop& loop() { return runtime.loop(); }
    // One frame with exactly one physics step: one dispatcher advance.
    void Advance(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++advances;
            loop().Frame(loop().fixedDeltaTime());
        }
    }
    // Frames of `dt` until `seconds` of frame time have gone by.
    void RunFor(double seconds, double dt = 0.25) {
        for (double t = 0; t + 1e-9 < seconds; t += dt) {
            ++advances;
            loop().Frame(dt);
        }
    }
};

}  // namespace Mirelo::Testing
