/*
 * Checks the session script parser from both sides: one script that uses many step kinds must turn
 * into the expected Step fields, and a table of bad scripts must each raise a ScriptError with an
 * exact message. The built-in default script goes through the same ParseScript, so a grammar
 * change that breaks it shows here. The tests share no state and can run in any order.
 */
#include "devhost/session_script.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirelo::DevHost {
namespace {

TEST(SessionScriptTest, ReadsStepsWithTheirArgumentsAndSkipsCommentsAndBlankLines) {
    std::vector<Step> steps = ParseScript(
        "# a session\n"
        "\n"
        "start\n"
        "tasks 5 great 2   # two great ones\n"
        "wait 250ms\n"
        "wait 3f\n"
        "answer DIALOG cancel\n"
        "expect unlocked 1,2\n"
        "scene History\n"
        "expect-error cannot load the file\n");
    // ASSERT rather than EXPECT, because the lines below index up to steps[7] and must not run on
    // a shorter vector.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].kind, StepKind::Start);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].kind, StepKind::Tasks);
    EXPECT_EQ(steps[1].number, 5);
    EXPECT_EQ(steps[1].secondNumber, 2);
    // The kept text ends before the trailing comment and the spaces in front of it.
    EXPECT_EQ(steps[1].text, "tasks 5 great 2");
    EXPECT_DOUBLE_EQ(steps[2].seconds, 0.25);
    EXPECT_EQ(steps[3].frames, 3);
    EXPECT_EQ(steps[4].name, "DIALOG");
    EXPECT_EQ(steps[4].answer, "cancel");
    EXPECT_EQ(steps[5].numbers, (std::vector<int>{1, 2}));
    // A scene is stored as a number; History, the third name in the order Home, Island, History,
    // gives 2.
    EXPECT_EQ(steps[6].number, 2);
    EXPECT_EQ(steps[7].kind, StepKind::ExpectError);
    EXPECT_EQ(steps[7].name, "cannot load the file");
}

TEST(SessionScriptTest, TheDefaultSessionParses) {
    std::vector<Step> steps = ParseScript(DefaultScript());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().kind, StepKind::Start);
}

TEST(SessionScriptTest, ABadLineStopsWithItsNumberAndTheReason) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"start\njump 3\n", "line 2: unknown step \"jump\""},
        {"tasks x\n", "line 1: task count \"x\" is not a whole number"},
        {"tasks 2 great 3\n", "line 1: tasks: more great tasks than tasks"},
        {"tasks 2 large 1\n", "line 1: usage: tasks <count> [great <count>]"},
        {"\n\ncomplete 0\n", "line 3: task count must be at least 1"},
        {"wait 2h\n", "line 1: wait: unknown unit \"h\" (s, ms or f)"},
        {"wait soon\n", "line 1: wait needs a number with a unit (s, ms or f), not \"soon\""},
        {"scene Chest\n", "line 1: scene: unknown scene \"Chest\" (Home, Island or History)"},
        {"answer NETWORK ok\n", "line 1: answer: \"NETWORK\" is not a request the session answers"},
        {"answer DIALOG maybe\n", "line 1: answer: expected ok, cancel or none, not \"maybe\""},
        {"expect luck 3\n", "line 1: expect: unknown field \"luck\""},
        {"expect unlocked 1,,2\n",
         "line 1: expect unlocked: \"1,,2\" is not a list of island ids like 1,2"},
        {"start now\n", "line 1: usage: start"},
        {"offline maybe\n", "line 1: expected on or off, not \"maybe\""},
        {"screenshot ../x\n", "line 1: screenshot: a name of letters, digits, '_' and '-' only"},
    };
    for (const Case& c : cases) {
        try {
            ParseScript(c.script);
            // Reached only when ParseScript returns normally. ADD_FAILURE does not end the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const ScriptError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.script;
        }
    }
}

}  // namespace
}  // namespace Mirelo::DevHost
