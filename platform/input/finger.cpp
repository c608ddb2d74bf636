#include "platform/input/finger.h"

#include "platform/input/input_source.h"

namespace Input {

bool Finger::isMouse() const {
    return _index == InputSource::kMouseFingerId;
}

Engine::Vector2 Finger::GetSnapshotScreenPosition(float targetAge) const {
    if (_snapshots.empty() || targetAge >= age()) return _screenPosition;
    if (targetAge <= _snapshots.front().age) return _snapshots.front().screenPosition;
    // The first record at or past the target age; the one before it is earlier.
    for (size_t i = 1; i < _snapshots.size(); ++i) {
        const Snapshot& after = _snapshots[i];
        if (after.age < targetAge) continue;
        const Snapshot& before = _snapshots[i - 1];
        float span = after.age - before.age;
        float t = span > 0 ? (targetAge - before.age) / span : 1.0f;
        return Engine::Vector2::LerpUnclamped(before.screenPosition, after.screenPosition, t);
    }
    // Past the last record but before now: between it and the current position.
    const Snapshot& last = _snapshots.back();
    float span = age() - last.age;
    float t = span > 0 ? (targetAge - last.age) / span : 1.0f;
    return Engine::Vector2::LerpUnclamped(last.screenPosition, _screenPosition, t);
}

Engine::Vector2 Finger::GetSnapshotScreenDelta(float deltaTime) const {
    return _screenPosition - GetSnapshotScreenPosition(age() - deltaTime);
}

}  // namespace Input
