// OutfitScreen: builds the outfit screen on an object of the home scene: an
// overlay canvas (hidden until the screen is pushed) with the dim, the panel,
// the title, the close button and a column of cells, and registers the cell
// template "HomeScene/OutfitCell" (preview, name, lock and unlock groups,
// apply and info buttons; previews "mascot_outfit_{id}" of the general sheet
// for ids 0 to kPreviewCount - 1).
#pragma once

namespace Engine {
class GameObject;
}

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::HomeScene {

class OutfitUIView;
class OutfitUIViewModel;

struct OutfitScreen {
    OutfitScreen() = delete;

    static constexpr const char* kCellTemplate = "HomeScene/OutfitCell";
    static constexpr int kPreviewCount = 3;

    struct Parts {
        OutfitUIViewModel* viewModel = nullptr;
        OutfitUIView* view = nullptr;
    };

    // The cells take their services from `container` (the process-wide one
    // when null, looked up when a cell is made), which must outlive them.
    static void RegisterCellTemplate(DIContainer* container = nullptr);
    static void UnregisterCellTemplate();
    static Parts Build(Engine::GameObject& root, DIContainer& container);
};

}  // namespace Mirelo::HomeScene
