// Singleton<T>: the base of scene components of which the module expects
// exactly one per type (T is the derived component itself), found by type:
//
//   class GameManager : public Singleton<GameManager> { ... };
//   if (GameManager* gm = GameManager::instance()) ...
//
// The instance is looked up in the loaded scenes on first read and cached;
// while none exists every read searches again and logs a warning. A second
// component of the same type is neither detected nor destroyed. Main thread
// only.
#pragma once

#include <string>

#include "foundation/global/type_name.h"
#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"

template <class T>
class Singleton : public Engine::Component {
  public:
    // The cached instance, or the first active T in the loaded scenes (then
    // cached); none, with a warning, when there is none. A cached instance
    // whose object was destroyed counts as absent. Without a runtime there is
    // no scene to search: none, with the same warning.
    static T* instance() {
        if (T* cached = _instance.Get()) return cached;
        T* found = nullptr;
        if (Engine::Runtime::TryCurrent()) found = Engine::World::Current().FindObjectOfType<T>();
        _instance = found;
        if (!found)
            Engine::Log::Warning("An instance of " + TypeName<T>() +
                                 " is needed in the scene, but there is none.");
        return found;
    }

    // Whether an instance is cached; never searches.
    static bool isExist() { return _instance.IsAlive(); }

    // Scene setting: when set, the object survives the unloading of its scene.
    bool isPersistant() const { return _isPersistant; }
    void SetIsPersistant(bool value) { _isPersistant = value; }

    // Applies the persistence flag only; the component does not register
    // itself. A subclass that overrides Awake calls Singleton<T>::Awake().
    void Awake() override {
        if (_isPersistant) Engine::Object::DontDestroyOnLoad(&gameObject());
    }

  protected:
    Singleton() = default;

  private:
    static inline Engine::Ref<T> _instance;
    bool _isPersistant = false;
};
