// StoryLineController: story lines and the player's progress in them.
//
//   POST /story_lines/{id}/story_line_progresses
//        body {"choice_node": c, "payload": "[...]"} (choice_node 0 when
//        missing); appends a progress of the story line with that id and
//        answers 201 with every progress of its story
//   GET  /story_lines[?island_id=G]   the island's story lines (all without it)
//
// A progress answers 400 "invalid param" when the id is not an integer, or
// the body is absent, not JSON, without payload or with choice_node -1, and
// 404 "Story line not found" for an unknown story line.
#pragma once

#include <memory>
#include <string>

#include "host_link/mock/controller.h"
#include "host_link/mock/mock_data.h"
#include "platform/json/record.h"

namespace Mirelo::Utility::API::Mock {

class StoryLineController : public Controller {
  public:
    // A story completion body; nothing reads it.
    struct CompleteStoryBody {
        int choice_node = -1;
        std::string payload;

        static constexpr Json::RecordOptions JsonOptions = MockRecordOptions;
        static auto JsonFields() {
            return Json::Fields(Json::Field("choice_node", &CompleteStoryBody::choice_node),
                                Json::Field("payload", &CompleteStoryBody::payload));
        }
    };

    explicit StoryLineController(std::shared_ptr<MockData> data) : _data(std::move(data)) {}

    std::string HandleRequest(const Request& request) override;

  private:
    std::shared_ptr<MockData> _data;
};

}  // namespace Mirelo::Utility::API::Mock
