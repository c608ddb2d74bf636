// ChestRouter: the router of the key screen, the first screen of the chest
// scene. It leaves with the open button (OnClickOpenChest), a backdrop tap
// (OnClickDim) or the home tutorial's LeaveAndDoNothing, and detaches only
// once the view's close animation has finished.
#pragma once

#include <memory>
#include <string>

#include "chest/key/chest_ui_view.h"
#include "chest/key/chest_ui_view_model.h"
#include "ui/routing/page_event_tracking_router.h"

namespace Mirelo::ChestScene {

class ChestSceneRouterContext;

class ChestRouter
    : public Tavrinex::Navigation::PageEventTrackingRouter<ChestUIView, ChestUIViewModel,
                                                           ChestRouterLeaveReason> {
  public:
    using LeaveReason = ChestRouterLeaveReason;

    static constexpr const char* kViewResourcePath = "ChestScene/ChestUIView";

    // `context` must be a ChestSceneRouterContext (std::invalid_argument).
    ChestRouter(bool shouldSyncChestStatue,
                std::shared_ptr<Tavrinex::Navigation::IRouterContext> context);

    std::string contextId() const override { return "Chest"; }
    std::string viewReourcePath() const override { return kViewResourcePath; }
    std::string pageTrackingName() const override { return "chest"; }

    void Dismiss(LeaveReason leaveReason);

  protected:
    std::shared_ptr<ChestUIViewModel> CreateViewModel() override;
    Rx::Observable<LeaveReason> Execute() override;
    Rx::Observable<Rx::Unit> DelayedDetachEvent() override;
    void BeforeAttach() override;

  private:
    std::shared_ptr<ChestSceneRouterContext> _chestContext;
};

}  // namespace Mirelo::ChestScene
