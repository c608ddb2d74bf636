// GameConstantsController: GET /gaming_constants answers 5 energy per key
// and 36000 s between chests.
#pragma once

#include <memory>
#include <string>

#include "host_link/mock/controller.h"
#include "host_link/mock/mock_data.h"

namespace Mirelo::Utility::API::Mock {

class GameConstantsController : public Controller {
  public:
    explicit GameConstantsController(std::shared_ptr<MockData> data) : _data(std::move(data)) {}

    std::string HandleRequest(const Request& request) override;

  private:
    std::shared_ptr<MockData> _data;
};

}  // namespace Mirelo::Utility::API::Mock
