// FindObjectRouter: a router whose view already lives in a loaded scene
// (the first active T found there). A view that has been destroyed since is
// looked up again.
#pragma once

#include <memory>
#include <stdexcept>

#include "platform/engine/world.h"
#include "ui/routing/router.h"

namespace Tavrinex::Navigation {

template <class T, class V, class TR>
class FindObjectRouter : public Router<T, V, TR> {
  protected:
    using Router<T, V, TR>::Router;

  public:
    Engine::Ref<T> GetView() override {
        if (this->_view.IsAlive()) return this->_view;
        T* found = Engine::FindObjectOfType<T>();
        if (!found) throw std::runtime_error("Can not find view");
        this->_view = found;
        this->PrepareView(*found);
        return this->_view;
    }
};

}  // namespace Tavrinex::Navigation
