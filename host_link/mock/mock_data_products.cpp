/*
 * Reads the authored products and islands as two JSON texts and checks both before returning the
 * asset, which keeps the texts and not the parsed rows.
 */
#include "host_link/mock/mock_data_products.h"

#include "host_link/mock/authored_text.h"
#include "host_link/mock/mock_models.h"

namespace Mirelo::Utility::API::Mock {

std::shared_ptr<MockDataProducts> MockDataProducts::LoadAsset(const Assets::AssetSource& source) {
    constexpr std::string_view typeName = "MockDataProducts";
    Json::Value file = AuthoredText::ParseFile(source, typeName);
    auto asset = std::make_shared<MockDataProducts>();
    asset->productsJson = AuthoredText::Member(source, typeName, file, "productsJson");
    asset->islandsJson = AuthoredText::Member(source, typeName, file, "islandsJson");
    // A text that does not fit its row type fails the load here, before the asset is handed out.
    AuthoredText::Check<Product>(source, typeName, "productsJson", asset->productsJson);
    AuthoredText::Check<Island>(source, typeName, "islandsJson", asset->islandsJson);
    return asset;
}

}  // namespace Mirelo::Utility::API::Mock
