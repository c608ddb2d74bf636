/*
 * Fills, sizes, colours and fades a water ball's caption. SetWaterBallText switches the lower rows
 * on or off and writes the strings, while UpdateSize derives the rectangles from the ball's radius
 * through the screen metrics. One stored colour, _textColor, serves both tinting and fading:
 * SetTextColor replaces it whole, SetAlpha changes its alpha byte, and ApplyColor pushes the
 * result to the widgets. The two fades drive SetAlpha from a tween and share _fadeTween, so a new
 * fade takes the place of the running one.
 */
#include "home/water_ball/water_ball_text.h"

#include <algorithm>

#include "foundation/utility/easer/easer_helper.h"
#include "home/water_ball/water_ball_view_settings.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/text_component.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::HomeScene {

namespace {

const WaterBallViewSettings& SettingsOrDefault(
    const std::shared_ptr<const WaterBallViewSettings>& s) {
    static const WaterBallViewSettings kDefaults;
    return s ? *s : kDefaults;
}

template <class T>
void SetActive(const Engine::Ref<T>& ref, bool active) {
    if (ref) ref->gameObject().SetActive(active);
}

// Both the reference and the text component behind it may be null; either way the size is left
// alone.
void SetFontSize(const Engine::Ref<ZtText>& text, float size) {
    if (!text) return;
    if (UiKit::TextComponent* component = text->textComponent()) component->SetFontSize(size);
}

// Accepts null, which is what the dynamic_casts in UpdateSize yield for a transform that is not a
// RectTransform.
void SetSize(UiKit::RectTransform* rect, Engine::Vector2 size) {
    if (rect) rect->SetSizeDelta(size);
}

}  // namespace

WaterBallText::WaterBallText() = default;

WaterBallText::WaterBallText(DIContainer& container) : _lazyScreenAspectManager(container) {}

void WaterBallText::SetWaterBallText(const std::optional<std::string>& title,
                                     const std::optional<std::string>& dueDate,
                                     const std::optional<std::string>& notification,
                                     const std::optional<std::string>& subTasks) {
    EnableTextDueDate(dueDate.has_value());
    EnableTextNotification(notification.has_value());
    EnableTextSubTasks(subTasks.has_value());
    // Presence counts, not content: an empty string that was given still shows its row.
    EnableRootOthersField(dueDate || notification || subTasks);
    auto set = [](const Engine::Ref<ZtText>& text, const std::optional<std::string>& value) {
        if (text) text->SetText(value.value_or(std::string()));
    };
    set(textTitle, title);
    set(textDueDate, dueDate);
    set(textNotification, notification);
    set(textSubTasks, subTasks);
}

void WaterBallText::UpdateSize(bool isGreatBall, float radius) {
    SetFontSize(textTitle, isGreatBall ? 16.0f : 14.0f);
    SetFontSize(textDueDate, 12);
    SetFontSize(textNotification, 12);
    SetFontSize(textSubTasks, 12);

    ScreenAspectManager* screen = nullptr;
    try {
        screen = _lazyScreenAspectManager.Value();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[WaterBallText] no screen aspect manager: ") + e.what());
    }
    // The font sizes are already set by now; without the manager the scale and rectangles keep
    // their former values.
    if (!screen) return;
    const Engine::Vector2 scale = screen->PerferedWorldSpaceCanvasScale();
    transform().SetLocalScale({scale.x, scale.y, 0});

    const float d = 2 * radius * screen->UnscaledPixelPerUnit();
    const float w = d - (isGreatBall ? 40.0f : 24.0f);
    const float h = d - (isGreatBall ? 74.0f : 48.0f);
    const float o = (isGreatBall ? 0.17f : 0.2f) * h;
    SetSize(dynamic_cast<UiKit::RectTransform*>(&transform()), {w, h});
    SetSize(rootText.Get(), {w, h});
    SetSize(rootTitle.Get(), {w, (isGreatBall ? 0.75f : 0.72f) * h});
    SetSize(rootOthers.Get(), {w, o});
    for (const Engine::Ref<UiKit::Image>& icon : {imageNotification, imageSubTasks})
        if (icon)
            SetSize(dynamic_cast<UiKit::RectTransform*>(&icon->transform()), {0.8f * o, 0.8f * o});
}

Tween::TweenHandle WaterBallText::DOFadeIn() {
    gameObject().SetActive(true);
    // Applied at the call itself, so a fade queued behind another tween in a sequence leaves the
    // caption invisible until its turn.
    SetAlpha(0);
    const WaterBallViewSettings& s = SettingsOrDefault(settings);
    // The tween may outlive the caption, so its callbacks hold a Ref and test it instead of
    // capturing this.
    Engine::Ref<WaterBallText> self(this);
    auto tween = Tween::To([self] { return self ? self->Alpha() : 0.0f; },
                           [self](float a) {
                               if (self) self->SetAlpha(a);
                           },
                           1.0f, s.textFadeDuration)
                     .SetEase(s.textFadeEase);
    return Utility::Easer::EaserHelper::ReplaceTween(_fadeTween, tween);
}

Tween::TweenHandle WaterBallText::DOFadeOut() {
    const WaterBallViewSettings& s = SettingsOrDefault(settings);
    Engine::Ref<WaterBallText> self(this);
    auto tween = Tween::To([self] { return self ? self->Alpha() : 0.0f; },
                           [self](float a) {
                               if (self) self->SetAlpha(a);
                           },
                           0.0f, s.textFadeDuration)
                     .SetEase(s.textFadeEase)
                     .OnComplete([self] {
                         // Deactivation waits for the end because the texts must stay visible
                         // while they fade.
                         if (self) self->gameObject().SetActive(false);
                     });
    return Utility::Easer::EaserHelper::ReplaceTween(_fadeTween, tween);
}

void WaterBallText::EnableTextDueDate(bool enabled) {
    SetActive(textDueDate, enabled);
}

void WaterBallText::EnableTextNotification(bool enabled) {
    SetActive(imageNotification, enabled);
    SetActive(textNotification, enabled);
}

void WaterBallText::EnableTextSubTasks(bool enabled) {
    SetActive(imageSubTasks, enabled);
    SetActive(textSubTasks, enabled);
}

void WaterBallText::EnableRootOthersField(bool enabled) {
    SetActive(rootOthers, enabled);
}

void WaterBallText::SetTextColor(Gfx::Color32 color) {
    // The alpha byte is replaced too, so a call during a fade shows the colour's own alpha until
    // the next tween step.
    _textColor = color;
    ApplyColor();
}

void WaterBallText::SetAlpha(float alpha) {
    // The clamp keeps the product within a byte. An alpha of 0.5 gives 127.5, stored as 127, and
    // Alpha() then reads about 0.498.
    _textColor.a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    ApplyColor();
}

bool WaterBallText::Active() const {
    return gameObject().activeSelf();
}

void WaterBallText::ApplyColor() {
    const Engine::Color color{_textColor.r / 255.0f, _textColor.g / 255.0f, _textColor.b / 255.0f,
                              _textColor.a / 255.0f};
    // Hidden rows are coloured as well, so a row switched on later already has the current colour
    // and alpha.
    for (const Engine::Ref<ZtText>& text : {textTitle, textDueDate, textNotification, textSubTasks})
        if (text) text->SetColor(color);
    for (const Engine::Ref<UiKit::Image>& icon : {imageNotification, imageSubTasks})
        if (icon) icon->SetColor(color);
}

}  // namespace Mirelo::HomeScene
