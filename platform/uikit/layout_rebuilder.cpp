/*
 * Finds which part of the tree a change affects and rebuilds the layout of such a part. Marking
 * climbs from the changed rect through its enclosing layout groups and queues the topmost with the
 * current UiSystem. A rebuild measures from the children up and then applies sizes from the parent
 * down, finishing widths before it starts on heights. In between, the groups read their children's
 * sizes through LayoutUtility, which merges the answers of the enabled elements on each object.
 */
#include "platform/uikit/layout_rebuilder.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/uikit/layout_element.h"
#include "platform/uikit/ui_system.h"

namespace UiKit {

namespace {

using Axis = RectTransform::Axis;

// The layout interfaces do not derive from Component, so the enabled state is reached by a cross
// cast; anything that is not a component is left out.
template <class T>
std::vector<T*> EnabledOf(const Engine::GameObject& go) {
    std::vector<T*> out;
    for (T* c : go.GetComponents<T>()) {
        auto* component = dynamic_cast<Engine::Component*>(c);
        if (component && component->isActiveAndEnabled()) out.push_back(c);
    }
    return out;
}

// The winning value among the object's layout elements: the highest priority
// that states one (>= 0), the largest among equals; `fallback` when none does.
template <class F>
float Query(const RectTransform& rect, F value, float fallback) {
    float result = fallback;
    int priority = std::numeric_limits<int>::min();
    for (ILayoutElement* e : EnabledOf<ILayoutElement>(rect.gameObject())) {
        float v = value(*e);
        // A negative size is no statement, so its element's priority must not count either.
        if (v < 0) continue;
        int p = e->layoutPriority();
        // A higher priority wins even with a smaller value: 50 at priority 1 beats 80 at priority
        // 0, while 50 and 70 at the same priority give 70.
        if (p > priority) {
            result = v;
            priority = p;
        } else if (p == priority && v > result) {
            result = v;
        }
    }
    return result;
}

bool HasEnabled(const Engine::GameObject& go, bool groupsOnly) {
    if (groupsOnly) return !EnabledOf<ILayoutGroup>(go).empty();
    return !EnabledOf<ILayoutController>(go).empty();
}

// An object's own elements come after its children, because a group adds up sizes that its
// children must have worked out by then.
void CalculateInputs(RectTransform& rect, Axis axis) {
    if (!rect.gameObject().activeInHierarchy()) return;
    // Children first, but only below layout groups: a group's size depends on
    // its children, anything else's does not.
    if (HasEnabled(rect.gameObject(), true)) {
        for (int i = 0; i < rect.childCount(); ++i)
            if (auto* child = dynamic_cast<RectTransform*>(&rect.GetChild(i)))
                CalculateInputs(*child, axis);
    }
    for (ILayoutElement* e : EnabledOf<ILayoutElement>(rect.gameObject())) {
        if (axis == Axis::Horizontal)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

void Control(RectTransform& rect, Axis axis) {
    if (!rect.gameObject().activeInHierarchy()) return;
    auto controllers = EnabledOf<ILayoutController>(rect.gameObject());
    // Self-sizing first, so a group lays its children out in its final rect.
    std::stable_partition(controllers.begin(), controllers.end(), [](ILayoutController* c) {
        return dynamic_cast<ILayoutSelfController*>(c) != nullptr;
    });
    for (ILayoutController* c : controllers) {
        if (axis == Axis::Horizontal)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    }
    // Children follow their parent's controllers, since those may have just set the rects in which
    // the children lay out their own content. Unlike the measuring pass, this one descends below
    // objects without a group too.
    for (int i = 0; i < rect.childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&rect.GetChild(i))) Control(*child, axis);
}

}  // namespace

namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? GetMinWidth(rect) : GetMinHeight(rect);
}
float GetPreferredSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}
float GetMinWidth(const RectTransform& rect) {
    return Query(
        rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0);
}
float GetPreferredWidth(const RectTransform& rect) {
    // Preferred is never below min, even if different elements state them: min 50 and preferred 30
    // give 50. LayoutGroup relies on this when it blends between the two.
    return std::max(GetMinWidth(rect),
                    Query(
                        rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0));
}
float GetFlexibleWidth(const RectTransform& rect) {
    // With no statement the weight is 0, so the child takes no share of spare room unless its
    // group forces expansion.
    return Query(
        rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0);
}
float GetMinHeight(const RectTransform& rect) {
    return Query(
        rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}
float GetPreferredHeight(const RectTransform& rect) {
    return std::max(GetMinHeight(rect),
                    Query(
                        rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}
float GetFlexibleHeight(const RectTransform& rect) {
    return Query(
        rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace LayoutUtility

// Runs at once on the given root, without looking for an enclosing group.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    UiSystem* system = UiSystem::TryCurrent();
    // The earlier flag is put back at the end, so a rebuild started inside another does not reopen
    // marking while the outer one still runs.
    const bool wasRebuilding = system && system->rebuildingLayout();
    if (system) system->SetRebuildingLayout(true);
    CalculateInputs(root, Axis::Horizontal);
    Control(root, Axis::Horizontal);
    // Heights are measured only after all widths are set, as wrapped text needs its final width to
    // know its height.
    CalculateInputs(root, Axis::Vertical);
    Control(root, Axis::Vertical);
    if (system) system->SetRebuildingLayout(wasRebuilding);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    UiSystem* system = UiSystem::TryCurrent();
    // Changes made by the rebuild itself arrive here as well; queueing them would make each
    // rebuild ask for another.
    if (!system || system->rebuildingLayout()) return;
    if (rect.gameObject().isPendingDestroy()) return;
    RectTransform* root = &rect;
    for (RectTransform* p = rect.parentRectTransform(); p; p = p->parentRectTransform()) {
        // The climb ends at the first parent without an enabled group, as sizes do not carry past
        // it. For a text in a row in a column on a plain panel, the column is queued.
        if (!HasEnabled(p->gameObject(), true)) break;
        root = p;
    }
    // Neither in a group nor a controller itself: no layout to redo.
    if (root == &rect && !HasEnabled(rect.gameObject(), false)) return;
    system->QueueLayoutRebuild(*root);
}

}  // namespace UiKit
