/*
 * Checks who is asked about a back key, in what order, and how double registration and removal
 * during a round behave. The observers write their names to a log when asked, so comparing the log
 * with a list of names shows both the order and where the round stopped.
 */
#include "host_link/generic/android_back_stack_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mirelo::Generic {
namespace {

using Observer = AndroidBackStackHandler::IBackStackObserver;

// Gives a fixed answer and logs its name. It holds the log by reference, so the log must be alive
// whenever it is asked.
struct Asked : Observer {
    Asked(std::string name, bool answer, std::vector<std::string>& log)
        : name(std::move(name)), answer(answer), log(log) {}
    bool OnBackButtonClick() override {
        log.push_back(name);
        // Calling an empty std::function throws, and most observers here have no hook.
        if (onAsked) onAsked();
        return answer;
    }
    std::string name;
    bool answer;
    std::vector<std::string>& log;
    std::function<void()> onAsked;
};

struct BackStack : ::testing::Test {
    AndroidBackStackHandler handler;
    std::vector<std::string> asked;

    // Returns the observer so that a test can register it again, remove it or set its hook.
    std::shared_ptr<Asked> Add(std::string name, bool answer) {
        auto observer = std::make_shared<Asked>(std::move(name), answer, asked);
        handler.RegisterObserver(observer);
        return observer;
    }
};

TEST_F(BackStack, ObserversAreAskedInOrderUntilTheFirstTakesTheKey) {
    struct Case {
        std::vector<bool> answers;
        bool result;
        std::vector<std::string> asked;
    };
    // With the answers false, true, true, observer 1 takes the key, so the log is "0", "1" and
    // observer 2 is missing from it.
    const std::vector<Case> cases{
        {{}, false, {}},
        {{false, false}, false, {"0", "1"}},
        {{false, true, true}, true, {"0", "1"}},
        {{true, false}, true, {"0"}},
    };
    for (const auto& c : cases) {
        AndroidBackStackHandler fresh;
        std::vector<std::string> log;
        std::vector<std::shared_ptr<Asked>> keep;
        for (size_t i = 0; i < c.answers.size(); ++i) {
            keep.push_back(std::make_shared<Asked>(std::to_string(i), c.answers[i], log));
            fresh.RegisterObserver(keep.back());
        }
        EXPECT_EQ(fresh.OnBackButtonClick(), c.result);
        EXPECT_EQ(log, c.asked);
    }
}

TEST_F(BackStack, TheSameObserverTwiceIsAskedTwiceAndUnregisteredOnceAtATime) {
    auto a = Add("a", false);
    Add("b", false);
    handler.RegisterObserver(a);

    EXPECT_FALSE(handler.OnBackButtonClick());
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b", "a"}));

    asked.clear();
    // Of a, b, a the first a goes, which leaves b, a.
    handler.UnregisterObserver(a);
    EXPECT_FALSE(handler.OnBackButtonClick());
    EXPECT_EQ(asked, (std::vector<std::string>{"b", "a"}));

    asked.clear();
    handler.UnregisterObserver(a);
    handler.UnregisterObserver(a);  // no longer there: nothing happens
    EXPECT_FALSE(handler.OnBackButtonClick());
    EXPECT_EQ(asked, (std::vector<std::string>{"b"}));
}

TEST_F(BackStack, AnObserverThatUnregistersItselfWhileAskedDoesNotSkipTheNext) {
    auto first = Add("first", false);
    Add("second", true);
    // The hook locks the handler's mutex, so it relies on observers being asked outside the lock.
    // It also moves "second" to the front of the live list, where a walk by index would step over
    // it.
    first->onAsked = [&] { handler.UnregisterObserver(first); };

    EXPECT_TRUE(handler.OnBackButtonClick());
    EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));
    asked.clear();
    EXPECT_TRUE(handler.OnBackButtonClick());
    EXPECT_EQ(asked, (std::vector<std::string>{"second"}));
}

}  // namespace
}  // namespace Mirelo::Generic
