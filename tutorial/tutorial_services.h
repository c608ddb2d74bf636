// TutorialServices: how the tutorial engine joins the service container.
// The engine is built by the container as TutorialManager and is also handed
// out, as the same instance, under the interface start-up asks for, and
// behind the home and island screens' tutorial launchers. The tutorial tools' object
// templates are registered with it.
//
//   TutorialServices::Provide();   // before the process-wide container is first read
#pragma once

#include <memory>

#include "core/container/di_container.h"
#include "core/startup/i_tutorial_manager.h"
#include "island/screens/i_island_tutorial_launcher.h"
#include "tutorial/home_tutorial_launcher.h"
#include "tutorial/island_tutorial_launcher.h"
#include "tutorial/tools/share_tooltips.h"
#include "tutorial/tutorial_manager.h"

namespace Mirelo::Tutorial {

struct TutorialServices {
    TutorialServices() = delete;

    static void Register(DIContainer& container) {
        Tools::ShareTooltips::Register(&container);
        container.Register<TutorialManager>([] { return std::make_shared<TutorialManager>(); });
        container.Register<HomeScene::IHomeTutorialLauncher>([&container] {
            return std::make_shared<HomeTutorialLauncher>(*container.GetObject<TutorialManager>(),
                                                          &container);
        });
        container.Register<IslandScene::IIslandTutorialLauncher>([&container] {
            return std::make_shared<IslandTutorialLauncher>(*container.GetObject<TutorialManager>(),
                                                            &container);
        });
        container.Register<ITutorialManager>([&container] {
            // Not owned: the container keeps the instance under its own type.
            return std::shared_ptr<ITutorialManager>(std::shared_ptr<void>(),
                                                     container.GetObject<TutorialManager>());
        });
    }

    // Hands Register to the process-wide container's set-up; false (logged)
    // when it was provided already or the container is set up.
    static bool Provide() {
        return DIContainer::ProvideRegistration(
            DIContainer::ExternalService::TutorialManager,
            [](DIContainer& container) { Register(container); });
    }
};

}  // namespace Mirelo::Tutorial
