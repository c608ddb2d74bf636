// The place for the spreadsheet client that fetches the island-planning rows
// (data/*.h). The island-creation tooling has not needed one yet, so it holds
// nothing.
#pragma once

namespace Mirelo::IslandCreator {

class GoogleSheetApiManager {
  public:
    GoogleSheetApiManager();
};

}  // namespace Mirelo::IslandCreator
