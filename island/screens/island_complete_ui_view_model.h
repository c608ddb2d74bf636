// IslandCompleteUIViewModel: what the island-complete pop-up asks of the
// stores and the host: whether the current island has had its pop-up (it is
// in the user's completed islands), marking it completed, its picture,
// today's date, and the share card written as "share.jpg" directly in the
// persistent-data folder and handed to the host's share sheet. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/island/island_screen_shot.h"
#include "foundation/images/image_repository.h"
#include "platform/gfx/fwd.h"
#include "platform/rx/observable.h"
#include "ui/views/i_review_window_presentable.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo::IslandScene {

class IslandCompleteUIViewModel : public Utility::UIViewModel,
                                  public Utility::IReviewWindowPresentable {
  public:
    static constexpr const char* kShareFileName = "share";
    static constexpr const char* kShareFileType = "jpg";

    using UIViewModel::UIViewModel;

    int IslandId() { return CurrentIslandId(); }
    int CurrentIslandId();

    bool HasCurrentIslandShowedCompletedUI();
    Rx::Observable<Rx::Unit> MarkCurrentIslandAsCompleted();
    Rx::Observable<IslandScreenShot> GetIslandScreenshot();
    // Today as the host writes it, without year and weekday.
    std::string GetTodayDateString();
    // Writes the card; one unit once written (the texture is destroyed).
    Rx::Observable<Rx::Unit> SaveShareScreenshot(std::shared_ptr<Gfx::Texture2D> texture);
    std::string GetShareScreenshotPath();
    void ShareImage(const std::string& uri, const std::string& content);
    std::string GetLocalizedString(const std::string& key);

    // Two islands completed, or one that is not the current one.
    bool CanScoreApp() override;

    DIContainer& services() const { return container(); }

  private:
    SaveSystem::ImageRepository& ShareRepository();

    std::optional<SaveSystem::ImageRepository> _shareRepository;
};

}  // namespace Mirelo::IslandScene
