// MockDataIsland: the mock server's authored rows of one island, as the JSON
// texts of lists of Mock::BuildingState, Mock::Inhabitant, Mock::Building,
// Mock::StoryLine, Mock::DiaryPage and Mock::Diary. Loaded by key as a data
// asset (authored_text.h gives the file form); a text that is not such a list
// fails the load naming the member. Buildings need not list their states:
// the mock joins them by building_id.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/asset_source.h"

namespace Mirelo::Utility::API::Mock {

struct MockDataIsland {
    std::string buildingStateJson;
    std::string inhabitantJson;
    std::string buildingJson;
    std::string storyLineJson;
    std::string diaryPageJson;
    std::string diaryJson;

    static std::shared_ptr<MockDataIsland> LoadAsset(const Assets::AssetSource& source);
};

}  // namespace Mirelo::Utility::API::Mock
