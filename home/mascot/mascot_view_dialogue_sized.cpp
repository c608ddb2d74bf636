// The two bubble variants' text settings and animations.
#include <limits>

#include "home/mascot/mascot_view_dialogue_down.h"
#include "home/mascot/mascot_view_dialogue_up.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/text/text_settings.h"
#include "platform/tween/sequence_handle.h"
#include "platform/tween/tween.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/text/text_sizer.h"
#include "ui/text/zt_text.h"

namespace Mirelo::HomeScene {

namespace {

// The sizer's authored maximum height, kept so that opening again does not
// multiply it once more.
float AuthoredMaxHeight(TextSizer& sizer, std::optional<float>& authored) {
    // The first call stores the height, and later calls return the stored copy. An authored 100
    // with a scale factor of 2 gives 200 at each opening, where reading maxSize.y back would give
    // 400 the second time.
    if (!authored) authored = sizer.maxSize.y;
    return *authored;
}

}  // namespace

// ---- down

MascotViewDialogueDown::MascotViewDialogueDown() = default;

MascotViewDialogueDown::MascotViewDialogueDown(DIContainer& container)
    : MascotViewDialogueSized(container) {}

// Reads isInteractable(), so the style has to be set before Open() runs this. Without a label or
// its text component it returns before the sizer or the paddings are touched.
void MascotViewDialogueDown::ApplyTextSettings() {
    ZtText* label = textDialogue.Get();
    UiKit::TextComponent* text = label ? label->textComponent() : nullptr;
    if (!text) return;
    text->SetFontSize(12);
    text->SetTextWrappingMode(label->ThaiResizeTextWrappingMode());
    // A 1080 pixel wide screen at 3 pixels per point is 360 points, and the default share of 0.4
    // gives 144.
    const float width = ScreenWidthInPoints() * percentageOfScreenWidthForMaxWidth;
    TextSizer* sizer = textSizer.Get();
    ScreenAspectManager* s = screen();
    const float scale = s ? s->ScaleFactor() : 1;
    if (isInteractable()) {
        text->SetEnableAutoSizing(true);
        text->SetTextWrappingMode(Text::WrapMode::NoWrapKeepWhiteSpace);
        totalHorizontalPadding = 24;
        totalVerticalPadding = 24;
        // FittedSize adds the padding back, so the text limit is reduced by it first: 144 - 24 =
        // 120 for the text, 144 for the whole bubble.
        if (sizer) sizer->maxSize.x = width - 24;
        text->SetMargin({0, 0, 16, 0});
    } else {
        text->SetEnableAutoSizing(false);
        if (sizer) sizer->maxSize.x = width;
        // Half the padding goes to each side, so the default total of 24 becomes a margin of 12.
        const float h = totalHorizontalPadding / 2, v = totalVerticalPadding / 2;
        text->SetMargin({h, v, h, v});
    }
    if (sizer) {
        // Both limits are written before Refresh(), so the sizer works from the new pair and not
        // from those of the previous opening.
        sizer->maxSize.y = AuthoredMaxHeight(*sizer, _authoredMaxHeight) * scale;
        sizer->Refresh();
    }
}

// A text of 100 by 20 with paddings of 24 gives a bubble of 124 by 44.
Engine::Vector2 MascotViewDialogueDown::FittedSize(Engine::Vector2 textSize) {
    return {textSize.x + totalHorizontalPadding, textSize.y + totalVerticalPadding};
}

// The bubble is put at its final place at once and only its scale is animated, unlike the up
// variant, which also travels there.
void MascotViewDialogueDown::Open() {
    state = MascotViewDialogueState::Open;
    ApplyTextSettings();
    SetIsActive(true);
    transform().SetLocalScale({0, 0, 0});
    transform().SetLocalPosition(CalculatePosition());
    // A closing tween that is still running has to stop here, because its completion would
    // deactivate the bubble that has just been reopened.
    CheckAndKillCurrentAnimaiton();
    // The callbacks can run on later frames, so each one checks this reference before it touches
    // the bubble.
    Engine::Ref<MascotViewDialogueDown> self(this);
    Tween::SequenceHandle sequence = Tween::Sequence();
    sequence.Append(Tween::To([self] { return self ? self->transform().localScale().x : 0.0f; },
                              [self](float v) {
                                  if (self) self->SetScaleAll(v);
                              },
                              _originalScale.x, openScaleXDuration)
                        .SetEase(openScaleXEase));
    // Joined, so it starts together with the tween above. With the default durations x is full
    // after 0.2 s, while y is about half way and arrives at 0.4 s.
    sequence.Join(Tween::To([self] { return self ? self->transform().localScale().y : 0.0f; },
                            [self](float v) {
                                if (self) self->SetScaleY(v);
                            },
                            _originalScale.y, openScaleYDuration)
                      .SetEase(openScaleYEase));
    // Runs when the longer of the two tweens ends, so the state stays Open for 0.4 s by default.
    sequence.OnComplete([self] {
        if (self) self->state = MascotViewDialogueState::Idle;
    });
    sequence.SetLink(gameObject());
    // Kept so that the next Open() or Close() can stop this animation.
    _animationTween = sequence;
}

// Shrinks from the full target scale even when the opening had not finished, because the scale is
// set to TargetScale() before the tween starts.
void MascotViewDialogueDown::Close() {
    CheckAndKillCurrentAnimaiton();
    state = MascotViewDialogueState::Close;
    transform().SetLocalScale(TargetScale());
    Engine::Ref<MascotViewDialogueDown> self(this);
    _animationTween =
        Tween::To([self] { return self ? self->transform().localScale() : Engine::Vector3{}; },
                  [self](Engine::Vector3 v) {
                      if (self) self->transform().SetLocalScale(v);
                  },
                  Engine::Vector3{0, 0, 0}, closeScaleDuration)
            .SetEase(closeScaleEase)
            .OnComplete([self] {
                // Deactivation waits for the end of the tween, otherwise the shrinking would not
                // be seen. Until then isActive() stays true although the state is already Close.
                if (self) self->SetIsActive(false);
            })
            .SetLink(gameObject());
}

// ---- up

MascotViewDialogueUp::MascotViewDialogueUp() {
    // These replace the base defaults of 0.4 and 66: the bubble may be wider and sits higher above
    // the stage root.
    percentageOfScreenWidthForMaxWidth = 0.6f;
    relativePositionFromRootInDP = {0, 141};
}

MascotViewDialogueUp::MascotViewDialogueUp(DIContainer& container)
    : MascotViewDialogueSized(container) {
    // Repeated because this constructor does not run through the default one.
    percentageOfScreenWidthForMaxWidth = 0.6f;
    relativePositionFromRootInDP = {0, 141};
}

// Depends on the style twice: isInteractable() picks the branch, and in the other branch the
// background image's enabled flag picks the padding. Both must be up to date before Open().
void MascotViewDialogueUp::ApplyTextSettings() {
    ZtText* label = textDialogue.Get();
    UiKit::TextComponent* text = label ? label->textComponent() : nullptr;
    if (!text) return;
    text->SetFontSize(12);
    text->SetTextWrappingMode(label->ThaiResizeTextWrappingMode());
    const float points = ScreenWidthInPoints();
    const float width = points * percentageOfScreenWidthForMaxWidth;
    TextSizer* sizer = textSizer.Get();
    ScreenAspectManager* s = screen();
    const float scale = s ? s->ScaleFactor() : 1;
    float heightScale = scale;
    if (isInteractable()) {
        text->SetEnableAutoSizing(true);
        text->SetTextWrappingMode(Text::WrapMode::NoWrapKeepWhiteSpace);
        totalHorizontalPadding = 36;
        totalVerticalPadding = 24;
        if (sizer) {
            // On a 360 point wide screen the text gets at least 162 - 36 = 126 and at most 216 -
            // 36 = 180 points, so the padded bubble is 162 to 216 wide.
            sizer->minSize = {points * 0.45f - 36, 0};
            sizer->maxSize.x = width - 36;
        }
        text->SetMargin({0, 0, 0, 0});
        heightScale = scale * scale;
    } else {
        text->SetEnableAutoSizing(false);
        if (sizer) {
            sizer->maxSize.x = width;
            // Clears the minimum an actionable line may have left, which would otherwise keep a
            // short plain line stretched to that width.
            sizer->minSize = {0, 0};
        }
        const UiKit::Image* background = imageDialogueBackground.Get();
        if (background && background->enabled()) {
            totalHorizontalPadding = 24;
            totalVerticalPadding = 24;
            text->SetMargin({-12, -12, -12, -12});
        } else {
            // Without a background there is no frame to keep clear of, so the rectangle adds only
            // the arrow height to the text.
            totalHorizontalPadding = 0;
            totalVerticalPadding = 0;
            text->SetMargin({0, 0, 0, 0});
        }
    }
    if (sizer) {
        sizer->maxSize.y = AuthoredMaxHeight(*sizer, _authoredMaxHeight) * heightScale;
        sizer->Refresh();
    }
}

// The arrow takes its height from the same rectangle: a text 20 high with an 8 high arrow and a
// padding of 24 gives 52. Without an arrow its share is 0.
Engine::Vector2 MascotViewDialogueUp::FittedSize(Engine::Vector2 textSize) {
    const UiKit::RectTransform* arrow = dialogueArrowRT.Get();
    const float arrowHeight = arrow ? arrow->rect().height : 0;
    return {textSize.x + totalHorizontalPadding, arrowHeight + textSize.y + totalVerticalPadding};
}

void MascotViewDialogueUp::Open() {
    state = MascotViewDialogueState::Open;
    SetIsActive(true);
    ApplyTextSettings();
    // Starts at the stage root's origin with no size. The tweens read their start values from the
    // transform, so both resets have to come before they play.
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalScale({0, 0, 0});
    CheckAndKillCurrentAnimaiton();
    Engine::Ref<MascotViewDialogueUp> self(this);
    Tween::SequenceHandle sequence = Tween::Sequence();
    // The move and both scale tweens start together. By default the move and x take 0.2 s and y
    // takes 0.4 s, so the bubble is in place before it has its full height.
    sequence.Append(Tween::To([self] { return self ? self->transform().localPosition()
                                                   : Engine::Vector3{}; },
                              [self](Engine::Vector3 v) {
                                  if (self) self->transform().SetLocalPosition(v);
                              },
                              CalculatePosition(), moveDuration)
                        .SetEase(moveEase));
    sequence.Join(Tween::To([self] { return self ? self->transform().localScale().x : 0.0f; },
                            [self](float v) {
                                if (self) self->SetScaleX(v);
                            },
                            _originalScale.x, openScaleXDuration)
                      .SetEase(openScaleXEase));
    sequence.Join(Tween::To([self] { return self ? self->transform().localScale().y : 0.0f; },
                            [self](float v) {
                                if (self) self->SetScaleY(v);
                            },
                            _originalScale.y, openScaleYDuration)
                      .SetEase(openScaleYEase));
    sequence.OnComplete([self] {
        if (self) self->state = MascotViewDialogueState::Idle;
    });
    sequence.SetLink(gameObject());
    _animationTween = sequence;
}

// Starts from the current position and scale, so a bubble closed while still opening shrinks from
// where it is, without a jump to full size.
void MascotViewDialogueUp::Close() {
    state = MascotViewDialogueState::Close;
    CheckAndKillCurrentAnimaiton();
    Engine::Ref<MascotViewDialogueUp> self(this);
    Tween::SequenceHandle sequence = Tween::Sequence();
    // The end point is the local position (0, 1, 0) itself, not a distance added to the place the
    // bubble has now.
    sequence.Append(Tween::To([self] { return self ? self->transform().localPosition()
                                                   : Engine::Vector3{}; },
                              [self](Engine::Vector3 v) {
                                  if (self) self->transform().SetLocalPosition(v);
                              },
                              Engine::Vector3{0, 1, 0}, moveDuration)
                        .SetEase(moveEase));
    sequence.Join(Tween::To([self] { return self ? self->transform().localScale()
                                                 : Engine::Vector3{}; },
                            [self](Engine::Vector3 v) {
                                if (self) self->transform().SetLocalScale(v);
                            },
                            Engine::Vector3{0, 0, 0}, closeScaleDuration)
                      .SetEase(closeScaleEase));
    sequence.OnComplete([self] {
        // Hides the bubble only after both the move and the shrinking have ended.
        if (self) self->SetIsActive(false);
    });
    sequence.SetLink(gameObject());
    _animationTween = sequence;
}

}  // namespace Mirelo::HomeScene
