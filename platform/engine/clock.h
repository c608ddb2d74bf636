// Sources of real time for the frame loop. Tests inject a ManualClock and drive
// frames by hand, so no timing rule ever depends on sleeping.
#pragma once

#include <atomic>
#include <chrono>

namespace Engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary fixed origin; never decreases.
    virtual double Now() const = 0;
    // A manual clock moves by dt; a real clock ignores it and returns false.
    virtual bool Advance(double dt) { (void)dt; return false; }
};

class SystemClock final : public IClock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// Readable from any thread; moved only by whoever drives the test.
class ManualClock final : public IClock {
public:
    explicit ManualClock(double start = 0.0) : _now(start) {}
    double Now() const override { return _now.load(std::memory_order_acquire); }
    bool Advance(double dt) override {
        _now.store(_now.load(std::memory_order_relaxed) + dt, std::memory_order_release);
        return true;
    }

private:
    std::atomic<double> _now;
};

}  // namespace Engine
