// IslandController: islands, their inhabitants and diary pages.
//
//   PUT /islands/{id}/open_chest_with_key   opens a chest; 200 ChestResponse
//   PUT /islands/{id}/mark_as_seen          200 ""
//   PUT /islands/{id}/mark_as_current       clears every other; 200 ""
//   PUT /inhabitants/{id}/mark_as_seen      200 ""
//   PUT /diary_pages/{id}/mark_as_seen      200 ""
//   PUT /islands/{id}/mark_as_finished      200 ""
//     400 "Invalid parameter" for an id that is not an integer; 404 "Island
//     not found", "Inhabitant not found" or "Diary page not found".
//   GET /islands                            every island
//   GET /inhabitants/seen?island_id=G       seen inhabitant gids; 400
//                                           "Invalid parameter", 404
//                                           "Island not found"
//   GET /islands/unlocked                   unlocked island gids
//   GET /islands/unlocked?with_created_at=true
//                                           UnlockedIslandInfo list
//   GET /islands/{id}/status                IslandStatus; 400 "invalid param",
//                                           404 "island not found"
//   GET /islands/seen, /islands/finished    island gids
//   GET /islands/current                    the current island (zero values
//                                           when none is)
//   GET /islands/{id}/diary_pages/seen      seen page gids of the island;
//                                           400 "invalid param", 404
//                                           "island not found"
//
// GET /islands and the two /islands/unlocked routes compare the uri whole,
// so any other query string makes them 404.
#pragma once

#include <memory>
#include <string>

#include "host_link/mock/controller.h"
#include "host_link/mock/mock_data.h"

namespace Mirelo::Utility::API::Mock {

class IslandController : public Controller {
  public:
    explicit IslandController(std::shared_ptr<MockData> data) : _data(std::move(data)) {}

    std::string HandleRequest(const Request& request) override;

  private:
    std::string HandlePut(const Request& request);
    std::string HandleGet(const Request& request);

    std::shared_ptr<MockData> _data;
};

}  // namespace Mirelo::Utility::API::Mock
