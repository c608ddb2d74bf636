// OutfitData: the authored content of one mascot outfit, loaded by the key
// "outfit_{0}/data/outfit_{1}.asset" (both the outfit id): its text keys and
// the object templates of the dressed mascot and of its backdrop.
//
// The JSON form (every member optional):
//   {"id": 1, "name_key": "outfit_1_name", "lock_key": "outfit_1_lock",
//    "mascotPrefab": "HomeScene/Mascot_Outfit_1",
//    "themePrefab": "HomeScene/MascotTheme_Outfit_1"}
#pragma once

#include <memory>
#include <string>

#include "platform/assets/fwd.h"
#include "platform/json/record.h"

namespace Mirelo::Data {

class OutfitData {
  public:
    int id = 0;
    // Text key of the outfit's name.
    std::string name_key;
    // Text key of how the outfit is unlocked.
    std::string lock_key;
    // Null when not authored.
    std::shared_ptr<Assets::ObjectTemplate> mascotPrefab;
    std::shared_ptr<Assets::ObjectTemplate> themePrefab;

    // "outfit_{0}/data/outfit_{0}.asset" with the outfit id.
    static std::string AssetKey(int outfitId);

    // Throws Json::JsonMappingError naming the member.
    static std::shared_ptr<OutfitData> FromValue(const Json::Value& value);
    // The catalog's loader: faults become Assets::AssetLoadError naming the key.
    static std::shared_ptr<OutfitData> LoadAsset(const Assets::AssetSource& source);
};

}  // namespace Mirelo::Data
