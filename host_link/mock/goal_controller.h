// GoalController: goals and achievements; every PUT answers 200 "complete"
// (plain text), anything else 404.
#pragma once

#include <string>

#include "host_link/mock/controller.h"

namespace Mirelo::Utility::API::Mock {

class GoalController : public Controller {
  public:
    std::string HandleRequest(const Request& request) override;
};

}  // namespace Mirelo::Utility::API::Mock
