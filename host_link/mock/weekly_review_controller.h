// WeeklyReviewController: what the weekly review sums up, fixed; the period
// in the query is not read.
//
//   GET /building_parts   island 1: building 1 gets 2 parts, 2 gets 1, 3 gets
//                         3, 4 gets 5
//   GET /opened_chests    islands 1 to 6: 5, 15, 10, 7, 100 and 60 chests
#pragma once

#include <memory>
#include <string>

#include "host_link/mock/controller.h"
#include "host_link/mock/mock_data.h"

namespace Mirelo::Utility::API::Mock {

class WeeklyReviewController : public Controller {
  public:
    explicit WeeklyReviewController(std::shared_ptr<MockData> data) : _data(std::move(data)) {}

    std::string HandleRequest(const Request& request) override;

  private:
    std::shared_ptr<MockData> _data;
};

}  // namespace Mirelo::Utility::API::Mock
