/*
 * Turns a resource path into a live instance, either at once or from a task posted to the main
 * thread. Both routes share one lookup that logs a missing template and returns null; the direct
 * call passes the null on, while the stream completes without a value.
 */
#include "ui/views/prefab_loader.h"

#include <memory>

#include "platform/assets/object_template.h"
#include "platform/assets/resources.h"
#include "platform/engine/log.h"
#include "platform/rx/scheduler.h"

namespace Tavrinex::Navigation {

namespace {

std::shared_ptr<Assets::ObjectTemplate> FindTemplate(const std::string& path) {
    auto found = Assets::Resources::Load<Assets::ObjectTemplate>(path);
    if (!found) Engine::Log::Error("Prefab at " + path + " not exist, please check!!");
    return found;
}

}  // namespace

Engine::GameObject* PrefabLoader::LoadPrefab(const std::string& path) {
    auto found = FindTemplate(path);
    return found ? &found->Instantiate() : nullptr;
}

Rx::Observable<Engine::Ref<Engine::GameObject>> PrefabLoader::LoadPrefabAsync(
    const std::string& path) {
    return Rx::Create<Engine::Ref<Engine::GameObject>>(
        [path](const Rx::Observer<Engine::Ref<Engine::GameObject>>& observer) {
            // Each subscription posts its own task, so two subscribers get two instances. Path and
            // observer are captured by value because the task can run after this call has
            // returned.
            return Rx::Scheduler::PostToMainThread([path, observer] {
                try {
                    if (auto found = FindTemplate(path))
                        observer.OnNext(Engine::Ref<Engine::GameObject>(found->Instantiate()));
                    observer.OnCompleted();
                } catch (...) {
                    observer.OnError(std::current_exception());
                }
            });
        });
}

// The search stops before the first '<', so a "::" among the template arguments is not taken for
// the last qualifier. For "A::B<C::D>" it sees "A::B", finds 1 and cuts from 3.
std::string PrefabLoader::ShortName(std::string_view typeName) {
    // "A::B<C::D>" is "B<C::D>".
    size_t at = typeName.substr(0, typeName.find('<')).rfind("::");
    return std::string(at == std::string_view::npos ? typeName : typeName.substr(at + 2));
}

void PrefabLoader::LogMissingComponent(const std::string& path, const std::string& component) {
    Engine::Log::Error("Prefab at " + path + " has no " + component +
                       " component, the object is destroyed");
}

}  // namespace Tavrinex::Navigation
