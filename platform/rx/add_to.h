// Tying subscriptions to a scene object's life: AddTo(disposable, object)
// disposes the disposable when the object is destroyed. AddTo(disposable,
// component) ties it to the component's object. (A component that wants its
// own life holds a CompositeDisposable member: the bag disposes itself when
// the component is destroyed.)
//
// The first AddTo on an object adds one DisposeOnDestroy component to it;
// later ones share it. Its bag is disposed in OnDestroy, and also when the
// component itself goes, so an object destroyed before it was ever live
// (whose components never woke, so get no OnDestroy) still releases them. An
// object already destroyed or marked for destruction disposes the disposable
// at once. Main thread only, like everything that touches scene objects.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/disposable.h"

namespace Rx {

class DisposeOnDestroy final : public Engine::Component {
  public:
    void Add(Disposable d) { _bag.Add(std::move(d)); }
    void OnDestroy() override { _bag.Dispose(); }
    size_t Count() const { return _bag.Count(); }

  private:
    CompositeDisposable _bag;
};

const Disposable& AddTo(const Disposable& disposable, Engine::GameObject& object);
const Disposable& AddTo(const Disposable& disposable, Engine::Component& component);

}  // namespace Rx
