// MockServer: the development mock of the game server behind one entry
// point. The development host routes every "NETWORK" request here and sends
// the answer text back as the host's answer: the envelope
// {"statusCode", "responseBody"} that APIProvider reads.
//
// A request is parsed into a Mock::Request and given to the controller of
// its resource (first path segment):
//   building_states, buildings     BuildingController
//   gaming_constants               GameConstantsController
//   gem_products                   GemProductController
//   goals, achievements            GoalController
//   islands, inhabitants, diary_pages
//                                  IslandController
//   story_lines                    StoryLineController
//   unlocks                        UnlockController
//   users                          UserController
//   building_parts, opened_chests  WeeklyReviewController
// Any other resource gets 404 "unknown request". Malformed input never
// throws: a uri that does not start with "/", an unknown method text or a
// "NETWORK" payload that is not {"method", "uri", "body", "name"} gets 400
// with the reason as its body; a controller fault is logged and gets 500.
//
// Threads: Handle may be called from any thread; requests are served one at
// a time.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "host_link/api/method.h"
#include "host_link/mock/building_controller.h"
#include "host_link/mock/game_constants_controller.h"
#include "host_link/mock/gem_product_controller.h"
#include "host_link/mock/goal_controller.h"
#include "host_link/mock/island_controller.h"
#include "host_link/mock/mock_data.h"
#include "host_link/mock/story_line_controller.h"
#include "host_link/mock/unlock_controller.h"
#include "host_link/mock/user_controller.h"
#include "host_link/mock/weekly_review_controller.h"
#include "platform/json/record.h"

namespace Assets {
class Catalog;
}  // namespace Assets

namespace Mirelo::Utility::API::Mock {

class MockServer {
  public:
    using Method = ApiDetail::Method;

    // The starting tables of MockData().
    MockServer();
    explicit MockServer(MockData data);
    MockServer(const MockServer&) = delete;
    MockServer& operator=(const MockServer&) = delete;

    // Tables from the authored assets (MockDataLoader::LoadMockData); main thread.
    static std::unique_ptr<MockServer> FromAssets(Assets::Catalog& catalog);

    // The envelope text of the answer.
    std::string Handle(Method method, std::string uri, std::optional<std::string> body);
    // method as its text, "GET", "PUT", "POST" or "DELETE".
    std::string Handle(std::string_view method, std::string uri, std::optional<std::string> body);
    // A "NETWORK" request payload {"method", "uri", "body", "name"}, as a tree or as text.
    std::string HandleNetworkPayload(const Json::Value& payload);
    std::string HandleNetworkPayload(std::string_view payloadJson);

    // The tables, for set-up and inspection; not while other threads send requests.
    MockData& data() { return *_data; }

  private:
    Controller* ControllerFor(std::string_view resource);

    std::mutex _mutex;
    std::shared_ptr<MockData> _data;
    BuildingController _building;
    GameConstantsController _gameConstants;
    GemProductController _gemProduct;
    GoalController _goal;
    IslandController _island;
    StoryLineController _storyLine;
    UnlockController _unlock;
    UserController _user;
    WeeklyReviewController _weeklyReview;
};

}  // namespace Mirelo::Utility::API::Mock
