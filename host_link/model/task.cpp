/*
 * Implements a task's construction, its update in place and its two text forms. The readable form
 * is put together by hand, while the JSON form follows the field list declared with the class, so
 * a new field has to be added to each separately.
 */
#include "host_link/model/task.h"

#include <utility>

#include "platform/json/json.h"

namespace Mirelo {

namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

Task::Task(int32_t id, std::string title, int32_t tagColor, int32_t tagTextColor,
           int32_t tagShadowColor, bool isGreatBall, int64_t dueDate, bool isReminderEnabled,
           int32_t checkListItemCount)
    : id(id),
      title(std::move(title)),
      tagColor(tagColor),
      tagTextColor(tagTextColor),
      tagShadowColor(tagShadowColor),
      isGreatBall(isGreatBall),
      dueDate(dueDate),
      isReminderEnabled(isReminderEnabled),
      checkListItemCount(checkListItemCount) {}

// Copies field by field so that the id survives. A field added to the class but not here would
// silently keep its old value after an update.
void Task::Update(const Task& task) {
    title = task.title;
    tagColor = task.tagColor;
    tagTextColor = task.tagTextColor;
    tagShadowColor = task.tagShadowColor;
    isGreatBall = task.isGreatBall;
    dueDate = task.dueDate;
    isReminderEnabled = task.isReminderEnabled;
    checkListItemCount = task.checkListItemCount;
}

// Leaves out the text and shadow colours. The labels, with their uneven spacing and spelling, are
// matched exactly by the test.
std::string Task::ToString() const {
    return "Water Ball:" + std::to_string(id) + " Title:" + title +
           " IsGreateBall:" + BoolText(isGreatBall) + " TagColor:" + std::to_string(tagColor) +
           " DueDate:" + std::to_string(dueDate) +
           " isReminderEnabled: " + BoolText(isReminderEnabled) +
           " CheckListItemCount:" + std::to_string(checkListItemCount);
}

std::string Task::ToJsonString() const {
    return Json::ToJson(*this);
}

}  // namespace Mirelo
