/*
 * Lays out a year's tasks as a field of balls and keeps pooled views on those near the visible
 * area. SetYear starts a routine that computes all positions, waits for the canvas scale and then
 * sizes the content. From then on zooming and scrolling both end in UpdateViewportRects, which
 * recomputes the visible area and lets CheckWaterballs hand out or take back views. The records
 * outlive the views, so a ball keeps its place and its grown state while it is out of sight. Until
 * the first layout is done, _isReady holds the ball check back.
 */
#include "home/history/history_ui_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/input/touch.h"
#include "platform/rx/add_to.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"

namespace Mirelo::HistoryScene {

namespace {

// Content units. Smaller shifts of the content count as standing still, so the ball check is not
// run each frame for rounding noise.
constexpr float kViewportMoveEpsilon = 0.00001f;

}  // namespace

// The scene is reported ready last, when the year subscription stands and the pool is filled, so a
// year sent in answer finds a listener. Clearing _isReady first keeps early zoom updates from
// placing balls.
void HistoryUIView::Start() {
    _isReady = false;
    Navigation::NavigationStack::Default().Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(this));
    _zoomRP.SetValue(kStartZoom);
    if (ZtButton* close = btnClose.Get()) {
        Rx::AddTo(close->ThrottledClick().Subscribe(
                      [](Rx::Unit) { Navigation::NavigationStack::Default().Pop(); }),
                  *this);
    }
    // Pinch, wheel, the tween back into range and SetZoom all write _zoomRP, so this one
    // subscription keeps scale and visible area in step with the zoom.
    Rx::AddTo(_zoomRP.Subscribe([this](float zoom) { UpdateZoom(zoom); }), *this);
    if (HistoryUIViewModel* model = viewModel()) {
        Rx::AddTo(model->NotifySetYear().ObserveOnMainThread().Subscribe(
                      [this](int32_t year) { SetYear(year); }),
                  *this);
    }
    if (HistoryWaterBallPool* pool = historyWaterBallPool.Get())
        pool->LoadWaterball(pool->initCount);
    if (HistoryUIViewModel* model = viewModel()) model->PublishSceneReady();
}

// The zoom tween's callbacks hold a plain this pointer, so it must be stopped before the view goes
// away.
void HistoryUIView::OnDestroy() {
    _openTween.Kill();
    _zoomTween.Kill();
    PageEventTrackingUIView::OnDestroy();
}

void HistoryUIView::Open() {
    PageEventTrackingUIView::Open();
    UiKit::Image* image = cover.Get();
    if (!image) return;
    _openTween.Kill();
    // The callbacks hold a Ref instead of the raw pointer and check it on each call, so a cover
    // that disappears during the fade is skipped.
    Engine::Ref<UiKit::Image> target(image);
    _openTween = Tween::To(
                     [target]() -> float {
                         const UiKit::Image* i = target.Get();
                         return i ? i->color().a : 0.0f;
                     },
                     [target](float alpha) {
                         if (UiKit::Image* i = target.Get()) {
                             Engine::Color c = i->color();
                             c.a = alpha;
                             i->SetColor(c);
                         }
                     },
                     0.0f, coverFadeDuration)
                     .SetDelay(coverFadeDelay)
                     .SetEase(coverFadeEaseType)
                     .SetLink(image->gameObject());
}

void HistoryUIView::Close() {
    PageEventTrackingUIView::Close();
    _openTween.Kill();
    SwitchToHome();
}

// Being covered changes nothing. A pop leads to SwitchToHome either way: through Close when the
// view is open, directly when it is not.
void HistoryUIView::ResignFocus(bool isPopped) {
    if (!isPopped) return;
    if (isViewOpened())
        Close();
    else
        SwitchToHome();
}

// Close and ResignFocus can both end up here; _leaving is never reset, so the switch is requested
// at most once per view.
void HistoryUIView::SwitchToHome() {
    if (_leaving) return;
    _leaving = true;
    if (HistoryUIViewModel* model = viewModel()) {
        // The switch unloads this scene: it must not end with this view.
        model->SwitchToHome().Subscribe();
    }
}

// The earlier routine is stopped first. It may still be waiting for the canvas scale and would
// otherwise size the content for the wrong number of balls.
void HistoryUIView::SetYear(int year) {
    _showYear = year;
    StopRoutine(_layoutRoutine);
    _layoutRoutine = StartRoutine(LayoutYear(year));
}

// Splits the tasks into four runs, one per quadrant, rounding the share up. Ten tasks give per = 3
// and side = 1: tasks 0 to 2 go to quadrant 1, 3 to 5 to quadrant 2, 6 to 8 to quadrant 3 and task
// 9 to quadrant 4. With no tasks per is 0, but the loop that divides by it does not run.
Async::Routine HistoryUIView::LayoutYear(int year) {
    // Has to come before the records are replaced, as they hold the references to the views in
    // use.
    ReturnViews();
    std::vector<Task> tasks;
    if (HistoryUIViewModel* model = viewModel()) tasks = model->GetHistoryByYear(year);
    const int n = static_cast<int>(tasks.size());
    const int per = (n + 3) / 4;
    const int side = static_cast<int>(std::floor(std::sqrt(static_cast<double>(per))));
    std::vector<WaterballData> records(tasks.size());
    for (int i = 0; i < n; ++i) {
        const int b = i / per;
        const int q = i - b * per;
        records[i].task = std::move(tasks[i]);
        records[i].position = GetGridPosition(q, b + 1, side, waterballRadius);
    }
    _waterballDatas = std::move(records);

    // The visible area is computed from the canvas size, which is final only after the scaler has
    // run. A missing scaler counts as done.
    co_yield Async::WaitUntil{[this] {
        const ResponsiveCanvasScaler* scaler = responsiveCanvasScaler.Get();
        return !scaler || scaler->isCanvasScalerSetComplete;
    }};
    // Set before PredictContentSize, whose ball check would return at once without it and leave
    // the field empty until the next scroll or zoom.
    _isReady = true;
    PredictContentSize(n);
}

void HistoryUIView::ReturnViews() {
    HistoryWaterBallPool* pool = historyWaterBallPool.Get();
    for (WaterballData& data : _waterballDatas) {
        if (HistoryWaterBallView* view = data.waterball.Get(); view && pool) pool->Recycle(view);
        data.waterball = {};
        data.inViewport = false;
    }
}

// With radius 55 and side 2, ball 2 of quadrant 1 is in row 1, column 0: x = 55, y = 165, moved
// right by 55 for the odd row and left by 27.5, so it stands at (82.5, 165). Rows are not capped,
// so balls beyond side * side add rows outward. A side of 0 puts all balls in one row.
Engine::Vector3 HistoryUIView::GetGridPosition(int q, int quadrant, int side, float radius) {
    const int row = side > 0 ? q / side : 0;
    const int col = side > 0 ? q % side : q;
    const float x = 2 * radius * (static_cast<float>(col) + 0.5f);
    const float y = 2 * radius * (static_cast<float>(row) + 0.5f);
    Engine::Vector3 p;
    switch (quadrant) {
        case 1:
            p = {x, y, 0};
            break;
        case 2:
            p = {-x, y, 0};
            break;
        case 3:
            p = {-x, -y, 0};
            break;
        default:
            p = {x, -y, 0};
            break;
    }
    // Rows alternate by half a ball, the alternation running on across the
    // horizontal axis.
    const bool odd = row % 2 == 1;
    // The shift goes right in the left quadrants too, so both halves of a row move together and no
    // gap opens in the middle.
    if (quadrant <= 2 ? odd : !odd) p.x += radius;
    // Rows are shifted by 0 or by one radius; taking off half a radius balances them around the
    // vertical axis.
    p.x -= radius / 2;
    return p;
}

Engine::Vector2 HistoryUIView::CanvasSize() {
    if (const UiKit::RectTransform* canvasRect = canvasRectTransform.Get())
        return canvasRect->rect().size();
    return {};
}

// Treats the field as a square: 100 balls of radius 55 give a side of 1100 and, with padding, a
// content of 1250 by 1360. A canvas 1000 wide then gives minZoom 0.8 and softMinZoom 0.76. The
// padding also keeps the divisor above zero when there are no balls.
void HistoryUIView::PredictContentSize(int n) {
    const float side =
        n <= 0 ? 0.0f : static_cast<float>(std::sqrt(static_cast<double>(n))) * waterballRadius * 2;
    const Engine::Vector2 content{side + _contentSizePadding.x, side + _contentSizePadding.y};
    HistoryWaterBallPool* pool = historyWaterBallPool.Get();
    if (UiKit::RectTransform* root = pool ? pool->waterballRoot.Get() : nullptr)
        root->SetSizeDelta(content);
    const Engine::Vector2 canvasSize = CanvasSize();
    minZoom = std::clamp(canvasSize.x / content.x, minZoomBottom, minZoomTop);
    softMinZoom = 0.95f * minZoom;
    // The zoom shown now, which is the start zoom for the first year.
    const float z = zoom() > 0 ? zoom() : kStartZoom;
    _viewportSize = {canvasSize.x / z, canvasSize.y / z};
    UpdateViewportRects();
}

// Zooming in shrinks the visible area in content units: a canvas 1300 wide shows 1000 units at
// zoom 1.3. A zoom of 0 or less gives an empty area instead of a division by zero.
void HistoryUIView::UpdateZoom(float zoom) {
    if (Engine::Transform* root = scaleRoot.Get()) root->SetLocalScale({zoom, zoom, zoom});
    const Engine::Vector2 canvasSize = CanvasSize();
    _viewportSize =
        zoom > 0 ? Engine::Vector2{canvasSize.x / zoom, canvasSize.y / zoom} : Engine::Vector2{};
    UpdateViewportRects();
}

void HistoryUIView::UpdateViewportRects() {
    if (UiKit::ScrollRect* scroll = scrollRect.Get()) {
        if (auto* rect = UiKit::RectTransform::Of(scroll->gameObject()))
            rect->SetSizeDelta(_viewportSize);
    }
    const float r = waterballRadius;
    _viewportSmallRect =
        Engine::Rect(_viewportCenter.x - _viewportSize.x / 2,
                     _viewportCenter.y - _viewportSize.y / 2, _viewportSize.x, _viewportSize.y);
    // One radius wider on each side, so a ball whose centre has just left the screen but whose
    // edge still shows stays inside.
    _viewportBigRect = Engine::Rect(_viewportSmallRect.x - r, _viewportSmallRect.y - r,
                                    _viewportSize.x + 2 * r, _viewportSize.y + 2 * r);
    CheckWaterballs();
}

// A new ball waits until its centre is on screen, so its growth is seen; one that has grown is
// shown from the big rect on. With the right edge at 500 and radius 55, a new ball at 530 gets no
// view, a grown one does, and a view is given back beyond 555.
void HistoryUIView::CheckWaterballs() {
    if (!_isReady) return;
    HistoryWaterBallPool* pool = historyWaterBallPool.Get();
    if (!pool) return;
    for (WaterballData& data : _waterballDatas) {
        const Engine::Vector2 at{data.position.x, data.position.y};
        HistoryWaterBallView* view = data.waterball.Get();
        if (!view) {
            const bool grown = data.animationIsPlayed;
            if (!(grown ? _viewportBigRect : _viewportSmallRect).Contains(at)) continue;
            view = pool->GetWaterball();
            if (!view) return;  // no view can be made; logged by the pool
            view->SetContent(data.task);
            view->transform().SetLocalPosition({data.position.x, data.position.y, 0});
            data.waterball = view;
            data.inViewport = true;
            if (grown) {
                view->Show();
            } else {
                view->Grow();
                // Stays set when the view is recycled, so the ball is shown at full size on its
                // return. Laying out a year makes fresh records, whose balls grow again.
                data.animationIsPlayed = true;
            }
        } else if (!_viewportBigRect.Contains(at)) {
            data.inViewport = false;
            data.waterball = {};
            pool->Recycle(view);
        }
    }
}

void HistoryUIView::LateUpdate() {
    UpdateZoomInput();
    HistoryWaterBallPool* pool = historyWaterBallPool.Get();
    const UiKit::RectTransform* root = pool ? pool->waterballRoot.Get() : nullptr;
    if (!root) return;
    // The content moves against the view: dragged to x = -200, it brings content x = 200 to the
    // centre.
    const Engine::Vector2 center = -root->anchoredPosition();
    if ((center - _viewportCenter).magnitude() > kViewportMoveEpsilon) {
        _viewportCenter = center;
        UpdateViewportRects();
    }
}

void HistoryUIView::UpdateZoomInput() {
    Input::Touch& touch = Input::Touch::Current();
    float change = 0;
    float speed = 0;
    if (touchSupported) {
        std::vector<const Input::Finger*> touches;
        for (const Input::Finger* finger : touch.GetFingers())
            if (!finger->isMouse() && finger->set()) touches.push_back(finger);
        // A pinch needs exactly two fingers. Lifting one or adding a third ends it, which pulls
        // the zoom back into range and gives scrolling back.
        if (touches.size() != 2) {
            if (_isZooming) {
                CheckZoomRange();
                if (UiKit::ScrollRect* scroll = scrollRect.Get()) scroll->SetEnabled(true);
                _isZooming = false;
            }
            return;
        }
        // Scrolling is off during the pinch so the same fingers do not also drag the field, and a
        // running tween is stopped so it does not write the zoom as well.
        if (!_isZooming) {
            if (UiKit::ScrollRect* scroll = scrollRect.Get()) scroll->SetEnabled(false);
            _isZooming = true;
            _zoomTween.Kill();
        }
        const Input::Finger& a = *touches[0];
        const Input::Finger& b = *touches[1];
        const float before = (a.lastScreenPosition() - b.lastScreenPosition()).magnitude();
        const float now = (a.screenPosition() - b.screenPosition()).magnitude();
        // Negative when the fingers spread, and the speed is negative too: from 200 to 240 pixels
        // gives -40 * -0.005, which raises the zoom by 0.2.
        change = before - now;
        speed = touchZoomSpeed;
    } else {
        change = touch.wheelDelta();
        speed = mouseZoomSpeed;
    }
    if (change == 0) return;
    _zoomRP.SetValue(std::clamp(zoom() + change * speed, softMinZoom, softMaxZoom));
}

// A pinch may overshoot up to the soft limits; this eases the zoom back to the nearer hard limit.
// Let go at 2.3 with maxZoom 2, it returns to 2 in kZoomBackSeconds; inside the range no tween
// starts.
void HistoryUIView::CheckZoomRange() {
    const float z = zoom();
    float target = z;
    if (z > maxZoom)
        target = maxZoom;
    else if (z < minZoom)
        target = minZoom;
    else
        return;
    _zoomTween.Kill();
    _zoomTween = Tween::To([this] { return zoom(); }, [this](float v) { _zoomRP.SetValue(v); },
                           target, kZoomBackSeconds)
                     .SetLink(gameObject());
}

}  // namespace Mirelo::HistoryScene
