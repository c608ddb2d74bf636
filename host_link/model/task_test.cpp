/*
 * Checks a task's two text forms letter by letter, that an update keeps the identity, and that the
 * JSON form survives a round trip.
 */
#include "host_link/model/task.h"

#include <gtest/gtest.h>

#include "platform/json/json.h"
#include "platform/json/strict_reader.h"

namespace Mirelo {
namespace {

TEST(Task, TextFormsNameEveryShownField) {
    // -16776961 is 0xFF0000FF, opaque blue in the packed layout, and has to be printed as a signed
    // number.
    const Task task(3, "Drink", -16776961, -1, 255, true, 1714550400, false, 2);
    EXPECT_EQ(task.ToString(),
              "Water Ball:3 Title:Drink IsGreateBall:True TagColor:-16776961 DueDate:1714550400 "
              "isReminderEnabled: False CheckListItemCount:2");
    EXPECT_EQ(task.ToJsonString(),
              R"({"id":3,"title":"Drink","tagColor":-16776961,"tagTextColor":-1,)"
              R"("tagShadowColor":255,"isGreatBall":true,"dueDate":1714550400,)"
              R"("isReminderEnabled":false,"checkListItemCount":2})");
}

TEST(Task, UpdateTakesEverythingButTheId) {
    Task task(3, "Drink", 1, 2, 3, false, 10, false, 0);
    // Every argument differs from the original's, so a field the update forgot would break the
    // comparison.
    task.Update(Task(9, "Walk", 4, 5, 6, true, 20, true, 7));
    EXPECT_EQ(task, Task(3, "Walk", 4, 5, 6, true, 20, true, 7));
}

TEST(Task, ItsJsonFormReadsBackWholeUnderTheStrictReader) {
    // The due date exceeds 32 bits, so narrowing on the way out or back would show.
    const Task task(3, "Drink", -16776961, -1, 255, true, 5'000'000'000, true, 2);
    const std::vector<Task> read = Json::ReadStrictArray<Task>("[" + task.ToJsonString() + "]");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], task);
}

}  // namespace
}  // namespace Mirelo
