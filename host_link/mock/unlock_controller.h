// UnlockController: the chest state and the gem chest, with fixed answers.
//
//   PUT /unlocks/open_gem_chest_with_key   ChestResponse: 99 keys, 99 energy,
//                                          99 gems, no parts, no pages
//   GET /unlocks/chest_with_key_status     next chest 2021-02-01T08:00:54.641Z,
//                                          99 keys, energy 4, interval 36000,
//                                          5 energy per key, chests, parts
//                                          left on island 1, diaries left on
//                                          islands 1 to 3
#pragma once

#include <memory>
#include <string>

#include "host_link/mock/controller.h"
#include "host_link/mock/mock_data.h"

namespace Mirelo::Utility::API::Mock {

class UnlockController : public Controller {
  public:
    explicit UnlockController(std::shared_ptr<MockData> data) : _data(std::move(data)) {}

    std::string HandleRequest(const Request& request) override;

  private:
    std::shared_ptr<MockData> _data;
};

}  // namespace Mirelo::Utility::API::Mock
