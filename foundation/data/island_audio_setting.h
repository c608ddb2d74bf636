// How one ambience track of an island plays: whether at all, looping, after
// which delay, and the fade cycle (fade in over fadeInOutDuration, hold
// fadeOutDelay, fade out, pause fadeLoopDelay; once, or without end when
// fadeLoop is set). The island's ambience player runs it.
#pragma once

#include "platform/json/record.h"
#include "platform/tween/ease.h"

namespace Mirelo::Data {

class IslandAudioSetting {
  public:
    IslandAudioSetting() = default;
    // `play` and `loop` both take `isClose`; the rest keeps the defaults.
    explicit IslandAudioSetting(bool isClose) : play(isClose), loop(isClose) {}

    bool play = true;
    bool loop = true;
    float startDelay = 0;  // seconds
    bool fadeLoop = false;
    float fadeLoopDelay = 0;      // seconds
    float fadeOutDelay = 5;       // seconds
    float fadeInOutDuration = 1;  // seconds
    Tween::Ease fadeInOutEase = Tween::Ease::InOutSine;

    // Reads the members by their names; the ease by name ("InOutSine") or number.
    static IslandAudioSetting FromValue(const Json::Value& value);
};

}  // namespace Mirelo::Data
