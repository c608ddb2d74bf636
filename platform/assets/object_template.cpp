/*
 * Loading checks the engine's registry and keeps only the template's key, not the template, so
 * every Instantiate passes that name to the engine for a new lookup.
 */
#include "platform/assets/object_template.h"

#include "platform/engine/object.h"
#include "platform/engine/template_registry.h"

namespace Assets {

Engine::GameObject& ObjectTemplate::Instantiate(Engine::Transform* parent) const {
    return Engine::Object::Instantiate(_name, parent);
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::LoadAsset(const AssetSource& source) {
    if (!Engine::TemplateRegistry::IsRegistered(source.mainKey))
        throw AssetNotFoundError(source.key, "no object template is registered under it");
    return std::make_shared<ObjectTemplate>(source.mainKey);
}

}  // namespace Assets
