/*
 * Saves a share picture to the temporary cache and passes its path, with localized texts, to the
 * host's share sheet. File name and image type come from the same two members for saving and for
 * the path, so both name one file. Host, share manager and localization are resolved through lazy
 * producers, which lets a model be built before those services are asked for.
 */
#include "ui/views/ui_share_image_view_model.h"

#include "core/container/di_container.h"
#include "core/startup/i_localization_manager.h"
#include "foundation/images/image_type.h"
#include "foundation/images/save_root_option.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/dialogs/share.h"
#include "host_link/dialogs/share_manager.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo::Utility {

namespace {

// The container is looked up when the producer runs, not when it is made. Null picks the
// process-wide one; a given container is held by raw pointer and must still exist at that time.
Lazy<Bridge::Host::IHost>::Producer HostOf(DIContainer* container) {
    return [container]() -> Bridge::Host::IHost* {
        DIContainer& c = container ? *container : DIContainer::instance();
        // The pointer refers to the host reached through the bridge holder; the model does not own
        // it.
        return &c.GetObject<Bridge::BridgeHolder>()->GetHost();
    };
}

template <class T>
typename Lazy<T>::Producer ServiceOf(DIContainer* container) {
    return [container]() -> T* {
        DIContainer& c = container ? *container : DIContainer::instance();
        return c.GetObject<T>();
    };
}

}  // namespace

UIShareImageViewModel::UIShareImageViewModel()
    : _lazyHost(HostOf(nullptr)),
      _lazyShareManager(ServiceOf<ShareManager>(nullptr)),
      _lazyLocalizationManager(ServiceOf<ILocalizationManager>(nullptr)) {}

UIShareImageViewModel::UIShareImageViewModel(DIContainer& container)
    : UIViewModel(container),
      _lazyHost(HostOf(&container)),
      _lazyShareManager(ServiceOf<ShareManager>(&container)),
      _lazyLocalizationManager(ServiceOf<ILocalizationManager>(&container)) {}

std::string UIShareImageViewModel::ImageType() const {
    return std::string(_saveJPG() ? SaveSystem::ImageType::JPG : SaveSystem::ImageType::PNG);
}

SaveSystem::ImageRepository& UIShareImageViewModel::ShareRepository() {
    if (!_shareRepository) _shareRepository.emplace(SaveSystem::SaveRootOption::TemporaryCachePath);
    return *_shareRepository;
}

Rx::Observable<Rx::Unit> UIShareImageViewModel::SaveShareScreenshot(
    std::shared_ptr<Gfx::Texture2D> texture) {
    // Making the repository or starting the save can throw before there is a task. The catch turns
    // that into a stream error, so callers handle failures in one place.
    try {
        return Rx::FromTask(ShareRepository().SaveImage(_saveFileName, ImageType(), texture));
    } catch (...) {
        return Rx::Throw<Rx::Unit>(std::current_exception());
    }
}

std::string UIShareImageViewModel::GetShareScreenshotPath() {
    return ShareRepository().GetSaveFilePath(_saveFileName, ImageType());
}

std::string UIShareImageViewModel::GetTodayDateString() {
    return _lazyHost->GetLocalizedDateString(TimeStampUtil::NowInSeconds(), _dateShowYear,
                                             _dateShowDayOfWeek);
}

std::string UIShareImageViewModel::GetIslandName(int islandID) {
    // Island 3 is looked up as "island_3_name".
    return _lazyLocalizationManager->GetLocalizedString("island_" + std::to_string(islandID) +
                                                        "_name");
}

Rx::Observable<Rx::Unit> UIDevelopmentShareViewModel::ShareImage(const std::string& subhead,
                                                                 const std::string& description) {
    // Path, name and date are read when ShareImage is called, not when its stream is subscribed
    // to.
    DevelopmentShare record(GetShareScreenshotPath(), GetIslandName(CurrentIslandId()), subhead,
                            description, GetTodayDateString());
    // The sheet's yes or no is dropped: either answer gives one unit.
    return _lazyShareManager->Share(record).Select([](bool) { return Rx::unit; });
}

}  // namespace Mirelo::Utility
