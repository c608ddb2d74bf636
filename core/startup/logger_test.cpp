/*
 * Drives engine log messages through the Logger component and checks the "log" calls that reach
 * the recorded bridge. The fixture puts a Logger on a world object and gives it a container whose
 * holder leads to that bridge. Tests write to the engine log instead of calling the component, so
 * its subscription is exercised too.
 */
#include "core/startup/logger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/engine/world.h"

namespace Mirelo::Testing {
namespace {

class LoggerTest : public BridgeFixture {
  protected:
    DIContainer container;
    Logger* logger = nullptr;

    LoggerTest() {
        // The empty owner makes this a pointer that never deletes; the holder stays with the base
        // fixture.
        container.Add<Bridge::BridgeHolder>(
            std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
        Engine::GameObject& object = Engine::World::Current().CreateGameObject("Logger");
        logger = &object.AddComponent<Logger>(container);
    }
    // Runs before the container member and the base fixture go, while what the logger points to
    // still exists.
    ~LoggerTest() override { Engine::World::Current().DestroyImmediate(&logger->gameObject()); }

    // An empty stack trace leaves a trailing bar, as in "Log|plain|".
    std::vector<std::string> HostLines() {
        std::vector<std::string> lines;
        for (const auto& call : bridge->CallsTo("log"))
            lines.push_back(call.args.at(0).Get<std::string>() + "|" +
                            call.args.at(1).Get<std::string>() + "|" +
                            call.args.at(2).Get<std::string>());
        return lines;
    }
};

TEST_F(LoggerTest, ForwardsEveryMainThreadMessageWithItsTypeName) {
    Engine::Log::Info("plain");
    Engine::Log::Warning("careful");
    Engine::Log::Write(Engine::LogType::Assert, "broken", "at frame 3");
    EXPECT_EQ(HostLines(), (std::vector<std::string>{"Log|plain|", "Warning|careful|",
                                                     "Assert|broken|at frame 3"}));
}

TEST_F(LoggerTest, ForwardsNothingFromOtherThreadsOrWhileDisabled) {
    std::thread worker([] { Engine::Log::Error("from a worker"); });
    // Once joined, the worker has logged its message, so the empty result below cannot come from
    // reading too early.
    worker.join();
    logger->SetEnabled(false);
    Engine::Log::Error("while disabled");
    EXPECT_TRUE(HostLines().empty());
    logger->SetEnabled(true);
    Engine::Log::Error("enabled again");
    EXPECT_EQ(HostLines(), (std::vector<std::string>{"Error|enabled again|"}));
}

TEST_F(LoggerTest, AFailingHostLogMakesOneCallAndThrowsNothing) {
    // A host whose log call logs its own failure, then fails.
    bridge->Respond([](const Java::RecordedCall& call) -> std::optional<Java::Value> {
        if (call.method != "log") return std::nullopt;
        // Logged on the thread that is still forwarding, so the logger's flag drops it; forwarded,
        // it would re-enter this responder without end.
        Engine::Log::Error("host log failed: " + call.args.at(1).Get<std::string>());
        throw Java::JavaException("java.lang.IllegalStateException", "log refused");
    });
    EXPECT_NO_THROW(Engine::Log::Warning("one message"));
    EXPECT_EQ(bridge->Count("log"), 1u);
    EXPECT_NO_THROW(Engine::Log::Warning("next message"));
    EXPECT_EQ(bridge->Count("log"), 2u) << "the guard lets the next message through";
}

}  // namespace
}  // namespace Mirelo::Testing
