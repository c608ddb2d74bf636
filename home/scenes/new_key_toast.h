// NewKeyToast: the "+N" key toast of the home screen's top bar: a key image
// and a count text. It fades in while sliding down into place and fades out
// where it stands; fading out only makes it transparent, it stays active.
#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/text/zt_text.h"

namespace Mirelo::HomeScene {

class NewKeyToast : public Engine::Component {
  public:
    // Scene settings.
    Engine::Ref<UiKit::Image> imageKey;
    Engine::Ref<ZtText> textKeyCount;
    float fadeDistnace = 10;
    float fadeDuration = 0.5f;
    Tween::Ease fadeEase = Tween::Ease::Linear;

    void Start() override;

    void SetColor(Engine::Color color);
    // From fadeDistnace above its place down into it, the alpha to 1.
    Tween::SequenceHandle FadeIn(std::function<void()> onComplete = {});
    // The alpha to 0.
    Tween::SequenceHandle FadeOut(std::function<void()> onComplete = {});

  private:
    UiKit::CanvasGroup* canvasGroup();
    UiKit::RectTransform* rectTransform();
    Tween::TweenHandle AlphaTo(float alpha);

    Engine::Vector2 _originAnchorPos;
    bool _originKnown = false;
    Engine::Ref<UiKit::CanvasGroup> _canvasGroup;
    Engine::Ref<UiKit::RectTransform> _rectTransform;
};

}  // namespace Mirelo::HomeScene
