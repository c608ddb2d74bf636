// MockDataProducts: the mock server's authored products and islands, as the
// JSON texts of a list of Mock::Product and a list of Mock::Island. Loaded
// by key as a data asset (authored_text.h gives the file form); a text that
// is not such a list fails the load naming the member.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/asset_source.h"

namespace Mirelo::Utility::API::Mock {

struct MockDataProducts {
    std::string productsJson;
    std::string islandsJson;

    static std::shared_ptr<MockDataProducts> LoadAsset(const Assets::AssetSource& source);
};

}  // namespace Mirelo::Utility::API::Mock
