// The per-runtime tween manager: owns every root tween and steps them once per
// frame, in the frame loop's Tweens phase, with the frame's scaled or unscaled
// delta. Reach it with Engine::Runtime::Current().Service<Tween::TweenManager>()
// (or Tween::Manager()).
//
// Dispatch rules: tweens created during the update (by a callback) are queued
// and first stepped at the next update; killed tweens are only flagged and
// leave the list after the update, when their functions are released. Tweens
// are stepped in creation order. When the runtime goes away its tweens are
// killed without callbacks. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/frame_loop.h"
#include "platform/tween/tween_core.h"

namespace Engine {
class Runtime;
}

namespace Tween {

class TweenManager {
  public:
    explicit TweenManager(Engine::Runtime& runtime);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // One update; the frame loop calls it. Re-entrant calls (from a tween
    // callback) are ignored.
    void Update(double scaledDeltaTime, double unscaledDeltaTime);

    // Takes a new root tween. Off the main thread it logs an error and posts
    // the add to the main-thread queue.
    void Add(std::shared_ptr<Detail::TweenCore> tween);

    // Kill the root tweens set to `target` (a null target matches none), or
    // all, completing them first when asked; tweens inside sequences are
    // reached only through their sequence. The number of tweens killed.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    // Whether a live root tween has this target.
    bool IsTweening(const void* target) const;
    // Live root tweens (a sequence counts once, its children not at all).
    int ActiveCount() const;
    bool updating() const { return _updating; }

  private:
    std::vector<std::shared_ptr<Detail::TweenCore>> Snapshot() const;
    void Sweep();

    std::vector<std::shared_ptr<Detail::TweenCore>> _tweens;
    std::vector<std::shared_ptr<Detail::TweenCore>> _added;  // queued during the update
    bool _updating = false;
    Engine::FrameLoop& _loop;
    Engine::FrameLoop::HookHandle _hook;
};

}  // namespace Tween
