/*
 * Ties a disposable to a scene object through one holder component, found or added on demand; the
 * component overload ends in the object overload.
 */
#include "platform/rx/add_to.h"

namespace Rx {

const Disposable& AddTo(const Disposable& disposable, Engine::GameObject& object) {
    if (!object.IsAlive() || object.isPendingDestroy()) {
        disposable.Dispose();
        return disposable;
    }
    auto* holder = object.GetComponent<DisposeOnDestroy>();
    if (!holder) holder = &object.AddComponent<DisposeOnDestroy>();
    holder->Add(disposable);
    return disposable;
}

const Disposable& AddTo(const Disposable& disposable, Engine::Component& component) {
    // Checked first, so that gameObject() is asked only of a live component.
    if (!component.IsAlive()) {
        disposable.Dispose();
        return disposable;
    }
    return AddTo(disposable, component.gameObject());
}

}  // namespace Rx
