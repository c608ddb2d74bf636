// IslandShareTrigger: the island's snapshot-share tap target (a 2D collider on
// its object), offered once per island when its target building reaches
// `showLevel` and no story waits to start.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"

namespace Mirelo::IslandScene {

class BuildingView;

class IslandShareTrigger : public Engine::Component {
  public:
    Engine::Ref<BuildingView> targetBuilding;
    int showLevel = 0;

    Rx::Observable<Rx::Unit> OnClickEvent() const { return _onClickEvent; }
    void OnClick() { _onClickEvent.OnNext(Rx::unit); }
    void SetTriggerEnable(bool enable);

  private:
    Rx::Subject<Rx::Unit> _onClickEvent;
};

}  // namespace Mirelo::IslandScene
