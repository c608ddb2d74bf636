// WaterBallSlotController: the fixed set of slots of one board page. It
// matches the page's tasks to slots by task id (a task keeps its slot and
// its ball across updates), scores the page (task count, tutorial mode, a
// great task present) and, when the score changes, picks a new slot
// template and moves the slots to its positions. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/container/lazy.h"
#include "home/board/slot_template.h"
#include "home/board/water_ball_slot.h"

namespace Mirelo {
class IGameManager;
}

namespace Mirelo::HomeScene {

class WaterBallSlotController {
  public:
    struct Score {
        int taskCount = 0;
        bool isTutorialMode = false;
        bool hasGreatTask = false;

        bool operator==(const Score&) const = default;
        // "Task count: 3. Is tutorial mode: False. Has great task: True"
        std::string ToString() const;
    };

    // `capacity` slots over the board's pool, their balls parented to
    // `target`. Templates and the tutorial flag come from `container`.
    WaterBallSlotController(int capacity, IWaterBallViewPool* pool, Engine::Transform* target,
                            DIContainer& container);

    void ArrangeTasks(const std::vector<Task>& tasks);
    // One unit once every slot has laid out (at once without slots). A slot
    // whose ball animation was cut short counts as done, so the page always
    // reports.
    Rx::Observable<Rx::Unit> Layout(bool animated);
    void Deactivate();

    std::vector<WaterBallSlot*> GetNonEmptySlots() const;
    std::vector<WaterBallSlot*> GetVisibleSlots() const;
    const std::vector<std::unique_ptr<WaterBallSlot>>& slots() const { return _slots; }
    ISlotTemplate* currentTemplate() const { return _currentTemplate.get(); }

    Score Evaluate(const std::vector<Task>& tasks);
    void PrepareSlotsForTasks(const std::vector<Task>& tasks);
    void RearrangeSlotsIfNeeded(const Score& score);
    // Null for a page without tasks. Throws std::out_of_range above 6 tasks.
    std::unique_ptr<ISlotTemplate> TryCreateTemplate(const Score& score);
    void ApplyTemplate(ISlotTemplate& slotTemplate, WaterBallSlot* great,
                       const std::vector<WaterBallSlot*>& normal);

  private:
    DIContainer& _container;
    std::vector<std::unique_ptr<WaterBallSlot>> _slots;
    std::unique_ptr<ISlotTemplate> _currentTemplate;
    std::optional<Score> _lastScore;
    Lazy<IGameManager> _lazyGameManager;
};

}  // namespace Mirelo::HomeScene
