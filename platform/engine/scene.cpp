/*
 * Holds a scene's root objects and passes creation on to the world.
 */
#include "platform/engine/scene.h"

#include "platform/engine/world.h"

namespace Engine {

Scene::Scene(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

Scene::~Scene() {
    // Destroys the roots while the scene's other members still exist.
    _roots.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    // The pointers are borrowed and stay valid only while the scene keeps those roots.
    for (const auto& r : _roots)
        out.push_back(r.get());
    return out;
}

GameObject& Scene::CreateGameObject(std::string name) {
    _world->CheckMainThread("Scene::CreateGameObject");
    return _world->CreateObject(std::move(name), nullptr, this, nullptr, 0);
}

std::string Scene::DebugName() const {
    return "Scene '" + _name + "'";
}

}  // namespace Engine
