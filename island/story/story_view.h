// StoryView: the scene anchor of one story of the island, holding its graph
// and the tappable StoryTriggers that start it. StoryTrigger: one tap target
// of a story (a 2D collider on its object), bound to its view when the view
// starts.
#pragma once

#include <memory>
#include <vector>

#include "foundation/data/story_graph.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace Mirelo::IslandScene {

class StoryView;

class StoryTrigger : public Engine::Component {
  public:
    StoryView* storyView() const { return _storyView.Get(); }
    void Bind(StoryView& view);
    void SetTriggerEnable(bool enable);

  private:
    Engine::Ref<StoryView> _storyView;
};

class StoryView : public Engine::Component {
  public:
    const std::shared_ptr<StoryEditor::StoryGraph>& storyGraph() const { return _storyGraph; }
    void SetStoryGraph(std::shared_ptr<StoryEditor::StoryGraph> graph) {
        _storyGraph = std::move(graph);
    }

    std::vector<Engine::Ref<StoryTrigger>> storyTriggers;

    // Shows or hides every trigger; entries whose object is gone are skipped.
    void SetStoryEnable(bool enable);

    void Start() override;

  private:
    std::shared_ptr<StoryEditor::StoryGraph> _storyGraph;
};

}  // namespace Mirelo::IslandScene
