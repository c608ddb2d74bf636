/*
 * Fills, clears and sizes the diary's cards and group header, and implements the DiaryLayout
 * helpers that create and place such views. A view is given its data first, then its width, then
 * UpdateLayout, which places the children from the top-left corner, adapts them to right-to-left
 * languages and returns the size. Widths follow the group width, 311 points on a 375-point screen;
 * among the heights only the unlocked card's depends on its text. Child references are tested
 * before use, so an unset one just skips that part.
 */
#include "island/screens/diary_list_group_item_view.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/assets/object_template.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/uikit/text_component.h"
#include "ui/text/localization_manager.h"
#include "ui/theme/colors.h"
#include "ui/theme/island_color_option.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[DiaryListGroupItemView :] ";

// Maps byte channels to the engine's 0 to 1 range: 255 becomes 1 and 51 becomes 0.2.
Engine::Color ToColor(Gfx::Color32 c) {
    return Engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
Engine::Color General(const char* type, const char* option) {
    return ToColor(Colors::GetGeneralColor(type, option));
}
void Paint(const Engine::Ref<UiKit::Image>& image, Engine::Color color) {
    if (UiKit::Image* i = image.Get()) i->SetColor(color);
}
void Paint(const Engine::Ref<ZtText>& text, Engine::Color color) {
    if (ZtText* t = text.Get()) t->SetColor(color);
}
UiKit::RectTransform* RectOf(Engine::Component* component) {
    return component ? UiKit::RectTransform::Of(component->gameObject()) : nullptr;
}
void Place(Engine::Component* component, Engine::Vector2 position, Engine::Vector2 size) {
    if (UiKit::RectTransform* rect = RectOf(component))
        DiaryLayout::PlaceTopLeft(*rect, position, size);
}
void Mirror(Engine::Component* component) {
    if (UiKit::RectTransform* rect = RectOf(component)) DiaryLayout::MirrorToTopRight(*rect);
}

}  // namespace

void DiaryLayout::PlaceTopLeft(UiKit::RectTransform& rect, Engine::Vector2 position) {
    rect.SetPivot({0, 1});
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetAnchoredPosition(position);
}

void DiaryLayout::PlaceTopLeft(UiKit::RectTransform& rect, Engine::Vector2 position,
                               Engine::Vector2 size) {
    PlaceTopLeft(rect, position);
    rect.SetSizeDelta(size);
}

// Expects a position just set by a top-left placement; a second call in a row would negate x
// again. In a parent 311 wide, a box 42 wide at x 249 covers 249 to 291; at -249 from the right
// edge it covers 20 to 62.
void DiaryLayout::MirrorToTopRight(UiKit::RectTransform& rect) {
    Engine::Vector2 position = rect.anchoredPosition();
    rect.SetPivot({1, 1});
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetAnchoredPosition({-position.x, position.y});
}

void DiaryLayout::Adopt(UiKit::RectTransform& rect) {
    rect.SetPivot({0, 1});
    rect.SetAnchors({0, 1}, {0, 1});
    rect.transform().SetLocalScale({1, 1, 1});
}

Engine::GameObject* DiaryLayout::Instantiate(const std::shared_ptr<Assets::ObjectTemplate>& source,
                                             Engine::Transform& parent,
                                             const std::string& logPrefix) {
    if (!source) {
        Engine::Log::Error(logPrefix + "no template for a diary view");
        return nullptr;
    }
    // A failure while instantiating ends as a log entry and a null result, so the caller can skip
    // this one view and go on with the others.
    try {
        Engine::GameObject& object = source->Instantiate(&parent);
        if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(object)) Adopt(*rect);
        return &object;
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), logPrefix + "template " + source->name());
    }
    return nullptr;
}

void DiaryLayout::LacksView(Engine::GameObject& object,
                            const std::shared_ptr<Assets::ObjectTemplate>& source,
                            const std::string& logPrefix) {
    Engine::Log::Error(logPrefix + "template " + source->name() + " lacks its diary view");
    // The object already hangs under the parent, and Create returns null for it, so no caller
    // would hold it to remove it later.
    Engine::Object::Destroy(object);
}

DiaryLocalizedView::DiaryLocalizedView() = default;

DiaryLocalizedView::DiaryLocalizedView(DIContainer& container)
    : _lazyLocalizationManager(container) {}

LocalizationManager* DiaryLocalizedView::Localization() {
    try {
        return _lazyLocalizationManager.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no localization");
        return nullptr;
    }
}

// Without the service this is false, so layouts fall back to left to right.
bool DiaryLocalizedView::IsRTL() {
    LocalizationManager* localization = Localization();
    return localization && localization->isRTLLanguage();
}

// ---- unlocked card

void DiaryListGroupUnlockedItemView::SetData(const IDiaryListGroupItemData& item) {
    // The cast comes before any child is touched, so a wrong item leaves the card exactly as it
    // was.
    const auto* page = dynamic_cast<const UnlockedDiaryItemData*>(&item);
    if (!page) {
        Engine::Log::Error(std::string(kPrefix) + "an unlocked card was given a locked page");
        return;
    }
    if (ZtText* t = textTitle.Get()) t->SetTextByKey(page->GetTitleKey());
    Paint(textTitle, General("black_alpha", "800"));
    if (ZtText* t = textContent.Get()) t->SetTextByKey(page->GetContentKey());
    Paint(textContent, General("black_alpha", "700"));
    Paint(imageNewBackground, General("secondary_red", "600"));
    Paint(imageBackground, General("secondary_gray", "100"));
    Paint(textNew, General("white_alpha", "1000"));
    // Set in both directions, because a pooled card may come back with its badge hidden by an
    // earlier, seen page.
    if (UiKit::RectTransform* badge = rootNew.Get()) badge->gameObject().SetActive(!page->isSeen);
}

// Only the texts are cleared; the colours and the badge are set again by the next SetData.
void DiaryListGroupUnlockedItemView::ReleaseData() {
    if (ZtText* t = textTitle.Get()) t->SetText("");
    if (ZtText* t = textContent.Get()) t->SetText("");
}

Engine::Vector2 DiaryListGroupUnlockedItemView::UpdateLayout() {
    const float w = W();
    const float textWidth = w * 271 / 311;
    const float left = w * 20 / 311;
    Place(textTitle.Get(), {left, -16}, {textWidth, 20});
    float contentHeight = 0;
    if (ZtText* content = textContent.Get()) {
        UiKit::RectTransform* rect = RectOf(content);
        // The width goes in first, with the old height kept for the moment, because the text's
        // height depends on the width it wraps at. The mesh is then updated so that
        // preferredHeight reflects the current text and width, and the measured height replaces
        // the old one.
        if (rect) DiaryLayout::PlaceTopLeft(*rect, {left, -44}, {textWidth, rect->sizeDelta().y});
        if (UiKit::TextComponent* mesh = content->textComponent()) {
            mesh->ForceMeshUpdate();
            contentHeight = mesh->preferredHeight();
        }
        if (rect) rect->SetSizeDelta({textWidth, contentHeight});
    }
    Place(rootNew.Get(), {w * 0.8006431f, -17}, {42, 18});
    // Mirroring must follow Place, which restores the top-left anchors and positive x at each
    // layout; without that, every second layout would flip the badge back to a positive x.
    if (IsRTL()) Mirror(rootNew.Get());
    // 16 above, the 20-point title, 8 between, the text, 16 below.
    const Engine::Vector2 size{w, contentHeight + 60};
    if (UiKit::RectTransform* r = root.Get()) r->SetSizeDelta(size);
    return size;
}

// ---- locked card

void DiaryListGroupLockedItemView::SetData(const IDiaryListGroupItemData&) {
    // A locked page carries nothing to show, so the item is not read and the title is the same for
    // every locked card.
    if (ZtText* t = textTitle.Get()) t->SetTextByKey("island_locked");
    Paint(textTitle, General("black_alpha", "300"));
    Paint(imageBackground, General("secondary_gray", "100"));
    Paint(imageLocker, General("black_alpha", "300"));
}

Engine::Vector2 DiaryListGroupLockedItemView::UpdateLayout() {
    const float w = W();
    if (UiKit::RectTransform* content = rootContent.Get())
        content->SetSizeDelta({w * 271 / 311, 20});
    // The flag belongs to the view, not to its data, so it outlives a trip through the pool and a
    // reused card is not swapped again.
    if (!_isRTLSwapped && IsRTL()) {
        // Once: a second swap would put them back.
        _isRTLSwapped = true;
        Engine::Transform* locker = imageLocker.Get() ? &imageLocker.Get()->transform() : nullptr;
        Engine::Transform* title = textTitle.Get() ? &textTitle.Get()->transform() : nullptr;
        if (locker && title && locker->parent() == title->parent()) {
            // Both indices are read before either is written, since moving one sibling can shift
            // the other. The swap makes sense only under a shared parent, where the indices count
            // the same list.
            const int lockerIndex = locker->GetSiblingIndex();
            const int titleIndex = title->GetSiblingIndex();
            locker->SetSiblingIndex(titleIndex);
            title->SetSiblingIndex(lockerIndex);
        }
    }
    const Engine::Vector2 size{w, 52};
    if (UiKit::RectTransform* r = root.Get()) r->SetSizeDelta(size);
    return size;
}

// ---- header

void DiaryListGroupInhabitantView::SetData(const DiaryListGroupData& group) {
    UiKit::Image* avatar = imageAvatar.Get();
    // The group view keeps one header and refills it, so both branches set the material, colours
    // and name in full. The null material here removes the tint left by a locked inhabitant.
    if (group.isInhabitantUnlocked()) {
        if (avatar) {
            avatar->SetMaterial(nullptr);
            avatar->SetColor(General("white_alpha", "1000"));
        }
        // Reads islandId, so the owner must set it before SetData, not just before the layout.
        Paint(imageAvatarBackground,
              ToColor(Colors::GetIslandColor(islandId, IslandColorOption::Collection)));
        if (ZtText* t = textName.Get()) t->SetTextByKey(group.GetCharacterNameKey());
    } else {
        if (avatar) {
            avatar->SetMaterial(tintMaterial);
            avatar->SetColor(General("secondary_gray", "600"));
        }
        Paint(imageAvatarBackground, General("secondary_gray", "200"));
        if (ZtText* t = textName.Get()) t->SetTextByKey("island_build_unknown");
    }
    if (avatar) avatar->SetSprite(group.avatar());
    // The pair goes into the localized sentence as one argument, such as "3/8". Without the
    // localization service the text stays empty, which also wipes the progress of an earlier
    // group.
    const std::string progress =
        std::to_string(group.unlockedPageCount()) + "/" + std::to_string(group.totalPageCount());
    std::string text;
    if (LocalizationManager* localization = Localization())
        text = localization->GetLocalizedStringWithArguments("island_diary_progress",
                                                             {Json::Value(progress)});
    if (ZtText* t = textProgress.Get()) t->SetText(text);
}

void DiaryListGroupInhabitantView::ReleaseData() {
    if (UiKit::Image* avatar = imageAvatar.Get()) avatar->SetSprite(nullptr);
    if (ZtText* t = textName.Get()) t->SetText("");
    if (ZtText* t = textProgress.Get()) t->SetText("");
}

// The height returned here is fixed at 60, and DiaryListGroupView::UpdateLayout counts on that
// same number instead of reading the result; change both together.
Engine::Vector2 DiaryListGroupInhabitantView::UpdateLayout() {
    const float w = W();
    // The text starts at 95.5 and stops 12 short of the right edge: 311 - 95.5 - 12 leaves 203.5.
    const float textWidth = w - 95.5f - 12;
    Place(imageAvatarBackground.Get(), {20, 0}, {60, 60});
    Place(imageAvatar.Get(), {3.69f, 0}, {53, 60});
    Place(textName.Get(), {95.5f, -13}, {textWidth, 22});
    Place(textProgress.Get(), {95.5f, -38}, {textWidth, 22});
    Paint(textName, General("black_alpha", "600"));
    Paint(textProgress, General("black_alpha", "400"));
    if (IsRTL()) {
        Mirror(imageAvatarBackground.Get());
        Mirror(textName.Get());
        Mirror(textProgress.Get());
    }
    const Engine::Vector2 size{w, 60};
    if (UiKit::RectTransform* r = root.Get()) r->SetSizeDelta(size);
    return size;
}

}  // namespace Mirelo::IslandScene
