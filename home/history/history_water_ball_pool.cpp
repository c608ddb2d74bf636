/*
 * Lends out ball views from a queue: the longest waiting one leaves at the front and a returned
 * one joins at the back. A second list keeps an entry for each view ever made, in use or free. An
 * empty queue is refilled by a batch on demand, so a caller gets null only when that batch yields
 * nothing. A view is to be returned once per loan, since Recycle does not look for an earlier
 * entry.
 */
#include "home/history/history_water_ball_pool.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Mirelo::HistoryScene {

void HistoryWaterBallPool::LoadWaterball(int count) {
    Engine::Transform* parent = waterballRoot.Get();
    if (!parent) parent = &transform();
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* made = nullptr;
        try {
            made = &world().Instantiate(waterballTemplate, parent);
        } catch (...) {
            Engine::Log::Exception(
                std::current_exception(),
                "[HistoryWaterBallPool :] ball template '" + waterballTemplate + "' not made");
            return;
        }
        HistoryWaterBallView* view = made->GetComponent<HistoryWaterBallView>();
        if (!view) {
            Engine::Log::Error("[HistoryWaterBallPool :] template '" + waterballTemplate +
                               "' has no HistoryWaterBallView");
            // Removes the object just made, so no unusable ball stays under the field.
            world().Destroy(made);
            return;
        }
        // The reset also hides the view, so a new ball stays out of sight until it is placed and
        // shown.
        view->Init();
        allWaterball.emplace_back(view);
        unusedWaterball.emplace_back(view);
    }
}

HistoryWaterBallView* HistoryWaterBallPool::GetWaterball() {
    // Views the scene destroyed behind the pool's back are dropped.
    while (!unusedWaterball.empty() && !unusedWaterball.front().IsAlive())
        unusedWaterball.pop_front();
    if (unusedWaterball.empty()) LoadWaterball(loadCount);
    if (unusedWaterball.empty()) return nullptr;
    HistoryWaterBallView* view = unusedWaterball.front().Get();
    unusedWaterball.pop_front();
    return view;
}

void HistoryWaterBallPool::Recycle(HistoryWaterBallView* view) {
    if (!view) return;
    view->Init();
    unusedWaterball.emplace_back(view);
}

}  // namespace Mirelo::HistoryScene
