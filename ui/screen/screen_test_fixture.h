// Test fixture of the screen metrics: the host-link fixture (a runtime on a
// manual clock and the host's bridge), a container holding the bridge and a
// bound ScreenAspectManager, and helpers that set the screen, send device
// information as the host does, and make cameras.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/gfx/scene/camera.h"
#include "platform/input/touch.h"
#include "platform/uikit/ui_system.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::Testing {

struct ScreenFixture : BridgeFixture {
    DIContainer container;

    // Binds at once, as start-up does; `bind` false leaves it unbound.
    explicit ScreenFixture(bool bind = true) {
        container.Add<Bridge::BridgeHolder>(
            std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
        ScreenAspectManager::Register(container);
        SetScreen(1080, 2340, 480);
        if (bind) screen().BindCallbacks();
    }

    ScreenAspectManager& screen() { return *container.GetObject<ScreenAspectManager>(); }

    // The engine's screen in pixels and its density (0: unknown).
    void SetScreen(int width, int height, float dpi) {
        UiKit::UiSystem::Current().SetScreenSize(width, height);
        Input::Touch::Current().source().SetScreen({width, height, dpi});
    }

    // The host sends device information from a thread of its own; one frame
    // brings it to the main thread.
    void SendDeviceInfo(const Bridge::Client::DeviceInfo& info) {
        OnHostThread([&] { client().SetDeviceInfo(info); });
        Frame();
    }

    static Gfx::Camera& MakeCamera(float orthographicSize, float aspect,
                                   const std::string& name = "Camera") {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        auto& camera = go.AddComponent<Gfx::Camera>();
        camera.SetOrthographicSize(orthographicSize);
        camera.SetAspect(aspect);
        return camera;
    }
};

}  // namespace Mirelo::Testing
