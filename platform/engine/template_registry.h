// TemplateRegistry: object templates by name, for the whole process. A
// template's builder fills a fresh root object (named after the template)
// with components and children; Instantiate places the result. While the
// builder runs the root is in no scene, so nothing wakes until it is placed.
// Objects the builder makes belong under the root (GameObject::Create(name,
// &root.transform())); one made without a parent lands in the active scene.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/fwd.h"
#include "platform/engine/named_registry.h"

namespace Engine {

// Thrown by Instantiate for a name with no registered template.
class TemplateNotFoundError : public std::runtime_error {
  public:
    explicit TemplateNotFoundError(std::string_view name)
        : std::runtime_error("No object template is registered under the name '" +
                             std::string(name) + "'.") {}
};

class TemplateRegistry
    : public NamedRegistry<std::function<void(GameObject& root)>, TemplateRegistry> {};

}  // namespace Engine
