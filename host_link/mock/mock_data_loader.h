// MockDataLoader: the scene component that holds the mock server's authored
// data assets (one MockDataProducts and the MockDataIsland of each island),
// and the loading of those assets by key into a MockData.
//
// The keys come from a settings asset, by default "mock/mock_data_loader.asset":
//   {"mockDataProducts": "mock/mock_data_products.asset",
//    "mockDataIslands": ["mock/mock_data_island_1.asset", ...]}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host_link/mock/mock_data.h"
#include "host_link/mock/mock_data_island.h"
#include "host_link/mock/mock_data_products.h"
#include "platform/assets/asset_handle.h"
#include "platform/engine/component.h"
#include "platform/json/record.h"

namespace Assets {
class Catalog;
}  // namespace Assets

namespace Mirelo::Utility::API::Mock {

// The keys of the mock's data assets.
struct MockDataLoaderSettings {
    std::string mockDataProducts;
    std::vector<std::string> mockDataIslands;

    static auto JsonFields() {
        using S = MockDataLoaderSettings;
        return Json::Fields(Json::Field("mockDataProducts", &S::mockDataProducts),
                            Json::Field("mockDataIslands", &S::mockDataIslands));
    }
};

class MockDataLoader : public Engine::Component {
  public:
    static constexpr std::string_view defaultSettingsKey = "mock/mock_data_loader.asset";

    void SetMockDataProducts(Assets::AssetHandle<MockDataProducts> products);
    void SetMockDataIslands(std::vector<Assets::AssetHandle<MockDataIsland>> islands);

    const Assets::AssetHandle<MockDataProducts>& mockDataProducts() const {
        return _mockDataProducts;
    }
    const std::vector<Assets::AssetHandle<MockDataIsland>>& mockDataIslands() const {
        return _mockDataIslands;
    }

    // The tables from the assets held here that have loaded (MockData::FromAssets).
    MockData CreateMockData() const;

    // Loads the settings asset and the assets it names from the catalog at
    // once (main thread) and builds the tables from them. An asset that fails
    // to load is skipped (the catalog logs why); without the settings asset
    // the tables are the starting ones of MockData(), with an error logged.
    static MockData LoadMockData(Assets::Catalog& catalog,
                                 std::string_view settingsKey = defaultSettingsKey);

  private:
    Assets::AssetHandle<MockDataProducts> _mockDataProducts;
    std::vector<Assets::AssetHandle<MockDataIsland>> _mockDataIslands;
};

}  // namespace Mirelo::Utility::API::Mock
