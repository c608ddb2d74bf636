// WaterBallContainerView: the water-ball board at the centre of the home
// screen. It shows the host's open tasks as balls on up to four swipeable
// pages, keeps the pages in step with every task list (at most one refresh
// per 300 ms of quiet, never two at once, only the latest waiting list
// applied), opens a task on a single tap and completes it on a double tap,
// announcing each explosion with the ball's world position first.
//
// Scene settings (waterBallCamera, the three template names, the indicator
// container, the two gesture detectors and the pool) are set before the
// board's object wakes; the camera has reported its aspect to the screen
// metrics by then. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/analytics_event.h"
#include "home/board/i_water_ball_view.h"
#include "home/board/water_ball_const.h"
#include "home/board/water_ball_container_view_model.h"
#include "home/board/water_ball_container_view_swipe.h"
#include "home/board/water_ball_container_view_tap.h"
#include "home/board/water_ball_page.h"
#include "platform/gfx/texture.h"
#include "platform/rx/disposable.h"
#include "platform/rx/subject.h"
#include "ui/views/ui_view.h"

namespace Gfx {
class Camera;
class CommandBuffer;
}  // namespace Gfx
namespace UiKit {
class Image;
}

namespace Mirelo::HomeScene {

class WaterBallContainerView : public Utility::UIView<WaterBallContainerViewModel> {
  public:
    using ThemeStyle = WaterBallContainerViewModel::ThemeStyle;

    struct WaterBallContainerViewTheme {
        Gfx::Color32 IndicatorActive;
        Gfx::Color32 IndicatorInactive;
    };

    // Scene settings.
    Engine::Ref<Gfx::Camera> waterBallCamera;
    std::string ballTemplate;
    Engine::Ref<Engine::Transform> indicatorContainer;
    Engine::Ref<WaterBallContainerViewTap> tapGesture;
    Engine::Ref<WaterBallContainerViewSwipe> swipeGesture;
    Engine::Ref<IWaterBallViewPool> waterBallPool;
    std::string pageTemplate;
    std::string indicatorTemplate;

    // The world position of each ball about to explode, published inside
    // ExplodeWaterBall before the explosion starts.
    Rx::Observable<Engine::Vector3> BallViewWillExplode() const {
        return _ballViewWillExplodeSubject;
    }

    // The first ball, over the pages in use in slot order, whose task has
    // exactly this title; null when none has.
    IWaterBallView* GetBallViewByTitle(const std::string& title) const;
    // Publishes the ball's position, explodes it and completes its task in
    // the host (a ball without a task completes nothing).
    void ExplodeWaterBall(IWaterBallView* view);
    // Opens the ball's task in the host.
    void EditWaterBall(IWaterBallView* view);

    // The refresh: keeps the first 4 x capacity tasks, spreads them over the
    // pages and presents the current page (the last one in use when the list
    // shrank below it); pages no longer in use go afterwards.
    Rx::Observable<Rx::Unit> UpdatePages(const std::vector<Task>& tasks);
    void PreparePagesForTasks(const std::vector<Task>& tasks, int capacity);
    void PruneUnusedPages();
    Rx::Observable<Rx::Unit> PresentPageAt(int page, bool animated);
    Rx::Observable<Rx::Unit> SwipeAnimation(int fromPageIndex, int toPageIndex);
    Rx::Observable<Rx::Unit> Swipe(SwipeDirection direction, bool& changed);
    bool CanSwipe(SwipeDirection direction, int& newPage) const;
    void UpdateUIByTheme(const WaterBallContainerViewTheme& theme);
    void UpdatePageIndicator(Gfx::Color32 activeColor, Gfx::Color32 inactiveColor);
    static WaterBallContainerViewTheme GetThemeByStyle(ThemeStyle style);

    int currentPage() const { return _currentPage; }
    const std::vector<WaterBallPage*>& pages() const { return _pages; }
    WaterBallPage* pageHolder(int index) const { return _pageHolder.at(index).Get(); }
    UiKit::Image* indicator(int index) const { return _indicators.at(index).Get(); }
    const std::shared_ptr<Gfx::CommandBuffer>& commandBuffer() const { return _commandBuffer; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Whether the ball stands in a slot of a page in use (not a ball of a
    // removed task on its way out).
    bool IsPresented(IWaterBallView* view) const;
    void LogAnalytics(std::string name, Events::AnalyticsEvent::Parameters parameters);
    void RefreshTheme();

    std::array<Engine::Ref<WaterBallPage>, WaterBallConst::MAX_PAGE_COUNT> _pageHolder;
    std::array<Engine::Ref<UiKit::Image>, WaterBallConst::MAX_PAGE_COUNT> _indicators;
    std::vector<WaterBallPage*> _pages;
    int _currentPage = 0;
    std::shared_ptr<Gfx::CommandBuffer> _commandBuffer;
    Rx::Disposable _swipeDisposable;
    Rx::Subject<Engine::Vector3> _ballViewWillExplodeSubject;
};

}  // namespace Mirelo::HomeScene
