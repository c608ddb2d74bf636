/*
 * Keeps scene-switch handlers under increasing ids behind a mutex, and calls them from a copy.
 */
#include "ui/dev/game_state.h"

#include <algorithm>

namespace Mirelo {

GameState::HandlerId GameState::AddOnSwitchScene(Handler handler) {
    std::lock_guard lock(_mutex);
    HandlerId id = _nextId++;
    _onSwitchScene.emplace_back(id, std::move(handler));
    return id;
}

void GameState::RemoveOnSwitchScene(HandlerId id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_onSwitchScene, [id](const auto& entry) { return entry.first == id; });
}

void GameState::InvokeOnSwitchScene() {
    std::vector<std::pair<HandlerId, Handler>> snapshot;
    {
        std::lock_guard lock(_mutex);
        // The lock ends with this block: a handler that adds or removes handlers takes the same
        // non-recursive mutex and would otherwise deadlock.
        snapshot = _onSwitchScene;
    }
    for (auto& [id, handler] : snapshot)
        if (handler) handler();
}

}  // namespace Mirelo
