// AnimationSystem: the per-runtime service that steps every enabled Animator
// and legacy Animation once per frame, in the frame loop's Update phase after
// the components' Update (hook order kUpdateOrder), in the order they were
// enabled, each with the frame's scaled or unscaled delta as it asks. The
// players register themselves while enabled; a player enabled or disabled
// during the pass is seen from the next frame (the pass runs over a
// snapshot), and one that is no longer enabled and live is skipped. What a
// player's step throws is logged and the others go on. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/frame_loop.h"
#include "platform/engine/ref.h"

namespace Engine {
class Runtime;
class Component;
}  // namespace Engine

namespace Anim {

class Animator;
class Animation;

class AnimationSystem {
  public:
    // After the world's component Update (order 0) in the Update phase.
    static constexpr int kUpdateOrder = 100;

    // Removes its player from the list when reset or destroyed; may outlive
    // the system.
    class Registration {
      public:
        Registration() = default;
        Registration(Registration&& o) noexcept;
        Registration& operator=(Registration&& o) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration() { Reset(); }
        void Reset();
        bool active() const { return _id != 0; }

      private:
        friend class AnimationSystem;
        struct Lists;
        Registration(std::weak_ptr<Lists> lists, uint64_t id) : _lists(std::move(lists)), _id(id) {}
        std::weak_ptr<Lists> _lists;
        uint64_t _id = 0;
    };

    explicit AnimationSystem(Engine::Runtime& runtime);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The current runtime's system (made on first use).
    static AnimationSystem& Current();

    [[nodiscard]] Registration Register(Animator& animator);
    [[nodiscard]] Registration Register(Animation& animation);

    // One pass; the frame loop calls it.
    void Update(double scaledDeltaTime, double unscaledDeltaTime);
    size_t registeredCount() const;

  private:
    std::shared_ptr<Registration::Lists> _lists;
    Engine::FrameLoop::HookHandle _hook;
};

}  // namespace Anim
