// Test helpers for the text components: the host link's bridge fixture whose
// host answers texts by key (from `texts`, else "text:<key>") and lists Noto
// Sans as its font, a container holding the event bus, localization and the
// runtime fonts over that host, and an overlay canvas on a 400 x 800 screen.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/container/di_container.h"
#include "foundation/events/event_store.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/text/test_fonts.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "platform/uikit/ui_system.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text.h"

namespace Mirelo::Testing {

struct TextFixture : BridgeFixture {
    DIContainer container;
    std::map<std::string, std::string> texts;
    UiKit::RectTransform* canvas = nullptr;

    TextFixture() {
        bridge->Answer("getSystemFonts", std::vector<std::string>{Text::TestFonts::NotoSansPath()});
        bridge->Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method != "getText") return std::nullopt;
            const std::string key = call.args.at(0).Get<std::string>();
            auto it = texts.find(key);
            return Java::Value(it != texts.end() ? it->second : "text:" + key);
        });
        container.Add<Bridge::BridgeHolder>(
            std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
        container.Register<Events::EventStore>(
            [] { return std::make_shared<Events::EventStore>(); });
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        UiKit::UiSystem::Current().SetScreenSize(400, 800);
        canvas = &MakeRect("Canvas", nullptr, {400, 800});
        canvas->gameObject().AddComponent<UiKit::Canvas>().UpdateRootRect();
    }

    LocalizationManager& localization() { return *container.GetObject<LocalizationManager>(); }

    static UiKit::RectTransform& MakeRect(const std::string& name, UiKit::RectTransform* parent,
                                          Engine::Vector2 size, Engine::Vector2 position = {0, 0}) {
        Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, parent);
        auto& rt = *UiKit::RectTransform::Of(go);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }

    // A renderer with a ZtText beside it; the ZtText starts at the next frame.
    ZtText& MakeText(const std::string& key, Engine::Vector2 size = {300, 100},
                     UiKit::RectTransform* parent = nullptr) {
        UiKit::RectTransform& rt = MakeRect("Text", parent ? parent : canvas, size);
        auto& renderer = rt.gameObject().AddComponent<UiKit::TextComponent>();
        renderer.SetFontSize(20);
        renderer.SetAlignment(UiKit::TextAlignment::MiddleLeft);
        ZtText& text = rt.gameObject().AddComponent<ZtText>(container);
        text.textKey = key;
        return text;
    }

    std::vector<std::string> TextKeys() {
        std::vector<std::string> keys;
        for (const Java::RecordedCall& call : bridge->CallsTo("getText"))
            keys.push_back(call.args.at(0).Get<std::string>());
        return keys;
    }
};

}  // namespace Mirelo::Testing
