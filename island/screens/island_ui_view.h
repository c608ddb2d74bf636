// IslandUIView: the root screen of the Island scene. At its start it opens its
// own stack on the global back-navigation stack and loads the user's current
// island; each time an island has loaded (its content and UI sheet, then
// 0.3 s of game time while it is put in the scene) the scene is reported
// ready and "IslandDidChange" goes on the bus. The back key never removes it.
// Gaining focus opens it once an island is ready; losing focus, covered or
// popped, closes it.
#pragma once

#include "island/screens/island_ui_view_model.h"
#include "platform/rx/serial_disposable.h"
#include "ui/navigation/i_stack_root_element.h"
#include "ui/views/ui_view.h"

namespace Mirelo::IslandScene {

class IslandUIView : public Utility::UIView<IslandUIViewModel>,
                     public Navigation::IStackRootElement {
  public:
    // Game seconds between the island's content and the scene's ready.
    static constexpr double kBuildSeconds = 0.3;

    void Start() override;
    void OnDestroy() override;

    bool CanBePopped() override { return false; }
    void PrepareForPopping() override {}
    void BecomeFocusedElement() override;
    void ResignFocus(bool isPopped) override;

    // Loads the user's current island again (after the island select screen
    // has changed it); the last load still running is dropped.
    void LoadIsland();
    // An island has been loaded and put in the scene.
    bool isIslandReady() const { return _isIslandReady; }

  private:
    void IslandDidLoad();

    bool _isIslandReady = false;
    Rx::SerialDisposable _loading;
};

}  // namespace Mirelo::IslandScene
