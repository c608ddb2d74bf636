/*
 * Builds the two load errors' messages; key is copied into the base, not moved, because the
 * message argument reads it too, in unspecified order.
 */
#include "platform/assets/asset_error.h"

namespace Assets {

AssetNotFoundError::AssetNotFoundError(std::string key, std::string_view detail)
    : AssetError(key, "No asset under the key '" + key + "': " + std::string(detail)) {}

AssetLoadError::AssetLoadError(std::string key, std::string_view typeName, std::string_view detail)
    : AssetError(key, "The asset '" + key + "' could not be loaded as " + std::string(typeName) +
                          ": " + std::string(detail)) {}

}  // namespace Assets
