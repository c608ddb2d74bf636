// One to-do item of the user as the host sends it: a water ball while open,
// energy once completed. Its JSON keys are the field names.
#pragma once

#include <cstdint>
#include <string>

#include "platform/json/record.h"

namespace Mirelo {

class Task {
  public:
    Task() = default;
    Task(int32_t id, std::string title, int32_t tagColor, int32_t tagTextColor,
         int32_t tagShadowColor, bool isGreatBall, int64_t dueDate, bool isReminderEnabled,
         int32_t checkListItemCount);

    // Takes every field but id.
    void Update(const Task& task);

    // "Water Ball:3 Title:Drink IsGreateBall:True TagColor:-16776961 DueDate:0 ..."
    std::string ToString() const;
    // One compact JSON object, keys in field order.
    std::string ToJsonString() const;

    bool operator==(const Task&) const = default;

    int32_t id = 0;
    std::string title;
    // Packed colours: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
    int32_t tagColor = 0;
    int32_t tagTextColor = 0;
    int32_t tagShadowColor = 0;
    // Worth 2 energy instead of 1, and drawn larger.
    bool isGreatBall = false;
    int64_t dueDate = 0;  // Unix seconds
    bool isReminderEnabled = false;
    int32_t checkListItemCount = 0;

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

}  // namespace Mirelo
