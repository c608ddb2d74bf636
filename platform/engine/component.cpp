#include "platform/engine/component.h"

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

std::string Component::DebugName() const {
    std::string text = TypeName(typeid(*this));
    if (_gameObject) text += " on '" + _gameObject->name() + "'";
    return text;
}

}  // namespace Engine
