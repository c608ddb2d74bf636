/*
 * Builds the mock's tables from asset handles, by two routes that meet in FromHandles.
 * CreateMockData uses the handles a component already holds and does not wait for them, while
 * LoadMockData requests the assets itself and blocks on each one. FromHandles passes on the assets
 * that have succeeded and leaves the rest out.
 */
#include "host_link/mock/mock_data_loader.h"

#include <utility>

#include "platform/assets/catalog.h"
#include "platform/engine/log.h"

namespace Mirelo::Utility::API::Mock {

namespace {

// A failed asset and one still loading both give null. The pointer is raw and owns nothing.
template <class T>
const T* Loaded(const Assets::AssetHandle<T>& handle) {
    return handle.Status() == Assets::AssetStatus::Succeeded ? handle.Result().Get() : nullptr;
}

MockData FromHandles(const Assets::AssetHandle<MockDataProducts>& products,
                     const std::vector<Assets::AssetHandle<MockDataIsland>>& islands) {
    std::vector<const MockDataIsland*> loaded;
    for (const auto& island : islands)
        if (const MockDataIsland* data = Loaded(island)) loaded.push_back(data);
    return MockData::FromAssets(Loaded(products), loaded);
}

}  // namespace

void MockDataLoader::SetMockDataProducts(Assets::AssetHandle<MockDataProducts> products) {
    _mockDataProducts = std::move(products);
}

void MockDataLoader::SetMockDataIslands(std::vector<Assets::AssetHandle<MockDataIsland>> islands) {
    _mockDataIslands = std::move(islands);
}

MockData MockDataLoader::CreateMockData() const {
    return FromHandles(_mockDataProducts, _mockDataIslands);
}

MockData MockDataLoader::LoadMockData(Assets::Catalog& catalog, std::string_view settingsKey) {
    auto settings = catalog.LoadAssetAsync<MockDataLoaderSettings>(std::string(settingsKey));
    const MockDataLoaderSettings* keys = settings.WaitForCompletion().Get();
    if (!keys) {
        Engine::Log::Error("[MockDataLoader :] no mock data settings at '" +
                           std::string(settingsKey) + "'; the mock starts with its built-in rows");
        // An unreadable settings asset ends the load here, before keys is dereferenced below.
        return MockData();
    }
    auto products = catalog.LoadAssetAsync<MockDataProducts>(keys->mockDataProducts);
    products.WaitForCompletion();
    std::vector<Assets::AssetHandle<MockDataIsland>> islands;
    for (const std::string& key : keys->mockDataIslands) {
        islands.push_back(catalog.LoadAssetAsync<MockDataIsland>(key));
        // No status check is needed after the wait: a failed island stays in the vector and
        // FromHandles drops it.
        islands.back().WaitForCompletion();
    }
    return FromHandles(products, islands);
}

}  // namespace Mirelo::Utility::API::Mock
