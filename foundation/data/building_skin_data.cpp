/*
 * Reads a skin's id from JSON; without one it stays 0, and the owner ids are left unset here.
 */
#include "foundation/data/building_skin_data.h"

#include "foundation/data/content_json.h"

namespace Mirelo::Data {

std::shared_ptr<BuildingSkinData> BuildingSkinData::FromValue(const Json::Value& value) {
    auto skin = std::make_shared<BuildingSkinData>();
    ContentJson::Read(value, "id", skin->id);
    return skin;
}

}  // namespace Mirelo::Data
