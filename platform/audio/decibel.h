// Conversions between mixer volumes in decibels and linear gains. -80 dB and
// below is silence, as mixers treat their lowest setting.
#pragma once

#include <algorithm>
#include <cmath>

namespace Audio {

inline constexpr float kMinVolumeDb = -80.0f;
inline constexpr float kMaxVolumeDb = 20.0f;

inline float DbToLinear(float db) {
    if (!(db > kMinVolumeDb)) return 0.0f;  // NaN counts as silence too
    return std::pow(10.0f, std::min(db, kMaxVolumeDb) / 20.0f);
}

}  // namespace Audio
