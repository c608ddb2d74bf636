// OutfitUIView: the outfit screen, pushed on the home screen's stack when the
// mascot is long-pressed. It shows one cell per outfit of the host's latest
// list (cells are made as needed and switched off, never destroyed, when a
// later list is shorter), marks the outfit in use, and closes itself (pops
// its stack) after the close button, an apply or an info request. It is off
// (IsFeatureOn false) until the host has sent a list.
#pragma once

#include <memory>
#include <vector>

#include "home/outfit/outfit_cell.h"
#include "home/outfit/outfit_ui_view_model.h"
#include "ui/views/ui_view.h"

namespace Assets {
class ObjectTemplate;
}
namespace UiKit {
class Image;
}
namespace Mirelo {
class ZtButton;
class ZtText;
}  // namespace Mirelo

namespace Mirelo::HomeScene {

class OutfitUIView : public Utility::UIView<OutfitUIViewModel> {
  public:
    // Scene settings.
    Engine::Ref<ZtButton> btnClose;
    Engine::Ref<UiKit::Image> imageDim;
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<ZtText> textPageTitle;
    Engine::Ref<Engine::Transform> cellRoot;
    // Carries an OutfitCell on its root.
    std::shared_ptr<Assets::ObjectTemplate> cellTemplate;

    bool IsFeatureOn() const { return _isFeatureOn; }
    const std::vector<Engine::Ref<OutfitCell>>& outfitCells() const { return _outfitCells; }

    void SetOutfits(const OutfitUIViewModel::OutfitList& outfits);
    void LoadOutfitCell(int count);

    void BecomeFocusedElement() override;
    void UpdateUI() override;

    void Start() override;

  private:
    void PopSelf();

    std::vector<Engine::Ref<OutfitCell>> _outfitCells;
    bool _isFeatureOn = false;
};

}  // namespace Mirelo::HomeScene
