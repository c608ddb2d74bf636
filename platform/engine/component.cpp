/*
 * Forwards a component's requests to its game object, world and runtime services. The transform,
 * world and name accessors need an attached game object; the other methods cope without one.
 * Routines are started under the component's key, which StopAllRoutines passes again to stop them
 * together.
 */
#include "platform/engine/component.h"

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}

World& Component::world() const {
    return _gameObject->world();
}

const std::string& Component::name() const {
    return _gameObject->name();
}

void Component::SetEnabled(bool value) {
    if (_gameObject)
        _gameObject->world().SetComponentEnabled(*this, value);
    else
        _enabled = value;
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && World::IsLive(*_gameObject);
}

Async::RoutineHandle Component::StartRoutine(Async::Routine routine) {
    // _enabled isn't consulted: a disabled component on a live game object can still start
    // routines.
    if (!_gameObject || _destroyed || !World::IsLive(*_gameObject)) {
        Log::Error("StartRoutine: the routine of " + DebugName() +
                   " couldn't be started because its game object is not active.");
        return {};
    }
    Ref<Component> self(this);
    return world()._runtime->Service<Async::RoutineRunner>().Start(
        std::move(routine), key(), [self] {
            // Looked up afresh on each check, since the component may be gone while its routine is
            // pending.
            Component* c = self.Get();
            return c && World::IsLive(*c->_gameObject);
        });
}

void Component::StopRoutine(Async::RoutineHandle handle) {
    if (!_gameObject) return;
    // Without a runner there is no routine to stop, so a missing service is simply skipped.
    if (auto* runner = world()._runtime->FindService<Async::RoutineRunner>()) runner->Stop(handle);
}

void Component::StopAllRoutines() {
    if (!_gameObject) return;
    if (auto* runner = world()._runtime->FindService<Async::RoutineRunner>())
        runner->StopAll(key());
}

std::string Component::DebugName() const {
    std::string text = TypeName(typeid(*this));
    if (_gameObject) text += " on '" + _gameObject->name() + "'";
    return text;
}

}  // namespace Engine
