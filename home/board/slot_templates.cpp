/*
 * Works out the centre points at which the balls of a page stand, for pages of one to six balls.
 * The constructors call Shuffle, and the overrides supply a great position, or none, and a list of
 * normal ones. The layouts for two to six balls take the area's edges and the radii from FrameOf,
 * then step inward from an edge by a radius, with a share of the width or height added at some
 * points. Outside the centred layout, a great ball takes the place of one normal ball, so the
 * total stays the same.
 */
#include "home/board/slot_templates.h"

#include "foundation/global/rect_extensions.h"

namespace Mirelo::HomeScene {

namespace {

// The legal area's edges and the two estimated radii, read once per layout.
struct Frame {
    float xMin, xMax, yMin, yMax, cx, cy, w, h, rn, rg;
};

Frame FrameOf(SlotTemplate& t) {
    const Engine::Rect area = t.LegalArea();
    const Engine::Vector2 c = area.center();
    // The values fill Frame by position and are all floats, so a swapped pair would still compile
    // and quietly move balls. Keep this order in step with the field list.
    return {area.xMin(),
            area.xMax(),
            area.yMin(),
            area.yMax(),
            c.x,
            c.y,
            area.width,
            area.height,
            t.EstimatedNormalBallRadius(),
            t.EstimatedGreatTaskBallRadius()};
}

}  // namespace

MonoCenteredSlotTemplate::MonoCenteredSlotTemplate(DIContainer& container)
    : SlotTemplate(container, false) {
    // Called from this constructor's body because a virtual call made while the base is still
    // being constructed would not reach this class's overrides. The other templates do the same.
    Shuffle();
}

std::optional<Engine::Vector2> MonoCenteredSlotTemplate::GenerateGreatTaskPosition() {
    // Given whatever the flag says, unlike in the other templates: the base was told false, yet a
    // great task still has a position here, the same point as the normal one.
    return Engine::Vector2{0, 0};
}

std::vector<Engine::Vector2> MonoCenteredSlotTemplate::GenerateNormalTaskPositions() {
    return {{0, 0}};
}

MonoSlotTemplate::MonoSlotTemplate(DIContainer& container, bool isGreatTaskRequired)
    : SlotTemplate(container, isGreatTaskRequired) {
    Shuffle();
}

std::optional<Engine::Vector2> MonoSlotTemplate::GenerateGreatTaskPosition() {
    if (!isGreatTaskRequired()) return std::nullopt;
    // The inset by the great radius keeps the whole ball inside the area, not just its centre.
    // With a radius of 2 in an area 10 wide, the centre can fall only in the middle 6.
    return RectExtensions::RandomPointInside(
        RectExtensions::Inset(LegalArea(), EstimatedGreatTaskBallRadius()));
}

std::vector<Engine::Vector2> MonoSlotTemplate::GenerateNormalTaskPositions() {
    // This test mirrors the one in GenerateGreatTaskPosition, so exactly one of the two methods
    // yields a point.
    if (isGreatTaskRequired()) return {};
    return {RectExtensions::RandomPointInside(
        RectExtensions::Inset(LegalArea(), EstimatedNormalBallRadius()))};
}

DualSlotTemplate::DualSlotTemplate(DIContainer& container, bool isGreatTaskRequired)
    : StaticSlotTemplate(container, isGreatTaskRequired) {
    Shuffle();
}

std::optional<Engine::Vector2> DualSlotTemplate::TemplateGreatTaskPosition() {
    if (!isGreatTaskRequired()) return std::nullopt;
    const Frame f = FrameOf(*this);
    // The great ball touches the two max edges, while the first normal ball touches the two min
    // edges. In an area from (0, 0) to (10, 6) with rn 1 and rg 2, they stand at (8, 4) and (1,
    // 1).
    return Engine::Vector2{f.xMax - f.rg, f.yMax - f.rg};
}

std::vector<Engine::Vector2> DualSlotTemplate::TemplateNormalTaskPositions() {
    const Frame f = FrameOf(*this);
    if (isGreatTaskRequired()) return {{f.xMin + f.rn, f.yMin + f.rn}};
    // Without a great ball the second normal one takes the max corner, inset by its own smaller or
    // larger radius rather than by rg.
    return {{f.xMin + f.rn, f.yMin + f.rn}, {f.xMax - f.rn, f.yMax - f.rn}};
}

TripleSlotTemplate::TripleSlotTemplate(DIContainer& container, bool isGreatTaskRequired)
    : StaticSlotTemplate(container, isGreatTaskRequired) {
    Shuffle();
}

std::optional<Engine::Vector2> TripleSlotTemplate::TemplateGreatTaskPosition() {
    if (!isGreatTaskRequired()) return std::nullopt;
    const Frame f = FrameOf(*this);
    return Engine::Vector2{f.xMin + f.rg, f.yMin + f.rg};
}

std::vector<Engine::Vector2> TripleSlotTemplate::TemplateNormalTaskPositions() {
    const Frame f = FrameOf(*this);
    // The great ball fills the min corner, so the two normal ones move away from it along the
    // opposite edges. With an area from -5 to 5 both ways and rn 1, they stand at (-2.25, 4) and
    // (4, -2.5).
    if (isGreatTaskRequired())
        return {{f.xMin + f.rn + 0.175f * f.w, f.yMax - f.rn},
                {f.xMax - f.rn, f.yMin + f.rn + 0.15f * f.h}};
    // Here the shares of width and height only push inward from an edge, so a ball that fits the
    // area stays inside it while the triangle looks uneven.
    return {{f.xMin + f.rn, f.yMin + f.rn},
            {f.xMax - f.rn - 0.011f * f.w, f.yMin + f.rn + 0.09f * f.h},
            {f.xMin + f.rn + 0.105f * f.w, f.yMax - f.rn}};
}

QuadSlotTemplate::QuadSlotTemplate(DIContainer& container, bool isGreatTaskRequired)
    : StaticSlotTemplate(container, isGreatTaskRequired) {
    Shuffle();
}

std::optional<Engine::Vector2> QuadSlotTemplate::TemplateGreatTaskPosition() {
    if (!isGreatTaskRequired()) return std::nullopt;
    const Frame f = FrameOf(*this);
    return Engine::Vector2{f.xMax - f.rg, f.yMin + f.rg};
}

std::vector<Engine::Vector2> QuadSlotTemplate::TemplateNormalTaskPositions() {
    const Frame f = FrameOf(*this);
    // The third stands a great radius higher also when no great ball is there.
    std::vector<Engine::Vector2> points{{f.xMin + f.rn, f.yMax - f.rn},
                                        {f.xMax - f.rn, f.yMax - f.rn},
                                        {f.xMin + f.rn, f.yMin + f.rn + f.rg}};
    // The fourth corner, xMax and yMin, is where TemplateGreatTaskPosition puts the great ball, so
    // a normal one goes there only when no great one is required. The list then has four points
    // instead of three.
    if (!isGreatTaskRequired()) points.push_back({f.xMax - f.rn, f.yMin + f.rn});
    return points;
}

PentaSlotTemplate::PentaSlotTemplate(DIContainer& container, bool isGreatTaskRequired)
    : StaticSlotTemplate(container, isGreatTaskRequired) {
    Shuffle();
}

std::optional<Engine::Vector2> PentaSlotTemplate::TemplateGreatTaskPosition() {
    if (!isGreatTaskRequired()) return std::nullopt;
    const Frame f = FrameOf(*this);
    return Engine::Vector2{f.xMin + f.rg, f.yMin + f.rg};
}

std::vector<Engine::Vector2> PentaSlotTemplate::TemplateNormalTaskPositions() {
    const Frame f = FrameOf(*this);
    // The shares scale with the area while the radii do not. With yMax 5, h 10 and rn 1, this
    // first centre has y = 5 - 1.93 - 1 = 2.07.
    std::vector<Engine::Vector2> points{{f.xMin + 1.05f * f.rn, f.yMax - 0.193f * f.h - f.rn},
                                        {f.xMin + 0.35f * f.w + f.rn, f.yMax - f.rn},
                                        {f.xMax - f.rn, f.yMax - 0.285f * f.h - f.rn}};
    // The min corner belongs to the great ball when there is one. This point goes in before the
    // last, so the ball near the xMax and yMin corner has index 4 without a great ball and index 3
    // with one.
    if (!isGreatTaskRequired()) points.push_back({f.xMin + f.rn, f.yMin + f.rn});
    points.push_back({f.xMax - 0.122f * f.w - f.rn, f.yMin + 0.06f * f.h + f.rn});
    return points;
}

HexaSlotTemplate::HexaSlotTemplate(DIContainer& container, bool isGreatTaskRequired)
    : StaticSlotTemplate(container, isGreatTaskRequired) {
    Shuffle();
}

std::optional<Engine::Vector2> HexaSlotTemplate::TemplateGreatTaskPosition() {
    if (!isGreatTaskRequired()) return std::nullopt;
    const Frame f = FrameOf(*this);
    // The height is measured from the area's centre, so no radius is added to it; only x needs the
    // inset from the edge.
    return Engine::Vector2{f.xMin + f.rg, f.cy - 0.01f * f.h};
}

std::vector<Engine::Vector2> HexaSlotTemplate::TemplateNormalTaskPositions() {
    const Frame f = FrameOf(*this);
    // The great ball holds the middle of the xMin side, so these five points leave that place out:
    // two near yMax, one at mid-height on the xMax side and two near yMin. The first is pushed
    // further in, by 0.135 of the width, than its counterpart in the layout of six.
    if (isGreatTaskRequired())
        return {{f.xMin + f.rn + 0.135f * f.w, f.yMax - f.rn - 0.01f * f.h},
                {f.xMax - f.rn - 0.015f * f.w, f.yMax - f.rn - 0.03f * f.h},
                {f.xMax - f.rn - 0.05f * f.w, f.cy + 0.05f * f.h},
                {f.xMin + f.rn + 0.05f * f.w, f.yMin + f.rn + 0.04f * f.h},
                {f.xMax - f.rn - 0.015f * f.w, f.yMin + f.rn + 0.1f * f.h}};
    return {{f.xMin + f.rn, f.yMax - f.rn},
            {f.xMax - f.rn - 0.02f * f.w, f.yMax - f.rn},
            {f.xMin + f.rn + 0.01f * f.w, f.cy - 0.04f * f.h},
            {f.xMax - f.rn - 0.05f * f.w, f.cy + 0.02f * f.h},
            {f.xMin + f.rn + 0.06f * f.w, f.yMin + f.rn + 0.04f * f.h},
            {f.xMax - f.rn - 0.015f * f.w, f.yMin + f.rn + 0.1f * f.h}};
}

}  // namespace Mirelo::HomeScene
