// InhabitantsController: the Island scene's keeper of the inhabitants of the
// loaded island template. It shows exactly the inhabitants the island record
// has unlocked, and while enabled turns a finger tap on a figure (a ray from
// the main camera through the tap, against the scene's 2D colliders; taps on
// the UI are ignored) into the figure's jump. Main thread only.
#pragma once

#include <map>

#include "foundation/save_system/island_save_data.h"
#include "island/world/inhabitant_view.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/scene/fwd.h"
#include "platform/input/event.h"
#include "platform/input/fwd.h"

namespace Mirelo::IslandScene {

class InhabitantsController : public Engine::Component {
  public:
    // Rebuilds the index of the inhabitant views of the loaded scenes that
    // are active (inactive ones are not found). A second view of one
    // inhabitant is a content fault: logged, and the first one kept.
    void Init();
    InhabitantView* GetInhabitantView(int inhabitantId) const;
    // Every figure hidden without a record; else each inhabitant's figures
    // shown exactly when the record has it unlocked.
    void UpdateInhabitantViews(const SaveSystem::IslandSaveData* islandStatus);
    void DisableAllViews();
    void HandleFingerTap(const Input::Finger& finger);

    void OnEnable() override;
    void OnDisable() override;

  private:
    Gfx::Camera* MainCamera();

    std::map<int, Engine::Ref<InhabitantView>> _inhabitantViews;
    Engine::Ref<Gfx::Camera> _mainCamera;
    Input::Subscription _tapSubscription;
};

}  // namespace Mirelo::IslandScene
