/*
 * Calls are run against a scripted host, and both what was sent and what the caller received are
 * checked. A test subscribes through Watch, which records values, completion and error in an
 * Outcome, then moves the loop forward with Settle, Advance or RunFor. Answers come from the
 * host's script or are handed to the request manager directly, and the number of sends shows how
 * many attempts were made. Time passes only as the tests advance it, so timeouts are checked to
 * the half second.
 */
#include "host_link/api/api_provider.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host_link/api/endpoints.h"
#include "host_link/request/request_test_fixture.h"
#include "platform/json/json.h"

namespace Mirelo::Utility {
namespace {

using Testing::RequestFixture;
using Body = std::optional<std::string>;

// Builds the host's answer envelope. Without a body the responseBody key is left out, not written
// as null.
std::string Answer(int statusCode, Body body = std::nullopt) {
    Json::Value answer = Json::Value::object();
    answer["statusCode"] = statusCode;
    if (body) answer["responseBody"] = *body;
    return Json::Dump(answer);
}

// What one request delivered.
template <class T>
struct Outcome {
    std::vector<T> values;
    bool completed = false;
    std::exception_ptr error;

    // A stream ends in one of two ways, completion or error; both fields unset means the call is
    // still running.
    bool ended() const { return completed || error; }
    // Gives an empty string when there is no error. Only std::exception is caught, so an error of
    // an unrelated type would escape into the test.
    std::string message() const {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // Catching by base reference also finds derived types, so a NotResent is seen as the
    // NetworkUnavailable it derives from. Null means either no error or one of another type.
    template <class E>
    const E* ErrorAs() const {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const E& e) {
            return &e;  // the exception object lives as long as `error`
        } catch (...) {
        }
        return nullptr;
    }
};

// The callbacks write through a reference, so the outcome must outlive the subscription. The tests
// declare the outcome first and the ScopedDisposable after it, so the subscription is destroyed
// first.
template <class T>
::Rx::Disposable Watch(const ::Rx::Observable<T>& stream, Outcome<T>& outcome) {
    return stream.Subscribe([&outcome](const T& v) { outcome.values.push_back(v); },
                            [&outcome](const ::Rx::Error& e) { outcome.error = e; },
                            [&outcome] { outcome.completed = true; });
}

struct Api : RequestFixture {
    APIProvider api{manager};

    // Advances until the request has ended (or `limit` advances).
    template <class T>
    void Settle(const Outcome<T>& outcome, int limit = 40) {
        // Reaching the limit is not reported here. A call that hangs shows up in the checks that
        // follow.
        for (int i = 0; i < limit && !outcome.ended(); ++i)
            Advance();
    }
};

// A record of the tests' own with a chosen method and a nested type name.
class OddEndpoint : public APIProvider::IEndpoint<> {
  public:
    // Accepts any enum value, including one cast from a number that names no method.
    explicit OddEndpoint(APIProvider::Method method) : _method(method) {}
    APIProvider::Method method() const override { return _method; }
    std::string uri() const override { return "/odd"; }
    std::optional<std::string> body() const override { return std::nullopt; }
    std::string_view fullTypeName() const override {
        // Contains both dots and plus signs, so the short name comes out right only if it is cut
        // after the last plus.
        return "Mirelo.Tests.Calls+Outer+OddEndpoint";
    }
    bool IsIdempotent() const override { return true; }

  private:
    APIProvider::Method _method;
};

TEST_F(Api, ACallGoesOutAsANetworkRequestWithItsEnvelope) {
    struct Case {
        std::function<::Rx::Observable<Body>(APIProvider&)> call;
        std::string payload;
    };
    // The second payload carries its body as an escaped string, not as a nested object. The third
    // call has no endpoint behind it, so both its body and its name are null.
    const std::vector<Case> cases = {
        {[](APIProvider& a) { return a.Request(Endpoints::MarkIslandAsSeenEndpoint(3)); },
         R"({"method":"PUT","uri":"/islands/3/mark_as_seen","body":null,"name":"MarkIslandAsSeenEndpoint"})"},
        {[](APIProvider& a) { return a.Request(Endpoints::PurchaseGemProductEndpoint(7, 120)); },
         R"({"method":"POST","uri":"/gem_products/7/purchases","body":"{\"expected_price\":120}",)"
         R"("name":"PurchaseGemProductEndpoint"})"},
        {[](APIProvider& a) {
             return a.Request(APIProvider::Method::DELETE, "/debug", std::nullopt);
         },
         R"({"method":"DELETE","uri":"/debug","body":null,"name":null})"},
    };
    for (const Case& c : cases) {
        // Sends pile up on the host over the whole loop, so each case is measured against the
        // count at its start.
        const size_t before = host.SendCount();
        host.script.push_back(Answer(200, "{}"));
        Outcome<Body> outcome;
        ::Rx::ScopedDisposable d = Watch(c.call(api), outcome);
        Settle(outcome);
        auto sent = host.Sends();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().name, "NETWORK");
        EXPECT_EQ(sent.back().payload, c.payload);
        EXPECT_TRUE(outcome.completed);
    }
}

TEST_F(Api, TheAnswerBecomesTheBodyOrAnErrorOfTheFamily) {
    const std::string prefix = "API Error while calling /islands/1/mark_as_seen: ";
    enum Kind { Ok, Network, Illegal, Internal, Syntax };
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        Kind kind;
        // Exchanges the call should cost in all, retries included.
        size_t sends;
        Body body;  // Ok: the body; Illegal: the kept body
        std::string message;
        int status = 0;
    };
    // 299 lies just inside the success range, and 199 and 300 just outside it. Three answers of
    // status 0 use up the default three attempts, whereas a 404 ends the call after one. An
    // envelope that is valid JSON but lacks a usable statusCode is not repeated; text that is not
    // JSON is.
    const std::vector<Case> cases = {
        {"200", {Answer(200, "[1]")}, Ok, 1, "[1]", ""},
        {"299", {Answer(299, "x")}, Ok, 1, "x", ""},
        {"204 without a body", {Answer(204)}, Ok, 1, std::nullopt, ""},
        {"status 0 three times",
         {Answer(0), Answer(0), Answer(0)},
         Network,
         3,
         {},
         prefix + "No network connection"},
        {"status 0 then 200", {Answer(0), Answer(200, "ok")}, Ok, 2, "ok", ""},
        {"404",
         {Answer(404, "not found")},
         Illegal,
         1,
         "not found",
         prefix + "Expect 2XX status code, got 404",
         404},
        {"500",
         {Answer(500)},
         Illegal,
         1,
         std::nullopt,
         prefix + "Expect 2XX status code, got 500",
         500},
        {"199",
         {Answer(199)},
         Illegal,
         1,
         std::nullopt,
         prefix + "Expect 2XX status code, got 199",
         199},
        {"300",
         {Answer(300)},
         Illegal,
         1,
         std::nullopt,
         prefix + "Expect 2XX status code, got 300",
         300},
        {"-1",
         {Answer(-1)},
         Illegal,
         1,
         std::nullopt,
         prefix + "Expect 2XX status code, got -1",
         -1},
        {"no statusCode",
         {"{}"},
         Internal,
         1,
         {},
         prefix + "Internal error raised, this must be fixed ASAP ("},
        {"null statusCode",
         {R"({"statusCode":null})"},
         Internal,
         1,
         {},
         prefix + "Internal error raised"},
        {"an array", {"[]"}, Internal, 1, {}, prefix + "Internal error raised"},
        {"not JSON three times", {"oops", "oops", "oops"}, Syntax, 3, {}, ""},
        {"not JSON then 200", {"oops", Answer(200, "ok")}, Ok, 2, "ok", ""},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a warning from an earlier case from satisfying a later
        // check.
        Engine::LogCapture capture;
        const size_t before = host.SendCount();
        // Replaces whatever the previous case left in the script, so every case starts with its
        // own answers.
        host.script.assign(c.answers.begin(), c.answers.end());
        Outcome<Body> outcome;
        ::Rx::ScopedDisposable d =
            Watch(api.Request(Endpoints::MarkIslandAsSeenEndpoint(1)), outcome);
        Settle(outcome);
        ASSERT_TRUE(outcome.ended()) << c.name;
        EXPECT_EQ(host.SendCount() - before, c.sends) << c.name;
        switch (c.kind) {
            case Ok:
                // A 204 without a body still delivers one value, an empty optional, so the
                // expected list has one element in every Ok case.
                EXPECT_EQ(outcome.values, std::vector<Body>{c.body}) << c.name;
                EXPECT_TRUE(outcome.completed) << c.name;
                break;
            case Network:
                EXPECT_NE(outcome.ErrorAs<APIProvider::NetworkUnavailable>(), nullptr) << c.name;
                EXPECT_EQ(outcome.message(), c.message) << c.name;
                break;
            case Illegal: {
                auto* e = outcome.ErrorAs<APIProvider::IllegalStatusCode>();
                ASSERT_NE(e, nullptr) << c.name;
                EXPECT_EQ(e->statusCode(), c.status) << c.name;
                EXPECT_EQ(e->responseBody(), c.body) << c.name;
                EXPECT_EQ(outcome.message(), c.message) << c.name;
                break;
            }
            case Internal:
                EXPECT_NE(outcome.ErrorAs<APIProvider::InternalError>(), nullptr) << c.name;
                // rfind with position 0 matches only at the start, which makes this a prefix
                // check; the rest of the message is left open.
                EXPECT_EQ(outcome.message().rfind(c.message, 0), 0u) << outcome.message();
                EXPECT_TRUE(capture.Contains(
                    Engine::LogType::Warning,
                    "[APIProvider :] JsonSerializationException occured, , response string : " +
                        c.answers[0]))
                    << c.name;
                break;
            case Syntax:
                EXPECT_NE(outcome.ErrorAs<Json::JsonSyntaxError>(), nullptr) << c.name;
                // The syntax error reaches the caller unwrapped. A caller that handles only the
                // APIError family would miss it, and DefaultErrorHandler would rethrow it.
                EXPECT_EQ(outcome.ErrorAs<APIProvider::APIError>(), nullptr) << c.name;
                break;
        }
    }
}

TEST_F(Api, EveryAttemptIsANewExchangeAndAnAnswerOnAHostThreadCounts) {
    Outcome<Body> outcome;
    ::Rx::ScopedDisposable d = Watch(api.Request(Endpoints::MarkIslandAsSeenEndpoint(2)), outcome);
    Advance(2);
    ASSERT_EQ(host.SendCount(), 1u);
    // Joining at once means the answer has been fully handled before the test reads any state. Its
    // status 0 makes the retry start a second exchange.
    std::thread([&] { manager.ReceiveResponse(host.Sends()[0].guid, Answer(0)); }).join();
    Advance(2);
    ASSERT_EQ(host.SendCount(), 2u);
    std::thread([&] { manager.ReceiveResponse(host.Sends()[1].guid, Answer(201, "made")); }).join();
    // No Advance comes between the join and this check, so the value must have been delivered on
    // the answering thread itself.
    EXPECT_EQ(outcome.values, std::vector<Body>{"made"});
    EXPECT_TRUE(outcome.completed);
    EXPECT_NE(host.Sends()[0].guid, host.Sends()[1].guid);
}

TEST_F(Api, TheTimeoutCountsGameTimeAndRetriesUnderNewGuids) {
    Outcome<Body> outcome;
    ::Rx::ScopedDisposable d = Watch(api.Request(Endpoints::MarkIslandAsSeenEndpoint(1)), outcome);
    // Stops half a second short of the default timeout of 30 seconds.
    RunFor(29.5);
    EXPECT_EQ(host.SendCount(), 1u);
    // Paused or in the background: game time stands still, the timer too.
    loop().SetTimeScale(0);
    // These 200 seconds would cover several timeouts, but at time scale 0 none of them count. The
    // 29.5 seconds already counted are kept.
    RunFor(200);
    EXPECT_EQ(host.SendCount(), 1u);
    EXPECT_FALSE(outcome.ended());
    loop().SetTimeScale(1);
    // Game time is now 30.5: the first attempt timed out at about 30 and the second went out right
    // after it.
    RunFor(1);
    EXPECT_EQ(host.SendCount(), 2u) << outcome.message();

    // The late answer of the first attempt reaches nobody.
    manager.ReceiveResponse(host.Sends()[0].guid, Answer(200, "late"));
    // The first exchange was given up with its timeout, so its success must not complete a call
    // that now waits for the second guid.
    EXPECT_FALSE(outcome.ended()) << outcome.message() << outcome.values.size();

    // From 30.5 this leads to 89.5. The second attempt timed out at about 60 and the third is
    // still waiting, due to fail at about 90, which the last second passes.
    RunFor(59);
    EXPECT_FALSE(outcome.ended());
    EXPECT_EQ(host.SendCount(), 3u);
    RunFor(1);
    ASSERT_TRUE(outcome.ended());
    EXPECT_NE(outcome.ErrorAs<APIProvider::NetworkUnavailable>(), nullptr) << outcome.message();
    auto sent = host.Sends();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[0].guid, sent[1].guid);
    EXPECT_NE(sent[1].guid, sent[2].guid);
    EXPECT_NE(sent[0].guid, sent[2].guid);
    // Long enough for three more timeouts, to show that no fourth attempt follows the error.
    RunFor(100);
    EXPECT_EQ(host.SendCount(), 3u);
}

TEST_F(Api, AQuickConfigFailsAfterItsOwnTimeouts) {
    Outcome<Body> outcome;
    ::Rx::ScopedDisposable d = Watch(
        api.Request(Endpoints::MarkIslandAsSeenEndpoint(1), APIProvider::Config{5.0, 3}), outcome);
    // Three timeouts of 5 seconds follow each other without a pause, 15 in all. At 14.5 the third
    // is still waiting, and the next half second ends the call.
    RunFor(14.5);
    EXPECT_FALSE(outcome.ended());
    RunFor(0.5);
    EXPECT_NE(outcome.ErrorAs<APIProvider::NetworkUnavailable>(), nullptr);
    EXPECT_EQ(host.SendCount(), 3u);
}

TEST_F(Api, ZeroAttemptsSendNothingAndComplete) {
    Outcome<Body> outcome;
    ::Rx::ScopedDisposable d = Watch(
        api.Request(Endpoints::MarkIslandAsSeenEndpoint(1), APIProvider::Config{30.0, 0}), outcome);
    Advance(4);
    // With a retry count of 0 the stream ends with neither a value nor an error, so code that
    // waits for a value cannot count on getting one.
    EXPECT_TRUE(outcome.completed);
    EXPECT_TRUE(outcome.values.empty());
    EXPECT_EQ(host.SendCount(), 0u);
}

TEST_F(Api, NothingIsSentBeforeTheCallIsSubscribed) {
    ::Rx::Observable<Body> call = api.Request(Endpoints::MarkIslandAsSeenEndpoint(1));
    // The stream is held but not subscribed; these steps would have let a pending request go out.
    Advance(4);
    EXPECT_EQ(host.SendCount(), 0u);
}

TEST_F(Api, AMethodOutsideTheFourFailsTheCallItself) {
    try {
        // The result is dropped on purpose: the exception comes while the payload is built, before
        // there is a stream to subscribe to.
        api.Request(OddEndpoint(APIProvider::Method(7)));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown method: 7");
    }
    Advance(4);
    EXPECT_EQ(host.SendCount(), 0u);
}

TEST_F(Api, TypedCallsReadTheBodyOutsideTheRetry) {
    const std::string prefix =
        "API Error while calling /islands/seen: Parsing response body with error, ";
    struct Case {
        std::string answer;
        std::optional<std::vector<int>> value;
    };
    // In order: a readable list, no body, JSON of the wrong shape, and JSON that is cut off. In
    // the last one the envelope itself is valid, so the broken text is found only when the body is
    // read as the list type.
    const std::vector<Case> cases = {
        {Answer(200, "[1,2]"), std::vector<int>{1, 2}},
        {Answer(204), std::nullopt},
        {Answer(200, R"({"x":1})"), std::nullopt},
        {Answer(200, "[1,"), std::nullopt},
    };
    for (const Case& c : cases) {
        const size_t before = host.SendCount();
        host.script = {c.answer};
        Outcome<std::vector<int>> outcome;
        ::Rx::ScopedDisposable d = Watch(api.Request(Endpoints::GetSeenIslandsEndpoint()), outcome);
        Settle(outcome);
        // One send even for bodies that fail to read, because parsing is applied after the retry
        // and its error cannot trigger another attempt.
        EXPECT_EQ(host.SendCount() - before, 1u) << c.answer;
        if (c.value) {
            EXPECT_EQ(outcome.values, std::vector<std::vector<int>>{*c.value});
            EXPECT_TRUE(outcome.completed);
        } else {
            EXPECT_NE(outcome.ErrorAs<APIProvider::UnproccessableResponseBody>(), nullptr)
                << c.answer;
            EXPECT_EQ(outcome.message().rfind(prefix, 0), 0u) << outcome.message();
        }
    }
}

// Calls that spend or grant something are not sent again once the server
// may have acted on them.
TEST_F(Api, ANonIdempotentCallIsNotResentAfterATimeoutOrAnUnreadableAnswer) {
    {
        Outcome<Endpoints::OpenChestEndpointResponseBody> outcome;
        ::Rx::ScopedDisposable d = Watch(api.Request(Endpoints::OpenChestEndpoint(3)), outcome);
        // The same half-second steps around 30 as for an idempotent call, but here the first
        // timeout already ends the stream.
        RunFor(29.5);
        EXPECT_FALSE(outcome.ended());
        RunFor(0.5);
        ASSERT_TRUE(outcome.ended());
        EXPECT_NE(outcome.ErrorAs<APIProvider::NetworkUnavailable>(), nullptr);
        EXPECT_EQ(outcome.message(),
                  "API Error while calling /islands/3/open_chest_with_key: No network connection");
        // Time enough for three more timeouts; the count stays at one, so nothing was sent again
        // late.
        RunFor(90);
        EXPECT_EQ(host.SendCount(), 1u);
    }
    {
        const size_t before = host.SendCount();
        // Status 0 is thrown as a plain NetworkUnavailable, not a NotResent, so even a call that
        // is not idempotent uses all three attempts.
        host.script = {Answer(0), Answer(0), Answer(0)};
        Outcome<Endpoints::OpenChestEndpointResponseBody> outcome;
        ::Rx::ScopedDisposable d = Watch(api.Request(Endpoints::OpenChestEndpoint(3)), outcome);
        Settle(outcome);
        EXPECT_NE(outcome.ErrorAs<APIProvider::NetworkUnavailable>(), nullptr);
        EXPECT_EQ(host.SendCount() - before, 3u);
    }
    {
        const size_t before = host.SendCount();
        // The second answer would make the call succeed if it were sent again. The error and the
        // single send show that it was not used.
        host.script = {"<html>", Answer(200, "{}")};
        Outcome<Body> outcome;
        ::Rx::ScopedDisposable d =
            Watch(api.Request(Endpoints::UpgradeBuildingEndpoint(4)), outcome);
        Settle(outcome);
        EXPECT_NE(outcome.ErrorAs<APIProvider::NetworkUnavailable>(), nullptr);
        EXPECT_EQ(host.SendCount() - before, 1u);
        // Drops the answer that was left over because no second attempt asked for it.
        host.script.clear();
    }
}

TEST_F(Api, AHostWhoseSendFailsGivesNetworkUnavailableAfterEveryAttempt) {
    // Throws during the send itself, so no guid ever gets an answer. The error is not a timeout
    // and therefore becomes a NetworkUnavailable that may be repeated.
    host.onSend = [](const Json::Guid&, const AsyncRequest&) {
        throw std::runtime_error("no bridge");
    };
    Outcome<Body> outcome;
    ::Rx::ScopedDisposable d = Watch(api.Request(Endpoints::MarkIslandAsSeenEndpoint(1)), outcome);
    Settle(outcome);
    EXPECT_NE(outcome.ErrorAs<APIProvider::NetworkUnavailable>(), nullptr) << outcome.message();
    // The host counts a send even when it throws, so this is the number of attempts.
    EXPECT_EQ(host.SendCount(), 3u);
}

TEST_F(Api, NamesAreTheRecordsOwnTypeNames) {
    EXPECT_EQ(api.GetName(Endpoints::OpenChestEndpoint(1)), "OpenChestEndpoint");
    // The capital P belongs to the type's own name and is kept as it is.
    EXPECT_EQ(api.GetName(Endpoints::GetStoryLineEndPoint(1)), "GetStoryLineEndPoint");
    EXPECT_EQ(api.GetName(OddEndpoint(APIProvider::Method::GET)), "OddEndpoint");
    // The first lookup of this type fills the cache and this one is answered from it; both must
    // give the same name.
    EXPECT_EQ(api.GetName(OddEndpoint(APIProvider::Method::GET)), "OddEndpoint");
}

TEST_F(Api, TheDefaultErrorHandlerSwallowsOnlyTheFamily) {
    EXPECT_NO_THROW(APIProvider::DefaultErrorHandler(
        std::make_exception_ptr(APIProvider::NetworkUnavailable("/a"))));
    EXPECT_NO_THROW(APIProvider::DefaultErrorHandler(
        std::make_exception_ptr(APIProvider::IllegalStatusCode("/a", 500, std::nullopt))));
    // A logic_error lies outside the APIError family, so the handler must let it out again.
    EXPECT_THROW(APIProvider::DefaultErrorHandler(std::make_exception_ptr(std::logic_error("bug"))),
                 std::logic_error);
    // The handler logs at info level, and the capture lists such messages under LogType::Log.
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "No network connection"));
}

}  // namespace
}  // namespace Mirelo::Utility
