/*
 * Follows each pointer from its press to its release or cancel and turns it into handler calls.
 * PointerDown ray casts, picks the press, drag and click targets and keeps them in a shared record
 * in _pointers; PointerMove and Release find that record by id and act on the targets chosen then.
 * Handlers run in the middle of these methods and may press or cancel pointers themselves, so each
 * method holds its own reference to the record, and PointerMove checks after a handler that the
 * record is still the current one.
 */
#include "platform/uikit/event_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/ui_system.h"

#include "platform/uikit/touch_input_bridge.h"

namespace UiKit {

using Engine::GameObject;
using Engine::Vector2;

namespace {

bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Calls the enabled T handlers of one object (no bubbling).
template <class T, class F>
void Execute(GameObject* target, F&& call) {
    if (!target) return;
    // A handler can destroy the object or disable its neighbours, so each one gathered up front is
    // tested again just before its call.
    Engine::Ref<GameObject> alive = target;
    for (T* handler : detail::EnabledHandlers<T>(*target)) {
        auto* component = dynamic_cast<Engine::Component*>(handler);
        if (!alive.IsAlive() || !component->IsAlive() || !component->isActiveAndEnabled()) continue;
        // An exception ends only the handler that threw it: the next one still runs, and the
        // caller can finish its own state changes.
        try {
            call(*handler);
        } catch (...) {
            detail::LogHandlerError(std::current_exception(), Engine::TypeName<T>(), *target);
        }
    }
}

// The handler object when it may take events, else null.
GameObject* Interactable(GameObject* go) {
    return go && detail::IsInteractable(*go) ? go : nullptr;
}

double Now() {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    return rt ? rt->loop().unscaledTime() : 0.0;
}

}  // namespace

namespace detail {

bool IsInteractable(GameObject& go) {
    // Walks upwards and lets the nearest decisive group win. An interactable group with
    // ignoreParentGroups ends the walk with true, even below a group that is not interactable;
    // disabled groups are skipped.
    for (GameObject* g = &go; g;) {
        for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->isActiveAndEnabled()) continue;
            if (!group->interactable()) return false;
            if (group->ignoreParentGroups()) return true;
        }
        Engine::Transform* parent = g->transform().parent();
        g = parent ? &parent->gameObject() : nullptr;
    }
    return true;
}

void LogHandlerError(const std::exception_ptr& error, const std::string& handler, GameObject& go) {
    Engine::Log::Exception(error, "[UiKit] " + handler + " of '" + go.name() + "'");
}

}  // namespace detail

EventSystem::EventSystem(Engine::Runtime& runtime)
    : _input(MakeTouchInputConnection(*this, runtime)) {}

EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() {
    return Engine::Runtime::Current().Service<EventSystem>();
}

EventSystem* EventSystem::TryCurrent() {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    return rt ? rt->FindService<EventSystem>() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    RaycastAll(screenPoint, out);
    return out;
}

void EventSystem::RaycastAll(Vector2 point, std::vector<RaycastResult>& out) {
    out.clear();
    if (!Finite(point)) {
        Engine::Log::Error("[UiKit] RaycastAll refused: the screen point is not finite");
        return;
    }
    UiSystem* system = UiSystem::TryCurrent();
    if (!system) return;
    // Later canvases draw on top of earlier ones of the same order: collect
    // them first, then keep that order among equals.
    std::vector<Canvas*> canvases = system->RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // Marks where this canvas's hits begin, so the sort by depth leaves those of the canvases
        // before it alone.
        const size_t first = out.size();
        (*it)->Raycast(point, out);
        std::sort(out.begin() + std::ptrdiff_t(first), out.end(),
                  [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    }
    // Must be stable: hits that compare equal keep the order built above. For two overlay canvases
    // with the same sorting order, those of the later canvas stay in front, each set with its
    // highest depth first.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.overlay != b.overlay) return a.overlay;
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // Distance decides only between different canvases drawn through cameras; within one
        // canvas the drawing order stands.
        if (!a.overlay && a.canvas != b.canvas && a.distance != b.distance)
            return a.distance < b.distance;
        return false;
    });
}

bool EventSystem::IsPointerOverUi(Vector2 screenPoint) {
    // Tested here as well so that the answer is a plain false, without the error RaycastAll would
    // log.
    if (!Finite(screenPoint)) return false;
    std::vector<RaycastResult> hits;
    RaycastAll(screenPoint, hits);
    return !hits.empty();
}

bool EventSystem::IsPointerDown(int pointerId) const {
    return _pointers.count(pointerId) != 0;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    // The table owns the record, so the pointer returned is only good while this press lasts.
    return it == _pointers.end() ? nullptr : it->second.get();
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
    if (!Finite(position)) {
        Engine::Log::Error("[UiKit] pointer " + std::to_string(pointerId) +
                           " down refused: the position is not finite");
        return;
    }
    // A second press with the same id first ends the earlier one, whose pressed object gets
    // OnPointerUp but no click.
    if (IsPointerDown(pointerId)) PointerCancel(pointerId);
    auto data = std::make_shared<PointerEventData>();
    data->pointerId = pointerId;
    data->position = position;
    data->pressPosition = position;
    std::vector<RaycastResult> hits = RaycastAll(position);
    if (!hits.empty()) data->pointerCurrentRaycast = hits.front();
    data->pointerPressRaycast = data->pointerCurrentRaycast;
    // Stored even when nothing was hit, so the pointer counts as down and its moves are followed,
    // and stored before OnPointerDown so a handler can find or cancel it.
    _pointers[pointerId] = data;

    GameObject* hit = data->currentObject();
    if (!hit) return;
    data->rawPointerPress = hit;
    data->eligibleForClick = true;
    data->clickTime = Now();
    data->pointerDrag = Interactable(GetEventHandler<IDragHandler>(hit));
    GameObject* press = Interactable(GetEventHandler<IPointerDownHandler>(hit));
    const bool hasDown = press != nullptr;
    // An object that only handles clicks still becomes the pressed object, but hasDown stays false
    // and no down event is sent.
    if (!press) press = Interactable(GetEventHandler<IPointerClickHandler>(hit));
    if (!press) return;
    data->pointerPress = press;
    // Only the pressed object itself can be clicked.
    if (!detail::EnabledHandlers<IPointerClickHandler>(*press).empty()) data->pointerClick = press;
    if (hasDown)
        Execute<IPointerDownHandler>(press,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(*data); });
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    if (!Finite(position)) {
        Engine::Log::Error("[UiKit] pointer " + std::to_string(pointerId) +
                           " move refused: the position is not finite");
        return;
    }
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    std::shared_ptr<PointerEventData> data = it->second;
    // The delta needs the old position, so it is taken before the new one is stored.
    data->delta = position - data->position;
    data->position = position;
    std::vector<RaycastResult> hits = RaycastAll(position);
    data->pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();

    // Compares the record and not just the id: a handler may have released this pointer and
    // pressed it again, which puts a new record under the same id.
    auto stillCurrent = [&] {
        auto now = _pointers.find(pointerId);
        return now != _pointers.end() && now->second == data;
    };
    GameObject* drag = data->pointerDrag.Get();
    if (!drag) return;
    // Measured from the press position, not from the last move. With a threshold of 10, moves of 6
    // and then 5 pixels in one direction start the drag at 11.
    if (!data->dragging && (position - data->pressPosition).magnitude() >= _dragThreshold) {
        data->dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(*data); });
        if (!stillCurrent()) return;
        // The drag takes the pointer from the pressed object, which is told
        // now and can no longer be clicked.
        if (data->pointerPress != data->pointerDrag) {
            GameObject* press = data->pointerPress.Get();
            data->pointerPress = nullptr;
            data->pointerClick = nullptr;
            data->eligibleForClick = false;
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(*data); });
            if (!stillCurrent()) return;
        }
    }
    // Also runs in the move that began the drag, so OnBeginDrag is followed by OnDrag at the same
    // position. The target is read again because a handler may have destroyed it.
    if (data->dragging)
        Execute<IDragHandler>(data->pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(*data); });
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
    if (!Finite(position)) {
        Engine::Log::Error("[UiKit] pointer " + std::to_string(pointerId) +
                           " up refused: the position is not finite");
        return;
    }
    Release(pointerId, position, false);
}

void EventSystem::PointerCancel(int pointerId) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    // Passing the stored position makes the delta of a cancel zero.
    Release(pointerId, it->second->position, true);
}

void EventSystem::CancelAll() {
    // The ids are copied first because each cancel erases from _pointers, and handlers may change
    // it further, which would upset a loop over the table itself.
    std::vector<int> ids;
    for (const auto& [id, data] : _pointers)
        ids.push_back(id);
    for (int id : ids)
        PointerCancel(id);
}

void EventSystem::Release(int pointerId, Vector2 position, bool cancelled) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    // Out of the table before any handler runs: a handler may press again.
    std::shared_ptr<PointerEventData> data = it->second;
    _pointers.erase(it);
    data->delta = position - data->position;
    data->position = position;
    if (!cancelled) {
        std::vector<RaycastResult> hits = RaycastAll(position);
        data->pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    } else {
        // An empty hit leaves no current object, so handlers of a cancelled pointer see nothing
        // under it.
        data->pointerCurrentRaycast = {};
    }

    // Remembered before OnPointerUp, whose handlers get the record to change. Handlers run in the
    // order up, click, end of drag.
    Engine::Ref<GameObject> clickTarget = data->pointerClick;
    Execute<IPointerUpHandler>(data->pointerPress.Get(),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(*data); });
    GameObject* target = clickTarget.Get();
    GameObject* current = data->currentObject();
    // Checked after OnPointerUp, so a handler there can still prevent the click by clearing
    // eligibleForClick, destroying the target or making it not interactable. Sliding off the
    // target's hierarchy before the release drops the click too.
    if (!cancelled && data->eligibleForClick && target && current &&
        detail::IsInteractable(*target) && current->transform().IsChildOf(target->transform())) {
        data->clickCount = 1;
        Execute<IPointerClickHandler>(target,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(*data); });
    }
    data->eligibleForClick = false;
    data->pointerPress = nullptr;
    // Reached for cancelled pointers as well, so a drag that began is also ended.
    if (data->dragging) {
        Execute<IEndDragHandler>(data->pointerDrag.Get(),
                                 [&](IEndDragHandler& h) { h.OnEndDrag(*data); });
        data->dragging = false;
    }
}

}  // namespace UiKit
