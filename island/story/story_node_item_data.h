// The records that carry one story node to the dialogue screen: a line said
// by an inhabitant, a question with two answers, and a skin granted to a
// building. Every node shown gets a new record, so the same node twice in a
// row is shown twice.
#pragma once

#include <memory>
#include <string>

#include "foundation/data/building_data.h"
#include "foundation/data/building_skin_data.h"

namespace Gfx {
class Sprite;
}

namespace Mirelo::UI::Dialogue {

// The screen's own numbering, not the graph's NodeType.
enum class StoryNodeType { Dialogue = 0, Option = 1, ChangeSkinAction = 2 };

class StoryNodeItemData {
  public:
    virtual ~StoryNodeItemData() = default;
    virtual StoryNodeType NodeType() const = 0;
};

class DialogueNodeItemData : public StoryNodeItemData {
  public:
    DialogueNodeItemData(std::shared_ptr<Gfx::Sprite> speakerSprite, std::string speakerName,
                         std::string content)
        : speakerSprite(std::move(speakerSprite)),
          speakerName(std::move(speakerName)),
          content(std::move(content)) {}
    StoryNodeType NodeType() const override { return StoryNodeType::Dialogue; }

    // Null when the sheet has no avatar of the speaker.
    std::shared_ptr<Gfx::Sprite> speakerSprite;
    // Text keys; the name's is empty when the line has no speaker.
    std::string speakerName;
    std::string content;
};

class OptionNodeItemData : public StoryNodeItemData {
  public:
    OptionNodeItemData(std::string question, std::string option1, std::string option2)
        : question(std::move(question)), option1(std::move(option1)), option2(std::move(option2)) {}
    StoryNodeType NodeType() const override { return StoryNodeType::Option; }

    // Text keys.
    std::string question;
    std::string option1;
    std::string option2;
};

class AddSkinActionNodeItemData : public StoryNodeItemData {
  public:
    AddSkinActionNodeItemData(std::shared_ptr<Data::BuildingData> building,
                              std::shared_ptr<Data::BuildingSkinData> skin)
        : building(std::move(building)), skin(std::move(skin)) {}
    StoryNodeType NodeType() const override { return StoryNodeType::ChangeSkinAction; }

    std::shared_ptr<Data::BuildingData> building;
    std::shared_ptr<Data::BuildingSkinData> skin;
};

using StoryNodeItemDataPtr = std::shared_ptr<const StoryNodeItemData>;

}  // namespace Mirelo::UI::Dialogue
