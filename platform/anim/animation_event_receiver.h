// Animation events reach the components of the playing object through
// IAnimationEventReceiver: each event of a clip names a function and carries
// an int, and every receiver on the object of the Animator (or Animation)
// is offered it, in component order, disabled components included. A
// receiver answers whether it has a function of that name; an event that no
// receiver has is logged once per player, clip and function name.
//
// AnimationEventTable is a small map of named int handlers for a receiver
// with several event functions:
//
//   class Mascot : public Engine::Component, public Anim::IAnimationEventReceiver {
//       Anim::AnimationEventTable _events{
//           {"OnAnimationCompleted", [this](int s) { OnAnimationCompleted(s); }},
//           {"OnShowStateCompleted", [](int) {}}};
//     public:
//       bool OnAnimationEvent(std::string_view f, int v) override { return _events.Dispatch(f, v);
//       }
//   };
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Anim {

class IAnimationEventReceiver {
  public:
    virtual ~IAnimationEventReceiver() = default;
    // True when this receiver has the function (whatever it then did). What
    // it throws is logged and the player goes on.
    virtual bool OnAnimationEvent(std::string_view functionName, int intParameter) = 0;
};

class AnimationEventTable {
  public:
    using Handler = std::function<void(int)>;

    AnimationEventTable() = default;
    AnimationEventTable(std::initializer_list<std::pair<std::string, Handler>> handlers) {
        for (const auto& [name, handler] : handlers)
            Add(name, handler);
    }

    // A second handler of the same name replaces the first.
    void Add(std::string name, Handler handler) {
        for (auto& entry : _handlers)
            if (entry.first == name) {
                entry.second = std::move(handler);
                return;
            }
        _handlers.emplace_back(std::move(name), std::move(handler));
    }
    // Runs the handler of that name; false when there is none.
    bool Dispatch(std::string_view functionName, int intParameter) const {
        for (const auto& [name, handler] : _handlers)
            if (name == functionName) {
                if (handler) handler(intParameter);
                return true;
            }
        return false;
    }

  private:
    std::vector<std::pair<std::string, Handler>> _handlers;
};

}  // namespace Anim
