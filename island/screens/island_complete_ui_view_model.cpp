/*
 * Answers the pop-up's questions by looking up the user, island, text and host services in the
 * container on each call. The share-image repository is the one thing it keeps, created on first
 * use. Saving the card and asking for its path use the same repository, name and type, so the host
 * gets the path of the file just written.
 */
#include "island/screens/island_complete_ui_view_model.h"

#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/user/user_manager.h"
#include "foundation/images/save_root_option.h"
#include "foundation/save_system/user_save_data.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/rx/task_conversions.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {

int IslandCompleteUIViewModel::CurrentIslandId() {
    return container().GetObject<UserManager>()->CurrentIslandId();
}

// Without a user record the answer is no, the same as for an island not yet completed.
bool IslandCompleteUIViewModel::HasCurrentIslandShowedCompletedUI() {
    UserManager& users = *container().GetObject<UserManager>();
    const auto record = users.UserStatus().Value();
    return record && record->IsIslandCompleted(users.CurrentIslandId());
}

Rx::Observable<Rx::Unit> IslandCompleteUIViewModel::MarkCurrentIslandAsCompleted() {
    UserManager& users = *container().GetObject<UserManager>();
    return users.MarkIslandAsCompleted(users.CurrentIslandId());
}

Rx::Observable<IslandScreenShot> IslandCompleteUIViewModel::GetIslandScreenshot() {
    return container().GetObject<IslandManager>()->GetIslandScreenshot(CurrentIslandId());
}

std::string IslandCompleteUIViewModel::GetTodayDateString() {
    return container().GetObject<Bridge::BridgeHolder>()->GetHost().GetLocalizedDateString(
        Utility::TimeStampUtil::NowInSeconds(), false, false);
}

SaveSystem::ImageRepository& IslandCompleteUIViewModel::ShareRepository() {
    if (!_shareRepository) _shareRepository.emplace(SaveSystem::SaveRootOption::PersistentDataPath);
    return *_shareRepository;
}

// SaveImage can throw before there is a task. The catch turns that into an error on the stream, so
// the subscriber's one error handler covers both kinds of failure.
Rx::Observable<Rx::Unit> IslandCompleteUIViewModel::SaveShareScreenshot(
    std::shared_ptr<Gfx::Texture2D> texture) {
    try {
        return Rx::FromTask(ShareRepository().SaveImage(kShareFileName, kShareFileType, texture));
    } catch (...) {
        return Rx::Throw<Rx::Unit>(std::current_exception());
    }
}

std::string IslandCompleteUIViewModel::GetShareScreenshotPath() {
    return ShareRepository().GetSaveFilePath(kShareFileName, kShareFileType);
}

void IslandCompleteUIViewModel::ShareImage(const std::string& uri, const std::string& content) {
    container().GetObject<Bridge::BridgeHolder>()->GetHost().ShareImage(uri, content);
}

std::string IslandCompleteUIViewModel::GetLocalizedString(const std::string& key) {
    return container().GetObject<LocalizationManager>()->GetLocalizedString(key);
}

// With island 1 current, {1} gives false, {2} and {1, 2} give true, and {1, 2, 3} gives false.
// front() is read only when the size is 1, so an empty list is no problem.
bool IslandCompleteUIViewModel::CanScoreApp() {
    UserManager& users = *container().GetObject<UserManager>();
    const auto record = users.UserStatus().Value();
    if (!record) return false;
    const auto& completed = record->completedIslandIds;
    return completed.size() == 2 ||
           (completed.size() == 1 && completed.front() != users.CurrentIslandId());
}

}  // namespace Mirelo::IslandScene
