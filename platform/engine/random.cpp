/*
 * Draws from one seeded engine behind a mutex, so a given seed and order of calls repeats the same
 * numbers.
 */
#include "platform/engine/random.h"

namespace Engine {

void Random::InitState(uint32_t seed) {
    std::lock_guard lock(_mutex);
    _engine.seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::lock_guard lock(_mutex);
    // The distribution includes both ends, so Range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(dist(_engine));
}

float Random::Range(float min, float max) {
    // value() takes the non-recursive lock itself, so it must not be held here.
    float t = value();
    return min + (max - min) * t;
}

float Random::value() {
    std::lock_guard lock(_mutex);
    // Dividing by the largest draw makes both 0 and 1 reachable.
    return static_cast<float>(static_cast<double>(_engine()) / static_cast<double>(std::mt19937::max()));
}

}  // namespace Engine
