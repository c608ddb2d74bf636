/*
 * Hands each change to the scene graph, such as creating, activating or attaching, to the world
 * that the object belongs to, so the object itself holds the results but doesn't carry out the
 * change. Only the teardown of its children and components is done here.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace Engine {

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go while this object's fields are still intact,
    // components last to first, so a destructor may still read its object.
    _children.clear();
    // Popping from the back fixes the order, which clear() leaves unspecified; the transform at
    // index 0 goes last.
    while (!_components.empty())
        _components.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    // A parent decides the world; the current world is used only for a root.
    World& world = parent ? parent->world() : World::Current();
    return world.CreateGameObject(std::move(name), parent);
}

GameObject& GameObject::CreateWithTransform(std::string name, Transform* parent,
                                            std::unique_ptr<Transform> transform,
                                            uint8_t callbacks) {
    World& world = parent ? parent->world() : World::Current();
    return world.CreateGameObject(std::move(name), parent, std::move(transform), callbacks);
}

void GameObject::SetActive(bool value) {
    _world->SetObjectActive(*this, value);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, uint8_t callbacks) {
    _world->AttachComponent(*this, std::move(component), callbacks);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform, uint8_t callbacks) {
    _world->ReplaceTransform(*this, std::move(transform), callbacks);
}

std::string GameObject::DebugName() const {
    return "GameObject '" + _name + "'";
}

}  // namespace Engine
