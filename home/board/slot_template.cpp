/*
 * Turns fractions of the camera view into a legal area, caches the generated ball positions and
 * mirrors them when read. Shuffle must run before the getters have anything to return. The static
 * getters project copies, so the cache keeps the unmirrored points and a new variant needs no new
 * Shuffle.
 */
#include "home/board/slot_template.h"

#include <stdexcept>

#include "platform/engine/runtime.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::HomeScene {

SlotTemplate::SlotTemplate(DIContainer& container, bool isGreatTaskRequired)
    : _isGreatTaskRequired(isGreatTaskRequired), _lazyScreenAspectManager(container) {}

float SlotTemplate::FullScreenWidth() {
    return _lazyScreenAspectManager->CurrentCameraSize().x;
}

float SlotTemplate::FullScreenHeight() {
    return _lazyScreenAspectManager->CurrentCameraSize().y;
}

// The origin is the view's centre and y points up. At h = 10, a top space of 0.2 and a height of
// 0.39 give y from -0.9 to 3.0.
Engine::Rect SlotTemplate::LegalArea() {
    const float w = FullScreenWidth();
    const float h = FullScreenHeight();
    const float width = w * WidthMultiplier();
    const float height = h * HeightMultiplier();
    return {-width / 2, h * (0.5f - TopSpaceMultiplier()) - height, width, height};
}

void SlotTemplate::Shuffle() {
    // Stored first, so the normal generator can already read it.
    _greatTaskPosition = GenerateGreatTaskPosition();
    _normalTaskPositions = GenerateNormalTaskPositions();
}

StaticSlotTemplate::StaticSlotTemplate(DIContainer& container, bool isGreatTaskRequired)
    : SlotTemplate(container, isGreatTaskRequired),
      _variant(static_cast<Variant>(Engine::Runtime::Current().random().Range(0, 4))) {}

std::optional<Engine::Vector2> StaticSlotTemplate::GreatTaskPosition() {
    std::optional<Engine::Vector2> p = _greatTaskPosition;
    if (p) p = Project(*p, _variant);
    return p;
}

std::vector<Engine::Vector2> StaticSlotTemplate::NormalTaskPositions() {
    std::vector<Engine::Vector2> points = _normalTaskPositions;
    for (Engine::Vector2& p : points)
        p = Project(p, _variant);
    return points;
}

Engine::Vector2 StaticSlotTemplate::Project(Engine::Vector2 point, Variant variant) {
    const Engine::Vector2 c = LegalArea().center();
    switch (variant) {
        case Variant::NORMAL:
            return point;
        case Variant::HORIZONTALLY_FLIPPED:
            return {2 * c.x - point.x, point.y};
        case Variant::VERTICALLY_FLIPPED:
            // With the centre at y = 1.05, -0.125 becomes 2.1 + 0.125 = 2.225.
            return {point.x, 2 * c.y - point.y};
        case Variant::TOTALLY_FLIPPED:
            return {2 * c.x - point.x, 2 * c.y - point.y};
    }
    // Reached only by a value cast from outside the enum.
    throw std::invalid_argument("Unknown parameter " + std::to_string(static_cast<int>(variant)));
}

}  // namespace Mirelo::HomeScene
