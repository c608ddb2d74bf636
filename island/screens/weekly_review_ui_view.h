// WeeklyReviewUIView: the weekly review page over the island, the last step
// of the island screen's enter sequence. Show returns at once when the
// introduction ran in this entry or no review is due; otherwise it locks the
// island camera, marks the review as shown (before the user dismisses it, so
// an interrupted review is not shown again that week), fills the page (the
// past week's completed tasks, chests opened and building parts won for the
// island, the date range and a quote), pushes the page on the island
// screen's stack 0.15 s later and, 1.5 s after the dismiss button popped it,
// unlocks the camera and signals the caller. The share button takes a
// full-screen picture with the island's name in place of the buttons and
// hands it to the host's share sheet.
//
// WeeklyReviewBuildingPartView is one of the page's five building-part
// slots. The island screen asks PlaceIslandForReview, when it creates the
// island's instance, to move the island under the page. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "island/screens/weekly_review_ui_view_model.h"
#include "island/world/island_camera_controller.h"
#include "platform/assets/object_template.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/texture.h"
#include "platform/rx/serial_disposable.h"
#include "platform/rx/subject.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/views/page_event_tracking_ui_view.h"

namespace Mirelo::Data {
class IslandData;
}

namespace Mirelo::IslandScene {

class IslandThemeView;
class IslandUIView;

class WeeklyReviewBuildingPartView : public Engine::Component {
  public:
    // Scene settings.
    Engine::Ref<UiKit::Image> imageCircleBackground;
    Engine::Ref<UiKit::Image> imageBuildingPart;
    Engine::Ref<ZtText> textCount;

    void SetCircleBackgroundColor(Gfx::Color32 color);
    void SetBuildingPart(std::shared_ptr<Gfx::Sprite> sprite);
    void SetTextCount(const std::string& text);
};

class WeeklyReviewUIView : public Utility::PageEventTrackingUIView<WeeklyReviewUIViewModel> {
  public:
    static constexpr int _buildingPartMaxCount = 5;
    static constexpr float kShareDelaySeconds = 0.1f;

    // Scene settings.
    Engine::Ref<ZtText> textDate;
    Engine::Ref<ZtText> textTaskCount;
    Engine::Ref<ZtText> textTaskDescription;
    Engine::Ref<ZtText> textChestCount;
    Engine::Ref<ZtText> textChestDescription;
    Engine::Ref<ZtText> textQuote;
    // Shown only in the shared picture.
    Engine::Ref<ZtText> textIslandName;
    Engine::Ref<ZtButton> btnShare;
    Engine::Ref<ZtTextButton> btnCancel;
    Engine::Ref<UiKit::RectTransform> rootBuildingPart;
    Engine::Ref<IslandCameraController> islandCameraController;
    // One slot, carrying a WeeklyReviewBuildingPartView.
    std::shared_ptr<Assets::ObjectTemplate> buildingPartTemplate;
    // Scaled seconds.
    float _weeklyReviewStartDelay = 0.15f;
    float _weeklyReviewCloseDelay = 1.5f;

    std::string pageName() const override { return "island_week_review"; }

    void Start() override;
    void OnDestroy() override;
    void UpdateUI() override;

    // One unit and completion when the review is over, at once when none is
    // due. A new showing drops the previous one's stream.
    Rx::Observable<Rx::Unit> Show(IslandUIView& islandUIView, const Data::IslandData& islandData);
    Rx::Observable<Rx::Unit> Show(IslandUIView& islandUIView, int islandId);

    // When the review is due for the island: the instance moved to minus its
    // top marker's world position and, with a positive review size, the
    // island camera set to that size. False (nothing moved) otherwise.
    bool PlaceIslandForReview(IslandThemeView& theme, int islandId);

    // The slots, made on the first showing.
    const std::vector<Engine::Ref<WeeklyReviewBuildingPartView>>& buildingPartViews() const {
        return _weeklyReviewBuildingPartViews;
    }

  private:
    void PrepareSlots(int islandId);
    void FillSlots(const WeeklyReviewUIViewModel::BuildingParts& parts);
    void ShareReview();
    // Buttons hidden and the island's name shown for the picture, or back.
    void ToggleShareLayout(bool sharing);

    std::shared_ptr<Rx::Subject<Rx::Unit>> _showInfoSubject;
    Rx::SerialDisposable _timedRun;
    Rx::SerialDisposable _buildingPartsRequest;
    Rx::SerialDisposable _chestsRequest;
    Rx::SerialDisposable _shareRun;
    std::vector<Engine::Ref<WeeklyReviewBuildingPartView>> _weeklyReviewBuildingPartViews;
};

}  // namespace Mirelo::IslandScene
