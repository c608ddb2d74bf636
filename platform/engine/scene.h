// Scene: a named set of root game objects. Scenes are made by the world,
// from registered builders (scene_registry.h) or empty by code, and owned by
// it; hold a Ref<Scene> (handle()) across frames. A scene's objects get their
// life-cycle callbacks only once it is loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace Engine {

class Scene final : public Object {
  public:
    ~Scene() override;

    const std::string& name() const { return _name; }
    // False while its builder runs and once it has been unloaded.
    bool isLoaded() const { return _loaded; }
    // The scene that keeps objects across every load and unload.
    bool isDontDestroyOnLoad() const { return _dontDestroyOnLoad; }
    Ref<Scene> handle() { return Ref<Scene>(this); }

    // Roots in sibling order.
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(_roots.size()); }

    // A new root object of this scene, whatever scene is active.
    GameObject& CreateGameObject(std::string name = "GameObject");

    World& world() const { return *_world; }
    std::string DebugName() const override;

  private:
    friend class World;
    friend class GameObject;
    friend class Transform;

    Scene(World& world, std::string name);

    World* _world;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    bool _loaded = false;
    bool _unloading = false;
    bool _dontDestroyOnLoad = false;
};

}  // namespace Engine
