/*
 * Gathers what an island snapshot share needs and hands it to the share manager. ShareImage calls
 * the text getters in turn, and these read the current island and the user's record from the
 * container at that moment, so nothing is cached between shares. The picture itself is not made
 * here: its file has to be on disk at GetShareScreenshotPath before ShareImage is called.
 */
#include "island/screens/island_share_ui_view_model.h"

#include <cmath>

#include "core/container/di_container.h"
#include "core/user/user_manager.h"
#include "foundation/save_system/user_save_data.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/dialogs/share.h"
#include "host_link/dialogs/share_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {

namespace {

// The name is localized first and then passed as the one argument of the text behind `key`.
std::string WithIslandName(IslandShareUIViewModel& model, const char* key) {
    return model.services().GetObject<LocalizationManager>()->GetLocalizedStringWithArguments(
        key, {Json::Value(model.GetIslandName(model.CurrentIslandId()))});
}

}  // namespace

int IslandShareUIViewModel::CurrentIslandId() {
    return container().GetObject<UserManager>()->CurrentIslandId();
}

// Collecting the texts can throw before any request exists; the catch turns that into an error on
// the stream, so callers have one place to handle failure.
Rx::Observable<Rx::Unit> IslandShareUIViewModel::ShareImage() {
    try {
        Utility::IslandShare share(GetShareScreenshotPath(), GetIslandTitleOneLine(),
                                   GetIslandTitleTwoLine(), GetIslandCreateString(),
                                   GetIslandDescriptionString(), GetTodayDateString());
        // The host's yes or no is dropped, so a declined share also counts as answered.
        return _lazyShareManager->Share(share).Select([](bool) { return Rx::unit; });
    } catch (...) {
        return Rx::Throw<Rx::Unit>(std::current_exception());
    }
}

std::string IslandShareUIViewModel::GetIslandTitleOneLine() {
    return WithIslandName(*this, "island_sharepic_title_1line");
}

std::string IslandShareUIViewModel::GetIslandTitleTwoLine() {
    return WithIslandName(*this, "island_sharepic_title_2line");
}

// Both times are cut to their local midnight first, so 23:59 to 00:00 counts as 1 day. Rounding
// absorbs clock changes: a 23-hour day is 82800 / 86400 = 0.96, which rounds to 1 where truncation
// would give 0.
int64_t IslandShareUIViewModel::DaysSinceCreated(int64_t createdAt, int64_t now) {
    using Utility::TimeStampUtil;
    const int64_t seconds =
        TimeStampUtil::GetDateTimeStamp(now) - TimeStampUtil::GetDateTimeStamp(createdAt);
    // Local days are 23 or 25 hours long across a clock change.
    return static_cast<int64_t>(std::llround(static_cast<double>(seconds) / 86400.0));
}

std::string IslandShareUIViewModel::GetIslandCreateString() {
    const auto record = container().GetObject<UserManager>()->UserStatus().Value();
    const int64_t createdAt = record ? record->IslandCreatedAt(CurrentIslandId()) : 0;
    const int64_t days = DaysSinceCreated(createdAt, Utility::TimeStampUtil::NowInSeconds());
    return container().GetObject<LocalizationManager>()->GetLocalizedStringWithArguments(
        "island_sharepic_subtitle", {Json::Value(days)});
}

// Without a user record the island counts as not completed and gets the default text; a completed
// island 1 uses the key island_1_conclusion.
std::string IslandShareUIViewModel::GetIslandDescriptionString() {
    const int islandId = CurrentIslandId();
    const auto record = container().GetObject<UserManager>()->UserStatus().Value();
    const bool completed = record && record->IsIslandCompleted(islandId);
    return container().GetObject<LocalizationManager>()->GetLocalizedString(
        completed ? "island_" + std::to_string(islandId) + "_conclusion"
                  : std::string("island_sharepic_default_content"));
}

}  // namespace Mirelo::IslandScene
