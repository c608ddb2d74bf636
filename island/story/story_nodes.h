// The node kinds of a story graph: a line said by an inhabitant, a question
// with one output per option, and the action that grants a building skin.
// Every node is entered through "enter"; a dialogue and a skin action go on
// through "exit" (only its first connection is followed), an option through
// "exits {i}" for option i (one connection each). StoryNodes::Register makes
// story graphs load these classes by their type names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/data/story_node.h"

namespace Mirelo::Data {
class BuildingData;
class BuildingSkinData;
class InhabitantData;
}  // namespace Mirelo::Data

namespace Mirelo::StoryEditor::Nodes {

class DialogueNode : public StoryNode {
  public:
    DialogueNode();

    // The speaker; null when none is authored or before the island binds it.
    std::shared_ptr<Data::InhabitantData> inhabitant;
    // Text key of what is said.
    std::string dialogueKey;

    int inhabitantId() const { return _inhabitantId; }

    std::vector<int> GetConnectedNodeIDs() const override;
    // Follows "exit" whatever the index.
    bool MoveNext(int selectIndex) override;
    void ReadFields(const Json::Value& fields) override;
    void ResolveReferences(const Data::IslandData& island) override;

  private:
    int _inhabitantId = 0;
};

class OptionNode : public StoryNode {
  public:
    OptionNode();

    // Authored; the question is always shown.
    bool hasQuestion = false;
    std::string questionKey;

    // Text keys, one per option; option i leaves through port "exits {i}".
    const std::vector<std::string>& options() const { return _options; }
    // Replaces the options and makes one output per option (new ones
    // unconnected, those past the end removed).
    void SetOptions(std::vector<std::string> options);
    void SetHasQuestion(bool value) { hasQuestion = value; }

    static std::string ExitPortName(int index);

    // One id per option; empty (with an info line) when any option's port is
    // unconnected.
    std::vector<int> GetConnectedNodeIDs() const override;
    bool MoveNext(int selectIndex) override;
    void ReadFields(const Json::Value& fields) override;

  private:
    void MatchPortsToOptions(bool removeExtra);

    std::vector<std::string> _options;
};

class AddBuildingSkinActionNode : public StoryNode {
  public:
    AddBuildingSkinActionNode();

    // The building and the skin of it this node grants; null before the
    // island binds them.
    std::shared_ptr<Data::BuildingData> building;
    std::shared_ptr<Data::BuildingSkinData> buildingSkin;

    int buildingId() const { return _buildingId; }
    int buildingSkinId() const { return _buildingSkinId; }
    void SetGrant(int buildingId, int buildingSkinId);

    std::vector<int> GetConnectedNodeIDs() const override;
    bool MoveNext(int selectIndex) override;
    void ReadFields(const Json::Value& fields) override;
    void ResolveReferences(const Data::IslandData& island) override;

  private:
    int _buildingId = 0;
    int _buildingSkinId = 0;
};

}  // namespace Mirelo::StoryEditor::Nodes

namespace Mirelo::StoryEditor {

struct StoryNodes {
    StoryNodes() = delete;
    // Registers the three kinds under "DialogueNode", "OptionNode" and
    // "AddBuildingSkinActionNode". Safe to call more than once; call it before
    // island content loads.
    static void Register();
};

}  // namespace Mirelo::StoryEditor
