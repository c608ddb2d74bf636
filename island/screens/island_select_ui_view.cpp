#include "island/screens/island_select_ui_view.h"

#include <exception>
#include <memory>

#include "core/state/main_thread.h"
#include "foundation/events/analytics_event_extension.h"
#include "host_link/api/api_provider.h"
#include "platform/engine/log.h"
#include "platform/rx/task_conversions.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"

namespace Mirelo::IslandScene {

namespace {

bool IsNetworkUnavailable(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const Utility::APIProvider::NetworkUnavailable&) {
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

Rx::Observable<Rx::Unit> IslandSelectUIView::WaitForIslandInit(int islandId, int selectIndex) {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    return Rx::Defer([self, islandId, selectIndex] {
        IslandSelectUIView* view = self.Get();
        if (!view || !view->viewModel()) return Rx::Empty<Rx::Unit>();
        return view->viewModel()
            ->GetGemProductIslandPreviews()
            .ObserveOnMainThread()
            .Select([self, islandId, selectIndex](const IslandSelectUIViewModel::PreviewResult& r) {
                if (IslandSelectUIView* v = self.Get()) {
                    v->_currentIslandId = islandId;
                    v->Init(islandId, selectIndex, r.first);
                    v->UpdateIslandInfo(selectIndex);
                }
                return Rx::unit;
            });
    });
}

bool IslandSelectUIView::Init(int currentIslandId, int currentSelectIndex,
                              const IslandSelectUIViewModel::Previews& previews) {
    _items = previews;
    _carouselDisposable.Set(Rx::Disposable());
    if (auto* model = viewModel()) model->UpdateUnlockedIslandIds();
    _currentIslandId = currentIslandId;
    _currentSelectIndex = currentSelectIndex;
    // A missing picture shows the card's placeholder.
    Carousel::SpriteList pictures(_items.size());
    if (IslandSelectCarousel* carousel = islandSelectCarousel.Get()) {
        auto self = Engine::Ref<IslandSelectUIView>(this);
        _carouselDisposable.Set(carousel->Setup(pictures, _currentSelectIndex)
                                    .AsObservable()
                                    .Subscribe([self](int index) {
                                        if (auto* v = self.Get()) v->UpdateIslandInfo(index);
                                    }));
    }
    if (PageIndicator* dots = pageIndicator.Get()) dots->Setup(int(pictures.size()), 0);
    return true;
}

void IslandSelectUIView::UpdateIslandInfo(int index) {
    if (index < 0 || size_t(index) >= _items.size()) return;
    IslandSelectUIViewModel* model = viewModel();
    if (!model) return;
    const IslandPreviewItemData& item = _items[size_t(index)];
    _currentSelectIndex = index;
    _nameKey = item.GetNameKey();
    if (model->unlockedIslandIds.count(item.islandId)) {
        _descriptionShown = true;
        _enterShown = item.islandId != _currentIslandId && _isSynchronizeAnimFinish;
        _purchaseShown = false;
    } else {
        _descriptionShown = false;
        _enterShown = false;
        _purchaseShown = _isSynchronizeAnimFinish;
        _priceText = std::to_string(item.price);
    }
    _selectedIndex = index;
    if (PageIndicator* dots = pageIndicator.Get()) dots->Set(index);
    Events::AnalyticsEventExtension::Log(
        "slide_view", {{"slide_name", "slide_island_" + std::to_string(item.islandId)}});
}

Async::Task<> IslandSelectUIView::PlaySyncGemProductsAnim(bool isReconnect,
                                                          bool isSynchronizeAnimFinish) {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    IslandSelectUIViewModel* model = viewModel();
    if (!model) co_return;
    if (isSynchronizeAnimFinish) {
        if (model->isOfflineMode()) _isSynchronizeAnimFinish = false;
        UpdateIslandInfo(_currentIslandId - 1);
        co_return;
    }
    _isSynchronizeAnimFinish = false;
    const int oldIndex = _currentSelectIndex;
    bool otherError = false;
    std::exception_ptr error;
    try {
        co_await MainThread::WhenEnded(model->SyncUserStatus());
        if (!self.IsAlive()) co_return;
        model->UpdateUnlockedIslandIds();
        co_await MainThread::WhenEnded(model->SyncIslandStatus(_currentIslandId));
        if (!self.IsAlive()) co_return;
        co_await MainThread::WhenEnded(model->SynchronizeGemProducts());
        if (!self.IsAlive()) co_return;
        if (isReconnect) co_await MainThread::WhenEnded(WaitForIslandInit(_currentIslandId, oldIndex));
    } catch (...) {
        error = std::current_exception();
    }
    co_await MainThread::Switch();
    if (!self.IsAlive()) co_return;
    if (error) {
        otherError = !IsNetworkUnavailable(error);
        try {
            co_await MainThread::WhenEnded(model->HandleAPIError(error, isReconnect));
        } catch (...) {
        }
        co_await MainThread::Switch();
        if (!self.IsAlive()) co_return;
    }
    if (model->isOfflineMode() || otherError) {
        _isSynchronizeAnimFinish = otherError;
        UpdateIslandInfo(oldIndex);
        co_return;
    }
    _isSynchronizeAnimFinish = true;
    UpdateIslandInfo(_currentSelectIndex);
}

Rx::Observable<int> IslandSelectUIView::LoadIsland() {
    IslandSelectUIViewModel* model = viewModel();
    return model ? model->loadIslandEvent() : Rx::Empty<int>();
}

Rx::Observable<int> IslandSelectUIView::PlaySyncIslandAnim() {
    IslandSelectUIViewModel* model = viewModel();
    return model ? model->playSyncIslandAnimEvent() : Rx::Empty<int>();
}

void IslandSelectUIView::BecomeFocusedElement() {
    UIView::BecomeFocusedElement();
    Events::AnalyticsEventExtension::Log("page_view", {{"page_name", "total_island"}});
    if (PageIndicator* dots = pageIndicator.Get()) dots->UpdateIndicators();
}

void IslandSelectUIView::Start() {
    IslandSelectUIViewModel* model = viewModel();
    if (!model) return;
    auto self = Engine::Ref<IslandSelectUIView>(this);
    if (PageIndicator* dots = pageIndicator.Get())
        _wiring.Add(dots->IndicatorCellDidClick().Subscribe([self](int index) {
            IslandSelectUIView* v = self.Get();
            if (v && v->islandSelectCarousel.Get()) v->islandSelectCarousel.Get()->SetIndex(index);
        }));
}

void IslandSelectUIView::OnDestroy() {
    _carouselDisposable.Dispose();
    _wiring.Dispose();
    UIView::OnDestroy();
}

bool IslandSelectUIView::PopSelf() {
    auto stack = Navigation::CurrentNavigationStack(
        Navigation::StackElementRef<Navigation::IStackElement>(this));
    return stack && stack->Pop();
}

void IslandSelectUIView::OnNetworkError(const Rx::Error& error) {
    if (!IsNetworkUnavailable(error)) return;
    _isSynchronizeAnimFinish = false;
    UpdateIslandInfo(_currentSelectIndex);
}

void IslandSelectUIView::OnCloseClicked() { CloseAsync(); }

Async::Task<> IslandSelectUIView::CloseAsync() {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    IslandSelectUIViewModel* model = viewModel();
    if (!model) co_return;
    const int islandId = _currentIslandId;
    bool unlocked = co_await Rx::ToTask(model->CheckIfIslandIsUnlocked(islandId).First());
    co_await MainThread::WhenEnded(model->ShowLockedMessageInStageIfNeeded(unlocked));
    co_await MainThread::Switch();
    if (!self.IsAlive()) co_return;
    if (!unlocked) {
        UpdateIslandInfo(_currentSelectIndex);
        co_return;
    }
    PopSelf();
    model->PlaySyncIslandAnim(islandId);
}

void IslandSelectUIView::OnEnterClicked() {
    if (_entering) return;
    EnterAsync();
}

Async::Task<> IslandSelectUIView::EnterAsync() {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    IslandSelectUIViewModel* model = viewModel();
    if (!model || _selectedIndex < 0 || size_t(_selectedIndex) >= _items.size()) co_return;
    _entering = true;
    if (auto* carousel = islandSelectCarousel.Get()) carousel->ToggleFunction(false);
    const int islandId = _items[size_t(_selectedIndex)].islandId;
    std::exception_ptr error;
    bool entered = false;
    try {
        bool unlocked = co_await Rx::ToTask(model->CheckIfIslandIsUnlocked(islandId).First());
        co_await MainThread::WhenEnded(model->ShowLockedMessageInStageIfNeeded(unlocked));
        co_await MainThread::Switch();
        if (!self.IsAlive()) co_return;
        if (!unlocked) {
            UpdateIslandInfo(_selectedIndex);
        } else {
            co_await MainThread::WhenEnded(model->SyncIslandStatus(islandId));
            entered = true;
        }
    } catch (...) {
        error = std::current_exception();
    }
    co_await MainThread::Switch();
    if (!self.IsAlive()) co_return;
    if (entered) {
        model->PublishIslandWillChangeEvent();
        PopSelf();
        model->LoadIsland(islandId);
    }
    if (error) {
        OnNetworkError(error);
        model->CreateHandleAPIErrorObservable(error, true);
    }
    if (auto* carousel = islandSelectCarousel.Get()) carousel->ToggleFunction(true);
    _entering = false;
}

void IslandSelectUIView::OnPurchaseClicked() {
    // One purchase at a time: a second confirm must not send a second order.
    if (_purchasing) return;
    PurchaseAsync();
}

Async::Task<> IslandSelectUIView::PurchaseAsync() {
    auto self = Engine::Ref<IslandSelectUIView>(this);
    IslandSelectUIViewModel* model = viewModel();
    if (!model || _selectedIndex < 0 || size_t(_selectedIndex) >= _items.size()) co_return;
    _purchasing = true;
    if (auto* carousel = islandSelectCarousel.Get()) carousel->ToggleFunction(false);
    const IslandPreviewItemData item = _items[size_t(_selectedIndex)];
    Events::AnalyticsEventExtension::Log(
        "component_action", {{"type", "btn"},
                             {"user_action", "click"},
                             {"app_action", "island_build_" + std::to_string(item.islandId)},
                             {"location", "total_island"}});
    std::exception_ptr error;
    bool announced = false;
    try {
        bool confirmed = co_await Rx::ToTask(model->ShowConfirmPurchaseDialog(item.price).First());
        co_await MainThread::Switch();
        if (!self.IsAlive()) co_return;
        if (auto* carousel = islandSelectCarousel.Get()) carousel->ToggleFunction(true);
        if (confirmed) {
            co_await MainThread::WhenEnded(
                model->PurchaseIsland(item.islandId, item.productId, item.price));
            co_await MainThread::Switch();
            if (!self.IsAlive()) co_return;
            model->PublishIslandWillChangeEvent();
            announced = true;
            co_await MainThread::WhenEnded(
                Rx::Timer(kPopDelaySeconds, Rx::Scheduler::MainThreadIgnoreTimeScale()));
            if (!self.IsAlive()) co_return;
            PopSelf();
            co_await MainThread::WhenEnded(model->SyncUserStatus());
            co_await MainThread::WhenEnded(model->SyncIslandStatus(item.islandId));
            co_await MainThread::Switch();
            if (!self.IsAlive()) co_return;
            model->LoadIsland(item.islandId);
        }
    } catch (...) {
        error = std::current_exception();
    }
    co_await MainThread::Switch();
    if (!self.IsAlive()) co_return;
    if (error) {
        // The overlay opened on the announcement closes again: no island loads.
        if (announced) model->PublishIslandDidChangeEvent();
        OnNetworkError(error);
        Engine::Log::Warning("Purchase failed :\n" + Engine::Log::Describe(error));
        model->CreateHandleAPIErrorObservable(error, true);
        if (auto* carousel = islandSelectCarousel.Get()) carousel->ToggleFunction(true);
    }
    _purchasing = false;
}

}  // namespace Mirelo::IslandScene
