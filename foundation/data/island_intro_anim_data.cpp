/*
 * Reads the opening and closing curves of an introduction animation in their JSON order, which
 * must be kept because a curve's index selects the property it drives. The lengths of the two
 * lists are not compared here.
 */
#include "foundation/data/island_intro_anim_data.h"

#include "foundation/data/content_json.h"

namespace Mirelo::Data {

std::shared_ptr<IslandIntroAnimData> IslandIntroAnimData::FromValue(const Json::Value& value) {
    using namespace ContentJson;
    auto data = std::make_shared<IslandIntroAnimData>();
    ForEach(value, "openCurves",
            [&](const Json::Value& curve) { data->openCurves.push_back(ReadCurve(curve)); });
    ForEach(value, "closeCurves",
            [&](const Json::Value& curve) { data->closeCurves.push_back(ReadCurve(curve)); });
    return data;
}

}  // namespace Mirelo::Data
