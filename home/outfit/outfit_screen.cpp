/*
 * Builds the outfit screen's object tree in code and hands back its view model and view. Build
 * registers the cell template first, then creates the canvas with its panel, title, close button
 * and cell column, and last wires these into the view. Cells are not made here: the view
 * instantiates the template by name later, and the registered callback then runs BuildCell on the
 * new object. Build and BuildCell both fetch sprites through MascotPrefabs::GeneralSprite, so the
 * sprite content has to be available before either runs.
 */
#include "home/outfit/outfit_screen.h"

#include <memory>
#include <string>
#include <vector>

#include "core/container/di_container.h"
#include "home/mascot/mascot_prefabs.h"
#include "home/outfit/outfit_cell.h"
#include "home/outfit/outfit_ui_view.h"
#include "home/outfit/outfit_ui_view_model.h"
#include "platform/assets/object_template.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template_registry.h"
#include "platform/gfx/sprite.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/layout_group.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/buttons/zt_button.h"
#include "ui/states/default_animator_delegate.h"
#include "ui/states/ui_component.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/views/code_layout.h"
#include "ui/views/screen_fade_animator.h"

namespace Mirelo::HomeScene {

namespace {

using CodeLayout::Rect;
using CodeLayout::Stretched;

// Makes a text object of the given size and position. The automatic text key is switched off
// because the cell and the view set their keys themselves through SetTextByKey.
ZtText& Text(const std::string& name, Engine::Transform& parent, Engine::Vector2 size,
             Engine::Vector2 position, float fontSize, DIContainer& container) {
    UiKit::RectTransform& rect = Rect(name, parent, size, position);
    auto& label = rect.gameObject().AddComponent<UiKit::TextComponent>();
    label.SetFontSize(fontSize);
    auto& text = rect.gameObject().AddComponent<ZtText>(container);
    text.autoSetTextByKey = false;
    return text;
}

void BuildCell(Engine::GameObject& root, DIContainer& container,
               const std::vector<std::shared_ptr<Gfx::Sprite>>& previews) {
    auto& rect = root.AddComponent<UiKit::RectTransform>();
    // The column does not control its children's size, so this is the size a cell keeps on screen.
    rect.SetSizeDelta({320, 96});
    auto& cell = root.AddComponent<OutfitCell>();
    cell.imageBackground = &root.AddComponent<UiKit::Image>();
    cell.imageBackground->SetSprite(MascotPrefabs::GeneralSprite("panel_card"));
    cell.imageBackground->SetType(UiKit::Image::Type::Sliced);
    // The position in the vector is the outfit id, which is how OutfitCell::SetData looks a
    // preview up.
    cell.mascotSprites = previews;
    cell.mascotPreview = &Rect("Preview", root.transform(), {72, 72}, {-116, 0})
                              .gameObject()
                              .AddComponent<UiKit::Image>();
    cell.textName = &Text("Name", root.transform(), {160, 24}, {10, 24}, 16, container);

    // The lock group and the unlock group further down take the same rectangle. SetData activates
    // exactly one of them, so they never show together.
    UiKit::RectTransform& lock = Rect("Lock", root.transform(), {160, 40}, {10, -14});
    cell.groupLock = &lock.gameObject();
    cell.textInfo = &Text("Info", lock, {136, 40}, {-12, 0}, 12, container);
    UiKit::RectTransform& info = Rect("InfoButton", lock, {24, 24}, {72, 0});
    info.gameObject().AddComponent<UiKit::Image>().SetSprite(
        MascotPrefabs::GeneralSprite("icon_info"));
    auto& infoButton = info.gameObject().AddComponent<ZtButton>(container);
    infoButton._iconImage = info.gameObject().GetComponent<UiKit::Image>();
    cell.btnInfo = &infoButton;

    UiKit::RectTransform& unlock = Rect("Unlock", root.transform(), {160, 40}, {10, -14});
    cell.groupUnlock = &unlock.gameObject();
    // The selected mark and the apply button overlap on purpose in the same way: SetIsUsing shows
    // one and hides the other.
    cell.textUsing = &Text("Using", unlock, {120, 32}, {0, 0}, 14, container);
    UiKit::RectTransform& apply = Rect("Apply", unlock, {120, 32}, {0, 0});
    auto& applyBackground = apply.gameObject().AddComponent<UiKit::Image>();
    applyBackground.SetSprite(MascotPrefabs::GeneralSprite("button"));
    applyBackground.SetType(UiKit::Image::Type::Sliced);
    Text("Label", apply, {110, 28}, {0, 0}, 14, container);
    auto& applyButton = apply.gameObject().AddComponent<ZtTextButton>(container);
    applyButton._backgroundImage = &applyBackground;
    cell.btnApply = &applyButton;
}

}  // namespace

void OutfitScreen::RegisterCellTemplate(DIContainer* container) {
    // The callback keeps the raw container pointer and uses it each time a cell is made, not at
    // registration. The template therefore has to be unregistered, or no longer used, once that
    // container is gone.
    Engine::TemplateRegistry::Register(kCellTemplate, [container](Engine::GameObject& root) {
        // Slots 0 to kPreviewCount - 1 are filled with "mascot_outfit_0" to "mascot_outfit_2". An
        // outfit with id 3 or above has no slot and is shown without a preview.
        std::vector<std::shared_ptr<Gfx::Sprite>> previews(kPreviewCount);
        for (int id = 0; id < kPreviewCount; ++id)
            previews[static_cast<size_t>(id)] =
                MascotPrefabs::GeneralSprite("mascot_outfit_" + std::to_string(id));
        BuildCell(root, container ? *container : DIContainer::instance(), previews);
    });
}

void OutfitScreen::UnregisterCellTemplate() {
    Engine::TemplateRegistry::Unregister(kCellTemplate);
}

// The returned pointers refer to components on the root object, so they are good only as long as
// that object lives.
OutfitScreen::Parts OutfitScreen::Build(Engine::GameObject& root, DIContainer& container) {
    RegisterCellTemplate(&container);
    Parts parts;
    Engine::GameObject& canvasObject =
        Engine::GameObject::Create<UiKit::RectTransform>("OutfitCanvas", &root.transform());
    auto& canvasRect = *UiKit::RectTransform::Of(canvasObject);
    canvasRect.SetAnchors({0, 0}, {1, 1});
    auto& canvas = canvasObject.AddComponent<UiKit::Canvas>();
    canvas.SetRenderMode(UiKit::RenderMode::ScreenSpaceOverlay);
    // Draws this overlay above overlay canvases with a lower sorting order.
    canvas.SetSortingOrder(10);
    canvasObject.AddComponent<UiKit::CanvasGroup>();

    auto& dim =
        Stretched("Dim", canvasObject.transform()).gameObject().AddComponent<UiKit::Image>();
    UiKit::RectTransform& panel = Rect("Panel", canvasObject.transform(), {340, 520});
    auto& background = panel.gameObject().AddComponent<UiKit::Image>();
    background.SetSprite(MascotPrefabs::GeneralSprite("panel"));
    background.SetType(UiKit::Image::Type::Sliced);
    ZtText& title = Text("Title", panel, {260, 32}, {0, 230}, 18, container);
    UiKit::RectTransform& close = Rect("Close", panel, {32, 32}, {148, 230});
    auto& closeIcon = close.gameObject().AddComponent<UiKit::Image>();
    closeIcon.SetSprite(MascotPrefabs::GeneralSprite("icon_close"));
    auto& closeButton = close.gameObject().AddComponent<ZtButton>(container);
    closeButton._iconImage = &closeIcon;
    closeButton.soundType = ZtButtonSoundType::Close;
    // Three cells of 96 with two gaps of 8 take 304 of the 440 units of height.
    UiKit::RectTransform& cells = Rect("Cells", panel, {320, 440}, {0, -20});
    auto& column = cells.gameObject().AddComponent<UiKit::VerticalLayoutGroup>();
    column.SetSpacing(8);
    // With both flags off the layout group only positions the cells; switched on, it would replace
    // the 320 by 96 set in BuildCell.
    column.SetChildControlWidth(false);
    column.SetChildControlHeight(false);

    canvasObject.AddComponent<Utility::ScreenFadeAnimator>();
    canvasObject.AddComponent<DefaultAnimatorDelegate>();
    auto& uiRoot = canvasObject.AddComponent<UIComponent>(container);

    // The view model and the view go on the root rather than on the canvas, so hiding the canvas
    // leaves them active and they can receive the host's outfit list before the screen is first
    // opened.
    parts.viewModel = &root.AddComponent<OutfitUIViewModel>(container);
    parts.view = &root.AddComponent<OutfitUIView>();
    OutfitUIView& view = *parts.view;
    view.uiRoot = &uiRoot;
    // Hidden until it is pushed.
    canvasObject.SetActive(false);
    view.btnClose = &closeButton;
    view.imageDim = &dim;
    view.imageBackground = &background;
    view.textPageTitle = &title;
    view.cellRoot = &cells.transform();
    // Holds the template by the same name that RegisterCellTemplate used; a different name would
    // not lead to BuildCell.
    view.cellTemplate = std::make_shared<Assets::ObjectTemplate>(kCellTemplate);
    return parts;
}

}  // namespace Mirelo::HomeScene
