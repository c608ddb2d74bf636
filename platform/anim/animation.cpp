/*
 * Plays named clips on a game object, one state at a time. Play marks a state as playing and binds
 * its clip; Step then works out the new time, delivers the events passed on the way, and only
 * afterwards stores the time and writes the pose. Event handlers may call back into the component,
 * so calls that add, remove, play or stop clips raise _changes, and Step gives up when it sees a
 * new value. States removed during a step are only flagged until it ends.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace Anim {

void AnimationState::SetTime(float seconds) {
    // Negative, infinite and NaN times become 0. There is no upper limit, so a time past the
    // clip's end is kept.
    _time = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    _eventsFromInclusive = true;
}

// The result is not wrapped: 3 seconds into a looping 2 second clip reads 1.5. A clip without
// length reads 0.
float AnimationState::normalizedTime() const {
    float l = length();
    return l > 0 ? static_cast<float>(_time / l) : 0.0f;
}

void AnimationState::SetNormalizedTime(float value) {
    SetTime(value * length());
}

Animation::~Animation() = default;

void Animation::WarnOnce(const std::string& message) {
    // The whole text is the key, so messages that name different clips are each logged once.
    if (_warned.insert(message).second) Engine::Log::Warning(message);
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> newClip, std::string name) {
    if (!newClip) {
        WarnOnce("[Anim] Animation on '" + this->name() + "': AddClip of no clip ignored");
        return;
    }
    // The name has to be read before newClip is moved from below.
    if (name.empty()) name = newClip->name;
    ++_changes;
    for (auto& s : _states)
        if (!s->_removed && s->_name == name) {
            // A clip added under a known name reuses that state, so pointers to it stay valid, but
            // it is stopped and rewound. Clearing the binding makes the next use bind the new
            // clip.
            s->_clip = std::move(newClip);
            s->_playing = false;
            s->_time = 0;
            s->_eventsFromInclusive = true;
            s->_binding.Clear();
            return;
        }
    auto state = std::make_unique<AnimationState>();
    state->_name = std::move(name);
    state->_clip = std::move(newClip);
    _states.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
    auto it = std::find_if(_states.begin(), _states.end(),
                           [&](const auto& s) { return !s->_removed && s->_name == name; });
    if (it == _states.end()) return;
    ++_changes;
    // Kept until the step that may be running over it has ended.
    if (_stepping) {
        (*it)->_playing = false;
        (*it)->_removed = true;
        // The flagged state is hidden from GetState at once, and Step's exit guard erases it.
        return;
    }
    _states.erase(it);
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) const {
    AnimationState* s = GetState(name);
    return s ? s->_clip : nullptr;
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : _states)
        if (!s->_removed && s->_name == name) return s.get();
    return nullptr;
}

bool Animation::Play() {
    if (!clip) {
        WarnOnce("[Anim] Animation on '" + name() + "' has no default clip to play");
        return false;
    }
    AnimationState* s = GetState(clip->name);
    // The name may be unknown or held by a different clip; AddClip handles both, and in the second
    // case it replaces and stops the old one.
    if (!s || s->_clip != clip) AddClip(clip, clip->name);
    return Play(clip->name);
}

bool Animation::Play(std::string_view stateName) {
    AnimationState* state = GetState(stateName);
    if (!state) {
        WarnOnce("[Anim] Animation on '" + name() + "': no clip '" + std::string(stateName) +
                 "' to play");
        return false;
    }
    // Raised even when the state is already playing, so a Play call from an event handler ends the
    // running step.
    ++_changes;
    for (auto& s : _states)
        if (s.get() != state && s->_playing) {
            s->_playing = false;
            s->_time = 0;
            s->_eventsFromInclusive = true;
        }
    // A state that is already playing carries on from its time and doesn't restart. A stopped one
    // starts from its stored time, so a SetTime made before Play holds.
    if (!state->_playing) {
        state->_playing = true;
        state->_eventsFromInclusive = true;
        state->_binding.Bind(gameObject(), state->_clip);
    }
    return true;
}

// Rewinds the states without writing a pose, so the object stays as the last step left it.
void Animation::Stop() {
    ++_changes;
    for (auto& s : _states) {
        s->_playing = false;
        s->_time = 0;
        s->_eventsFromInclusive = true;
    }
}

void Animation::Stop(std::string_view stateName) {
    if (AnimationState* s = GetState(stateName)) {
        ++_changes;
        s->_playing = false;
        s->_time = 0;
        s->_eventsFromInclusive = true;
    }
}

bool Animation::isPlaying() const {
    return Playing() != nullptr;
}

bool Animation::IsPlaying(std::string_view stateName) const {
    AnimationState* s = GetState(stateName);
    return s && s->_playing;
}

// Play stops the other states before it starts one, so the first match is the only one.
AnimationState* Animation::Playing() const {
    for (const auto& s : _states)
        if (s->_playing) return s.get();
    return nullptr;
}

// The most specific setting that isn't Default wins: the state's, then the clip's, then the
// component's, and Once if none is set.
WrapMode Animation::WrapOf(const AnimationState& state) const {
    if (state._wrapMode != WrapMode::Default) return state._wrapMode;
    if (state._clip && state._clip->wrapMode != WrapMode::Default) return state._clip->wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return WrapMode::Once;
}

void Animation::WriteState(AnimationState& state) {
    if (!state._clip) return;
    // The clip may have been replaced since the last bind.
    if (!state._binding.IsBoundTo(state._clip.get()))
        state._binding.Bind(gameObject(), state._clip);
    Detail::PoseBuffer pose;
    pose.Begin(false);
    state._binding.Sample(Detail::ClipTime(*state._clip, WrapOf(state), state._time), 1, pose);
    pose.Apply();
}

// Writes the pose at the current time without advancing it or delivering events.
void Animation::Sample() {
    if (AnimationState* s = Playing()) WriteState(*s);
}

void Animation::Step(float deltaTime) {
    if (_stepping) {
        WarnOnce("[Anim] Animation on '" + name() + "': Step from inside its own step is ignored");
        return;
    }
    AnimationState* state = Playing();
    if (!state || !state->_clip || !isActiveAndEnabled()) return;
    _stepping = true;
    // Runs on each way out below, including the early returns, so the flag can't stay set and
    // flagged states are erased.
    struct Reset {
        Animation& a;
        ~Reset() {
            a._stepping = false;
            std::erase_if(a._states, [](const auto& s) { return s->_removed; });
        }
    } reset{*this};

    // A bad or negative delta counts as 0; the step still goes on to write the pose.
    double dt = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime : 0.0;
    double rate = state->_speed;
    // Written as a negated comparison so that NaN is caught along with negative speeds.
    if (!(rate >= 0) || !std::isfinite(rate)) {
        WarnOnce("[Anim] Animation on '" + name() + "': speed of '" + state->_name +
                 "' holds it still");
        rate = 0;
    }
    // Holds the clip alive through the step, even if a handler replaces or removes it.
    std::shared_ptr<const AnimationClip> clip = state->_clip;
    const WrapMode wrap = WrapOf(*state);
    const double length = clip->length();
    const double from = state->_time;
    double to = from + dt * rate;
    const bool ends = wrap == WrapMode::Once && to + Detail::kTimeEpsilon >= length;
    // Stops exactly at the end: in a 1 second clip, 0.9 + 0.2 becomes 1. A time already set past
    // the end isn't pulled back.
    if (ends) to = std::max(from, length);

    const uint64_t changes = _changes;
    const bool inclusive = state->_eventsFromInclusive;
    // Cleared before any handler runs, so a handler that stops the state can set it again for the
    // next start.
    state->_eventsFromInclusive = false;
    std::vector<Detail::EventHit> hits;
    Detail::CollectEventHits(*clip, wrap, from, to, inclusive, hits);
    const uint64_t version = clip->version();
    for (const auto& hit : hits) {
        // The hits are indexes into the event list as it was collected, so an edited clip ends the
        // delivery.
        if (clip->version() != version || hit.index >= clip->events().size()) break;
        // A copy, since the handler may change the list it came from.
        AnimationEvent event = clip->events()[hit.index];
        Detail::DeliverAnimationEvent(gameObject(), *clip, event, _warnedEvents);
        // A handler has taken over playback, so its times must not be overwritten. Being disabled
        // is milder: delivery stops, but the time and pose are still written.
        if (!IsAlive() || _changes != changes) return;
        if (!isActiveAndEnabled()) break;
    }
    state->_time = to;
    WriteState(*state);
    // Rewinds only after the final pose is written, so the object rests at the clip's end while
    // the state is ready to play again.
    if (ends && IsAlive() && _changes == changes) {
        state->_playing = false;
        state->_time = 0;
        state->_eventsFromInclusive = true;
    }
}

void Animation::Start() {
    // A state that was started before Start ran is left alone.
    if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::OnEnable() {
    _registration = AnimationSystem::Current().Register(*this);
}

void Animation::OnDisable() {
    _registration.Reset();
}

}  // namespace Anim
