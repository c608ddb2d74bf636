// The island screen's side of the island select screen: the switch-island
// button opens it on the island shown, an island entered there is loaded
// here, and a select screen closed without a change plays that island's sync.
// The button's label, the island's name, follows the text direction.
#include "island/screens/island_select_ui_view.h"
#include "island/screens/island_ui_view.h"
#include "platform/engine/log.h"
#include "ui/navigation/stack_root_element_extensions.h"

namespace Mirelo::IslandScene {

void IslandUIView::AttachIslandSelect() {
    auto self = Engine::Ref<IslandUIView>(this);
    if (ZtTextButton* button = btnSwitchIsland.Get())
        _disposables.Add(
            button->ThrottledClick().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                if (IslandUIView* view = self.Get()) view->OpenIslandSelect();
            }));
    IslandSelectUIView* select = islandSelectUIView.Get();
    if (!select) return;
    _disposables.Add(select->LoadIsland().ObserveOnMainThread().Subscribe([self](int islandId) {
        if (IslandUIView* view = self.Get()) view->LoadIsland(islandId);
    }));
    _disposables.Add(
        select->PlaySyncIslandAnim().ObserveOnMainThread().Subscribe([self](int islandId) {
            IslandUIView* view = self.Get();
            if (!view) return;
            view->_disposables.Add(view->PlaySyncIslandAnim(islandId).Take(1).Subscribe(
                [](const Rx::Unit&) {},
                [](const Rx::Error& error) {
                    Engine::Log::Exception(error, "[IslandUIView :] island select sync");
                }));
        }));
}

void IslandUIView::OpenIslandSelect() {
    IslandUIViewModel* model = viewModel();
    IslandSelectUIView* select = islandSelectUIView.Get();
    if (!model || !select) return;
    // Before the island's first sync there may be no record yet: the island
    // on screen is the current one then.
    int islandId = _lastLoadIslandId;
    if (const Record record = model->IslandStatus().Value()) islandId = record->islandId;
    if (islandId <= 0) islandId = model->CurrentIslandId();
    auto self = Engine::Ref<IslandUIView>(this);
    _islandSelectOpening.Set(
        select->WaitForIslandInit(islandId, islandId - 1)
            .ObserveOnMainThread()
            .Take(1)
            .Subscribe(
                [self](const Rx::Unit&) {
                    IslandUIView* view = self.Get();
                    IslandSelectUIView* s = view ? view->islandSelectUIView.Get() : nullptr;
                    IslandUIViewModel* m = view ? view->viewModel() : nullptr;
                    if (!s || !m) return;
                    Navigation::StackRootElementExtensions::Push(
                        Navigation::StackElementRef<Navigation::IStackRootElement>(view),
                        Navigation::StackElementRef<Navigation::IStackElement>(s));
                    view->CloseSyncIndicator();
                    s->PlaySyncGemProductsAnim(false, m->isOfflineMode())
                        .ContinueWith([](const Async::Task<>& done) {
                            if (auto error = done.Error())
                                Engine::Log::Exception(error,
                                                       "[IslandUIView :] island select sync");
                        });
                },
                [](const Rx::Error& error) {
                    Engine::Log::Exception(error, "[IslandUIView :] island select");
                }));
}

void IslandUIView::UpdateRTLLayout() {
    ZtText* name = textIslandName.Get();
    Engine::Transform* icon = imageLocationTransform.Get();
    if (!name || !icon) return;
    Engine::Transform& label = name->transform();
    if (icon->parent() != label.parent()) return;
    const bool iconFirstNow = icon->GetSiblingIndex() < label.GetSiblingIndex();
    if (!_locationIconFirst) _locationIconFirst = iconFirstNow;
    bool rtl = false;
    try {
        if (IslandUIViewModel* model = viewModel()) rtl = model->IsRTLLanguage();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandUIView :] language");
    }
    // Set from the direction, not toggled, however often the screen opens.
    const bool iconFirst = rtl ? !*_locationIconFirst : *_locationIconFirst;
    if (iconFirst == iconFirstNow) return;
    const int a = icon->GetSiblingIndex();
    const int b = label.GetSiblingIndex();
    icon->SetSiblingIndex(b);
    label.SetSiblingIndex(a);
}

}  // namespace Mirelo::IslandScene
