/*
 * Defines the constructor out of line; there is no state to set up.
 */
#include "foundation/creator/google_sheet_api_manager.h"

namespace Mirelo::IslandCreator {

GoogleSheetApiManager::GoogleSheetApiManager() = default;

}  // namespace Mirelo::IslandCreator
