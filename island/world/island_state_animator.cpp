/*
 * Plays an island's introduction and shifts the island while its text needs more height than the
 * canvas leaves above it. Init records the island and finds two canvas scalers; FixedUpdate waits
 * until both have finished, then measures the layout once and builds the open and close clips from
 * the authored curves. The clips animate marker transforms, and FixedUpdate copies the distance
 * between two markers onto the island. SetState selects the state: opening is started by
 * FixedUpdate after a delay, closing plays at once. OnDisable clears the flags, so the next run
 * measures again.
 */
#include "island/world/island_state_animator.h"

#include <algorithm>

#include "island/screens/island_theme_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "ui/states/default_ui_component_state.h"

namespace Mirelo::Utility {

namespace {

constexpr const char* kPrefix = "[IslandStateAnimator] ";
constexpr int kOpen = int(DefaultUIComponentStateRawValue::Open);
constexpr int kClose = int(DefaultUIComponentStateRawValue::Close);

// Latest end among the curves, so ends of 0.4 and 0.6 give 0.6. Curves without keys are skipped,
// and an empty list gives 0.
float EndTime(const std::vector<Engine::AnimationCurve>& curves) {
    float end = 0;
    for (const Engine::AnimationCurve& curve : curves)
        if (curve.length() > 0) end = std::max(end, curve.endTime());
    return end;
}

// The curve with its first key at `first` and its last at `last`, times kept
// and those two keys flat.
Engine::AnimationCurve WithEnds(Engine::AnimationCurve curve, float first, float last) {
    // An empty curve has no key 0 to move.
    if (curve.length() == 0) return curve;
    curve.MoveKey(0, Engine::Keyframe(curve[0].time, first, 0, 0));
    // With a single key both moves hit index 0, so `last` wins.
    const int end = curve.length() - 1;
    curve.MoveKey(end, Engine::Keyframe(curve[end].time, last, 0, 0));
    return curve;
}

}  // namespace

void IslandStateAnimator::Init(const Data::IslandData& islandData, Engine::GameObject* island) {
    _islandId = islandData.id;
    _island = island;
    _islandIntroAnimData = islandData.introAnimData;
    // The island screen's canvas scaler sits on the island screen's object,
    // the island object's parent: the nearest one above the island.
    _islandUIViewResponsiveCanvasScaler = nullptr;
    for (Engine::Transform* at = island ? island->transform().parent() : nullptr; at;
         at = at->parent())
        if (auto* scaler = at->gameObject().GetComponent<ResponsiveCanvasScaler>()) {
            _islandUIViewResponsiveCanvasScaler = scaler;
            break;
        }
    // Unlike the search above, this looks at the direct parent and no further.
    Engine::Transform* parent = transform().parent();
    _islandIntroduceAnimUIViewCanvasScaler =
        parent ? parent->gameObject().GetComponent<ResponsiveCanvasScaler>() : nullptr;
    if (!_island || !_islandUIViewResponsiveCanvasScaler || !_islandIntroduceAnimUIViewCanvasScaler)
        Engine::Log::Warning(std::string(kPrefix) + "island " + std::to_string(_islandId) +
                             ": no island or canvas scaler; the introduction does not move it");
}

// False while no state has been set, so FixedUpdate neither starts the play nor picks markers
// before SetState.
bool IslandStateAnimator::IsState(int rawValue) const {
    return _componentState && _componentState->rawValue() == rawValue;
}

void IslandStateAnimator::FixedUpdate() {
    const ResponsiveCanvasScaler* a = _islandUIViewResponsiveCanvasScaler.Get();
    const ResponsiveCanvasScaler* b = _islandIntroduceAnimUIViewCanvasScaler.Get();
    // World positions measured before both scalers are done would not match the final layout, so
    // nothing is measured or moved until then.
    if (!a || !b || !a->isCanvasScalerSetComplete || !b->isCanvasScalerSetComplete) return;
    Engine::GameObject* island = _island.Get();
    if (!island) return;
    // Must come before the island is moved below, since it takes the island's current position as
    // the origin that later offsets are added to.
    if (!_isInitFinish) ResetPositions();
    if (IsState(kOpen) && !_isDelayPlaying) {
        StartRoutine(DelayPlay());
        // Keeps later physics steps from starting the routine again while the state stays open;
        // OnDisable clears it.
        _isDelayPlaying = true;
    }
    // The text fits, so the island is held at its origin. Equal heights do not count as fitting,
    // here and in Layout alike.
    if (_textHeight < _canvasAllowHeight) {
        island->transform().SetPosition(_originPos);
        return;
    }
    Anim::Animation* animation = _animation.Get();
    const bool playing = animation && animation->isPlaying();
    // One more placement follows the step in which playback stops, so the island also takes the
    // markers' final pose.
    const bool place = playing || _wasPlaying;
    _wasPlaying = playing;
    if (!place) return;
    Engine::Transform* marker = nullptr;
    Engine::Transform* move = nullptr;
    if (IsState(kOpen)) {
        marker = _islandOpen.Get();
        move = _islandOpenMove.Get();
    } else if (IsState(kClose)) {
        marker = _islandClose.Get();
        move = _islandCloseMove.Get();
    }
    if (!marker || !move) return;
    // Only the height difference is used. With text height 5, room 3 and the move marker at y 0,
    // Layout puts the open marker at -2, so the offset is -2 and the island sits two units below
    // its origin.
    const float offset = marker->position().y - move->position().y;
    island->transform().SetPosition(_originPos + Engine::Vector3{0, offset, 0});
}

// Needs a live island, which FixedUpdate has checked. The order matters: Layout reads the island's
// top, and BuildClips reads the marker origins that Layout stores.
void IslandStateAnimator::ResetPositions() {
    Engine::GameObject* island = _island.Get();
    _originPos = island->transform().position();
    _islandTopPos = _originPos;
    const IslandScene::IslandThemeView* theme =
        island->GetComponentInChildren<IslandScene::IslandThemeView>(true);
    if (theme && theme->topPos)
        _islandTopPos = theme->topPos->position();
    else
        Engine::Log::Warning(std::string(kPrefix) + "island " + std::to_string(_islandId) +
                             " has no top marker; its own place is its top");
    _isInitFinish = true;
    Layout();
    BuildClips();
}

void IslandStateAnimator::Layout() {
    Engine::Transform* open = _islandOpen.Get();
    Engine::Transform* openMove = _islandOpenMove.Get();
    Engine::Transform* close = _islandClose.Get();
    Engine::Transform* closeMove = _islandCloseMove.Get();
    const Engine::Transform* top = _textTop.Get();
    const Engine::Transform* bottom = _textBottom.Get();
    const Engine::Transform* canvasTop = _canvasTop.Get();
    // A missing text or canvas marker makes its height 0. If both are 0 the text does not count as
    // fitting, and the code goes on to place the markers.
    _textHeight = top && bottom ? top->position().y - bottom->position().y : 0;
    _canvasAllowHeight = canvasTop ? canvasTop->position().y - _islandTopPos.y : 0;
    for (Engine::Transform* marker : {open, openMove, close, closeMove})
        if (marker) marker->SetLocalPosition({0, 0, 0});
    // Zeroed along with the markers, so that an early return below leaves no origins from a
    // previous layout for BuildClip to use.
    _openOriginPos = _closeOriginPos = Engine::Vector3{0, 0, 0};
    if (_textHeight < _canvasAllowHeight) return;
    if (!open || !openMove || !close || !closeMove) {
        Engine::Log::Warning(std::string(kPrefix) + "markers missing; the island stays in place");
        return;
    }
    // Read before the open marker moves, because the move marker is then put at this old place.
    // The gap between the two is the shift the island gets.
    const Engine::Vector3 p = open->position();
    open->SetPosition({0, _canvasAllowHeight - _textHeight, 0});
    openMove->SetPosition(p);
    close->SetPosition(open->position());
    closeMove->SetPosition(openMove->position());
    // Stored in local space because the clips animate m_LocalPosition.y.
    _openOriginPos = openMove->localPosition();
    _closeOriginPos = closeMove->localPosition();
}

void IslandStateAnimator::BuildClips() {
    // The clip objects are created once and refilled on later runs. They are filled before
    // AddClip, which needs the name that BuildClip sets.
    if (!_openAnim) _openAnim = std::make_shared<Anim::AnimationClip>();
    if (!_closeAnim) _closeAnim = std::make_shared<Anim::AnimationClip>();
    BuildClip(*_openAnim, _islandIntroAnimData.get(), true);
    BuildClip(*_closeAnim, _islandIntroAnimData.get(), false);
    if (Anim::Animation* animation = _animation.Get()) {
        animation->AddClip(_openAnim, _openAnim->name);
        animation->AddClip(_closeAnim, _closeAnim->name);
    } else {
        Engine::Log::Warning(std::string(kPrefix) + "no animation to play the introduction");
    }
}

void IslandStateAnimator::BuildClip(Anim::AnimationClip& clip, const Data::IslandIntroAnimData* data,
                                    bool open) {
    static const std::vector<Engine::AnimationCurve> kNone;
    const std::vector<Engine::AnimationCurve>& curves =
        data ? (open ? data->openCurves : data->closeCurves) : kNone;
    clip.legacy = true;
    clip.name = open ? OpenClipName() : CloseClipName();
    // A reused clip would otherwise keep the curves and the end event of the previous run.
    clip.ClearCurves();
    clip.ClearEvents();
    const float end = EndTime(curves);
    clip.SetLength(end);
    // The curve's index decides its target: 0 is the canvas group's alpha, 1 the header's height,
    // 2 the move marker's height. A shorter list just leaves the later targets unanimated.
    if (curves.size() > 0) clip.SetCurve(kCanvasGroupPath, "m_Alpha", curves[0]);
    if (curves.size() > 1) clip.SetCurve(kRootHeaderPath, "m_AnchoredPosition.y", curves[1]);
    if (curves.size() > 2) {
        const float origin = open ? _openOriginPos.y : _closeOriginPos.y;
        // The authored end values are replaced by measured ones: opening runs from 0 to the origin
        // and closing runs back from the origin to 0. The authored timing is kept.
        clip.SetCurve(open ? kIslandOpenMovePath : kIslandCloseMovePath, "m_LocalPosition.y",
                      open ? WithEnds(curves[2], 0, origin) : WithEnds(curves[2], origin, 0));
    }
    // The authored end event tells the introduction's state component; without
    // one the completion is still reported, so the introduction never hangs.
    const Anim::AnimationClip* authored = (open ? _openAnimClips : _closeAnimClips).get();
    Anim::AnimationEvent event;
    if (authored && !authored->events().empty()) {
        event = authored->events().front();
    } else {
        Engine::Log::Warning(std::string(kPrefix) + clip.name +
                             ": no authored end event; the completion is sent directly");
        event.functionName = "OnAnimatorComplete";
        event.intParameter = open ? kOpen : kClose;
    }
    // Replaces the authored time, so the event fires at the end of the longest curve; without
    // curves that is time 0.
    event.time = end;
    clip.AddEvent(event);
}

Async::Routine IslandStateAnimator::DelayPlay() {
    Anim::Animation* animation = _animation.Get();
    if (!animation) co_return;
    animation->Stop();
    // Poses the first frame of the opening now, so that it shows during the wait instead of the
    // previous pose.
    if (_openAnim) _openAnim->SampleAnimation(gameObject(), 0);
    co_yield Async::WaitForSeconds{kOpenDelaySeconds};
    // Looked up again because the animation may have been destroyed during the wait.
    if (Anim::Animation* a = _animation.Get()) a->Play(OpenClipName());
}

void IslandStateAnimator::SetState(UIComponentStatePtr state, bool) {
    _componentState = state;
    // A null state is treated as raw value 0.
    const int raw = state ? state->rawValue() : 0;
    if (raw == kOpen) return;  // the next physics step starts the delayed play
    if (raw == kClose) {
        Anim::Animation* animation = _animation.Get();
        if (animation && animation->GetState(CloseClipName())) {
            // The action is not called here; completion is left to the event at the clip's end.
            animation->Play(CloseClipName());
            return;
        }
        // Closed before the clips were built: nothing to wait for.
        Engine::Log::Warning(std::string(kPrefix) + "closed before its clips were built");
    }
    // Reached by states that play no clip, and by a close without a built clip, so these are
    // reported at once.
    if (_action) _action(raw);
}

void IslandStateAnimator::OnDisable() {
    // Lets the next enable measure the layout, rebuild the clips and start the delayed opening
    // afresh.
    _isDelayPlaying = false;
    _isInitFinish = false;
    _wasPlaying = false;
}

}  // namespace Mirelo::Utility
