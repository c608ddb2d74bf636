/*
 * Scrolls a row of cards while lending a few pooled views to those near the centre. Setup measures
 * the screen and a view, computes a position per card and calls UpdateItems, which shifts the
 * positions and asks HandleItemPool for each card's view. Snapping feeds the same UpdateItems
 * frame by frame. Setup has to come before any scrolling, because it sets the scale factor that
 * pixel distances are divided by, which starts at 0.
 */
#include "ui/widgets/carousel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/uikit/rect_transform.h"

namespace Mirelo {

namespace {
constexpr const char* kPrefix = "[Carousel] ";
}  // namespace

Rx::ReadOnlyReactiveProperty<int> Carousel::Setup(SpriteList sprites, int initialSelectedIndex) {
    // Comes first because the width below is measured on a pooled view: this makes the pool, or
    // brings the shown views back to it.
    Clear();
    _sprites = std::move(sprites);
    // A new property for each Setup, so subscribers of an earlier stream hear nothing of later
    // selections.
    selectedItemIndex = std::make_shared<Rx::ReactiveProperty<int>>(initialSelectedIndex);

    ScreenAspectManager* screen = _lazyScreenAspectManager.Value();
    scaleFactor = screen ? screen->ScaleFactor() : 1.0f;
    if (!screen) Engine::Log::Error(std::string(kPrefix) + "no screen metrics; scale 1 is used");
    screenWidth = ScreenAspectManager::CurrentScreen().width / scaleFactor;

    // Stays 0 when the pool has no live view with a rect; the layout still works, with cards
    // treated as having no width.
    float templateWidth = 0;
    for (const auto& view : itemPool) {
        if (Engine::GameObject* go = view.Get())
            if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(*go)) {
                templateWidth = rect->rect().width;
                break;
            }
    }
    itemWidth = templateWidth / scaleFactor;

    itemDict.clear();
    itemPosXs.assign(_sprites.size(), 0.0f);
    // Five cards with index 2 selected, a 360 point screen and gap 1 lie at -720, -360, 0, 360 and
    // 720. The index is cast to int so that cards left of the selected one get negative offsets.
    for (size_t i = 0; i < _sprites.size(); ++i)
        itemPosXs[i] = itemGapMultiplier * float(int(i) - initialSelectedIndex) * screenWidth;

    UpdateItems(0, true);
    return selectedItemIndex->AsReadOnly();
}

void Carousel::MakePool() {
    // Set before the loop, so a template that fails is logged once and not tried again by each
    // Clear.
    _poolMade = true;
    for (int i = 0; i < itemCountInPool; ++i) {
        try {
            Engine::GameObject& view = world().Instantiate(itemPrefab, &transform());
            view.SetActive(false);
            itemPool.emplace_back(&view);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string(kPrefix) + DebugName() +
                               " has no card views: " + e.what());
            return;
        }
    }
}

void Carousel::Clear() {
    if (!_poolMade) MakePool();
    for (auto& [index, view] : itemDict) {
        // A view destroyed elsewhere reads as null and is not returned to the pool.
        if (Engine::GameObject* go = view.Get()) {
            go->SetActive(false);
            itemPool.push_back(view);
        }
    }
    itemDict.clear();
}

void Carousel::UpdateItems(float deltaX, bool isUnscaled) {
    if (isUnscaled) deltaX /= scaleFactor;
    for (size_t i = 0; i < itemPosXs.size(); ++i) {
        float& x = itemPosXs[i];
        x += deltaX;
        // Reaches one card width beyond the screen edge, so a card has its view before it slides
        // in. With 300 point cards on a 360 point screen, x must lie between -630 and 630.
        const bool visible =
            x + 1.5f * itemWidth > -0.5f * screenWidth && x - 1.5f * itemWidth < 0.5f * screenWidth;
        // Cards are served in index order: a view given up by a lower card can go to a higher one
        // in this same pass, the reverse waits for the next call.
        Engine::GameObject* view = HandleItemPool(visible, int(i));
        if (!view) continue;
        if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(*view)) {
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
            if (useItemScale) UpdateItemScale(*rect);
        }
    }
    // With no cards there is no edge to be past.
    hasOverLeftEdge = !itemPosXs.empty() && itemPosXs.front() > 0;
    hasOverRightEdge = !itemPosXs.empty() && itemPosXs.back() < 0;
}

void Carousel::UpdateItemScale(UiKit::RectTransform& itemRectTransform) {
    const float half = 0.5f * screenWidth;
    // On a 360 point screen with scales 1 and 0.8, a card at x = 90 has t = 0.5 and scale 0.9.
    // Without a screen width the smallest scale is used.
    float t = half > 0 ? std::fabs(itemRectTransform.anchoredPosition().x) / half : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = maxItemScale + (minItemScale - maxItemScale) * t;
    itemRectTransform.SetLocalScale({s, s, 1});
}

Engine::GameObject* Carousel::HandleItemPool(bool show, int index) {
    auto shown = itemDict.find(index);
    if (show && shown != itemDict.end()) {
        if (Engine::GameObject* go = shown->second.Get()) return go;
        itemDict.erase(shown);  // its view was destroyed from outside
        // The erased iterator must not reach the check further down.
        shown = itemDict.end();
    }
    if (show) {
        // Views destroyed from outside are dropped from the pool.
        while (!itemPool.empty() && !itemPool.front())
            itemPool.pop_front();
        if (!itemPool.empty() && index >= 0 && size_t(index) < _sprites.size()) {
            Engine::Ref<Engine::GameObject> view = itemPool.front();
            itemPool.pop_front();
            itemDict[index] = view;
            view->SetName("Item " + std::to_string(index));
            // The picture is set while the view is still inactive, so it never appears with the
            // previous card's sprite.
            if (ICarouselItem* item = view->GetComponent<ICarouselItem>())
                item->SetImage(_sprites[size_t(index)]);
            view->SetActive(true);
            return view.Get();
        }
    }
    if (shown != itemDict.end()) {
        Engine::Ref<Engine::GameObject> view = shown->second;
        itemDict.erase(shown);
        if (Engine::GameObject* go = view.Get()) {
            go->SetActive(false);
            itemPool.push_back(view);
        }
    }
    return nullptr;
}

Engine::GameObject* Carousel::ViewOf(int index) const {
    auto it = itemDict.find(index);
    return it == itemDict.end() ? nullptr : it->second.Get();
}

// The curve and callbacks are taken by value because the routine outlives the call that starts it.
Async::Routine Carousel::Snapping(float duration, Engine::AnimationCurve curve,
                                  std::function<void()> onStart,
                                  std::function<void()> onCompleted) {
    if (onStart) onStart();
    const int selected = selectedItemIndex->Value();
    const float total = selected >= 0 && size_t(selected) < itemPosXs.size()
                            ? 0 - itemPosXs[size_t(selected)]
                            : 0.0f;
    float last = 0;
    float t = 0;
    while (t < duration) {
        t += float(Engine::Time::deltaTime());
        const float a = curve.Evaluate(t / duration);
        // Moves by the difference from the last step, so the steps add up to the curve's value
        // times total.
        UpdateItems(a * total - last, false);
        last = a * total;
        co_yield Async::NextFrame{};
    }
    if (onCompleted) onCompleted();
}

}  // namespace Mirelo
