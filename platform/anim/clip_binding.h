// The machinery the two players share (internal to the module): a clip's
// curves resolved to their targets under one object, a pose buffer that
// blends layers and writes each target once, the event times a stretch of
// playback passes, and the delivery of one event to an object's receivers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animatable_properties.h"
#include "platform/anim/animation_clip.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace Anim::Detail {

// Playback times within this distance of an event or exit point count as
// reaching it, so frames that add up to a key time in binary rounding (ten
// frames of 0.1 s) still land on it, and exactly once.
inline constexpr double kTimeEpsilon = 1e-6;

struct BoundProperty {
    enum class Kind : uint8_t { Position, Scale, Euler, Rotation, Active, Custom };
    Kind kind = Kind::Custom;
    uint8_t axis = 0;
    size_t curve = 0;  // index into the clip's curves
    Engine::Ref<Engine::Transform> transform;
    Engine::Ref<Engine::GameObject> object;
    Engine::Ref<IAnimatableProperties> custom;
    std::string property;  // Custom only
};

class PoseBuffer;

class ClipBinding {
  public:
    // Resolves the clip's curves under `root`; a null clip binds nothing.
    // Unresolvable bindings are skipped and reported once per clip and path.
    void Bind(Engine::GameObject& root, std::shared_ptr<const AnimationClip> clip);
    void Clear();
    // Bound to this clip at its current version.
    bool IsBoundTo(const AnimationClip* clip) const {
        return clip == _clip.get() && (!clip || clip->version() == _version);
    }
    const std::shared_ptr<const AnimationClip>& clip() const { return _clip; }
    // Adds every bound curve's value at `time` to the pose.
    void Sample(float time, float weight, PoseBuffer& pose) const;

  private:
    std::shared_ptr<const AnimationClip> _clip;
    uint64_t _version = 0;
    std::vector<BoundProperty> _properties;
};

// Collects the values of one evaluation and writes each target once:
// transform components are gathered per transform and set together, the
// active flag goes last. With blending on, a later layer's value for the same
// target mixes with what is there by its weight (a lone partial layer mixes
// with the property's current value).
class PoseBuffer {
  public:
    void Begin(bool blending);
    void Add(const BoundProperty& property, float value, float weight);
    void Apply();
    bool empty() const { return _entries.empty(); }

  private:
    struct Entry {
        const BoundProperty* property;
        float value;
    };
    // The components written to one transform, set together.
    struct TransformWrite {
        Engine::Transform* transform = nullptr;
        bool position[3] = {}, scale[3] = {}, euler[3] = {}, rotation[4] = {};
        Engine::Vector3 p, s, e;
        Engine::Quaternion q;
    };
    static float ReadCurrent(const BoundProperty& property);
    size_t Find(const BoundProperty& property) const;
    TransformWrite& WriteFor(Engine::Transform* transform);

    std::vector<Entry> _entries;
    std::vector<TransformWrite> _writes;  // kept for their capacity
    bool _blending = false;
};

// Event hits between two playback times (seconds into the state, from <= to):
// the events in (from, to], or [from, to] when includeFrom. A looping clip
// repeats its events every `length`, a ping-pong one passes them backwards on
// odd cycles. Sorted by time; at one time in the order of the clip's list.
struct EventHit {
    double at;
    size_t index;  // into the clip's events
};
void CollectEventHits(const AnimationClip& clip, WrapMode playbackWrap, double from, double to,
                      bool includeFrom, std::vector<EventHit>& out);

// The clip time shown at a playback time.
float ClipTime(const AnimationClip& clip, WrapMode playbackWrap, double time);

// Offers the event to every receiver on `target`. What a receiver throws is
// logged. An event nobody has is reported once per (clip, function) in
// `warned`.
void DeliverAnimationEvent(Engine::GameObject& target, const AnimationClip& clip,
                           const AnimationEvent& event,
                           std::set<std::pair<const AnimationClip*, std::string>>& warned);

}  // namespace Anim::Detail
