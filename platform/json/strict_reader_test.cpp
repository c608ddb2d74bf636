/*
 * Checks that the strict reader accepts arrays whose elements carry every member, and otherwise
 * fails with the path of the member or element at fault. TaskJson builds elements with or without
 * their last member, and the tests feed them to ReadStrictArray, once beside Json::FromJson to
 * show where the two readers part. The last test calls FromValueStrict directly to follow the rule
 * into a nested record.
 */
#include "platform/json/strict_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Shaped like the host's task record.
struct Task {
    int id = 0;
    std::string title;
    int tagColor = 0;
    int tagTextColor = 0;
    int tagShadowColor = 0;
    bool isGreatBall = false;
    int64_t dueDate = 0;
    bool isReminderEnabled = false;
    int checkListItemCount = 0;

    static auto JsonFields() {
        return Json::Fields(Json::Field("id", &Task::id), Json::Field("title", &Task::title),
                            Json::Field("tagColor", &Task::tagColor),
                            Json::Field("tagTextColor", &Task::tagTextColor),
                            Json::Field("tagShadowColor", &Task::tagShadowColor),
                            Json::Field("isGreatBall", &Task::isGreatBall),
                            Json::Field("dueDate", &Task::dueDate),
                            Json::Field("isReminderEnabled", &Task::isReminderEnabled),
                            Json::Field("checkListItemCount", &Task::checkListItemCount));
    }
};

// Leaving out checkListItemCount, the last member, gives an element that is valid JSON but
// incomplete.
std::string TaskJson(int id, bool withCheckList) {
    std::string text = R"({"id":)" + std::to_string(id) +
                       R"(,"title":"t","tagColor":-1,"tagTextColor":2,"tagShadowColor":3,)"
                       R"("isGreatBall":true,"dueDate":4102444800,"isReminderEnabled":false)";
    if (withCheckList) text += R"(,"checkListItemCount":5)";
    return text + "}";
}

TEST(StrictReader, ReadsEveryElementWithEveryMember) {
    // substr(1) drops the second element's own opening brace so that it can follow {"extra":1, and
    // form one object; a member the record does not declare is ignored, not refused.
    std::vector<Task> tasks = Json::ReadStrictArray<Task>(
        "[" + TaskJson(1, true) + "," + R"({"extra":1,)" + TaskJson(2, true).substr(1) + "]");
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].id, 1);
    EXPECT_EQ(tasks[0].tagColor, -1);
    // 4102444800 is above 2147483647, so this also checks that the value does not pass through a
    // 32-bit int.
    EXPECT_EQ(tasks[0].dueDate, 4102444800);
    EXPECT_TRUE(tasks[0].isGreatBall);
    EXPECT_EQ(tasks[1].id, 2);
    EXPECT_EQ(tasks[1].checkListItemCount, 5);
    EXPECT_TRUE(Json::ReadStrictArray<Task>("[]").empty());
}

TEST(StrictReader, AMissingMemberFailsWhereTheGeneralReaderTakesTheDefault) {
    std::string text = "[" + TaskJson(1, true) + "," + TaskJson(2, false) + "]";
    try {
        Json::ReadStrictArray<Task>(text);
        FAIL() << "no error";
    } catch (const Json::JsonMappingError& error) {
        // The record reader names the member and ReadStrictArray puts the element's index in
        // front; the first element is complete, so the index is 1.
        EXPECT_EQ(error.path(), "[1].checkListItemCount");
    }
    std::vector<Task> lenient = Json::FromJson<std::vector<Task>>(text);
    ASSERT_EQ(lenient.size(), 2u);
    EXPECT_EQ(lenient[1].checkListItemCount, 0);
}

TEST(StrictReader, RejectsShapesThatAreNotArraysOfObjects) {
    struct Case {
        const char* text;
        const char* path;
    };
    // An index is added only for errors inside an element, so a wrong top-level shape carries none
    // while a bad element reports [0].
    for (Case c :
         {Case{R"({"id":1})", ""}, Case{"[1]", "[0]"}, Case{"[null]", "[0]"}, Case{"null", ""}}) {
        try {
            Json::ReadStrictArray<Task>(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Json::JsonMappingError& error) {
            EXPECT_EQ(error.path(), c.path) << c.text;
        }
    }
    // Text that does not parse fails in Parse, before any element is read, hence the other error
    // type.
    EXPECT_THROW(Json::ReadStrictArray<Task>("[{"), Json::JsonSyntaxError);
    EXPECT_THROW(Json::ReadStrictArray<Task>("[" + TaskJson(1, true) + ",{\"id\":\"x\"}]"),
                 Json::JsonMappingError);
}

struct Outfit {
    int id = 0;
    bool unlock = false;
    static auto JsonFields() {
        return Json::Fields(Json::Field("id", &Outfit::id), Json::Field("unlock", &Outfit::unlock));
    }
};

struct Wardrobe {
    Outfit current;
    static auto JsonFields() { return Json::Fields(Json::Field("current", &Wardrobe::current)); }
};

TEST(StrictReader, AppliesToNestedRecordsToo) {
    EXPECT_EQ(Json::FromValueStrict<Wardrobe>(Json::Parse(R"({"current":{"id":3,"unlock":true}})"))
                  .current.id,
              3);
    try {
        Json::FromValueStrict<Wardrobe>(Json::Parse(R"({"current":{"id":3}})"));
        FAIL() << "no error";
    } catch (const Json::JsonMappingError& error) {
        // No index comes first, because FromValueStrict reads one object rather than an array.
        EXPECT_EQ(error.path(), "current.unlock");
    }
}

}  // namespace
