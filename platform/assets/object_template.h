// ObjectTemplate: an object template of the engine's template registry
// (platform/engine/template_registry.h), as an asset. Loading one by key (or
// as a resource by path) finds the template registered under that key; there
// is no file behind it. Content records name their templates by key, e.g.
// IslandData's islandPrefab.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/asset_loaders.h"
#include "platform/engine/fwd.h"

namespace Assets {

class ObjectTemplate {
  public:
    explicit ObjectTemplate(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }

    // A new instance under `parent` (a root of the active scene when null).
    // Throws Engine::TemplateNotFoundError when the template was unregistered
    // since it was loaded.
    Engine::GameObject& Instantiate(Engine::Transform* parent = nullptr) const;

    // AssetNotFoundError when no template is registered under the key.
    static std::shared_ptr<ObjectTemplate> LoadAsset(const AssetSource& source);
    static constexpr LoaderOptions AssetLoaderOptions{.needsFile = false};

  private:
    std::string _name;
};

}  // namespace Assets
