// CollectionInhabitantUIView: the inhabitant detail page, pushed by the
// collection page. It shows one inhabitant (portrait, name and description
// once unlocked; a tinted silhouette and a placeholder before), pages through
// the island's inhabitants with buttons or horizontal swipes, and shares a
// round picture of the portrait. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "island/screens/collection_inhabitant_ui_view_model.h"
#include "platform/engine/ref.h"
#include "platform/input/event.h"
#include "platform/rx/subject.h"
#include "platform/uikit/image.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/zt_text.h"
#include "ui/views/page_event_tracking_ui_view.h"

namespace Mirelo::IslandScene {

class IslandCameraController;

class CollectionInhabitantUIView
    : public Utility::PageEventTrackingUIView<CollectionInhabitantUIViewModel> {
  public:
    std::string pageName() const override { return "island_inhabitant"; }

    // Scene references.
    Engine::Ref<ZtText> textName;
    Engine::Ref<Engine::GameObject> rootDescription;
    Engine::Ref<ZtText> textDescription;
    Engine::Ref<ZtText> textPlaceholder;
    Engine::Ref<ZtButton> btnClose;
    Engine::Ref<ZtButton> btnPrev;
    Engine::Ref<ZtButton> btnNext;
    Engine::Ref<ZtButton> btnShare;
    Engine::Ref<UiKit::Image> imageInhabitantBackground;
    Engine::Ref<UiKit::Image> imageInhabitant;
    Engine::Ref<UiKit::Image> descriptionBackground;
    Engine::Ref<UiKit::Image> descriptionHandle;
    Engine::Ref<IslandCameraController> islandCameraController;
    std::shared_ptr<Gfx::Material> tintMaterial;

    void Init(std::vector<InhabitantItemRef> inhabitantList, int initInhabitantId);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void ResignFocus(bool isPopped) override;
    void UpdateUI() override;

    void SetInhabitant(const CollectionListGroupInhabitantItemData& record);
    void OnSwipe(Engine::Vector2 screenDelta);
    void Share();

  private:
    Rx::Subject<Rx::Unit> _swipeRightSubject;
    Rx::Subject<Rx::Unit> _swipeLeftSubject;
    Input::Subscription _fingerSwipe;
    Rx::CompositeDisposable _shares;
};

}  // namespace Mirelo::IslandScene
