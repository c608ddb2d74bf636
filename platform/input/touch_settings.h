// The thresholds that turn finger paths into taps, swipes, multi-taps and
// long holds, and the DPI pair that makes pixel thresholds the same physical
// size on every screen. Times are unscaled seconds; distances are scaled
// pixels, that is screen pixels times Touch::ScalingFactor().
#pragma once

namespace Input {

struct TouchSettings {
    // A release no later than this after the down is a tap, unless it is a
    // swipe; it is also the span whose movement makes a swipe.
    float tapThreshold = 0.2f;
    // A release whose movement over the last tapThreshold seconds reaches this
    // is a swipe.
    float swipeThreshold = 50.0f;
    // A tap counts on from the previous one when it is released no later than
    // this after it and no farther than multiTapDistance from it.
    float multiTapInterval = 0.5f;
    float multiTapDistance = 50.0f;
    // A finger held this long becomes old (OnFingerOld, once).
    float heldThreshold = 0.5f;
    // Scaling factor = referenceDpi / the screen's DPI, or / defaultDpi when
    // the screen does not know its DPI.
    float referenceDpi = 200.0f;
    float defaultDpi = 160.0f;
    // The mouse acts as one finger while a button is held.
    bool useMouse = true;
    // How much of each finger's path is kept for snapshot queries.
    float snapshotDuration = 1.0f;
};

}  // namespace Input
