/*
 * Builds the object tree of a content scene's root screen in one pass and hands back plain
 * pointers to its main pieces. Camera and canvas hang under the given root, backdrop and title
 * under the canvas, so switching the canvas object off takes both with it. One background colour
 * serves the camera's clear and the backdrop; a caller can fetch it through PaletteColor first.
 * The pointers in Parts do not own anything, so they must not be used after the scene's objects
 * are gone.
 */
#include "ui/scenes/scene_dressing.h"

#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/states/default_animator_delegate.h"
#include "ui/states/ui_component.h"
#include "ui/text/zt_text.h"
#include "ui/theme/colors.h"
#include "ui/views/screen_fade_animator.h"

namespace Mirelo {

namespace {

// Maps 0 to 255 onto 0 to 1, so 51 becomes 0.2 and 255 becomes 1. The float divisor keeps this
// from being an integer division, which would give 0 below 255.
Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Anchors on the parent's opposite corners with zero offsets make the rect follow the parent's
// size. The RectTransform is added here, so callers do not add one themselves.
UiKit::RectTransform& Stretched(Engine::GameObject& go) {
    auto& rect = go.AddComponent<UiKit::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return rect;
}

}  // namespace

SceneDressing::Parts SceneDressing::Dress(Engine::GameObject& root, Gfx::Color32 background,
                                          std::string_view title, DIContainer& container) {
    Engine::World& world = root.world();
    Parts parts;

    Engine::GameObject& cameraObject = world.CreateGameObject("Main Camera", &root.transform());
    cameraObject.transform().SetLocalPosition({0, 0, kCameraZ});
    parts.camera = &cameraObject.AddComponent<Gfx::Camera>();
    parts.camera->SetMainCamera(true);
    parts.camera->SetClearFlags(Gfx::ClearFlags::SolidColor);
    parts.camera->SetBackgroundColor(ToColor(background));

    Engine::GameObject& canvasObject = world.CreateGameObject("Canvas", &root.transform());
    Stretched(canvasObject);
    parts.canvas = &canvasObject.AddComponent<UiKit::Canvas>();
    parts.canvas->SetRenderMode(UiKit::RenderMode::ScreenSpaceOverlay);
    canvasObject.AddComponent<UiKit::CanvasGroup>();

    Engine::GameObject& backdrop = world.CreateGameObject("Backdrop", &canvasObject.transform());
    Stretched(backdrop);
    parts.backdrop = &backdrop.AddComponent<UiKit::Image>();
    parts.backdrop->SetColor(ToColor(background));

    Engine::GameObject& label = world.CreateGameObject("Title", &canvasObject.transform());
    auto& labelRect = label.AddComponent<UiKit::RectTransform>();
    labelRect.SetSizeDelta({320, 80});
    parts.title = &label.AddComponent<UiKit::TextComponent>();
    parts.title->SetFontSize(40);
    parts.title->SetAlignment(UiKit::TextAlignment::MiddleCenter);
    parts.title->SetColor(kTitleColor);
    // The name is no host text: it is shown as it is.
    auto& text = label.AddComponent<ZtText>(container);
    // Switched off before the text is set, so the title is not taken for a text key.
    text.autoSetTextByKey = false;
    text.SetText(std::string(title));

    // The animator and the delegate are put on the object before the UIComponent that works with
    // them.
    canvasObject.AddComponent<Utility::ScreenFadeAnimator>();
    canvasObject.AddComponent<DefaultAnimatorDelegate>();
    parts.uiRoot = &canvasObject.AddComponent<UIComponent>(container);
    return parts;
}

Gfx::Color32 SceneDressing::PaletteColor(std::string_view colorType, std::string_view colorOption,
                                         Gfx::Color32 fallback) {
    // The fallback covers a missing palette only. With a palette installed, an unknown type or
    // option gives whatever GetGeneralColor returns for it.
    if (!Colors::instance()) return fallback;
    return Colors::GetGeneralColor(colorType, colorOption);
}

}  // namespace Mirelo
