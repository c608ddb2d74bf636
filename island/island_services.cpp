/*
 * Gives the service container a factory for each of three island managers. Provide passes the
 * Register functions to the container's static set-up as plain pointers; when one is run with a
 * container, it stores a lambda that builds the manager as a shared object with that same
 * container. The lambdas hold the container by reference, so it has to outlive them.
 */
#include "island/island_services.h"

#include <memory>

#include "core/container/di_container.h"
#include "island/services/building_manager.h"
#include "island/services/inhabitant_manager.h"
#include "island/story/story_manager.h"
#include "island/story/story_nodes.h"

namespace Mirelo::IslandScene {

void IslandServices::RegisterBuildingManager(DIContainer& container) {
    container.Register<BuildingManager>(
        [&container] { return std::make_shared<BuildingManager>(container); });
}

void IslandServices::RegisterInhabitantManager(DIContainer& container) {
    container.Register<InhabitantManager>(
        [&container] { return std::make_shared<InhabitantManager>(container); });
}

void IslandServices::RegisterStoryManager(DIContainer& container) {
    container.Register<StoryManager>(
        [&container] { return std::make_shared<StoryManager>(container); });
}

bool IslandServices::Provide() {
    // Island content names these node classes; they must be known before it loads.
    StoryEditor::StoryNodes::Register();
    // `&=` does not short-circuit, so one refused registration turns the result false while the
    // later ones are still offered.
    bool provided = true;
    provided &= DIContainer::ProvideRegistration(DIContainer::ExternalService::BuildingManager,
                                                 &RegisterBuildingManager);
    provided &= DIContainer::ProvideRegistration(DIContainer::ExternalService::InhabitantManager,
                                                 &RegisterInhabitantManager);
    provided &= DIContainer::ProvideRegistration(DIContainer::ExternalService::StoryManager,
                                                 &RegisterStoryManager);
    return provided;
}

}  // namespace Mirelo::IslandScene
