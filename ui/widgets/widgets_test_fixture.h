// Test fixture of the widgets: the screen-metrics fixture (a runtime on a
// manual clock, the host bridge and a container with a bound
// ScreenAspectManager, here also the event bus, localization and runtime
// fonts that texts use) plus UI objects under a canvas and a clock that advances in whole
// frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/events/event_store.h"
#include "platform/engine/game_object.h"
#include "platform/text/test_fonts.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/screen/screen_test_fixture.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::Testing {

struct WidgetsFixture : ScreenFixture {
    static constexpr double kFrame = 1.0 / 60;

    UiKit::RectTransform* canvasRect = nullptr;

    WidgetsFixture() {
        container.Register<Events::EventStore>(
            [] { return std::make_shared<Events::EventStore>(); });
        LocalizationManager::Register(container);
        bridge->Answer("getSystemFonts", std::vector<std::string>{Text::TestFonts::NotoSansPath()});
        Utility::FontManager::Register(container);
        Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>("Canvas");
        go.AddComponent<UiKit::Canvas>();
        canvasRect = UiKit::RectTransform::Of(go);
    }

    // A UI object under `parent` (the canvas when null), of the given size.
    UiKit::RectTransform& MakeRect(const std::string& name, UiKit::RectTransform* parent = nullptr,
                                   Engine::Vector2 size = {100, 20}) {
        Engine::GameObject& go =
            Engine::GameObject::Create<UiKit::RectTransform>(name, parent ? parent : canvasRect);
        auto& rect = *UiKit::RectTransform::Of(go);
        rect.SetSizeDelta(size);
        return rect;
    }
    UiKit::Image& MakeImage(const std::string& name, UiKit::RectTransform* parent = nullptr,
                            Engine::Vector2 size = {100, 20}) {
        return MakeRect(name, parent, size).gameObject().AddComponent<UiKit::Image>();
    }
    // A text renderer with its ZtText, which the widget writes.
    Widgets::CountText& MakeText(const std::string& name, UiKit::RectTransform* parent = nullptr) {
        Engine::GameObject& go = MakeRect(name, parent).gameObject();
        go.AddComponent<UiKit::TextComponent>();
        auto& text = go.AddComponent<Widgets::CountText>(container);
        text.autoSetTextByKey = false;
        return text;
    }

    // Frames of kFrame until `seconds` have passed.
    void Advance(double seconds) {
        for (long i = std::lround(seconds / kFrame); i > 0; --i)
            Frame(kFrame);
    }
};

}  // namespace Mirelo::Testing
