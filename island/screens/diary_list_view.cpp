/*
 * Fills the diary list from recycled group views and stacks it from the top down. SetData returns
 * the shown groups to the pool, then takes a pooled view, or makes one from the template, for each
 * group that is not null. UpdateLayout is a separate pass over the title and the groups SetData
 * left active, so it has to run after SetData for the sizes to match the content.
 */
#include "island/screens/diary_list_view.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/uikit/text_component.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/theme/colors.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[DiaryListView :] ";

}  // namespace

void DiaryListTitleView::SetData() {
    ZtText* text = textTitle.Get();
    if (!text) return;
    text->SetTextByKey("island_resident_diary_description");
    Gfx::Color32 c = Colors::GetGeneralColor("black_alpha", "400");
    text->SetColor({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
}

Engine::Vector2 DiaryListTitleView::UpdateLayout() {
    const float width = unscaledScreenWidth * 0.8933333f;
    float height = 22;
    if (ZtText* text = textTitle.Get()) {
        UiKit::RectTransform* rect = UiKit::RectTransform::Of(text->gameObject());
        // The width goes in first, with the old height kept, so that the forced mesh update
        // measures the text wrapped at the new width. The second SetSizeDelta then writes the
        // clamped height.
        if (rect) rect->SetSizeDelta({width, rect->sizeDelta().y});
        if (UiKit::TextComponent* mesh = text->textComponent()) {
            mesh->ForceMeshUpdate();
            height = std::clamp(mesh->preferredHeight(), 22.0f, 44.0f);
        }
        if (rect) rect->SetSizeDelta({width, height});
    }
    const Engine::Vector2 size{width, height};
    if (UiKit::RectTransform* r = root.Get()) r->SetSizeDelta(size);
    return size;
}

DiaryListView::DiaryListView() = default;

DiaryListView::DiaryListView(DIContainer& container) : _lazyScreenAspectManager(container) {}

float DiaryListView::UnscaledScreenWidth() {
    // A lookup that throws is logged and a null manager is passed over; both fall through to 375,
    // so the layout still has a width to work from.
    try {
        if (ScreenAspectManager* screen = _lazyScreenAspectManager.Value())
            return static_cast<float>(screen->UnscaledScreenSize().x);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no screen size");
    }
    return 375;
}

void DiaryListView::SetData(const Groups& groups) {
    ReleaseData();
    UiKit::RectTransform* parent = root.Get();
    Engine::Transform& under = parent ? parent->transform() : transform();
    // The title is made once and kept across releases. If making it failed, the next SetData tries
    // again.
    if (!_titleView)
        _titleView = DiaryLayout::Create<DiaryListTitleView>(titleTemplate, under, kPrefix);
    if (DiaryListTitleView* title = _titleView.Get()) title->SetData();
    for (const auto& group : groups) {
        if (!group) continue;
        DiaryListGroupView* view = nullptr;
        // Pooled refs whose view no longer exists are dropped until a live one turns up or the
        // pool is empty.
        while (!view && !_pool.empty()) {
            view = _pool.front().Get();
            _pool.pop_front();
        }
        if (view)
            view->gameObject().SetActive(true);
        else
            view = DiaryLayout::Create<DiaryListGroupView>(groupTemplate, under, kPrefix);
        if (!view) continue;
        _activeGroups.emplace_back(view);
        view->islandId = islandId;
        view->SetData(*group);
    }
}

void DiaryListView::ReleaseData() {
    for (const auto& ref : _activeGroups) {
        DiaryListGroupView* group = ref.Get();
        if (!group) continue;
        group->ReleaseData();
        group->gameObject().SetActive(false);
        _pool.push_back(ref);
    }
    _activeGroups.clear();
}

Engine::Vector2 DiaryListView::UpdateLayout() {
    const float X = UnscaledScreenWidth();
    const float left = X * HORIZONTAL_PADDING_PERCENTAGE;
    UiKit::RectTransform* rootRect = root.Get();
    if (rootRect) DiaryLayout::PlaceTopLeft(*rootRect, {0, 0});
    float titleHeight = 0;
    if (DiaryListTitleView* title = _titleView.Get()) {
        title->unscaledScreenWidth = X;
        if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(title->gameObject()))
            DiaryLayout::PlaceTopLeft(*rect, {left, -20});
        titleHeight = title->UpdateLayout().y;
    }
    // y runs downward, so it is negative. With a title of 22 and two groups of 100, the first
    // group sits at -56, the second at -176, and y ends at -276, which makes the root 290 high.
    float y = -20 - titleHeight - 14;
    for (size_t i = 0; i < _activeGroups.size(); ++i) {
        DiaryListGroupView* group = _activeGroups[i].Get();
        if (!group) continue;
        group->unscaledScreenWidth = X;
        const Engine::Vector2 size = group->UpdateLayout();
        if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(group->gameObject()))
            DiaryLayout::PlaceTopLeft(*rect, {left, y});
        y -= size.y;
        if (i + 1 < _activeGroups.size()) y -= 20;
    }
    const Engine::Vector2 size{X, -(y - 14)};
    if (rootRect) rootRect->SetSizeDelta(size);
    return size;
}

}  // namespace Mirelo::IslandScene
