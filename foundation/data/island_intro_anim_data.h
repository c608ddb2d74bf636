// The curves of an island's introduction animation: the island scene applies
// curve i of each list to the i-th property it animates, for opening and for
// closing.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/animation_curve.h"
#include "platform/json/record.h"

namespace Mirelo::Data {

class IslandIntroAnimData {
  public:
    std::vector<Engine::AnimationCurve> openCurves;
    std::vector<Engine::AnimationCurve> closeCurves;

    // Reads {"openCurves": [curve, ...], "closeCurves": [...]}; a curve is
    // {"keys": [[time, value] or [time, value, inTangent, outTangent], ...],
    // "preWrapMode", "postWrapMode"} or just its key array.
    static std::shared_ptr<IslandIntroAnimData> FromValue(const Json::Value& value);
};

}  // namespace Mirelo::Data
