/*
 * Turns one authored data file into a MockDataIsland in two passes: the six row lists are first
 * taken out as JSON text, then each text is checked against the record type it must hold. The
 * asset keeps the texts, not the parsed rows, and is returned after the last check has passed.
 */
#include "host_link/mock/mock_data_island.h"

#include "host_link/mock/authored_text.h"
#include "host_link/mock/mock_models.h"

namespace Mirelo::Utility::API::Mock {

std::shared_ptr<MockDataIsland> MockDataIsland::LoadAsset(const Assets::AssetSource& source) {
    constexpr std::string_view typeName = "MockDataIsland";
    Json::Value file = AuthoredText::ParseFile(source, typeName);
    auto asset = std::make_shared<MockDataIsland>();
    auto read = [&](std::string_view member) {
        return AuthoredText::Member(source, typeName, file, member);
    };
    asset->buildingStateJson = read("buildingStateJson");
    asset->inhabitantJson = read("inhabitantJson");
    asset->buildingJson = read("buildingJson");
    asset->storyLineJson = read("storyLineJson");
    asset->diaryPageJson = read("diaryPageJson");
    asset->diaryJson = read("diaryJson");
    // The row type is paired with its member by hand, so a new list needs both a read and a check.
    // A row such as {"gid": "one"} fails here because Building::gid is an int.
    AuthoredText::Check<BuildingState>(source, typeName, "buildingStateJson",
                                       asset->buildingStateJson);
    AuthoredText::Check<Inhabitant>(source, typeName, "inhabitantJson", asset->inhabitantJson);
    AuthoredText::Check<Building>(source, typeName, "buildingJson", asset->buildingJson);
    AuthoredText::Check<StoryLine>(source, typeName, "storyLineJson", asset->storyLineJson);
    AuthoredText::Check<DiaryPage>(source, typeName, "diaryPageJson", asset->diaryPageJson);
    AuthoredText::Check<Diary>(source, typeName, "diaryJson", asset->diaryJson);
    return asset;
}

}  // namespace Mirelo::Utility::API::Mock
