// AsyncRequestManager: the request channel. Every operation whose answer
// comes later from the host (server calls, dialogs, share sheets, the host's
// data sync, tutorial overlays) goes out as (guid, name, JSON payload) and
// comes back as (guid, JSON payload). The channel adds no timeout and no
// retry; each user wraps the stream in its own.
//
// SendRequest builds a stream and sends nothing. Each connection of it (its
// subscribers share one while any is attached) makes a fresh guid and a
// waiting subject, attaches its observer, and posts a two-step routine to
// the main-thread dispatcher: the first step pauses, the second sends. So a
// request goes out at the earliest on the dispatcher step after the one on
// which it reached the head of the queue, requests posted together go out one
// every two steps, and a subscriber left before the send still has the
// request sent. A re-subscription after the last subscriber left (a retry)
// is a new exchange under a new guid.
//
// ReceiveResponse takes the guid's entry out of the map (atomically, so a
// second answer finds nothing) and completes its subject with the payload on
// the calling thread; an unknown guid is ignored. An entry whose subscribers
// have all left stays until its answer comes, which then reaches nobody.
//
// A send that throws removes its entry, is logged and ends the exchange's
// stream with that error.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "host_link/utility/async_request.h"
#include "host_link/utility/i_async_request_sender.h"
#include "host_link/utility/i_async_response_receiver.h"
#include "platform/async/routine.h"
#include "platform/json/guid.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace Mirelo::Utility {

class AsyncRequestManager : public IAsyncResponseReceiver {
  public:
    // The sender (the host) must outlive the sends still queued.
    explicit AsyncRequestManager(IAsyncRequestSender& sender);
    ~AsyncRequestManager() override;
    AsyncRequestManager(const AsyncRequestManager&) = delete;
    AsyncRequestManager& operator=(const AsyncRequestManager&) = delete;

    // The answer payload once, then completion. Any thread.
    ::Rx::Observable<std::string> SendRequest(AsyncRequest request);
    // Any thread.
    void ReceiveResponse(const Json::Guid& guid, const std::string& payload) override;

    // Exchanges started and not yet answered; for tests and diagnostics.
    size_t PendingCount() const;
    // For tests: runs on the subscribing thread right after an exchange's
    // send has been posted, before its subscription returns.
    void SetOnSendPosted(std::function<void()> hook);

  private:
    struct State {
        explicit State(IAsyncRequestSender& sender) : sender(sender) {}
        IAsyncRequestSender& sender;
        mutable std::mutex mutex;
        std::unordered_map<Json::Guid, std::shared_ptr<::Rx::Subject<std::string>>>
            subjectDictionary;
        std::function<void()> onSendPosted;

        std::shared_ptr<::Rx::Subject<std::string>> Take(const Json::Guid& guid);
    };

    // The routine posted for each exchange.
    static Async::Routine SendRequestForSubject(std::weak_ptr<State> state, Json::Guid guid,
                                                AsyncRequest request);

    std::shared_ptr<State> _state;
};

}  // namespace Mirelo::Utility
