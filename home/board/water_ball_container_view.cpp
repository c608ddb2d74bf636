/*
 * Shows a list of tasks as balls on swipeable pages and turns gestures into task actions. Awake
 * creates a fixed set of hidden pages and indicators, and Start initializes the pool and
 * subscribes to the model and the gestures. A task list passes through UpdatePages, which deals
 * tasks to pages, presents one through PresentPageAt and then prunes the rest. _pageHolder keeps
 * the created pages for the board's whole life, while _pages lists those the latest task list
 * uses. Swipes and refreshes meet in PresentPageAt, which moves _currentPage and redraws the
 * indicators.
 */
#include "home/board/water_ball_container_view.h"

#include <algorithm>
#include <chrono>

#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "foundation/rx/rx_observable.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "platform/gfx/command_buffer.h"
#include "platform/gfx/scene/camera.h"
#include "platform/uikit/image.h"
#include "ui/theme/colors.h"

namespace Mirelo::HomeScene {

namespace {

using Utility::Rx::BufferStrategy;
using Utility::Rx::RxObservable;

Engine::Color ToColor(Gfx::Color32 c) {
    // Bytes map to the range 0 to 1: 255 becomes 1 and 51 becomes 0.2.
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace

WaterBallContainerView::WaterBallContainerViewTheme WaterBallContainerView::GetThemeByStyle(
    ThemeStyle style) {
    // Any style other than Winter falls through to the default pair below.
    if (style == ThemeStyle::Winter)
        return {Colors::GetGeneralColor("primary_blue", "500"),
                Colors::GetGeneralColor("white_alpha", "200")};
    return {Colors::GetGeneralColor("primary_blue", "200"),
            Colors::GetGeneralColor("black_alpha", "100")};
}

void WaterBallContainerView::Awake() {
    UIView::Awake();
    WaterBallContainerViewModel* model = viewModel();
    // Made before the model check, so Update and OnDestroy can rely on it even when the board has
    // no model. Start later gives the same buffer to the pool.
    _commandBuffer = std::make_shared<Gfx::CommandBuffer>("Meta ball list renderer");
    if (Gfx::Camera* camera = waterBallCamera.Get())
        camera->AddCommandBuffer(Gfx::CameraEvent::BeforeTransparent, _commandBuffer);
    else
        Engine::Log::Warning("[WaterBallContainerView :] no ball camera; the balls draw nowhere");
    if (!model) return;

    const int capacity = model->BallCapacityPerPage();
    for (int i = 0; i < WaterBallConst::MAX_PAGE_COUNT; ++i) {
        // Caught per page, so a failure on one leaves the loop running for the others. Later code
        // tests each holder for null before using it.
        try {
            Engine::GameObject& page = world().Instantiate(pageTemplate, &transform());
            page.transform().SetPosition({0, 0, 0});
            page.transform().SetRotation(Engine::Quaternion::identity());
            _pageHolder[i] = page.GetComponent<WaterBallPage>();
            if (WaterBallPage* p = _pageHolder[i].Get())
                p->Setup(capacity, waterBallPool.Get(), model->services());
            else
                Engine::Log::Error("[WaterBallContainerView :] the page template has no page");
            // Pages start hidden; PresentPageAt activates them once they have tasks.
            page.SetActive(false);

            Engine::GameObject& indicator =
                world().Instantiate(indicatorTemplate, indicatorContainer.Get());
            _indicators[i] = indicator.GetComponent<UiKit::Image>();
            indicator.SetActive(false);
        } catch (...) {
            Engine::Log::Exception(std::current_exception(), "[WaterBallContainerView :] pages");
        }
    }
    // The slot templates and slots draw their random numbers from here.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Seeded before Start subscribes to the task lists, so the first refresh already draws from
    // this sequence. The seed has a resolution of one second: two boards woken within the same
    // second get the same sequence.
    Engine::Runtime::Current().random().InitState(static_cast<uint32_t>(now));
}

void WaterBallContainerView::Start() {
    WaterBallContainerViewModel* model = viewModel();
    if (!model) return;
    // Sized for two full pages, which is what a swipe shows while one page leaves and the next
    // arrives. With a capacity of 6 that makes 12 balls. It runs before the subscriptions, since a
    // refresh may need balls at once.
    if (IWaterBallViewPool* pool = waterBallPool.Get())
        pool->Initialize(2 * model->BallCapacityPerPage(), ballTemplate, _commandBuffer);

    // The callbacks hold this reference instead of a raw pointer, and each checks it before use,
    // because an event can still arrive after the board is gone.
    Engine::Ref<WaterBallContainerView> self(this);
    _disposables.Add(
        model->OnThemeChanged().ObserveOnMainThread().Subscribe([self](const ThemeStyle&) {
            if (WaterBallContainerView* board = self.Get()) board->RefreshTheme();
        }));

    // Each new list restarts the wait. Lists at 0, 0.1 and 0.2 seconds give one refresh at about
    // 0.5 seconds, with the last list.
    auto refreshes = model->RefreshTasksEvent().Throttle(0.3).ObserveOnMainThread();
    _disposables.Add(
        RxObservable::SelectMany(
            refreshes, 1, BufferStrategy::DropOldest,
            [self](const WaterBallContainerViewModel::RefreshTasks& refresh) {
                std::vector<Task> tasks = refresh.first;
                // A failed refresh is logged; later lists still come through.
                return Rx::Defer([self, tasks] {
                           WaterBallContainerView* board = self.Get();
                           return board ? board->UpdatePages(tasks) : Rx::Empty<Rx::Unit>();
                       })
                    .Catch([](const Rx::Error& error) {
                        Engine::Log::Exception(error, "[WaterBallContainerView :] UpdatePages");
                        return Rx::Empty<Rx::Unit>();
                    });
            })
            .Subscribe());

    _disposables.Add(
        model->NotifyCreateNewTask().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
            if (WaterBallContainerView* board = self.Get())
                if (WaterBallContainerViewModel* m = board->viewModel())
                    m->ShowToastIfOverBallLimit();
        }));

    if (WaterBallContainerViewTap* tap = tapGesture.Get()) {
        _disposables.Add(tap->FingerTap().Subscribe([self](const Rx::Unit&) {
            if (WaterBallContainerView* board = self.Get())
                board->LogAnalytics("component_click", {{"component_name", "waterball"}});
        }));
        // Logging has its own subscription and does not ask IsPresented, so a double tap on a ball
        // that is on its way out is still counted, though it completes nothing.
        _disposables.Add(tap->DoubleTap().Subscribe([self](IWaterBallView*) {
            if (WaterBallContainerView* board = self.Get())
                board->LogAnalytics("task_double_tap", {});
        }));
        _disposables.Add(tap->Tap().Subscribe([self](IWaterBallView* view) {
            WaterBallContainerView* board = self.Get();
            if (board && board->IsPresented(view)) board->EditWaterBall(view);
        }));
        _disposables.Add(tap->DoubleTap().Subscribe([self](IWaterBallView* view) {
            WaterBallContainerView* board = self.Get();
            if (board && board->IsPresented(view)) board->ExplodeWaterBall(view);
        }));
    }
    if (WaterBallContainerViewSwipe* swipe = swipeGesture.Get()) {
        _disposables.Add(swipe->Swipe().Subscribe([self](const SwipeDirection& direction) {
            WaterBallContainerView* board = self.Get();
            if (!board) return;
            bool changed = false;
            // On return the page index and indicators have already moved; what remains is to
            // subscribe to the animation.
            Rx::Observable<Rx::Unit> presentation = board->Swipe(direction, changed);
            // A swipe past the first or last page returns here, before the Dispose, so an
            // animation already running is not cut off.
            if (!changed) return;
            board->_swipeDisposable.Dispose();
            board->_swipeDisposable = presentation.Subscribe();
        }));
    }
}

void WaterBallContainerView::Update() {
    // The buffer keeps its commands until cleared, so without this the draws of earlier frames
    // would pile up. Anything recorded for the current frame must come after this call.
    if (_commandBuffer) _commandBuffer->Clear();
}

void WaterBallContainerView::OnDestroy() {
    // This subscription is kept apart from _disposables so that a new swipe can replace it, and it
    // therefore needs its own Dispose.
    _swipeDisposable.Dispose();
    if (Gfx::Camera* camera = waterBallCamera.Get())
        camera->RemoveCommandBuffer(Gfx::CameraEvent::BeforeTransparent, _commandBuffer);
    UIView::OnDestroy();
}

void WaterBallContainerView::LogAnalytics(std::string name,
                                          Events::AnalyticsEvent::Parameters parameters) {
    Events::EventStore* store = nullptr;
    if (WaterBallContainerViewModel* model = viewModel()) {
        try {
            // A failed lookup is swallowed so that it cannot break the gesture being handled; the
            // event is then logged with a null store.
            store = model->services().GetObject<Events::EventStore>();
        } catch (...) {
        }
    }
    Events::AnalyticsEventExtension::Log(std::move(name), std::move(parameters), store);
}

// Besides theme changes, this is how the indicators follow the pages. It reads _pages and
// _currentPage, so call it after both are up to date.
void WaterBallContainerView::RefreshTheme() {
    WaterBallContainerViewModel* model = viewModel();
    UpdateUIByTheme(GetThemeByStyle(model ? model->CurrentThemeStyle() : ThemeStyle::Default));
}

IWaterBallView* WaterBallContainerView::GetBallViewByTitle(const std::string& title) const {
    for (WaterBallPage* page : _pages)
        for (IWaterBallView* view : page->WaterBallViews())
            if (view->task() && view->task()->title == title) return view;
    return nullptr;
}

bool WaterBallContainerView::IsPresented(IWaterBallView* view) const {
    if (!view) return false;
    for (WaterBallPage* page : _pages)
        for (IWaterBallView* v : page->WaterBallViews())
            if (v == view) return true;
    return false;
}

void WaterBallContainerView::ExplodeWaterBall(IWaterBallView* view) {
    if (!view) return;
    // Copied before the explosion starts, so completing the task does not depend on what the ball
    // holds afterwards. CompleteTask is called right after Explode and does not wait for the
    // animation to end.
    const std::optional<Task> task = view->task();
    _ballViewWillExplodeSubject.OnNext(view->ballTransform().position());
    view->Explode(nullptr);
    if (task)
        if (WaterBallContainerViewModel* model = viewModel()) model->CompleteTask(*task);
}

void WaterBallContainerView::EditWaterBall(IWaterBallView* view) {
    if (!view || !view->task()) return;
    if (WaterBallContainerViewModel* model = viewModel()) model->ViewTask(*view->task());
}

// The pages are rearranged during the call itself, not on subscription. The returned stream covers
// only the presentation and the pruning that follows it.
Rx::Observable<Rx::Unit> WaterBallContainerView::UpdatePages(const std::vector<Task>& tasks) {
    WaterBallContainerViewModel* model = viewModel();
    if (!model) return Rx::Return(Rx::unit);
    const int capacity = model->BallCapacityPerPage();
    // With a capacity of 6, a list of 30 tasks is cut to 24.
    const size_t shown =
        std::min(tasks.size(), static_cast<size_t>(WaterBallConst::MAX_PAGE_COUNT * capacity));
    PreparePagesForTasks(std::vector<Task>(tasks.begin(), tasks.begin() + shown), capacity);

    if (_pages.empty()) {
        // Nothing to present: a page of an earlier list must not come back.
        PruneUnusedPages();
        _currentPage = 0;
        RefreshTheme();
        return Rx::Return(Rx::unit);
    }
    // If page 3 was current and the new list fills two pages, this gives page 1. PresentPageAt
    // then sees a different page and swipes to it.
    const int page = std::max(std::min(_currentPage, static_cast<int>(_pages.size()) - 1), 0);
    Engine::Ref<WaterBallContainerView> self(this);
    // Pruning waits for the presentation, because the page being left may no longer be in _pages
    // yet must stay visible until it has swiped out.
    return PresentPageAt(page, true).Do([self](const Rx::Unit&) {
        if (WaterBallContainerView* board = self.Get()) board->PruneUnusedPages();
    });
}

void WaterBallContainerView::PreparePagesForTasks(const std::vector<Task>& tasks, int capacity) {
    const int count = static_cast<int>(tasks.size());
    // Division rounded up: 13 tasks with a capacity of 6 give (13 + 5) / 6 = 3 pages, holding 6, 6
    // and 1. A capacity of zero or less gives no pages instead of a division by zero.
    const int pageCount =
        capacity > 0 ? std::min((count + capacity - 1) / capacity, WaterBallConst::MAX_PAGE_COUNT)
                     : 0;
    // Only the list is emptied. Pages that drop out of it stay as they are on screen until
    // PruneUnusedPages reaches them.
    _pages.clear();
    for (int i = 0; i < pageCount; ++i) {
        WaterBallPage* page = _pageHolder[i].Get();
        if (!page) continue;
        const int begin = i * capacity;
        const int end = begin + std::min(capacity, count - begin);
        page->slotManager()->ArrangeTasks(
            std::vector<Task>(tasks.begin() + begin, tasks.begin() + end));
        _pages.push_back(page);
    }
}

void WaterBallContainerView::PruneUnusedPages() {
    // Holders from the number of pages in use upward are unused: with two in use, those at 2 and
    // 3.
    for (int i = static_cast<int>(_pages.size()); i < WaterBallConst::MAX_PAGE_COUNT; ++i) {
        WaterBallPage* page = _pageHolder[i].Get();
        if (!page) continue;
        if (page->Visible())
            page->TearDown();
        else
            page->Deactivate();
    }
}

Rx::Observable<Rx::Unit> WaterBallContainerView::PresentPageAt(int page, bool animated) {
    const int count = static_cast<int>(_pages.size());
    Rx::Observable<Rx::Unit> result = Rx::Return(Rx::unit);
    try {
        // The page is unchanged, as in most refreshes that keep the page count, so it is activated
        // in place with its new tasks.
        if (page == _currentPage) {
            if (page < count) result = _pages[page]->Activate(animated);
        } else if (animated) {
            // Stops a swipe begun by a gesture before its pages are placed again for the new one.
            _swipeDisposable.Dispose();
            result = SwipeAnimation(_currentPage, page);
        } else {
            // Taken from _pageHolder because the current index can lie beyond the end of _pages
            // after the list has shrunk.
            if (WaterBallPage* current = _pageHolder.at(_currentPage).Get()) current->Deactivate();
            result = _pages.at(page)->Activate(false);
        }
    } catch (...) {
        // The index and indicators move even when the presentation fails, so they agree with each
        // other before the error goes on to the caller.
        _currentPage = page;
        RefreshTheme();
        throw;
    }
    // Set only now because the branches above need the old value as the page being left.
    // RefreshTheme must follow, since it highlights the indicator at the new index.
    _currentPage = page;
    RefreshTheme();
    return result;
}

Rx::Observable<Rx::Unit> WaterBallContainerView::SwipeAnimation(int fromPageIndex,
                                                                int toPageIndex) {
    // Hides a page left over from an interrupted swipe: once disposed, that swipe no longer
    // reaches the Deactivate at its end.
    for (int i = 0; i < static_cast<int>(_pages.size()); ++i)
        if (i != fromPageIndex && i != toPageIndex) _pages[i]->Deactivate();
    // Looked up in the holders, since a shrinking list can make the page being left one that
    // _pages no longer has.
    WaterBallPage* lastPage = _pageHolder.at(fromPageIndex).Get();
    WaterBallPage* target = _pageHolder.at(toPageIndex).Get();
    // Placed at once; the swipe-in is the only animation.
    target->Activate(false);
    // This is the reverse of the finger's direction: a Left gesture on page 0 leads to page 1, and
    // 0 < 1 gives Right here.
    const SwipeDirection direction =
        fromPageIndex < toPageIndex ? SwipeDirection::Right : SwipeDirection::Left;
    Engine::Ref<WaterBallPage> last(lastPage);
    return RxObservable::ZipUnit(target->SwipeIn(direction),
                                 lastPage->SwipeOut(direction).Do([last](const Rx::Unit&) {
                                     if (WaterBallPage* p = last.Get()) p->Deactivate();
                                 }));
}

Rx::Observable<Rx::Unit> WaterBallContainerView::Swipe(SwipeDirection direction, bool& changed) {
    int newPage = _currentPage;
    changed = CanSwipe(direction, newPage);
    if (changed) return PresentPageAt(newPage, true);
    return Rx::Return(Rx::unit);
}

// newPage is written even when the answer is false: a Right swipe on page 0 leaves -1 in it. Use
// it only after a true result.
bool WaterBallContainerView::CanSwipe(SwipeDirection direction, int& newPage) const {
    switch (direction) {
        case SwipeDirection::Right:
            newPage = _currentPage - 1;
            break;
        case SwipeDirection::Left:
            newPage = _currentPage + 1;
            break;
        default:
            newPage = _currentPage;
    }
    // The last test rejects a direction that is neither Right nor Left, for which newPage equals
    // the current page.
    return newPage >= 0 && newPage < static_cast<int>(_pages.size()) && newPage != _currentPage;
}

void WaterBallContainerView::UpdateUIByTheme(const WaterBallContainerViewTheme& theme) {
    UpdatePageIndicator(theme.IndicatorActive, theme.IndicatorInactive);
}

void WaterBallContainerView::UpdatePageIndicator(Gfx::Color32 activeColor,
                                                 Gfx::Color32 inactiveColor) {
    const int count = static_cast<int>(_pages.size());
    for (int i = 0; i < WaterBallConst::MAX_PAGE_COUNT; ++i) {
        UiKit::Image* indicator = _indicators[i].Get();
        if (!indicator) continue;
        // A single page shows no indicator. The loop still visits all of them, so those of pages
        // no longer in use are hidden: with three pages, the first three show and the fourth does
        // not.
        const bool shown = count >= 2 && i < count;
        indicator->gameObject().SetActive(shown);
        if (shown) indicator->SetColor(ToColor(i == _currentPage ? activeColor : inactiveColor));
    }
}

}  // namespace Mirelo::HomeScene
