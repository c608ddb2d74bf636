// Button: a plain clickable UI element. A click on its object (a release
// inside the object that was pressed, see event_system.h) is published on
// its click stream while the button is interactable.
#pragma once

#include "platform/engine/component.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "platform/uikit/event_handlers.h"

namespace UiKit {

class Button : public Engine::Component, public IPointerClickHandler {
  public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }

    // One unit per click; no replay. Subscribers run inside the click.
    Rx::Observable<Rx::Unit> OnClickAsObservable() const { return _onClick.AsObservable(); }

    void OnPointerClick(PointerEventData& eventData) override;

  private:
    Rx::Subject<Rx::Unit> _onClick;
    bool _interactable = true;
};

}  // namespace UiKit
