// GemProductController: island products and their purchase.
//
//   POST /gem_products/{id}/purchases   body {"expected_price": n}; buys the
//                                       product; 200 {"balance": 999}
//   GET  /gem_products/islands          {"products": the island products,
//                                        "unlocked_product_ids": the product
//                                        ids of the unlocked islands}
//
// A purchase answers 400 "invalid param" when the id is not an integer or
// the body is absent, not JSON, or lacks expected_price (or gives -1), and
// 404 "Product not found" for an unknown product; neither changes anything.
#pragma once

#include <memory>
#include <string>

#include "host_link/mock/controller.h"
#include "host_link/mock/mock_data.h"
#include "platform/json/record.h"

namespace Mirelo::Utility::API::Mock {

class GemProductController : public Controller {
  public:
    struct PurchaseProductReqBody {
        int expected_price = -1;  // -1: not given

        static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
        static auto JsonFields() {
            return Json::Fields(
                Json::Field("expected_price", &PurchaseProductReqBody::expected_price));
        }
    };

    struct PurchaseProductResBody {
        int balance = 0;

        static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
        static auto JsonFields() {
            return Json::Fields(Json::Field("balance", &PurchaseProductResBody::balance));
        }
    };

    explicit GemProductController(std::shared_ptr<MockData> data) : _data(std::move(data)) {}

    std::string HandleRequest(const Request& request) override;

  private:
    std::shared_ptr<MockData> _data;
};

}  // namespace Mirelo::Utility::API::Mock
