// BuildingController: building upgrades and the buildings of an island.
//
//   POST /building_states/{id}/upgrade       unlocks that state; 200 ""
//   GET  /buildings[?island_id=G]            the island's buildings (all
//                                            without it or with -1)
//   GET  /building_states?island_id=G&building_id=B
//                                            that building's states
//
// 400 "invalid param" for an id or parameter that is not an integer, 404
// "Building state not found" for an upgrade of a state that does not exist.
#pragma once

#include <memory>
#include <string>

#include "host_link/mock/controller.h"
#include "host_link/mock/mock_data.h"

namespace Mirelo::Utility::API::Mock {

class BuildingController : public Controller {
  public:
    explicit BuildingController(std::shared_ptr<MockData> data) : _data(std::move(data)) {}

    std::string HandleRequest(const Request& request) override;

  private:
    std::shared_ptr<MockData> _data;
};

}  // namespace Mirelo::Utility::API::Mock
