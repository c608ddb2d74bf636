// UserController: the user's balances, fixed.
//
//   GET /users/{id}/gem              {"gem": 9999}
//   GET /users/{id}/charity_energy   {"charity_energy": 555}
//
// 400 "invalid param" when the user id is not a 64-bit integer.
#pragma once

#include <string>

#include "host_link/mock/controller.h"

namespace Mirelo::Utility::API::Mock {

class UserController : public Controller {
  public:
    std::string HandleRequest(const Request& request) override;
};

}  // namespace Mirelo::Utility::API::Mock
