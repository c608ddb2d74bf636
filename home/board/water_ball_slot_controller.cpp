/*
 * Decides which slot holds which task and where each slot sits. ArrangeTasks scores the list,
 * matches tasks to slots by id and then gives the filled slots their positions; Layout afterwards
 * has the slots carry this out with their balls. The last score and its template are kept between
 * calls, so a page whose score repeats is placed by the same template object. The slots are made
 * once in the constructor, so the bare pointers passed between the methods stay valid as long as
 * the controller.
 */
#include "home/board/water_ball_slot_controller.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "core/constants/i_game_manager.h"
#include "foundation/rx/rx_observable.h"
#include "home/board/slot_templates.h"
#include "home/board/unit_on_end.h"
#include "platform/engine/log.h"

namespace Mirelo::HomeScene {

namespace {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

std::string WaterBallSlotController::Score::ToString() const {
    return "Task count: " + std::to_string(taskCount) +
           ". Is tutorial mode: " + BoolText(isTutorialMode) +
           ". Has great task: " + BoolText(hasGreatTask);
}

WaterBallSlotController::WaterBallSlotController(int capacity, IWaterBallViewPool* pool,
                                                 Engine::Transform* target, DIContainer& container)
    : _container(container), _lazyGameManager(container) {
    for (int i = 0; i < capacity; ++i)
        _slots.push_back(std::make_unique<WaterBallSlot>(pool, target));
}

void WaterBallSlotController::ArrangeTasks(const std::vector<Task>& tasks) {
    Score score = Evaluate(tasks);
    // Slots are filled before they are placed, because RearrangeSlotsIfNeeded looks at the tasks
    // they hold by then.
    PrepareSlotsForTasks(tasks);
    RearrangeSlotsIfNeeded(score);
}

Rx::Observable<Rx::Unit> WaterBallSlotController::Layout(bool animated) {
    if (_slots.empty()) return Rx::Return(Rx::Unit{});
    std::vector<Rx::Observable<Rx::Unit>> layouts;
    // The slots' Layout calls run here, before anyone subscribes to the result, so balls are taken
    // and hides begin either way.
    for (auto& slot : _slots)
        layouts.push_back(UnitOnEnd(slot->Layout(animated), "[WaterBallSlot :] Layout"));
    return Utility::Rx::RxObservable::ZipUnit(layouts).Take(1);
}

void WaterBallSlotController::Deactivate() {
    for (auto& slot : _slots)
        slot->Deactivate();
}

std::vector<WaterBallSlot*> WaterBallSlotController::GetNonEmptySlots() const {
    std::vector<WaterBallSlot*> out;
    for (auto& slot : _slots)
        if (!slot->IsEmpty()) out.push_back(slot.get());
    return out;
}

// Narrower than GetNonEmptySlots, which also returns Occupied slots whose task has not been laid
// out yet.
std::vector<WaterBallSlot*> WaterBallSlotController::GetVisibleSlots() const {
    std::vector<WaterBallSlot*> out;
    for (auto& slot : _slots)
        if (slot->state() == WaterBallSlot::State::Visible) out.push_back(slot.get());
    return out;
}

WaterBallSlotController::Score WaterBallSlotController::Evaluate(const std::vector<Task>& tasks) {
    Score score;
    score.taskCount = static_cast<int>(tasks.size());
    score.hasGreatTask =
        std::any_of(tasks.begin(), tasks.end(), [](const Task& t) { return t.isGreatBall; });
    IGameManager* gameManager = nullptr;
    // A game manager that cannot be resolved is logged and read as "not in tutorial mode", so the
    // tasks are still arranged.
    try {
        gameManager = _lazyGameManager.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[WaterBallSlotController :] Evaluate");
    }
    score.isTutorialMode = gameManager && gameManager->IsTutorialMode();
    return score;
}

// With slots holding 1, 3, 4 and a new list 2, 3, 4, task 1's slot is marked obsolete, task 2
// moves into it, and 3 and 4 stay where they are with fresh copies. The maps point into the
// caller's list and are used within this call only.
void WaterBallSlotController::PrepareSlotsForTasks(const std::vector<Task>& tasks) {
    std::unordered_map<int32_t, const Task*> byId;
    for (const Task& task : tasks)
        byId.emplace(task.id, &task);
    std::unordered_map<int32_t, WaterBallSlot*> held;
    for (auto& slot : _slots)
        if (!slot->IsEmpty() && slot->task()) held.emplace(slot->task()->id, slot.get());

    for (auto it = held.begin(); it != held.end();) {
        if (!byId.count(it->first)) {
            it->second->Obsolete();
            it = held.erase(it);
        } else {
            ++it;
        }
    }

    // Collected after the removals, so a slot just freed can be filled in the same pass. Slot
    // order is kept: the first new task gets the lowest free slot, and once none is left further
    // new tasks get no slot.
    std::deque<WaterBallSlot*> empty;
    for (auto& slot : _slots)
        if (slot->IsEmpty()) empty.push_back(slot.get());

    std::vector<const Task*> kept;
    for (const Task& task : tasks) {
        if (byId.at(task.id) != &task) continue;  // a repeated id counts once
        if (held.count(task.id)) {
            kept.push_back(&task);
        } else if (!empty.empty()) {
            empty.front()->ProcessTask(task);
            empty.pop_front();
        }
    }
    // Held tasks take their new copy (title, colours, dates may have changed).
    for (const Task* task : kept)
        held.at(task->id)->ProcessTask(*task);
}

void WaterBallSlotController::RearrangeSlotsIfNeeded(const Score& score) {
    std::vector<WaterBallSlot*> normal;
    WaterBallSlot* great = nullptr;
    for (auto& slot : _slots) {
        if (slot->IsEmpty() || !slot->task()) continue;
        // Only the first great ball in slot order is offered the great place. The normal slots
        // stay in slot order, which ApplyTemplate uses for pairing.
        if (!slot->task()->isGreatBall)
            normal.push_back(slot.get());
        else if (!great)
            great = slot.get();
    }
    // Positions are applied on every call, but an equal score keeps the template object and with
    // it the variant it holds.
    if (!_lastScore || *_lastScore != score) {
        _lastScore = score;
        _currentTemplate = TryCreateTemplate(score);
    }
    if (!_currentTemplate) return;
    ApplyTemplate(*_currentTemplate, great, normal);
}

std::unique_ptr<ISlotTemplate> WaterBallSlotController::TryCreateTemplate(const Score& score) {
    // Tutorial mode wins over the count: two tasks still get the template with one centred place,
    // and ApplyTemplate drops the second.
    if (score.isTutorialMode) return std::make_unique<MonoCenteredSlotTemplate>(_container);
    const bool great = score.hasGreatTask;
    switch (score.taskCount) {
        case 0:
            return nullptr;
        case 1:
            return std::make_unique<MonoSlotTemplate>(_container, great);
        case 2:
            return std::make_unique<DualSlotTemplate>(_container, great);
        case 3:
            return std::make_unique<TripleSlotTemplate>(_container, great);
        case 4:
            return std::make_unique<QuadSlotTemplate>(_container, great);
        case 5:
            return std::make_unique<PentaSlotTemplate>(_container, great);
        case 6:
            return std::make_unique<HexaSlotTemplate>(_container, great);
        default:
            throw std::out_of_range("taskCount " + std::to_string(score.taskCount) +
                                    " has no slot template");
    }
}

void WaterBallSlotController::ApplyTemplate(ISlotTemplate& slotTemplate, WaterBallSlot* great,
                                            const std::vector<WaterBallSlot*>& normal) {
    if (great) {
        if (std::optional<Engine::Vector2> p = slotTemplate.GreatTaskPosition())
            great->SetPosition({p->x, p->y, 0});
    }
    std::vector<Engine::Vector2> positions = slotTemplate.NormalTaskPositions();
    // Places run left to right, the lower y first where x is equal, and are dealt out in slot
    // order. Places at x = 1.1 and -0.44 give -0.44 to the first normal slot and 1.1 to the
    // second.
    std::sort(positions.begin(), positions.end(), [](Engine::Vector2 a, Engine::Vector2 b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    const size_t pairs = std::min(positions.size(), normal.size());
    for (size_t i = 0; i < pairs; ++i)
        normal[i]->SetPosition({positions[i].x, positions[i].y, 0});
    if (pairs < normal.size()) {
        Engine::Log::Warning(slotTemplate.TypeName() + " provides only " + std::to_string(pairs) +
                             " slot(s), but currently acquired for " +
                             std::to_string(normal.size()) + " slot(s)");
        // With one place for two normal slots, pairs is 1 and the second slot loses its task. Any
        // ball it has hides at the next layout, and a later ArrangeTasks treats that task as new.
        for (size_t i = pairs; i < normal.size(); ++i)
            normal[i]->Obsolete();
    }
}

}  // namespace Mirelo::HomeScene
