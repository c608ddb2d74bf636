// Animation: the legacy clip player. Clips are added under names and played
// one at a time on the component's object; there is no state machine. While
// enabled on a live object it is stepped once per frame by AnimationSystem
// (scaled time unless useUnscaledTime), like the Animator:
//   - the playing state's time moves by the delta times its speed;
//   - the clip's events on the way fire, (previous, new] and the start on the
//     first step after Play, to the IAnimationEventReceiver components of
//     this object;
//   - the clip's values at the new time are written.
// Wrap mode of a state: its own when set, else the clip's, else the
// component's, else Once. Once plays to the end (its end events fire and the
// end frame is written), then the state stops and its time returns to 0;
// ClampForever holds the end and keeps playing; Loop and PingPong repeat.
//
// Play stops every other state (their times return to 0); a state that is
// already playing goes on. A receiver may call Play or Stop, change clips,
// disable or destroy the component: then the rest of that step is dropped
// (values are still written when only the component was disabled). What a
// receiver throws is logged. Disabling pauses; states keep their times.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/clip_binding.h"
#include "platform/engine/component.h"

namespace Anim {

class AnimationState {
  public:
    const std::string& name() const { return _name; }
    const std::shared_ptr<const AnimationClip>& clip() const { return _clip; }
    // Seconds into the clip's playback (growing past its length while it
    // loops or is clamped).
    float time() const { return static_cast<float>(_time); }
    // Negative or non-finite values become 0. Moving the time skips events.
    void SetTime(float seconds);
    float normalizedTime() const;
    void SetNormalizedTime(float value);
    float length() const { return _clip ? _clip->length() : 0.0f; }
    float speed() const { return _speed; }
    // A negative speed holds the state still.
    void SetSpeed(float value) { _speed = value; }
    WrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode mode) { _wrapMode = mode; }
    bool isPlaying() const { return _playing; }

  private:
    friend class Animation;
    std::string _name;
    std::shared_ptr<const AnimationClip> _clip;
    double _time = 0;
    float _speed = 1;
    WrapMode _wrapMode = WrapMode::Default;
    bool _playing = false;
    bool _eventsFromInclusive = true;
    bool _removed = false;  // removed during a step; erased after it
    Detail::ClipBinding _binding;
};

class Animation : public Engine::Component {
  public:
    Animation() = default;
    ~Animation() override;

    // The default clip, played by Play() and at start when playAutomatically.
    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    bool useUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool value) { _useUnscaledTime = value; }

    // Adds the clip under `name` (the clip's own name when empty); a state of
    // that name gets the new clip and is stopped. A null clip is logged and
    // refused.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(_states.size()); }
    std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
    // Null when there is no such state. The pointer lives until the clip is
    // removed or the component destroyed.
    AnimationState* GetState(std::string_view name) const;

    // Plays the default clip (adding it under its name first when needed).
    // False, logged, when there is no default clip.
    bool Play();
    // False, logged, when no clip has that name.
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Writes the playing state's values at its current time, fires nothing.
    void Sample();

    // One step of `deltaTime` seconds; the frame loop calls it. Nothing
    // happens while the component is not enabled and live.
    void Step(float deltaTime);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    AnimationState* Playing() const;
    WrapMode WrapOf(const AnimationState& state) const;
    void WriteState(AnimationState& state);
    void WarnOnce(const std::string& message);

    std::vector<std::unique_ptr<AnimationState>> _states;
    bool _useUnscaledTime = false;
    bool _stepping = false;
    uint64_t _changes = 0;  // moves on with every Play, Stop and clip change
    AnimationSystem::Registration _registration;
    std::set<std::string> _warned;
    std::set<std::pair<const AnimationClip*, std::string>> _warnedEvents;
};

}  // namespace Anim
