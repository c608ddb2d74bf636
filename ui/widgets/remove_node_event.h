// RemoveNodeEvent: a scene event with one integer argument (the node to
// remove) that scene tools may wire listeners to; nothing in code raises it.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Mirelo {

class RemoveNodeEvent {
  public:
    void AddListener(std::function<void(int)> listener) {
        _listeners.push_back(std::move(listener));
    }
    void RemoveAllListeners() { _listeners.clear(); }
    // Calls the listeners added before this call, in order.
    void Invoke(int node) {
        auto listeners = _listeners;
        for (auto& listener : listeners)
            if (listener) listener(node);
    }

  private:
    std::vector<std::function<void(int)>> _listeners;
};

}  // namespace Mirelo
