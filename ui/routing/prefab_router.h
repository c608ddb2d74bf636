// PrefabRouter: a router whose view is made from the object template at
// viewReourcePath, once. The stored view is handed back even after it has
// been destroyed (a handle that tests dead), so a router never makes a
// second view.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/object.h"
#include "ui/routing/router.h"
#include "ui/views/prefab_loader.h"

namespace Tavrinex::Navigation {

template <class T, class V, class TR>
class PrefabRouter : public Router<T, V, TR> {
  public:
    // The resource path of the view's template.
    virtual std::string viewReourcePath() const = 0;

  protected:
    using Router<T, V, TR>::Router;

  public:
    Engine::Ref<T> GetView() override {
        const std::string path = viewReourcePath();
        if (path.empty()) throw std::runtime_error("View reource null");
        if (!this->_view.id().IsNull()) return this->_view;
        Engine::GameObject* instance = PrefabLoader::LoadPrefab(path);
        if (!instance) throw std::runtime_error("Can not make the view from " + path);
        T* view = instance->GetComponent<T>();
        if (!view) {
            Engine::Object::Destroy(instance);
            throw std::runtime_error("The view at " + path + " has no " + Engine::TypeName<T>() +
                                     " component");
        }
        this->_view = view;
        this->PrepareView(*view);
        return this->_view;
    }
};

}  // namespace Tavrinex::Navigation
