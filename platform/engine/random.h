// Seeded random numbers with the range rules scene code expects.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>

namespace Engine {

class Random {
public:
    explicit Random(uint32_t seed = 0x5eed1234u) : _engine(seed) {}

    void InitState(uint32_t seed);
    // [min, max): the top is excluded; returns min when max <= min.
    int Range(int min, int max);
    // [min, max]: both ends included.
    float Range(float min, float max);
    // [0, 1], both ends included.
    float value();

private:
    std::mutex _mutex;
    std::mt19937 _engine;
};

}  // namespace Engine
