#include "island/screens/island_ui_view.h"

#include <memory>

#include "platform/engine/log.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"

namespace Mirelo::IslandScene {

void IslandUIView::Start() {
    Navigation::NavigationStack::Default().Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(this));
    LoadIsland();
}

void IslandUIView::OnDestroy() {
    _loading.Dispose();
    UIView::OnDestroy();
}

void IslandUIView::LoadIsland() {
    IslandUIViewModel* model = viewModel();
    if (!model) return;
    _isIslandReady = false;
    auto self = Engine::Ref<IslandUIView>(this);
    // An island store that gives no island still lets the scene be shown.
    auto loaded = std::make_shared<bool>(false);
    auto done = [self, loaded] {
        if (*loaded) return;
        *loaded = true;
        if (IslandUIView* view = self.Get()) view->IslandDidLoad();
    };
    Rx::Observable<IslandManager::IslandRef> load;
    try {
        load = model->LoadCurrentIsland();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandUIView :] loading the island");
        load = Rx::Empty<IslandManager::IslandRef>();
    }
    _loading.Set(load.Take(1)
                     .Delay(kBuildSeconds)
                     .Subscribe([done](const IslandManager::IslandRef&) { done(); },
                                [done](const Rx::Error& error) {
                                    Engine::Log::Exception(error, "[IslandUIView :] island load");
                                    done();
                                },
                                [done] { done(); }));
}

void IslandUIView::IslandDidLoad() {
    _isIslandReady = true;
    IslandUIViewModel* model = viewModel();
    if (!model) return;
    model->PublishSceneReady();
    model->PublishIslandDidChangeEvent();
}

void IslandUIView::BecomeFocusedElement() {
    if (_isIslandReady && !isViewOpened()) Open();
}

void IslandUIView::ResignFocus(bool) {
    if (isViewOpened()) Close();
}

}  // namespace Mirelo::IslandScene
