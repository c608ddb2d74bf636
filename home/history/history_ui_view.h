// HistoryUIView: the root screen of the History scene, one calendar year of
// completed tasks as a field of hovering balls that can be scrolled and
// pinch-zoomed. The balls fill four quadrants from the centre outward; only
// the balls near the visible area hold a view from the pool, and a ball
// grows the first time it comes into sight.
//
// At its start it opens its own stack on the global back-navigation stack,
// follows the host's year and reports the scene ready. Gaining focus opens it
// (and fades its cover away); the back key or the close button (at most once
// per 0.5 s) pops it, which closes it and goes back to Home. Being covered
// leaves it open. Main thread only: the host's year is moved there.
#pragma once

#include <string>
#include <vector>

#include "home/history/history_ui_view_model.h"
#include "home/history/history_water_ball_pool.h"
#include "home/history/history_water_ball_view.h"
#include "host_link/model/task.h"
#include "platform/async/routine_runner.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/reactive_property.h"
#include "platform/tween/tween.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/scroll_rect.h"
#include "ui/buttons/zt_button.h"
#include "ui/navigation/i_stack_root_element.h"
#include "ui/screen/responsive_canvas_scaler.h"
#include "ui/views/page_event_tracking_ui_view.h"

namespace Mirelo::HistoryScene {

class HistoryUIView : public Utility::PageEventTrackingUIView<HistoryUIViewModel>,
                      public Navigation::IStackRootElement {
  public:
    struct WaterballData {
        Task task;
        // Content units, from the field's centre.
        Engine::Vector3 position;
        bool animationIsPlayed = false;
        bool inViewport = false;
        Engine::Ref<HistoryWaterBallView> waterball;
    };

    static constexpr float kStartZoom = 1.3f;
    static constexpr float kWaterballRadius = 55;
    static constexpr float minZoomBottom = 0.5f;
    static constexpr float minZoomTop = 1.0f;
    static constexpr float kZoomBackSeconds = 0.3f;

    // Scene settings.
    Engine::Ref<ZtButton> btnClose;
    // Switched off while two fingers zoom. Kept as large as the visible area
    // in content units, so it takes drags over the whole screen at any zoom.
    Engine::Ref<UiKit::ScrollRect> scrollRect;
    Engine::Ref<UiKit::Image> cover;
    float coverFadeDelay = 0.1f;
    float coverFadeDuration = 0.3f;
    Tween::Ease coverFadeEaseType = Tween::Ease::OutQuad;
    // Scaled uniformly by the zoom.
    Engine::Ref<Engine::Transform> scaleRoot;
    // Its size is the screen in canvas units.
    Engine::Ref<UiKit::RectTransform> canvasRectTransform;
    Engine::Ref<HistoryWaterBallPool> historyWaterBallPool;
    // The field is laid out once it has set the canvas's scale (when set).
    Engine::Ref<ResponsiveCanvasScaler> responsiveCanvasScaler;
    // Two fingers zoom; without touch the mouse wheel does.
#ifdef __ANDROID__
    bool touchSupported = true;
#else
    bool touchSupported = false;
#endif

    float minZoom = 0.5f;
    float maxZoom = 2.0f;
    float softMinZoom = 0.475f;
    float softMaxZoom = 2.4f;
    float mouseZoomSpeed = -0.5f;
    float touchZoomSpeed = -0.005f;
    float waterballRadius = kWaterballRadius;

    std::string pageName() const override {
        return "stats_history_waterballs";
    }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Open() override;
    void Close() override;

    bool CanBePopped() override {
        return true;
    }
    void PrepareForPopping() override {}
    void BecomeFocusedElement() override {
        UIView::BecomeFocusedElement();
    }
    void ResignFocus(bool isPopped) override;

    // Lays out the balls of that year. The views of the year shown before go
    // back to the pool first.
    void SetYear(int year);
    // Where ball q of a quadrant (1 top-right, 2 top-left, 3 bottom-left,
    // 4 bottom-right) stands, in rows of `side` balls of radius r.
    static Engine::Vector3 GetGridPosition(int q, int quadrant, int side, float radius);
    // Sizes the content for n balls and bounds the zoom to it.
    void PredictContentSize(int n);
    void UpdateZoom(float zoom);

    float zoom() const {
        return _zoomRP.Value();
    }
    void SetZoom(float zoom) {
        _zoomRP.SetValue(zoom);
    }
    bool isReady() const {
        return _isReady;
    }
    int showYear() const {
        return _showYear;
    }
    const std::vector<WaterballData>& waterballDatas() const {
        return _waterballDatas;
    }
    Engine::Vector2 viewportSize() const {
        return _viewportSize;
    }
    Engine::Vector2 viewportCenter() const {
        return _viewportCenter;
    }
    Engine::Rect viewportSmallRect() const {
        return _viewportSmallRect;
    }
    Engine::Rect viewportBigRect() const {
        return _viewportBigRect;
    }

  private:
    Async::Routine LayoutYear(int year);
    void ReturnViews();
    Engine::Vector2 CanvasSize();
    void UpdateViewportRects();
    void CheckWaterballs();
    void UpdateZoomInput();
    void CheckZoomRange();
    void SwitchToHome();

    std::vector<WaterballData> _waterballDatas;
    Rx::ReactiveProperty<float> _zoomRP{kStartZoom};
    Engine::Vector2 _contentSizePadding{150, 260};
    bool _isZooming = false;
    Engine::Vector2 _viewportSize;
    Engine::Vector2 _viewportCenter;
    Engine::Rect _viewportSmallRect;
    Engine::Rect _viewportBigRect;
    bool _isReady = false;
    int _showYear = 2022;
    bool _leaving = false;
    Tween::TweenHandle _openTween;
    Tween::TweenHandle _zoomTween;
    Async::RoutineHandle _layoutRoutine;
};

}  // namespace Mirelo::HistoryScene
