// Test helpers for screens: a runtime with a recording host (the bridge
// fixture), a container with the bridge and the bus, an instant screen
// animator, and a screen built the way scenes build them: view and view
// model on the screen's object, canvas, uiRoot and its DefaultAnimatorDelegate
// on a child.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/container/di_container.h"
#include "foundation/events/event_store.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/uikit/canvas.h"
#include "ui/states/default_animator_delegate.h"
#include "ui/states/default_ui_component_state.h"
#include "ui/states/easer_state_animator.h"
#include "ui/states/ui_component.h"

namespace Mirelo::Testing {

// Every change ends at the next tween update.
class InstantScreenAnimator : public EaserStateAnimator<DefaultUIComponentState> {
  protected:
    Tween::TweenHandle CreateStateTween(std::shared_ptr<const DefaultUIComponentState>,
                                        std::shared_ptr<const DefaultUIComponentState>,
                                        bool) override {
        return {};
    }
};

struct ViewsFixture : BridgeFixture {
    std::shared_ptr<Events::EventStore> events = std::make_shared<Events::EventStore>();
    DIContainer container;

    ViewsFixture() {
        container.Register<Bridge::BridgeHolder>([this] {
            return std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get());
        });
        container.Register<Events::EventStore>([this] { return events; });
    }

    void Frames(int count, double dt = 0.05) {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }

    // A screen object holding a View and its Model (each made from the
    // container), and a child "Root" with the canvas, uiRoot, animator and
    // delegate. With `open` false the child starts inactive (closed). The
    // screen wakes after `configure` has run.
    template <class View, class Model, class Configure>
    View& Screen(const std::string& name, bool open, Configure configure) {
        auto& go = Engine::World::Current().CreateGameObject(name);
        go.SetActive(false);
        go.AddComponent<Model>(container);
        auto& view = go.AddComponent<View>();
        auto& root = Engine::World::Current().CreateGameObject("Root", &go.transform());
        root.AddComponent<UiKit::Canvas>();
        root.AddComponent<InstantScreenAnimator>();
        root.AddComponent<DefaultAnimatorDelegate>();
        view.uiRoot = &root.AddComponent<UIComponent>(container);
        root.SetActive(open);
        configure(view);
        go.SetActive(true);
        return view;
    }
    template <class View, class Model>
    View& Screen(const std::string& name, bool open) {
        return Screen<View, Model>(name, open, [](View&) {});
    }
};

}  // namespace Mirelo::Testing
