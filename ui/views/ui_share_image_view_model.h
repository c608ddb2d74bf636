// Share-image view models: screens that share a picture write it as "share"
// ("share.jpg" or "share.png") directly in the device's temporary cache and
// hand its path to the host's share sheet.
//
//   UIShareImageViewModel        writes the picture, gives its path, today's
//                                date as the host writes it, island names
//   UIDevelopmentShareViewModel  shares an island's development picture (PNG)
//
// A share does not write the picture: save it with SaveShareScreenshot
// first. Each save replaces the last file of its type. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/container/lazy.h"
#include "foundation/images/image_repository.h"
#include "platform/gfx/fwd.h"
#include "platform/rx/observable.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo {
class ILocalizationManager;
}
namespace Mirelo::Bridge::Host {
class IHost;
}

namespace Mirelo::Utility {

class ShareManager;

class UIShareImageViewModel : public UIViewModel {
  public:
    static constexpr const char* kSaveFileName = "share";

    // Writes the picture; one unit and completion once the file is written,
    // the write's error otherwise. The texture is destroyed after writing.
    Rx::Observable<Rx::Unit> SaveShareScreenshot(std::shared_ptr<Gfx::Texture2D> texture);
    // The full path of the share picture of this model's type.
    std::string GetShareScreenshotPath();
    // Now, as the host formats dates (with year and day of week).
    std::string GetTodayDateString();
    // The localized name of the island ("island_{id}_name").
    std::string GetIslandName(int islandID);

    UIShareImageViewModel();
    explicit UIShareImageViewModel(DIContainer& container);

  protected:
    // True: "jpg", false: "png".
    virtual bool _saveJPG() const = 0;
    std::string ImageType() const;

    Lazy<Bridge::Host::IHost> _lazyHost;
    Lazy<ShareManager> _lazyShareManager;
    Lazy<ILocalizationManager> _lazyLocalizationManager;
    bool _dateShowYear = true;
    bool _dateShowDayOfWeek = true;
    std::string _saveFileName = kSaveFileName;

  private:
    // Made on first use: the cache folder's path is known only once start-up
    // has stored it.
    SaveSystem::ImageRepository& ShareRepository();

    std::optional<SaveSystem::ImageRepository> _shareRepository;
};

class UIDevelopmentShareViewModel : public UIShareImageViewModel {
  public:
    using UIShareImageViewModel::UIShareImageViewModel;

    // Shares the saved PNG with the current island's name as title and
    // today's date as footer; one unit once the host's share sheet has
    // answered, its error otherwise.
    Rx::Observable<Rx::Unit> ShareImage(const std::string& subhead, const std::string& description);
    // Where the sharing page's services (its event bus) come from.
    DIContainer& services() const { return container(); }

  protected:
    bool _saveJPG() const override { return false; }
    // The island whose name titles the shared picture.
    virtual int CurrentIslandId() = 0;
};

}  // namespace Mirelo::Utility
