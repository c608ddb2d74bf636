// WaterBallViewSettings: the timing and hover settings every water ball
// shares (one asset for the board); the values here are a new asset's.
#pragma once

#include "platform/tween/ease.h"

namespace Mirelo::HomeScene {

struct WaterBallViewSettings {
    // A move to a new slot position.
    float slotMoveDuration = 0.5f;
    Tween::Ease slotMoveEase = Tween::Ease::OutCirc;
    // An animated show.
    float growDuration = 0.45f;
    Tween::Ease growEase = Tween::Ease::OutBack;
    // An animated hide and the explosion's shrink.
    float shrinkDuration = 0.2f;
    Tween::Ease shrinkEase = Tween::Ease::InQuad;
    // The caption's fade in and out.
    float textFadeDuration = 0.01f;
    Tween::Ease textFadeEase = Tween::Ease::Linear;
    // The sideways move and the grow or shrink of a page swipe.
    float pageSwipeMoveDuration = 0.5f;
    Tween::Ease pageSwipeMoveEase = Tween::Ease::OutCirc;
    float pageSwipeScaleDuration = 0.7f;
    Tween::Ease pageSwipeScaleEase = Tween::Ease::OutQuart;
    // Hover amplitude (world units), angular rates (radians per second of
    // game time) and the smoothing time of the follow (seconds).
    float hoverRadius = 0.1f;
    float hoverRateX = 1;
    float hoverRateY = 1;
    float smoothTime = 1;
};

}  // namespace Mirelo::HomeScene
