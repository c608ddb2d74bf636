// Carousel: a horizontal row of picture cards, one per sprite, one screen
// width apart (times itemGapMultiplier), the selected one at the centre. Only
// the cards near the screen have a view: a small pool of views made from
// itemPrefab moves from card to card as the row scrolls.
//
// A base class: the island-select carousels feed drags into UpdateItems
// (damped past the ends with Bouncing), decide the selected index and start
// the Snapping routine on this component. Positions and widths are layout
// points (screen pixels / the effective scale factor). Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/container/lazy.h"
#include "platform/async/routine.h"
#include "platform/engine/animation_curve.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/reactive_property.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/widgets/carousel_item.h"

namespace Gfx {
class Sprite;
}
namespace UiKit {
class RectTransform;
}

namespace Mirelo {

class Carousel : public Engine::Component {
  public:
    using SpriteList = std::vector<std::shared_ptr<Gfx::Sprite>>;

    // The metrics come from the process-wide container, or from `container`.
    Carousel() = default;
    explicit Carousel(DIContainer& container) : _lazyScreenAspectManager(container) {}

    float itemGapMultiplier = 1;
    bool useItemScale = false;
    float minItemScale = 1;
    float maxItemScale = 1;
    // The object template of a card view: an ICarouselItem and a rect.
    std::string itemPrefab;
    int itemCountInPool = 3;
    float bouncingFriction = 1.5f;

    // Lays the cards out around `initialSelectedIndex` and shows those near
    // the centre. The selected index: its current value to each subscriber,
    // then each change; a later Setup's stream replaces it.
    Rx::ReadOnlyReactiveProperty<int> Setup(SpriteList sprites, int initialSelectedIndex);
    // Returns every shown view to the pool (made on the first call).
    void Clear();
    // Moves every card by deltaX (screen pixels when isUnscaled, else layout
    // points) and refreshes which cards have views.
    void UpdateItems(float deltaX, bool isUnscaled);
    // Scales a view from maxItemScale at the centre to minItemScale half a
    // screen away or more.
    void UpdateItemScale(UiKit::RectTransform& itemRectTransform);
    // Shows card `index` (a view from the pool, when one is left) or hides it.
    Engine::GameObject* HandleItemPool(bool show, int index);
    float Bouncing(float value) const { return value / bouncingFriction; }
    // Brings the selected card to the centre over `duration` seconds of game
    // time, following `curve` from 0 to 1; one step per frame.
    Async::Routine Snapping(float duration, Engine::AnimationCurve curve,
                            std::function<void()> onStart = {},
                            std::function<void()> onCompleted = {});

    // Read access for subclasses and tests.
    const std::vector<float>& itemPositions() const { return itemPosXs; }
    float ItemWidth() const { return itemWidth; }
    float ScreenWidth() const { return screenWidth; }
    bool HasOverLeftEdge() const { return hasOverLeftEdge; }
    bool HasOverRightEdge() const { return hasOverRightEdge; }
    // The view of card `index`, or null when it has none.
    Engine::GameObject* ViewOf(int index) const;
    size_t PoolCount() const { return itemPool.size(); }

  protected:
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    SpriteList _sprites;
    std::deque<Engine::Ref<Engine::GameObject>> itemPool;
    std::map<int, Engine::Ref<Engine::GameObject>> itemDict;
    float itemWidth = 0;
    std::shared_ptr<Rx::ReactiveProperty<int>> selectedItemIndex =
        std::make_shared<Rx::ReactiveProperty<int>>(0);
    std::vector<float> itemPosXs;
    float scaleFactor = 0;
    float screenWidth = 0;
    bool hasOverLeftEdge = false;
    bool hasOverRightEdge = false;

  private:
    void MakePool();

    bool _poolMade = false;
};

}  // namespace Mirelo
