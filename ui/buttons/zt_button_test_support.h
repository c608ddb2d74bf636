// Test helpers for buttons: a state-component fixture with the localization
// service, an overlay canvas on a 400 x 800 screen holding a button (100 x 60
// at the centre, with an icon child) and an unrelated image above it, and a
// button that journals its press sounds.
#pragma once

#include <string>

#include "platform/engine/game_object.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"
#include "ui/buttons/zt_button.h"
#include "ui/states/states_test_support.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::Testing {

// Journals "sound tap" / "sound cancel" for each press sound.
class SoundButton : public ZtButton {
  public:
    SoundButton(DIContainer& container, Journal& journal)
        : ZtButton(container), _journal(&journal) {}

    int rtlLayouts = 0;
    void UpdateRTLLayout() override { ++rtlLayouts; }

  protected:
    void PlayGeneralSound(AudioTypes::GeneralAudioType type) override {
        _journal->push_back(type == AudioTypes::GeneralAudioType::CANCEL_BTN ? "sound cancel"
                                                                             : "sound tap");
    }

  private:
    Journal* _journal;
};

struct ButtonFixture : StatesFixture {
    static constexpr Engine::Vector2 kOnButton{200, 400};
    static constexpr Engine::Vector2 kOnIcon{230, 400};
    static constexpr Engine::Vector2 kOnOther{200, 600};
    static constexpr Engine::Vector2 kOnNothing{20, 20};

    ButtonFixture() {
        UiKit::UiSystem::Current().SetScreenSize(400, 800);
        LocalizationManager::Register(container);
        ListenOnBus(Events::EventNames::ButtonDidClick);
        canvas = &MakeRect("Canvas", nullptr, {400, 800});
        canvas->gameObject().AddComponent<UiKit::Canvas>().UpdateRootRect();
        other = &MakeRect("Other", canvas, {100, 60}, {0, 200})
                     .gameObject()
                     .AddComponent<UiKit::Image>();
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

    // A button object with a background image and an icon child; the button
    // component is added by the caller.
    Engine::GameObject& MakeButtonObject(const std::string& name = "Button") {
        UiKit::RectTransform& rt = MakeRect(name, canvas, {100, 60});
        background = &rt.gameObject().AddComponent<UiKit::Image>();
        icon = &MakeRect("Icon", &rt, {40, 20}, {30, 0}).gameObject().AddComponent<UiKit::Image>();
        return rt.gameObject();
    }

    void Press(Engine::Vector2 at) { UiKit::EventSystem::Current().PointerDown(0, at); }
    void Release(Engine::Vector2 at) {
        UiKit::EventSystem::Current().PointerMove(0, at);
        UiKit::EventSystem::Current().PointerUp(0, at);
    }
    void Tap(Engine::Vector2 down, Engine::Vector2 up) {
        Press(down);
        Release(up);
    }

    UiKit::RectTransform* canvas = nullptr;
    UiKit::Image* other = nullptr;
    UiKit::Image* background = nullptr;
    UiKit::Image* icon = nullptr;
};

}  // namespace Mirelo::Testing
