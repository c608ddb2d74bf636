// AnimationClip: curves bound to float properties of an object and its
// descendants, events at times, a length and a wrap mode. Clips are built at
// run time from code or read from JSON (content/), then played by an
// Animator state or the legacy Animation component, or sampled directly.
//
// A binding is (path, property). The path is relative to the animated
// object: "" is the object itself, "Body/Arm" a descendant found by child
// names. Properties the engine types answer:
//   localPosition.x|y|z   (also m_LocalPosition.*)
//   localScale.x|y|z      (also m_LocalScale.*)
//   localEulerAngles.x|y|z (also localEulerAnglesRaw.*, m_LocalEulerAngles.*)
//   localRotation.x|y|z|w (also m_LocalRotation.*; normalised once written)
//   m_IsActive            (also isActive, active; on above 0.5)
// Any other name goes to the first component on the target implementing
// IAnimatableProperties that answers for it ("color.a", "m_Alpha",
// "material._Progress"). A binding that finds no target is skipped, with one
// warning per clip and path.
//
// JSON form (unknown members are ignored):
//   {"name": "open", "frameRate": 60, "wrapMode": "Once", "length": 0.5,
//    "curves": [{"path": "Icon", "property": "color.a", "linear": true,
//                "preWrapMode": "Clamp", "postWrapMode": "Clamp",
//                "keys": [[0, 0], [0.5, 1], {"time": 1, "value": 1,
//                         "inTangent": 0, "outTangent": 0}]}],
//    "events": [{"time": 0.5, "functionName": "OnAnimatorComplete",
//                "intParameter": 1}]}
// A key is [time, value], [time, value, inTangent, outTangent] or an object;
// missing tangents are 0 (flat), or the slopes to the neighbouring keys when
// the curve says "linear". wrapMode is Default, Once, Loop, PingPong or
// ClampForever. Main thread only, like the players.
#pragma once

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/animation_curve.h"
#include "platform/engine/fwd.h"

namespace Anim {

// Text that is not the JSON form of a clip or a controller; the message
// names the asset and the member.
class AnimationFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How playback time maps onto a clip. Default: the player's choice (Once for
// the legacy player, a held last frame for an Animator state).
enum class WrapMode : int {
    Default = 0,
    Once = 1,          // plays to the end; the legacy player then stops
    Loop = 2,          // repeats
    PingPong = 4,      // repeats, every other pass backwards
    ClampForever = 8,  // holds the last frame and keeps playing
};

const char* WrapModeName(WrapMode mode);

struct CurveBinding {
    std::string path;
    std::string propertyName;
    bool operator==(const CurveBinding&) const = default;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    int intParameter = 0;
    bool operator==(const AnimationEvent&) const = default;
};

class AnimationClip {
  public:
    struct Curve {
        CurveBinding binding;
        Engine::AnimationCurve curve;
    };

    AnimationClip() = default;
    explicit AnimationClip(std::string name_) : name(std::move(name_)) {}

    std::string name;
    float frameRate = 60;
    WrapMode wrapMode = WrapMode::Default;
    // Marks a clip meant for the legacy player; informational only.
    bool legacy = false;

    // The explicit length when one was set, else the latest key time over all
    // curves (0 for a clip without keys). Events do not lengthen a clip.
    float length() const;
    // A negative or non-finite value clears the explicit length.
    void SetLength(float seconds);
    bool hasExplicitLength() const { return _explicitLength >= 0; }
    // Loop or PingPong.
    bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    // Adds or replaces the curve of (path, property). An empty curve removes
    // the binding.
    void SetCurve(std::string_view relativePath, std::string_view propertyName,
                  Engine::AnimationCurve curve);
    // False when there was no such curve.
    bool RemoveCurve(std::string_view relativePath, std::string_view propertyName);
    void ClearCurves();
    const std::vector<Curve>& curves() const { return _curves; }
    const Engine::AnimationCurve* FindCurve(std::string_view relativePath,
                                            std::string_view propertyName) const;

    // Kept sorted by time; events at one time keep the order they were added.
    // An event with a non-finite time or no function name is refused and
    // logged.
    void AddEvent(AnimationEvent event);
    void SetEvents(std::vector<AnimationEvent> events);
    void ClearEvents();
    const std::vector<AnimationEvent>& events() const { return _events; }

    // Writes every curve's value at `time` (each curve clamps outside its
    // keys) onto `root` and its descendants. Fires no events.
    void SampleAnimation(Engine::GameObject& root, float time) const;

    // Moves on with every change of curves, events or length, so players
    // know to bind again.
    uint64_t version() const { return _version; }

    // Throw AnimationFormatError.
    static AnimationClip FromJson(const nlohmann::ordered_json& json);
    static AnimationClip FromJsonText(std::string_view text);

    // True the first time a path is reported for this clip.
    bool NoteUnresolvedPath(std::string_view path) const;

  private:
    void Touch() { ++_version; }

    std::vector<Curve> _curves;
    std::vector<AnimationEvent> _events;
    float _explicitLength = -1;
    uint64_t _version = 1;
    mutable std::set<std::string, std::less<>> _warnedPaths;
};

}  // namespace Anim
