// IslandStateAnimator: the state animator of the island introduction. From
// the island's authored curves it builds two legacy clips, "open_{id}" and
// "close_{id}", that fade the introduction, slide its header and move a
// marker; while a clip plays the island object follows the marker, so an
// island whose description does not fit above it moves down out of the way
// on opening and back on closing. Each clip ends with the authored
// completion event for the introduction's state component.
//
// Nothing is measured until both canvas scalers (the island screen's and the
// introduction's) report their scale; the first physics step after that
// measures the layout and builds the clips. Open plays 0.2 s after the first
// frame has been shown; Close plays at once; any other state completes at
// once. Disabling forgets the measurement for the next showing. Main thread.
#pragma once

#include <memory>
#include <string>

#include "foundation/data/island_data.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "ui/screen/responsive_canvas_scaler.h"
#include "ui/states/i_state_animator.h"

namespace Mirelo::Utility {

class IslandStateAnimator : public Engine::Component, public IStateAnimator {
  public:
    static constexpr const char* kCanvasGroupPath = "";
    static constexpr const char* kRootHeaderPath = "content/introductionRoot/root_header";
    static constexpr const char* kIslandOpenMovePath = "islandOpen/islandOpenMov";
    static constexpr const char* kIslandCloseMovePath = "islandClose/islandCloseMov";
    static constexpr double kOpenDelaySeconds = 0.2;

    // Scene settings. Of the authored clips only the first event is used.
    std::shared_ptr<const Anim::AnimationClip> _openAnimClips;
    std::shared_ptr<const Anim::AnimationClip> _closeAnimClips;
    Engine::Ref<Anim::Animation> _animation;
    Engine::Ref<Engine::Transform> _textTop;
    Engine::Ref<Engine::Transform> _textBottom;
    Engine::Ref<Engine::Transform> _canvasTop;
    Engine::Ref<Engine::Transform> _islandOpen;
    Engine::Ref<Engine::Transform> _islandOpenMove;
    Engine::Ref<Engine::Transform> _islandClose;
    Engine::Ref<Engine::Transform> _islandCloseMove;

    // Called by the introduction before it shows the island.
    void Init(const Data::IslandData& islandData, Engine::GameObject* island);

    UIComponentStatePtr GetState() const override { return _componentState; }
    void SetState(UIComponentStatePtr state, bool animated) override;
    void SetCompletionHandler(CompletionHandler handler) override { _action = std::move(handler); }

    void FixedUpdate() override;
    void OnDisable() override;

    // Read access for the island screen and tests.
    bool isInitFinish() const { return _isInitFinish; }
    float textHeight() const { return _textHeight; }
    float canvasAllowHeight() const { return _canvasAllowHeight; }
    Engine::Vector3 originPos() const { return _originPos; }
    std::shared_ptr<const Anim::AnimationClip> openAnim() const { return _openAnim; }
    std::shared_ptr<const Anim::AnimationClip> closeAnim() const { return _closeAnim; }
    std::string OpenClipName() const { return "open_" + std::to_string(_islandId); }
    std::string CloseClipName() const { return "close_" + std::to_string(_islandId); }

  private:
    void ResetPositions();
    void Layout();
    void BuildClips();
    void BuildClip(Anim::AnimationClip& clip, const Data::IslandIntroAnimData* data, bool open);
    Async::Routine DelayPlay();
    bool IsState(int rawValue) const;

    Engine::Ref<Engine::GameObject> _island;
    std::shared_ptr<Data::IslandIntroAnimData> _islandIntroAnimData;
    UIComponentStatePtr _componentState;
    CompletionHandler _action;
    int _islandId = 0;
    Engine::Ref<ResponsiveCanvasScaler> _islandUIViewResponsiveCanvasScaler;
    Engine::Ref<ResponsiveCanvasScaler> _islandIntroduceAnimUIViewCanvasScaler;
    bool _isInitFinish = false;
    std::shared_ptr<Anim::AnimationClip> _openAnim;
    std::shared_ptr<Anim::AnimationClip> _closeAnim;
    Engine::Vector3 _originPos;
    Engine::Vector3 _islandTopPos;
    Engine::Vector3 _openOriginPos;
    Engine::Vector3 _closeOriginPos;
    float _textHeight = 0;
    float _canvasAllowHeight = 0;
    bool _isDelayPlaying = false;
    // A clip was playing at the previous step: the step after it ends still
    // places the island, so it takes the clip's last frame.
    bool _wasPlaying = false;
};

}  // namespace Mirelo::Utility
