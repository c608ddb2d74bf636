/*
 * Runs the request channel on a hand-stepped clock against a fake host. Subscribing to a stream
 * posts a send job, two advances bring it out to the host under a new guid, and an answer given
 * for that guid ends the stream with one value and a completion. The tests play the host
 * themselves by calling ReceiveResponse, sometimes from other threads, and read the outcome from
 * Seen recorders, the host's list of sends and the manager's pending count. Nothing here sleeps:
 * sends depend on Advance, and the threaded tests meet through joins or a condition variable.
 */
#include "host_link/request/async_request_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host_link/request/request_test_fixture.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"

namespace Mirelo::Utility {
namespace {

// What one subscriber saw: values, then "C" or "E:<message>".
struct Seen {
    // Guards both vectors, because events can arrive on a host or worker thread while the test
    // thread reads.
    std::mutex mutex;
    std::vector<std::string> events;
    // Runs parallel to events, one id per entry. The tests read it without the lock, so the
    // delivering thread must have been joined first.
    std::vector<std::thread::id> threads;

    // The handlers capture this object, so a Seen has to outlive its subscription; declaring it
    // before the disposable gives that order at scope end.
    Rx::Disposable SubscribeTo(const Rx::Observable<std::string>& stream) {
        return stream.Subscribe(
            [this](const std::string& v) { Add(v); },
            [this](const Rx::Error& e) { Add("E:" + Engine::Log::Describe(e)); },
            [this] { Add("C"); });
    }
    // Both pushes happen under one lock, which keeps event i and thread i a pair.
    void Add(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so the caller can compare it after the lock is gone.
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
};

struct Channel : Testing::RequestFixture {
    // Without a receiver the fake host never answers by itself, which leaves the time, order and
    // thread of each answer to the test.
    Channel() { host.answerThrough = nullptr; }
    // Keys are written out in the order they are set here, and the null comment stays in the text
    // as "comment":null; the payload check below relies on both.
    AsyncRequest Dialog(const std::string& title) {
        Json::Value payload = Json::Value::object();
        payload["type"] = "info";
        payload["title"] = title;
        payload["comment"] = nullptr;
        return AsyncRequest("DIALOG", payload);
    }
};

TEST_F(Channel, NothingIsSentUntilTheStreamIsSubscribed) {
    Rx::Observable<std::string> stream = manager.SendRequest(Dialog("a"));
    // Four advances are twice what one send needs, so a job posted by SendRequest itself would
    // show up here.
    Advance(4);
    EXPECT_TRUE(host.Sends().empty());
    EXPECT_EQ(manager.PendingCount(), 0u);
}

TEST_F(Channel, ARequestGoesOutAtTheSecondAdvanceUnderAFreshGuid) {
    Seen seen;
    Rx::ScopedDisposable d = seen.SubscribeTo(manager.SendRequest(Dialog("Hello")));
    // The first advance only brings the job to the head of the dispatcher; the second one runs it.
    Advance();
    EXPECT_TRUE(host.Sends().empty()) << "never sent in the step it reached the head";
    Advance();
    auto sent = host.Sends();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "DIALOG");
    EXPECT_EQ(sent[0].payload, R"({"type":"info","title":"Hello","comment":null})");
    const std::string text = sent[0].guid.ToString();
    // Lower-case hex with a 4 opening the third group and 8, 9, a or b opening the fourth is the
    // text form of a random (version 4) UUID.
    EXPECT_TRUE(std::regex_match(
        text, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << text;
    EXPECT_TRUE(seen.Events().empty());

    std::thread::id hostThread;
    // Answering from a separate thread shows that value and completion are delivered on the thread
    // that calls ReceiveResponse, with no hop to the main thread. The join also makes hostThread
    // and seen.threads readable without a lock.
    std::thread([&] {
        hostThread = std::this_thread::get_id();
        manager.ReceiveResponse(sent[0].guid, R"({"confirm":true})");
    }).join();
    EXPECT_EQ(seen.Events(), (std::vector<std::string>{R"({"confirm":true})", "C"}));
    for (auto id : seen.threads)
        EXPECT_EQ(id, hostThread);
    EXPECT_EQ(manager.PendingCount(), 0u);
}

TEST_F(Channel, RequestsStartedTogetherGoOutOneEveryTwoAdvancesInOrder) {
    Seen a, b, c;
    Rx::ScopedDisposable da = a.SubscribeTo(manager.SendRequest(Dialog("a")));
    Rx::ScopedDisposable db = b.SubscribeTo(manager.SendRequest(Dialog("b")));
    Rx::ScopedDisposable dc = c.SubscribeTo(manager.SendRequest(Dialog("c")));
    // Three jobs at two advances each need exactly six.
    Advance(6);
    auto sent = host.Sends();
    ASSERT_EQ(sent.size(), 3u);
    std::vector<std::string> order;
    std::vector<int64_t> at;
    for (const Testing::SentRequest& s : sent) {
        order.push_back(Json::Parse(s.payload)["title"].get<std::string>());
        // The fixture raises its counter before it runs the frame, so the first frame counts as 1
        // and the first send is stamped 2.
        at.push_back(s.advance);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(at, (std::vector<int64_t>{2, 4, 6}));
    EXPECT_NE(sent[0].guid, sent[1].guid);
    EXPECT_NE(sent[1].guid, sent[2].guid);

    // Answers in another order reach their own subscribers.
    manager.ReceiveResponse(sent[2].guid, "3");
    manager.ReceiveResponse(sent[0].guid, "1");
    manager.ReceiveResponse(sent[1].guid, "2");
    EXPECT_EQ(a.Events(), (std::vector<std::string>{"1", "C"}));
    EXPECT_EQ(b.Events(), (std::vector<std::string>{"2", "C"}));
    EXPECT_EQ(c.Events(), (std::vector<std::string>{"3", "C"}));
}

TEST_F(Channel, SubscribersAttachedTogetherShareOneExchange) {
    Rx::Observable<std::string> stream = manager.SendRequest(Dialog("shared"));
    Seen first, second;
    Rx::ScopedDisposable d1 = first.SubscribeTo(stream);
    Rx::ScopedDisposable d2 = second.SubscribeTo(stream);
    // A second exchange would have gone out at advance 4, so a single send here proves the
    // sharing.
    Advance(4);
    auto sent = host.Sends();
    ASSERT_EQ(sent.size(), 1u);
    manager.ReceiveResponse(sent[0].guid, "ok");
    EXPECT_EQ(first.Events(), (std::vector<std::string>{"ok", "C"}));
    EXPECT_EQ(second.Events(), (std::vector<std::string>{"ok", "C"}));
}

TEST_F(Channel, AnExchangeLeftBeforeItsSendIsStillSentAndItsAnswerReachesNobody) {
    Rx::Observable<std::string> stream = manager.SendRequest(Dialog("left"));
    Seen seen;
    {
        Rx::ScopedDisposable d = seen.SubscribeTo(stream);
        // The job is now at the head but not yet sent; leaving the scope drops the subscriber and
        // not the job.
        Advance();
    }
    Advance();
    auto sent = host.Sends();
    ASSERT_EQ(sent.size(), 1u);
    // The entry stays pending with nobody listening, and it takes the host's answer to remove it.
    EXPECT_EQ(manager.PendingCount(), 1u);
    manager.ReceiveResponse(sent[0].guid, "late");
    EXPECT_EQ(manager.PendingCount(), 0u);
    EXPECT_TRUE(seen.Events().empty());

    // A new subscription is a new exchange under a new guid.
    Seen again;
    Rx::ScopedDisposable d = again.SubscribeTo(stream);
    Advance(2);
    sent = host.Sends();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].guid, sent[0].guid);
    // The first guid's entry is already gone, so a repeated answer to it must not leak into the
    // new exchange on the same stream.
    manager.ReceiveResponse(sent[0].guid, "stale");
    EXPECT_TRUE(again.Events().empty());
    manager.ReceiveResponse(sent[1].guid, "fresh");
    EXPECT_EQ(again.Events(), (std::vector<std::string>{"fresh", "C"}));
}

TEST_F(Channel, UnknownAndRepeatedAnswersAreIgnored) {
    Seen seen;
    Rx::ScopedDisposable d = seen.SubscribeTo(manager.SendRequest(Dialog("once")));
    Advance(2);
    const Json::Guid guid = host.Sends().at(0).guid;
    // A guid that was never sent matches no pending entry, and the waiting subscriber must stay
    // untouched.
    manager.ReceiveResponse(Json::Guid::NewGuid(), "stranger");
    EXPECT_TRUE(seen.Events().empty());
    manager.ReceiveResponse(guid, "first");
    manager.ReceiveResponse(guid, "second");
    EXPECT_EQ(seen.Events(), (std::vector<std::string>{"first", "C"}));
    // Ignored answers are silent as well: neither the stranger nor the repeat leaves a log
    // message.
    EXPECT_EQ(log.Messages().size(), 0u);
}

TEST_F(Channel, TwoHostThreadsAnsweringOneGuidDeliverItOnce) {
    Seen seen;
    Rx::ScopedDisposable d = seen.SubscribeTo(manager.SendRequest(Dialog("race")));
    Advance(2);
    const Json::Guid guid = host.Sends().at(0).guid;
    // Both threads send the same text, so the expected events are the same whichever one wins.
    std::thread a([&] { manager.ReceiveResponse(guid, "x"); });
    std::thread b([&] { manager.ReceiveResponse(guid, "x"); });
    a.join();
    b.join();
    EXPECT_EQ(seen.Events(), (std::vector<std::string>{"x", "C"}));
}

TEST_F(Channel, AFailedSendErrorsTheStreamAtItsSendStep) {
    // The fake host records a send before it calls this hook, so the failing request still counts
    // in Sends().
    host.onSend = [](const Json::Guid&, const AsyncRequest&) {
        throw std::runtime_error("host has no dialog");
    };
    Seen seen;
    Rx::ScopedDisposable d = seen.SubscribeTo(manager.SendRequest(Dialog("fails")));
    Advance();
    // The error belongs to the step that sends, so the first advance shows nothing yet.
    EXPECT_TRUE(seen.Events().empty());
    Advance();
    auto events = seen.Events();
    // The error is the stream's only event: no completion follows it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("E:"), std::string::npos);
    EXPECT_NE(events[0].find("host has no dialog"), std::string::npos);
    EXPECT_EQ(manager.PendingCount(), 0u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "host has no dialog"));

    // The dispatcher goes on with the next job.
    host.onSend = nullptr;
    Seen next;
    Rx::ScopedDisposable dn = next.SubscribeTo(manager.SendRequest(Dialog("next")));
    Advance(2);
    // One recorded send is the failed request and the other is this one.
    EXPECT_EQ(host.Sends().size(), 2u);
}

TEST_F(Channel, AnAnswerInsideTheSendReachesASubscriberStillBeingAttached) {
    // The host answers synchronously inside its sendRequest.
    host.onSend = [this](const Json::Guid& guid, const AsyncRequest&) {
        manager.ReceiveResponse(guid, "at once");
    };
    std::mutex mutex;
    std::condition_variable changed;
    bool posted = false, released = false;
    // The hook runs on the subscribing worker and blocks it there, which keeps SubscribeTo from
    // returning until the main thread sets released.
    manager.SetOnSendPosted([&] {
        std::unique_lock lock(mutex);
        posted = true;
        changed.notify_all();
        // Waiting on the flag covers both a spurious wake-up and a release that comes before the
        // wait starts.
        changed.wait(lock, [&] { return released; });
    });

    Seen seen;
    Rx::Observable<std::string> stream = manager.SendRequest(Dialog("worker"));
    Rx::Disposable subscription;
    std::thread worker([&] { subscription = seen.SubscribeTo(stream); });
    {
        std::unique_lock lock(mutex);
        // Advancing before the job is posted could use up both steps on an empty queue.
        changed.wait(lock, [&] { return posted; });
    }
    // The worker is held right after the post; the main thread sends and
    // the host answers before the worker's subscription returns.
    Advance(2);
    EXPECT_EQ(host.Sends().size(), 1u);
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    // Only after the join has the subscription surely returned, so only then must the early answer
    // have reached Seen.
    worker.join();
    EXPECT_EQ(seen.Events(), (std::vector<std::string>{"at once", "C"}));
}

}  // namespace
}  // namespace Mirelo::Utility
