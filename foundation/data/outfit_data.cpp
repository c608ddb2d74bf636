/*
 * Builds an outfit from its JSON text: LoadAsset reads and parses it, and FromValue fills in the
 * fields and obtains the two object templates by name.
 */
#include "foundation/data/outfit_data.h"

#include "foundation/data/content_json.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/asset_source.h"
#include "platform/assets/object_template.h"

namespace Mirelo::Data {

std::string OutfitData::AssetKey(int outfitId) {
    // The id goes in twice: outfit 2 has the key "outfit_2/data/outfit_2.asset".
    const std::string id = std::to_string(outfitId);
    return "outfit_" + id + "/data/outfit_" + id + ".asset";
}

std::shared_ptr<OutfitData> OutfitData::FromValue(const Json::Value& value) {
    using namespace ContentJson;
    auto outfit = std::make_shared<OutfitData>();
    RequireObject(value);
    Read(value, "id", outfit->id);
    Read(value, "name_key", outfit->name_key);
    Read(value, "lock_key", outfit->lock_key);
    if (const Json::Value* mascot = Find(value, "mascotPrefab"))
        outfit->mascotPrefab = Within("mascotPrefab", [&] { return ReadTemplate(*mascot); });
    if (const Json::Value* theme = Find(value, "themePrefab"))
        outfit->themePrefab = Within("themePrefab", [&] { return ReadTemplate(*theme); });
    return outfit;
}

std::shared_ptr<OutfitData> OutfitData::LoadAsset(const Assets::AssetSource& source) {
    // Outside the try, so a read error passes through as it is, while errors from parsing and from
    // the members are wrapped with the key and keep their message.
    std::string text = source.ReadText();
    try {
        return FromValue(Json::Parse(text));
    } catch (const std::exception& error) {
        throw Assets::AssetLoadError(source.key, "Mirelo::Data::OutfitData", error.what());
    }
}

}  // namespace Mirelo::Data
