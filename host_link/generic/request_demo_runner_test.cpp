/*
 * Drives RequestDemoRunner against a scripted host and compares what was sent and logged. Tests
 * script the host's answers where they need them, add a runner and advance the world so that Start
 * and the answers can run, then read the results. The cases cover the whole chain, waiting for an
 * answer, a failed step, destruction while a request is open, and a runner without a provider.
 */
#include "host_link/generic/request_demo_runner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host_link/api/api_provider.h"
#include "host_link/request/request_test_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/json/json.h"

namespace Mirelo {
namespace {

// The body goes in as a string, not as nested JSON, which is why the runner logs it character for
// character: Answer(200, "[1]") ends up as "Get unlocked islands [1]".
std::string Answer(int statusCode, const std::string& body) {
    Json::Value answer = Json::Value::object();
    answer["statusCode"] = statusCode;
    answer["responseBody"] = body;
    return Json::Dump(answer);
}

struct DemoRunner : Testing::RequestFixture {
    Utility::APIProvider api{manager};
    Engine::GameObject& object = Engine::World::Current().CreateGameObject("RequestDemoRunner");

    // The source is a static shared by all runners, and a test may have set one that captures this
    // fixture; left in place, it would give later tests a dangling pointer.
    ~DemoRunner() override { RequestDemoRunner::SetAPIProviderSource({}); }

    // The provider is set before the component starts, since Start looks at it once. Passing false
    // makes the runner fall back to the source.
    RequestDemoRunner& AddRunner(bool withOwnProvider = true) {
        auto& runner = object.AddComponent<RequestDemoRunner>();
        if (withOwnProvider) runner.SetAPIProvider(&api);
        return runner;
    }

    // "METHOD uri body" of each "NETWORK" request the host got.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& sent : host.Sends()) {
            EXPECT_EQ(sent.name, "NETWORK");
            Json::Value payload = Json::Parse(sent.payload);
            EXPECT_TRUE(payload["name"].is_null());
            std::string line =
                payload["method"].get<std::string>() + " " + payload["uri"].get<std::string>();
            if (!payload["body"].is_null()) line += " " + payload["body"].get<std::string>();
            out.push_back(line);
        }
        return out;
    }

    std::vector<std::string> Logged() const {
        std::vector<std::string> out;
        for (const auto& m : log.Messages())
            if (m.type == Engine::LogType::Log) out.push_back(m.condition);
        return out;
    }
};

TEST_F(DemoRunner, SendsItsFiveRequestsOneAfterTheOtherAndLogsTheAnswers) {
    RequestDemoRunner::SetAPIProviderSource([this] { return &api; });
    host.script = {Answer(200, "[1]"), Answer(200, "{\"gems\":70}"), Answer(200, "[1,2]"),
                   Answer(200, "{\"level\":2}"), Answer(200, "{\"islandId\":1}")};
    AddRunner(false);

    // Nothing goes out before the component starts.
    EXPECT_EQ(host.SendCount(), 0u);
    // Stops at the fifth send or after 40 rounds, so a stuck chain fails the comparisons instead
    // of hanging. The extra advance lets the last answer arrive and would expose a sixth request.
    for (int i = 0; i < 40 && host.SendCount() < 5; ++i)
        Advance();
    Advance(5);

    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "GET /islands/unlocked",
                          "POST /gem_products/2/purchases {\"expected_price\":30}",
                          "GET /islands/unlocked",
                          "POST /building_states/1/upgrade",
                          "GET /islands/1/status",
                      }));
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "Get unlocked islands [1]",
                            "Purchases island - id: 2 {\"gems\":70}",
                            "Get unlocked islands [1,2]",
                            "Upgrade build - building status id: 1",
                            "Get island status - islandId: 1 {\"islandId\":1}",
                        }));
}

TEST_F(DemoRunner, EachRequestWaitsForTheAnswerBeforeIt) {
    // The empty entry leaves the first request unanswered, so the answer can be delivered by hand
    // below.
    host.script = {std::nullopt};
    AddRunner();
    Advance(20);
    // Fatal on failure because Sends()[0] is read next.
    ASSERT_EQ(host.SendCount(), 1u);

    manager.ReceiveResponse(host.Sends()[0].guid, Answer(200, "[1]"));
    Advance(20);
    EXPECT_EQ(host.SendCount(), 2u);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"Get unlocked islands [1]"}));
}

TEST_F(DemoRunner, AFailedRequestEndsTheSequenceAtThatStep) {
    // The third answer is there to be left unused: the 500 for the purchase ends the chain before
    // another request goes out.
    host.script = {Answer(200, "[1]"), Answer(500, "server down"), Answer(200, "[1,2]")};
    AddRunner();
    Advance(60);

    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "GET /islands/unlocked",
                          "POST /gem_products/2/purchases {\"expected_price\":30}",
                      }));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"Get unlocked islands [1]"}));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(DemoRunner, ADestroyedRunnerIgnoresTheAnswerStillOnItsWay) {
    host.script = {std::nullopt};
    RequestDemoRunner& runner = AddRunner();
    Advance(20);
    ASSERT_EQ(host.SendCount(), 1u);

    Engine::Object::DestroyImmediate(runner);
    manager.ReceiveResponse(host.Sends()[0].guid, Answer(200, "[1]"));
    Advance(20);
    EXPECT_EQ(host.SendCount(), 1u);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(DemoRunner, WithoutAProviderItLogsAnErrorAndSendsNothing) {
    // No provider of its own, and the fixture's destructor has cleared any source set by an
    // earlier test.
    AddRunner(false);
    Advance(20);
    EXPECT_EQ(host.SendCount(), 0u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[RequestDemoRunner] no APIProvider"));
}

}  // namespace
}  // namespace Mirelo
