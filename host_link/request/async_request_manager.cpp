/*
 * Pairs each outgoing request with its later answer through a map from guid to waiting subject.
 * Subscribing registers the subject and posts the send; the answer or a failed send then takes the
 * entry out and ends the stream. Whoever takes the entry is the only one to signal it. The map and
 * the hook are guarded by one mutex, which is released before subscribers or the hook run, so
 * these may call back into the manager.
 */
#include "host_link/request/async_request_manager.h"

#include <exception>
#include <utility>

#include "foundation/threading/main_thread_dispatcher.h"
#include "platform/engine/log.h"

namespace Mirelo::Utility {

namespace {
constexpr std::string_view kPrefix = "[AsyncRequestManager :] ";
}  // namespace

std::shared_ptr<::Rx::Subject<std::string>> AsyncRequestManager::State::Take(
    const Json::Guid& guid) {
    std::lock_guard lock(mutex);
    auto it = subjectDictionary.find(guid);
    if (it == subjectDictionary.end()) return nullptr;
    // Moved out first, since erasing destroys the map's own pointer.
    auto subject = std::move(it->second);
    subjectDictionary.erase(it);
    return subject;
}

AsyncRequestManager::AsyncRequestManager(IAsyncRequestSender& sender)
    : _state(std::make_shared<State>(sender)) {}

AsyncRequestManager::~AsyncRequestManager() = default;

::Rx::Observable<std::string> AsyncRequestManager::SendRequest(AsyncRequest request) {
    // Streams and queued routines hold the state weakly, so they do not keep it alive once the
    // manager is destroyed.
    std::weak_ptr<State> weak = _state;
    auto exchange = ::Rx::Create<std::string>(
        [weak, request = std::move(request)](const ::Rx::Observer<std::string>& observer) {
            auto state = weak.lock();
            if (!state) throw std::logic_error("the request channel has gone");
            const Json::Guid guid = Json::Guid::NewGuid();
            auto subject = std::make_shared<::Rx::Subject<std::string>>();
            {
                std::lock_guard lock(state->mutex);
                state->subjectDictionary.emplace(guid, subject);
            }
            // Attached before the send is posted, so an answer that comes
            // inside the send still finds its listener.
            ::Rx::Disposable connection = subject->Subscribe(observer);
            try {
                MainThreadDispatcher::Post(SendRequestForSubject(weak, guid, request));
            } catch (...) {
                // Undoes the registration; otherwise an entry whose send was never queued would
                // stay in the pending count.
                state->Take(guid);
                connection.Dispose();
                throw;
            }
            std::function<void()> posted;
            {
                std::lock_guard lock(state->mutex);
                // Copied under the lock and called outside it, because a hook that asks for
                // PendingCount would otherwise lock the same mutex twice.
                posted = state->onSendPosted;
            }
            if (posted) posted();
            return connection;
        });
    return exchange.Share();
}

// Takes its arguments by value, because the coroutine runs on after the posting call has returned.
Async::Routine AsyncRequestManager::SendRequestForSubject(std::weak_ptr<State> weak,
                                                          Json::Guid guid, AsyncRequest request) {
    co_yield Async::NextFrame{};
    auto state = weak.lock();
    // With the manager gone the request is dropped unsent.
    if (!state) co_return;
    std::exception_ptr failure;
    try {
        state->sender.SendRequest(guid, request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    Engine::Log::Error(std::string(kPrefix) + "sending " + request.name + " " + guid.ToString() +
                       " failed: " + Engine::Log::Describe(failure));
    // Finds nothing if an answer arrived before the send threw; the failure is then only logged.
    if (auto subject = state->Take(guid)) {
        // Keeps an exception thrown by a subscriber from escaping into the dispatcher.
        try {
            subject->OnError(failure);
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   std::string(kPrefix) + "a subscriber of a failed send");
        }
    }
}

void AsyncRequestManager::ReceiveResponse(const Json::Guid& guid, const std::string& payload) {
    // The local pointer keeps the subject alive through both signals, although the map has already
    // let go of it.
    auto subject = _state->Take(guid);
    if (!subject) return;
    subject->OnNext(payload);
    subject->OnCompleted();
}

void AsyncRequestManager::SetOnSendPosted(std::function<void()> hook) {
    std::lock_guard lock(_state->mutex);
    _state->onSendPosted = std::move(hook);
}

size_t AsyncRequestManager::PendingCount() const {
    std::lock_guard lock(_state->mutex);
    return _state->subjectDictionary.size();
}

}  // namespace Mirelo::Utility
